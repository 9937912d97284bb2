#pragma once

#include "platform/EmojiFont.h"
#include "platform/PlatformServices.h"

#include <memory>

namespace pap {

// The browser's folders: the page's own memory file system. Nothing there
// outlives the page; the progress lives in the browser's storage instead.
class WebUserFolders : public UserFolders {
public:
    std::filesystem::path dataFolder() const override { return "/data"; }
    std::filesystem::path configFolder() const override { return "/config"; }
};

// Opens links in a new tab of the browser, through the page (which keeps the
// new tab from reaching back into the game).
// Only web pages (https) open there.
class PageLinkOpener : public LinkOpener {
public:
    bool open(const std::string& url) override;
    std::string lastFailure() const override { return lastFailure_; }

private:
    std::string lastFailure_;
};

// The browser has no folder of the family's photos to read: it makes no photo category.
class NoPhotos : public PhotoLibrary {
public:
    std::vector<Photo> load(const std::filesystem::path&, std::size_t, Log&) const override { return {}; }
};

// The browser's services: progress in the browser's storage, the pictures' code
// points from the picture atlas's index (the page draws the atlas itself), links
// in a new tab.
class WebPlatform : public PlatformServices {
public:
    const UserFolders& folders() const override { return folders_; }
    std::unique_ptr<ProgressStore> openProgressStore(const std::filesystem::path& dataDir, Log& log) override;
    const PictureCoverage& pictureCoverage() override;
    const PictureSource& pictures() override;
    std::unique_ptr<LinkOpener> openLinks(Log& log) override;
    const PhotoLibrary& photos() const override { return photos_; }

private:
    WebUserFolders folders_;
    std::unique_ptr<EmojiFont> coverage_;
    NoPhotos photos_;
};

} // namespace pap

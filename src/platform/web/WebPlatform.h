#pragma once

#include "platform/ChosenPhotos.h"
#include "platform/EmojiFont.h"
#include "platform/PlatformServices.h"
#include "platform/web/AtlasIndex.h"

#include <memory>
#include <optional>
#include <utility>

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

// The browser's file picker, opened by the page; the page reads the photos
// chosen, keeps them in the browser's storage and hands them to the game.
class PagePhotoPicker : public PhotoPicker {
public:
    void pick() override;
    void clear() override;
};

// The browser's services: progress in the browser's storage, the pictures' code
// points from the picture atlas's index (the page draws the atlas itself), links
// in a new tab, the family's photos as the grown-ups chose them in the page,
// the simulated advertising network.
class WebPlatform : public PlatformServices {
public:
    explicit WebPlatform(std::filesystem::path atlasIndexFile = EmojiFont::defaultFile)
        : atlasIndexFile_(std::move(atlasIndexFile)) {}

    const UserFolders& folders() const override { return folders_; }
    std::unique_ptr<ProgressStore> openProgressStore(const std::filesystem::path& dataDir, Log& log) override;
    std::unique_ptr<ProgressStore> openProfileStore(const std::filesystem::path& dataDir, int store,
                                                    Log& log) override;
    void removeProfileStore(const std::filesystem::path& dataDir, int store) override;
    const PictureCoverage& pictureCoverage() override;
    const PictureSource& pictures() override;
    std::unique_ptr<LinkOpener> openLinks(Log& log) override;
    std::unique_ptr<AdClient> openAdClient(const Settings& settings, std::uint32_t seed) override;
    const PhotoLibrary& photos() const override { return photos_; }
    PhotoPicker* photoPicker() override { return &picker_; }
    ChosenPhotos& chosenPhotos() { return photos_; }
    const ChosenPhotos& chosenPhotos() const { return photos_; }
    // The picture atlas's index, read at the first ask; the emoji font's code points come from it too.
    const AtlasIndex& atlasIndex();

private:
    WebUserFolders folders_;
    std::filesystem::path atlasIndexFile_;
    std::optional<AtlasIndex> atlasIndex_;
    std::unique_ptr<EmojiFont> coverage_;
    ChosenPhotos photos_;
    PagePhotoPicker picker_;
};

} // namespace pap

#pragma once

#include "platform/PlatformServices.h"
#include "platform/linux/EmojiFont.h"
#include "platform/linux/EmojiRasterizer.h"
#include "platform/linux/PhotoFolder.h"
#include "platform/linux/PhotoFolder.h"
#include "platform/linux/UserFolders.h"

#include <memory>

namespace pap {

// The desktop's services: the XDG folders, progress in an SQLite file, pictures
// from the colour emoji font through FreeType, links through xdg-open, photos
// from a folder through libjpeg-turbo and libpng.
class LinuxPlatform : public PlatformServices {
public:
    const UserFolders& folders() const override { return folders_; }
    std::unique_ptr<ProgressStore> openProgressStore(const std::filesystem::path& dataDir, Log& log) override;
    const PictureCoverage& pictureCoverage() override { return coverage_; }
    const PictureSource& pictures() override;
    std::unique_ptr<LinkOpener> openLinks(Log& log) override;
    const PhotoLibrary& photos() const override { return photos_; }

private:
    // The font is opened at the first picture asked about: a scene without emoji
    // never needs it.
    class LazyFont : public PictureCoverage {
    public:
        std::optional<char32_t> firstMissing(const std::vector<char32_t>& sequence) const override;
        std::string sourceName() const override;

    private:
        const EmojiFont& font() const;
        mutable std::unique_ptr<EmojiFont> font_;
    };

    XdgUserFolders folders_;
    LazyFont coverage_;
    std::unique_ptr<EmojiRasterizer> pictures_;
    PhotoFolder photos_;
};

} // namespace pap

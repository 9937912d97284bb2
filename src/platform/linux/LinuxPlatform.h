#pragma once

#include "platform/PlatformServices.h"
#include "platform/linux/EmojiRasterizer.h"
#include "platform/linux/PhotoFolder.h"
#include "platform/linux/UserFolders.h"

#include <memory>

namespace pap {

// The desktop's services: the XDG folders, progress in an SQLite file, pictures
// from the colour emoji font through FreeType, links through xdg-open, photos
// from a folder through libjpeg-turbo and libpng, their names said by espeak-ng
// through the speech module at speechModule (none: the photos are silent), and
// the simulated advertising network.
class LinuxPlatform : public PlatformServices {
public:
    explicit LinuxPlatform(std::filesystem::path speechModule = {})
        : speechModule_(std::move(speechModule)) {}
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    const UserFolders& folders() const override { return folders_; }
    std::unique_ptr<ProgressStore> openProgressStore(const std::filesystem::path& dataDir, Log& log) override;
    std::unique_ptr<ProgressStore> openProfileStore(const std::filesystem::path& dataDir, int store,
                                                    Log& log) override;
    void removeProfileStore(const std::filesystem::path& dataDir, int store) override;
    const PictureCoverage& pictureCoverage() override { return coverage_; }
    const PictureSource& pictures() override { return emoji(); }
    std::unique_ptr<LinkOpener> openLinks(Log& log) override;
    std::unique_ptr<AdClient> openAdClient(const Settings& settings, std::uint32_t seed) override;
    const PhotoLibrary& photos() const override { return photos_; }
    std::unique_ptr<PhotoVoices> speakPhotoNames(const std::filesystem::path& folder,
                                                 const std::string& language, std::vector<PhotoName> names,
                                                 Log& log) override;

private:
    // The emoji font, opened once for both the scene's questions and the
    // frontend's pictures, at the first of them: a scene without emoji never
    // needs it.
    const EmojiRasterizer& emoji() const;

    class Coverage : public PictureCoverage {
    public:
        explicit Coverage(const LinuxPlatform& platform) : platform_(platform) {}
        std::optional<char32_t> firstMissing(const std::vector<char32_t>& sequence) const override {
            return platform_.emoji().firstMissing(sequence);
        }
        std::string sourceName() const override { return platform_.emoji().sourceName(); }

    private:
        const LinuxPlatform& platform_;
    };

    const std::filesystem::path speechModule_;
    XdgUserFolders folders_;
    mutable std::unique_ptr<EmojiRasterizer> emoji_;
    Coverage coverage_{*this};
    PhotoFolder photos_;
};

} // namespace pap

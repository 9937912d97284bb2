#pragma once

#include "platform/AdClient.h"
#include "platform/Links.h"
#include "platform/PhotoVoices.h"
#include "platform/Photos.h"
#include "platform/PictureSource.h"
#include "platform/ProgressStore.h"
#include "platform/Settings.h"
#include "platform/UserFolders.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pap {

class Log;

// The services that differ from one platform to the next, each behind its own
// narrow interface. The program makes its platform's implementation and hands it
// to the session; nothing above the platform layer names an implementation.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual const UserFolders& folders() const = 0;
    // The progress store in dataDir, or in the user's data folder when it is empty.
    virtual std::unique_ptr<ProgressStore> openProgressStore(const std::filesystem::path& dataDir,
                                                             Log& log) = 0;
    // The store of a child's profile beside it: store 1 is the one above, the
    // others (2 to Profiles::most) stores of their own with the same handling.
    virtual std::unique_ptr<ProgressStore> openProfileStore(const std::filesystem::path& dataDir, int store,
                                                            Log& log) = 0;
    // Removes a further profile's store (2 and up) and what is kept for it (its
    // pending file); nothing else. A store that is not there is no fault; what
    // cannot be removed throws std::runtime_error naming it.
    virtual void removeProfileStore(const std::filesystem::path& dataDir, int store) = 0;
    virtual const PictureCoverage& pictureCoverage() = 0;
    // Opened on first use; throws std::runtime_error when the pictures cannot be drawn.
    virtual const PictureSource& pictures() = 0;
    // The opener of external links; its failures found later go to the log.
    virtual std::unique_ptr<LinkOpener> openLinks(Log& log) = 0;
    // The advertising network, made with the settings (the simulated one's fill
    // rate, load time and frequency cap); seed decides whatever it draws, so a
    // seeded run repeats.
    virtual std::unique_ptr<AdClient> openAdClient(const Settings& settings, std::uint32_t seed) = 0;
    // Reads the family's photos for their category.
    virtual const PhotoLibrary& photos() const = 0;
    // Starts making the spoken names of the photos of folder in a language
    // ("en", "pt-BR", ...) and returns at once; lines about them go to log,
    // which outlives what this returns. Null on a platform that says no photo's name.
    virtual std::unique_ptr<PhotoVoices> speakPhotoNames(const std::filesystem::path& /*folder*/,
                                                         const std::string& /*language*/,
                                                         std::vector<PhotoName> /*names*/, Log& /*log*/) {
        return nullptr;
    }
    // Where the grown-ups choose photos inside the game; null where they lie in a folder instead.
    virtual PhotoPicker* photoPicker() { return nullptr; }
};

} // namespace pap

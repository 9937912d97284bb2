/*
 * Hands out the Linux services, each open call making a new object that its caller owns. Progress
 * stores are told apart by number: store 1 is the main progress, and opening and removing both get
 * their path from PrefsStore::profileFile, so they meet the same file. The emoji font is the
 * exception to new objects: it is made once, kept here and lent by reference.
 */
#include "platform/linux/LinuxPlatform.h"

#include "platform/SimulatedAdClient.h"
#include "platform/linux/PhotoVoiceMaker.h"
#include "platform/linux/PrefsStore.h"
#include "platform/linux/SystemLinkOpener.h"

#include <stdexcept>

namespace pap {

std::unique_ptr<ProgressStore> LinuxPlatform::openProgressStore(const std::filesystem::path& dataDir,
                                                                Log& log) {
    // What cannot be saved by quit may be kept in the cache folder, which can lie
    // on another disk than a full one.
    return openProfileStore(dataDir, 1, log);
}

std::unique_ptr<ProgressStore> LinuxPlatform::openProfileStore(const std::filesystem::path& dataDir,
                                                               int store, Log& log) {
    return std::make_unique<PrefsStore>(PrefsStore::profileFile(dataDir, store), log, folders_.cacheFolder());
}

// Store 1 is refused before any file is touched. The cache folder goes along because
// openProfileStore gave it to the store too.
void LinuxPlatform::removeProfileStore(const std::filesystem::path& dataDir, int store) {
    if (store <= 1) throw std::runtime_error("the first profile's store is never removed");
    PrefsStore::removeFiles(PrefsStore::profileFile(dataDir, store), folders_.cacheFolder());
}

std::unique_ptr<LinkOpener> LinuxPlatform::openLinks(Log& log) {
    return std::make_unique<SystemLinkOpener>(log);
}

std::unique_ptr<AdClient> LinuxPlatform::openAdClient(const Settings& settings, std::uint32_t seed) {
    return std::make_unique<SimulatedAdClient>(settings, seed);
}

std::unique_ptr<PhotoVoices> LinuxPlatform::speakPhotoNames(const std::filesystem::path& folder,
                                                            const std::string& language,
                                                            std::vector<PhotoName> names, Log& log) {
    return std::make_unique<PhotoVoiceMaker>(folder, language, std::move(names), speechModule_, log);
}

const EmojiRasterizer& LinuxPlatform::emoji() const {
    // When the font is missing or unusable the constructor or defaultFontFile throws and emoji_
    // stays empty, so the next call tries again.
    if (!emoji_) emoji_ = std::make_unique<EmojiRasterizer>(EmojiRasterizer::defaultFontFile());
    return *emoji_;
}

} // namespace pap

#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/PrefsStore.h"
#include "platform/linux/SystemLinkOpener.h"

namespace pap {

std::unique_ptr<ProgressStore> LinuxPlatform::openProgressStore(const std::filesystem::path& dataDir,
                                                                Log& log) {
    return std::make_unique<PrefsStore>(PrefsStore::defaultFile(dataDir), log);
}

std::unique_ptr<LinkOpener> LinuxPlatform::openLinks(Log& log) {
    return std::make_unique<SystemLinkOpener>(log);
}

const EmojiRasterizer& LinuxPlatform::emoji() const {
    if (!emoji_) emoji_ = std::make_unique<EmojiRasterizer>(EmojiRasterizer::defaultFontFile());
    return *emoji_;
}

} // namespace pap

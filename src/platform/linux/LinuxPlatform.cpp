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

const PictureSource& LinuxPlatform::pictures() {
    if (!pictures_) pictures_ = std::make_unique<EmojiRasterizer>(EmojiRasterizer::defaultFontFile());
    return *pictures_;
}

const EmojiFont& LinuxPlatform::LazyFont::font() const {
    if (!font_) font_ = std::make_unique<EmojiFont>();
    return *font_;
}

std::optional<char32_t> LinuxPlatform::LazyFont::firstMissing(const std::vector<char32_t>& sequence) const {
    return font().firstMissing(sequence);
}

std::string LinuxPlatform::LazyFont::sourceName() const {
    return font().sourceName();
}

} // namespace pap

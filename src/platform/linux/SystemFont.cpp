// The desktop finds its fonts through fontconfig, wherever the distribution
// or the user put them.
#include "platform/SystemFont.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <new>
#include <string>

namespace pap {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* fcText(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

// fontconfig answers every request with its best font, of any family when
// need be: the match counts only when one of its family names is the one asked.
bool hasFamily(const FcPattern& match, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(&match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, fcText(family.c_str())) == 0) return true;
    return false;
}

} // namespace

std::filesystem::path SystemFont::file() const {
    const std::string name(family);
    // The process's own configuration, loaded once by fontconfig at the first request.
    Pattern request(FcPatternCreate());
    if (!request) throw std::bad_alloc();
    FcPatternAddString(request.get(), FC_FAMILY, fcText(name.c_str()));
    FcPatternAddString(request.get(), FC_STYLE, fcText("Regular"));
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, request.get(), &result));
    if (!match || !hasFamily(*match, name)) throw FontMissing(*this);
    FcChar8* path = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) throw FontMissing(*this);
    return reinterpret_cast<const char*>(path);
}

} // namespace pap

// fontconfig keeps a few bytes of its answers for itself until the process ends;
// the checked build is there to find the game's leaks, not the library's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Quietly: the game's standard error is what its tests read.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
#endif

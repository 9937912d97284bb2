#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pap {

// A font the game draws with that comes with the system, not with the game:
// its family as the system's font configuration names it, and the Debian
// package that installs it, for the player who lacks it. Each platform finds
// the file its own way (the desktop's through fontconfig, platform/linux).
struct SystemFont {
    std::string_view family;
    std::string_view package;

    // The file of the family's regular face. Throws FontMissing when no
    // installed font belongs to the family (a fallback font is never taken:
    // the pictures and the text would come out wrong).
    std::filesystem::path file() const;
};

// The pictures are drawn from this colour emoji font.
inline constexpr SystemFont emojiFont{"Noto Color Emoji", "fonts-noto-color-emoji"};
// The text, in a font made for beginning readers.
inline constexpr SystemFont textFont{"Andika", "fonts-sil-andika"};

// One line for the player: the family that is missing and where to get it.
class FontMissing : public std::runtime_error {
public:
    explicit FontMissing(const SystemFont& font)
        : std::runtime_error("the font \"" + std::string(font.family) +
                             "\" is not installed; install it, on Debian with: apt install " +
                             std::string(font.package)) {}
};

} // namespace pap

#pragma once

#include "platform/PictureSource.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pap {

// The first code point of a sequence that a font lacks, as hasGlyph tells. The
// variation selector U+FE0F and the joiner U+200D only shape the glyphs around
// them and are passed over.
std::optional<char32_t> firstMissingGlyph(const std::vector<char32_t>& sequence,
                                          const std::function<bool(char32_t)>& hasGlyph);

// The colour emoji font the game draws its pictures from, opened only to ask
// which code points it has (the frontend draws from the same file). Each
// platform opens it its own way: the desktop's through FreeType, the browser's
// from the picture atlas's index, written from the same font.
class EmojiFont : public PictureCoverage {
public:
#ifdef __EMSCRIPTEN__
    // The browser build asks the picture atlas's index, next to the page.
    static constexpr const char* defaultFile = "pictures/atlas.json";
    explicit EmojiFont(const std::filesystem::path& file = defaultFile);
    // The code points font has, as the index lists them: ranges, first and last included.
    EmojiFont(std::filesystem::path font, std::vector<std::pair<char32_t, char32_t>> codePoints);
#else
    // Throws std::runtime_error naming the file when it cannot be opened as a font
    // (the desktop's file is found by family: emojiFont in platform/SystemFont.h).
    explicit EmojiFont(const std::filesystem::path& file);
#endif
    ~EmojiFont() override;
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    bool hasGlyph(char32_t codePoint) const;
    // The first code point of a sequence that the font lacks, as firstMissingGlyph tells.
    std::optional<char32_t> firstMissing(const std::vector<char32_t>& sequence) const override {
        return firstMissingGlyph(sequence, [this](char32_t cp) { return hasGlyph(cp); });
    }
    std::string sourceName() const override {
        return file_.filename().string();
    }

    const std::filesystem::path& file() const {
        return file_;
    }

private:
    std::filesystem::path file_;
    [[maybe_unused]] void* library_ = nullptr; // FT_Library (the browser build has none)
    void* face_ = nullptr;                     // FT_Face
};

} // namespace pap

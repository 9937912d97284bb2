#pragma once

#include "media/RgbaImage.h"
#include "platform/PictureSource.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pap {

// Draws emoji sequences from a colour bitmap font (Noto Color Emoji) into
// pixels: HarfBuzz turns the sequence into the font's glyphs (so that joined
// sequences, flags and skin tones come out as one picture), FreeType decodes
// the glyphs' colour bitmaps at the font's own bitmap size. The same open font
// tells which emoji it has, while a scene is read.
class EmojiRasterizer : public PictureSource, public PictureCoverage {
public:
    // Throws std::runtime_error naming the file when it is not a usable colour font.
    explicit EmojiRasterizer(const std::filesystem::path& fontFile);
    ~EmojiRasterizer() override;
    EmojiRasterizer(const EmojiRasterizer&) = delete;
    EmojiRasterizer& operator=(const EmojiRasterizer&) = delete;

    // The picture of an emoji sequence given in UTF-8, tightly cropped to what it
    // covers; an empty image when the font has nothing to show for it.
    RgbaImage render(std::string_view utf8) const override;

    // The font's bitmap size in pixels (109 for Noto Color Emoji).
    int pixelSize() const override;

    std::optional<char32_t> firstMissing(const std::vector<char32_t>& sequence) const override;
    std::string sourceName() const override;
    // The font file's path, size and time of change, its size in pixels, and
    // the versions of FreeType and HarfBuzz.
    std::string identity() const override;

    // The system's Noto Color Emoji; throws FontMissing without it.
    static std::filesystem::path defaultFontFile();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pap

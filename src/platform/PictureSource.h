#pragma once

#include "media/RgbaImage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pap {

// Which emoji sequences the platform can draw, asked while a scene is read so
// that a picture nobody could see is refused before play starts.
class PictureCoverage {
public:
    virtual ~PictureCoverage() = default;

    // The first code point of a sequence that cannot be drawn; none when all of
    // it can. Throws std::runtime_error when the source cannot be read at all.
    virtual std::optional<char32_t> firstMissing(const std::vector<char32_t>& sequence) const = 0;
    // What a message calls the source (the font file's name).
    virtual std::string sourceName() const = 0;
};

// The pixels of the game's emoji pictures, for the frontends that rasterise them.
class PictureSource {
public:
    virtual ~PictureSource() = default;

    // The picture of an emoji sequence given in UTF-8, tightly cropped to what it
    // covers; an empty image when there is nothing to show for it.
    virtual RgbaImage render(std::string_view utf8) const = 0;
    // The size in pixels the source draws its pictures at.
    virtual int pixelSize() const = 0;
    // What decides the pixels render gives (the font file, the libraries that
    // draw it), so that pictures kept across runs are known to be the same;
    // empty when the source cannot tell, and nothing of it is kept.
    virtual std::string identity() const { return {}; }
};

} // namespace pap

#pragma once

#include "frontend/sdl/ImageCodecs.h"
#include "platform/RgbaImage.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace pap {

class Log;
class PictureSource;
struct PictureLook;

// The pixels of each picture's look, decoded the first time the picture is
// drawn and kept: an emoji from the colour emoji font, or an image file; a
// photo brings its own pixels, read with the scene.
// Pictures with the same look share them, so a reload of the scene decodes
// nothing anew.
class PictureImages {
public:
    PictureImages(const PictureSource& emoji, Log& log) : emoji_(emoji), log_(log) {}

    // Null when the look shows nothing but its background (no emoji, no file,
    // or one that cannot be drawn: that is logged once per look).
    const RgbaImage* imageOf(const PictureLook& look);

    // The key that tells looks apart ("emoji:🐶", "file:/...").
    static std::string keyOf(const PictureLook& look);

    std::size_t decoded() const { return images_.size(); }
    // Whether a picture file was read, and so the image library loaded.
    bool readAFile() const { return files_.loaded(); }

private:
    std::unique_ptr<RgbaImage> decode(const PictureLook& look);

    const PictureSource& emoji_;
    Log& log_;
    ImageCodecs files_;
    std::unordered_map<std::string, std::unique_ptr<RgbaImage>> images_;
};

} // namespace pap

#pragma once

#include "frontend/sdl/ImageCodecs.h"
#include "media/RgbaImage.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace pap {

class Log;
class PictureSource;
struct PictureLook;

// The pixels of each picture's look, decoded the first time the picture is
// drawn and kept while there is room: an emoji from the colour emoji font, or an
// image file; a photo brings its own pixels, read with the scene.
// Pictures with the same look share them, so a reload of the scene decodes
// nothing anew. They are needed only to compose a picture at a new size (its
// tiles are kept by the renderer), so after each drawn frame the least recently
// drawn go beyond their budget, and are decoded again if they are drawn again.
class PictureImages {
public:
    // Some fifteen emoji; a screen that draws more decodes them while it composes
    // its tiles, and lets them go after.
    static constexpr std::size_t budgetBytes = 1u << 20;

    PictureImages(const PictureSource& emoji, Log& log, std::size_t budget = budgetBytes)
        : emoji_(emoji), log_(log), budget_(budget) {}

    // Null when the look shows nothing but its background (no emoji, no file,
    // or one that cannot be drawn: that is logged once per look). Valid until
    // the next endFrame().
    const RgbaImage* imageOf(const PictureLook& look);
    // Frees the least recently drawn beyond the budget; call after each drawn
    // frame (a frame may use more while it composes its tiles).
    void endFrame();

    // The key that tells looks apart ("emoji:🐶", "file:/...").
    static std::string keyOf(const PictureLook& look);

    // The looks kept, and the bytes of their pixels.
    std::size_t decoded() const { return images_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    // Whether a picture file was read, and so the image library loaded.
    bool readAFile() const { return files_.loaded(); }

private:
    struct Entry {
        std::unique_ptr<RgbaImage> image; // null: a look that cannot be drawn, kept to be told once
        std::list<std::string>::iterator age;
    };
    std::unique_ptr<RgbaImage> decode(const PictureLook& look);

    const PictureSource& emoji_;
    Log& log_;
    ImageCodecs files_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<std::string> byAge_; // the looks with pixels, most recently drawn first
    std::unordered_map<std::string, Entry> images_;
};

} // namespace pap

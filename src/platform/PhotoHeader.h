#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pap {

// What the first bytes of a photo file tell before any decoding: its kind, its
// size in pixels and how the camera says it must be turned (the EXIF
// orientation, 1 to 8; 1 when the file says nothing). Reading them costs no
// memory, so a photo too large to decode is refused from its header alone.
struct PhotoHeader {
    enum class Kind { Jpeg, Png };
    Kind kind = Kind::Jpeg;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int orientation = 1;

    std::uint64_t pixels() const { return std::uint64_t{width} * height; }
    // Orientations 5 to 8 turn the picture a quarter: width and height swap.
    bool turnsQuarter() const { return orientation >= 5; }
};

// The result of reading a header: the header, or why the bytes are not a photo
// the game can show ("not a JPEG or PNG picture", "the JPEG header is cut short").
struct PhotoHeaderResult {
    std::optional<PhotoHeader> header;
    std::string problem;
};

// Reads the header of a JPEG (markers up to the frame header, the EXIF block on
// the way) or a PNG (IHDR, and an eXIf chunk before the image data). Only the
// bytes given are read; any length, any content is safe.
PhotoHeaderResult readPhotoHeader(std::span<const std::uint8_t> bytes);

// The orientation tag (0x0112) of a TIFF structure as EXIF stores it (starting
// with "II" or "MM"); 1 when it has none or the structure is damaged.
int exifOrientation(std::span<const std::uint8_t> tiff);

} // namespace pap

#pragma once

#include <cstddef>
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
    // Where the file keeps its orientation: the two bytes of the tag's value, in
    // the EXIF block's byte order, and for a PNG the eXIf chunk the bytes lie in
    // (its checksum covers them).
    struct OrientationTag {
        std::size_t valueAt = 0;
        bool littleEndian = false;
        std::size_t chunkAt = 0; // a PNG's eXIf chunk, from its length field
        std::size_t chunkLength = 0;
    };

    // The most a photo may have: a 40-megapixel camera's pixels, and a file of
    // 200 MB. Larger ones are refused before their pixels take any memory.
    static constexpr std::uint64_t mostPixels = 40'000'000;
    static constexpr std::uintmax_t mostFileBytes = 200u << 20;

    Kind kind = Kind::Jpeg;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int orientation = 1;
    std::optional<OrientationTag> orientationTag; // none when the file has no orientation tag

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

// Why a photo of this header is not decoded ("45.2 megapixels (...), more than
// the 40.0 a photo may have"); empty when it may be.
std::string photoSizeProblem(const PhotoHeader& header);

// What the first bytes of a file of fileBytes bytes already tell: why it is
// refused (not a photo, too many pixels, too large a file), or empty when the
// whole file must be read to know more.
std::string photoHeadProblem(std::span<const std::uint8_t> head, std::uintmax_t fileBytes);

// Rewrites the file's orientation tag, read into header from these same bytes,
// to say "upright as stored" (and a PNG's eXIf checksum with it), for a decoder
// that would turn the picture by itself: the game turns it once, with
// orientSquare, whatever the decoder does. Returns whether anything changed.
bool markStoredUpright(std::span<std::uint8_t> file, const PhotoHeader& header);

// The orientation tag (0x0112) of a TIFF structure as EXIF stores it (starting
// with "II" or "MM"); 1 when it has none or the structure is damaged.
int exifOrientation(std::span<const std::uint8_t> tiff);

} // namespace pap

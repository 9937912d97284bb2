#pragma once

#include "media/PhotoHeader.h"
#include "media/RgbaImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace pap {

// A photo read for a card: its upright centred square, or why it cannot be shown
// ("not a JPEG or PNG picture", "45.2 megapixels, more than the 40 a photo may have").
struct PhotoSquareResult {
    std::optional<RgbaImage> square;
    std::string problem;
};

// Reads JPEG (libjpeg-turbo) and PNG (libpng) photos. The header is read first,
// and a photo of more pixels than PhotoHeader::mostPixels is refused from it alone, before any
// memory is set aside for its pixels. A JPEG is decoded at the smallest of its
// scales that still covers the square, so a large photo costs little.
class PhotoDecoder {
public:
    static constexpr std::uint64_t maxPixels = PhotoHeader::mostPixels;

    // The photo in file as a square of at most side x side pixels.
    static PhotoSquareResult squareOf(const std::filesystem::path& file, int side);
    // The same, of the file's bytes.
    static PhotoSquareResult squareOf(std::span<const std::uint8_t> bytes, int side);
};

} // namespace pap

#pragma once

#include "media/RgbaImage.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pap {

// Pixels kept in a file from one start to the next: the window's first frame,
// a photo's square. One format for every such file:
//
//   "PAPKEPT1"                     8 bytes
//   identity                       what the pixels were made from (a length, then its bytes)
//   count                          the number of pictures
//   count times: key, width, height, then width x height x 4 bytes of RGBA
//   checksum                       8 bytes, of everything before it
//
// Lengths, sizes and the count are 32-bit, the checksum 64-bit, all little
// endian. Nothing in a file is trusted before it is checked: every size against
// the bytes that are there, then the checksum.
struct KeptPixels {
    // The longest identity and key a file may hold: a longer one is read as damage.
    static constexpr std::uint32_t mostIdentityBytes = 16384;
    static constexpr std::uint32_t mostKeyBytes = 4096;

    std::string identity;
    std::vector<std::pair<std::string, RgbaImage>> pictures; // by key, in the file's order
};

// The most a kept file may hold, so that no size in a damaged one takes memory.
struct KeptPixelsLimits {
    std::uint64_t mostFileBytes = 0;
    std::uint32_t mostSide = 0; // of a picture, either way
};

// What reading a file came to.
struct KeptPixelsRead {
    enum class Outcome {
        Read,     // the pictures are in contents
        None,     // there is no file
        Outdated, // kept by another version of the game (problem says which): made again, no fault
        Damaged,  // problem says what is wrong with it
    };
    Outcome outcome = Outcome::None;
    KeptPixels contents;
    std::string problem;
};

std::vector<std::uint8_t> encodeKeptPixels(const KeptPixels& kept);
KeptPixelsRead decodeKeptPixels(std::span<const std::uint8_t> bytes, const KeptPixelsLimits& limits);
KeptPixelsRead readKeptPixels(const std::filesystem::path& file, const KeptPixelsLimits& limits);

// The checksum that ends the file: a multiply and a shift per eight bytes,
// quick enough for every start, and sure to see any one word changed.
std::uint64_t keptPixelsChecksum(std::span<const std::uint8_t> bytes);

} // namespace pap

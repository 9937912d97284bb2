/*
 * Reads a photo's size and orientation from its first bytes, compares them with the limits, and
 * can rewrite the stored orientation in place. readPhotoHeader chooses the JPEG or PNG reader by
 * signature, and both pass EXIF data to readOrientation, which notes the value and its offset in
 * the file. markStoredUpright writes at that offset, so it needs the same file from its first
 * byte. Problems are returned as texts, and an empty text means none.
 */
#include "media/PhotoHeader.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace pap {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Neither this nor bigEndian32 checks the range: the caller makes sure that the two or four bytes
// from at are there.
std::uint32_t bigEndian16(Bytes b, std::size_t at) {
    return std::uint32_t{b[at]} << 8 | b[at + 1];
}
std::uint32_t bigEndian32(Bytes b, std::size_t at) {
    return bigEndian16(b, at) << 16 | bigEndian16(b, at + 2);
}

bool startsWith(Bytes b, std::span<const std::uint8_t> prefix) {
    return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
}

constexpr std::array<std::uint8_t, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 6> exifPrefix{'E', 'x', 'i', 'f', 0, 0};

// The orientation entry of a TIFF structure: its value (1 to 8) and where the
// value's two bytes lie in it.
struct OrientationEntry {
    int value = 1;
    std::size_t valueAt = 0;
    bool littleEndian = false;
};

std::optional<OrientationEntry> orientationEntry(Bytes tiff) {
    // Eight bytes hold the byte order mark, the number 42 and the offset of the directory. Having
    // them also keeps the size - 2 below from wrapping round.
    if (tiff.size() < 8) return std::nullopt;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!little && !big) return std::nullopt;
    // Both readers follow the byte order the structure itself declares, which can differ from that
    // of the file around it.
    const auto u16 = [&](std::size_t at) {
        return little ? std::uint32_t{tiff[at]} | std::uint32_t{tiff[at + 1]} << 8 : bigEndian16(tiff, at);
    };
    const auto u32 = [&](std::size_t at) {
        return little ? u16(at) | u16(at + 2) << 16 : bigEndian32(tiff, at);
    };
    if (u16(2) != 42) return std::nullopt;
    const std::size_t ifd = u32(4);
    if (ifd > tiff.size() - 2) return std::nullopt;
    const std::size_t entries = u16(ifd);
    for (std::size_t i = 0; i < entries; ++i) {
        // The directory is a two-byte count and then entries of 12 bytes: with ifd 8 they start at
        // 10, 22, 34. A false count ends at the bounds test below.
        const std::size_t entry = ifd + 2 + i * 12;
        if (entry + 12 > tiff.size()) return std::nullopt;
        if (u16(entry) != 0x0112) continue;
        // A SHORT, one of it, held in the first two bytes of the value field.
        if (u16(entry + 2) != 3 || u32(entry + 4) != 1) return std::nullopt;
        const int value = static_cast<int>(u16(entry + 8));
        // A value outside 1 to 8 is taken as 1, the upright position.
        return OrientationEntry{value >= 1 && value <= 8 ? value : 1, entry + 8, little};
    }
    return std::nullopt;
}

// The orientation of the TIFF structure that starts at tiffAt in the file.
void readOrientation(PhotoHeader& header, Bytes tiff, std::size_t tiffAt) {
    // Offsets in the entry count from the start of the TIFF structure, so tiffAt is added to place
    // them in the file. With EXIF as a JPEG's first segment the structure starts at 12; a value at
    // 18 within it is byte 30 of the file.
    const std::optional<OrientationEntry> entry = orientationEntry(tiff);
    header.orientation = entry ? entry->value : 1;
    header.orientationTag.reset();
    if (entry)
        header.orientationTag = PhotoHeader::OrientationTag{tiffAt + entry->valueAt, entry->littleEndian};
}

// The checksum of a PNG chunk (CRC-32 of its type and data).
std::uint32_t crc32(Bytes bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied or not without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// One decimal: 12345678 pixels give "12.3".
std::string megapixels(std::uint64_t pixels) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(pixels) / 1e6);
    return text;
}

PhotoHeaderResult refuse(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

PhotoHeaderResult sized(PhotoHeader header, const char* kind) {
    if (header.width == 0 || header.height == 0)
        return refuse(std::string("the ") + kind + " header gives no size");
    return {header, {}};
}

// A frame header: every SOF marker (C0 to CF) but DHT (C4), JPG (C8) and DAC (CC).
bool isFrameMarker(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from marker to marker until a frame header gives the size. It returns there,
// so an EXIF block placed after the frame header is not seen.
PhotoHeaderResult readJpeg(Bytes b) {
    PhotoHeader header;
    header.kind = PhotoHeader::Kind::Jpeg;
    // Skips the two bytes of the start marker, which readPhotoHeader has already matched.
    std::size_t at = 2;
    bool sawExif = false;
    while (true) {
        if (at >= b.size()) return refuse("the JPEG header is cut short");
        if (b[at] != 0xFF) return refuse("the JPEG header is damaged");
        while (at < b.size() && b[at] == 0xFF) ++at; // fill bytes
        if (at >= b.size()) return refuse("the JPEG header is cut short");
        const std::uint8_t marker = b[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        // At the end marker or the start of a scan there are no more header segments to walk, so
        // the size can no longer turn up.
        if (marker == 0xD9 || marker == 0xDA) return refuse("the JPEG has no frame header");
        if (at + 2 > b.size()) return refuse("the JPEG header is cut short");
        // The length counts its own two bytes, so less than 2 is impossible and the payload is
        // length - 2: a length of 16 leaves 14 bytes.
        const std::size_t length = bigEndian16(b, at);
        if (length < 2) return refuse("the JPEG header is damaged");
        if (at + length > b.size()) return refuse("the JPEG header is cut short");
        const Bytes segment = b.subspan(at + 2, length - 2);
        // The first EXIF block is the one decoders honour (a file has but one).
        if (marker == 0xE1 && startsWith(segment, exifPrefix) && !sawExif) {
            readOrientation(header, segment.subspan(exifPrefix.size()), at + 2 + exifPrefix.size());
            sawExif = true;
        }
        if (isFrameMarker(marker)) {
            if (segment.size() < 5) return refuse("the JPEG header is damaged");
            // Byte 0 of the segment is the sample precision; the height comes before the width.
            header.height = bigEndian16(segment, 1);
            header.width = bigEndian16(segment, 3);
            return sized(header, "JPEG");
        }
        at += length;
    }
}

PhotoHeaderResult readPng(Bytes b) {
    PhotoHeader header;
    header.kind = PhotoHeader::Kind::Png;
    // IHDR comes first: length 13, the type, then width and height.
    if (b.size() < 33) return refuse("the PNG header is cut short");
    const std::array<std::uint8_t, 4> ihdr{'I', 'H', 'D', 'R'};
    if (bigEndian32(b, 8) != 13 || !startsWith(b.subspan(12), ihdr))
        return refuse("the PNG header is damaged");
    header.width = bigEndian32(b, 16);
    header.height = bigEndian32(b, 20);
    if (header.width > 0x7FFFFFFFu || header.height > 0x7FFFFFFFu) return refuse("the PNG header is damaged");
    // The orientation is in an eXIf chunk, which must come before the image data.
    std::size_t at = 33;
    // An empty chunk takes 12 bytes (length, type and checksum), so this test also keeps the
    // subtraction below from wrapping round.
    while (at + 12 <= b.size()) {
        const std::uint64_t length = bigEndian32(b, at);
        const Bytes type = b.subspan(at + 4, 4);
        if (std::equal(type.begin(), type.end(), "IDAT")) break;
        if (length > b.size() - at - 12) break; // runs past what was read
        if (std::equal(type.begin(), type.end(), "eXIf")) {
            readOrientation(header, b.subspan(at + 8, static_cast<std::size_t>(length)), at + 8);
            if (header.orientationTag) {
                // markStoredUpright needs the chunk's place and length to renew its checksum after
                // changing the value.
                header.orientationTag->chunkAt = at;
                header.orientationTag->chunkLength = static_cast<std::size_t>(length);
            }
            break;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return sized(header, "PNG");
}

} // namespace

PhotoHeaderResult readPhotoHeader(Bytes bytes) {
    // The third byte is the FF of the first segment's marker, where readJpeg starts.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return readJpeg(bytes);
    if (startsWith(bytes, pngSignature)) return readPng(bytes);
    // photoHeadProblem compares with this text, so the wording has to stay the same in both
    // places.
    return refuse("not a JPEG or PNG picture");
}

// Takes the bare TIFF structure, without the "Exif" prefix, and gives 1 when no usable entry is
// found.
int exifOrientation(Bytes tiff) {
    const std::optional<OrientationEntry> entry = orientationEntry(tiff);
    return entry ? entry->value : 1;
}

std::string photoSizeProblem(const PhotoHeader& header) {
    if (header.pixels() <= PhotoHeader::mostPixels) return {};
    return megapixels(header.pixels()) + " megapixels (" + std::to_string(header.width) + " x " +
           std::to_string(header.height) + "), more than the " + megapixels(PhotoHeader::mostPixels) +
           " a photo may have";
}

std::string photoHeadProblem(Bytes head, std::uintmax_t fileBytes) {
    // head may be just the beginning of the file. A failed read counts only when head is the whole
    // file, is under 8 bytes or is no known picture; otherwise a longer head might still succeed,
    // and only the file's size is judged.
    const PhotoHeaderResult read = readPhotoHeader(head);
    if (read.header) {
        if (std::string problem = photoSizeProblem(*read.header); !problem.empty()) return problem;
    } else if (head.size() == fileBytes || head.size() < 8 || read.problem == "not a JPEG or PNG picture") {
        return read.problem;
    }
    // The text shows whole megabytes rounded down: 5767168 bytes, or 5.5 MB, appear as 5.
    if (fileBytes > PhotoHeader::mostFileBytes)
        return "the file is " + std::to_string(fileBytes >> 20) + " MB, more than the " +
               std::to_string(PhotoHeader::mostFileBytes >> 20) + " MB a photo may have";
    return {};
}

// Changes the stored orientation to 1 without moving any byte, and returns whether it did. Without
// a tag, or with an orientation of 1, the file is left as it was.
bool markStoredUpright(std::span<std::uint8_t> file, const PhotoHeader& header) {
    if (!header.orientationTag || header.orientation == 1) return false;
    const PhotoHeader::OrientationTag& tag = *header.orientationTag;
    if (tag.valueAt + 2 > file.size()) return false;
    // Writes the number 1 in the structure's own byte order: 01 00 when little endian, 00 01 when
    // big endian.
    file[tag.valueAt] = tag.littleEndian ? 1 : 0;
    file[tag.valueAt + 1] = tag.littleEndian ? 0 : 1;
    if (header.kind == PhotoHeader::Kind::Png) {
        const std::size_t crcAt = tag.chunkAt + 8 + tag.chunkLength;
        if (crcAt + 4 > file.size()) return true;
        // A PNG checksum covers the type and data but not the length. For a chunk at 33 with 26
        // bytes of data it covers bytes 37 to 66 and is stored from 67, high byte first.
        const std::uint32_t crc = crc32(Bytes(file).subspan(tag.chunkAt + 4, tag.chunkLength + 4));
        for (int i = 0; i < 4; ++i) file[crcAt + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    return true;
}

} // namespace pap

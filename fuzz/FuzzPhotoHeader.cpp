// The first bytes of a photo file, any bytes: a header or a reason, never a
// crash; a header's sizes and orientation are ones the game can use, its
// orientation tag lies within the bytes, and marking the photo upright there
// leaves the same photo, upright, its PNG chunk's checksum made good.

#include "media/PhotoHeader.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

std::uint32_t bigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
           b[at + 3];
}

// The CRC-32 of a PNG chunk, as the format defines it.
std::uint32_t pngCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void checkTag(const pap::PhotoHeader& header, std::size_t size) {
    if (!header.orientationTag) return;
    const pap::PhotoHeader::OrientationTag& tag = *header.orientationTag;
    if (tag.valueAt > size || size - tag.valueAt < 2) fail("the orientation tag lies past the bytes");
    if (header.kind == pap::PhotoHeader::Kind::Png &&
        (tag.chunkAt > size || size - tag.chunkAt < 12 || size - tag.chunkAt - 12 < tag.chunkLength))
        fail("the eXIf chunk lies past the bytes");
}

void checkMarkedUpright(const std::uint8_t* data, std::size_t size, const pap::PhotoHeader& header) {
    std::vector<std::uint8_t> file(data, data + size);
    if (!pap::markStoredUpright(file, header)) return;
    const pap::PhotoHeaderResult again = pap::readPhotoHeader(file);
    if (!again.header) fail("a photo marked upright is no photo any more");
    if (again.header->kind != header.kind || again.header->width != header.width ||
        again.header->height != header.height)
        fail("marking a photo upright changed its kind or size");
    if (again.header->orientation != 1) fail("a photo marked upright is not upright");
    if (header.kind != pap::PhotoHeader::Kind::Png) return;
    const pap::PhotoHeader::OrientationTag& tag = *header.orientationTag;
    const std::size_t crcAt = tag.chunkAt + 8 + tag.chunkLength;
    if (crcAt + 4 <= file.size() &&
        bigEndian32(file, crcAt) != pngCrc(file.data() + tag.chunkAt + 4, tag.chunkLength + 4))
        fail("the eXIf chunk's checksum was not made good");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const pap::PhotoHeaderResult read = pap::readPhotoHeader(bytes);
    if (read.header.has_value() == !read.problem.empty()) fail("a header and a problem, or neither");
    const int exif = pap::exifOrientation(bytes);
    if (exif < 1 || exif > 8) fail("an orientation out of 1 to 8");
    // A head of the file, as the page hands it, and the whole file.
    pap::photoHeadProblem(bytes, size);
    pap::photoHeadProblem(bytes, std::uintmax_t{size} + (300u << 20));
    if (!read.header) return 0;
    const pap::PhotoHeader& header = *read.header;
    if (header.width == 0 || header.height == 0) fail("a header without a size");
    if (header.orientation < 1 || header.orientation > 8) fail("an orientation out of 1 to 8");
    pap::photoSizeProblem(header);
    checkTag(header, size);
    checkMarkedUpright(data, size, header);
    return 0;
}

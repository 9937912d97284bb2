// A kept-pixels file of any bytes: read whole, told to be an earlier version's,
// or refused with a reason, never a crash and never a picture its bytes do not
// hold; what is read is written again byte for byte.

#include "media/KeptPixels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

constexpr pap::KeptPixelsLimits limits{1u << 20, 64};

// The bytes as they are, and again with their last eight made the checksum of
// the rest, so that changed sizes and counts reach the end of the reader.
void check(std::span<const std::uint8_t> bytes) {
    const pap::KeptPixelsRead read = pap::decodeKeptPixels(bytes, limits);
    using Outcome = pap::KeptPixelsRead::Outcome;
    if (read.outcome == Outcome::None) fail("bytes read as no file");
    if (read.outcome != Outcome::Read) {
        if (read.problem.empty()) fail("a file refused without a reason");
        if (!read.contents.pictures.empty() || !read.contents.identity.empty())
            fail("a refused file still gave pictures");
        return;
    }
    for (const auto& [key, image] : read.contents.pictures) {
        if (image.width < 1 || image.height < 1 ||
            static_cast<std::uint32_t>(image.width) > limits.mostSide ||
            static_cast<std::uint32_t>(image.height) > limits.mostSide)
            fail("a picture of a size the limits refuse");
        if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
            fail("a picture without its pixels");
    }
    const std::vector<std::uint8_t> again = pap::encodeKeptPixels(read.contents);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
        fail("what was read is not written again as it was");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check({data, size});
    if (size < 8) return 0;
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint64_t sum = pap::keptPixelsChecksum(std::span(sealed).first(size - 8));
    for (int i = 0; i < 8; ++i) sealed[size - 8 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    check(sealed);
    return 0;
}

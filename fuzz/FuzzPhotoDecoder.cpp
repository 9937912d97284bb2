// A photo file of any bytes, decoded as the family's photos are: a square of
// at most the side asked for, or a reason, never a crash, whatever libjpeg and
// libpng are handed.

#include "platform/linux/PhotoDecoder.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int side = 64;

void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pap::PhotoSquareResult read = pap::PhotoDecoder::squareOf({data, size}, side);
    if (read.square.has_value() == !read.problem.empty()) fail("a square and a problem, or neither");
    if (!read.square) return 0;
    const pap::RgbaImage& square = *read.square;
    if (square.width != square.height || square.width < 1 || square.width > side)
        fail("a square of a size the game did not ask for");
    if (square.pixels.size() != static_cast<std::size_t>(square.width) * square.height * 4)
        fail("a square without its pixels");
    return 0;
}

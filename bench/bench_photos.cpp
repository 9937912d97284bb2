// What a family photo costs when the category is read: a camera-sized JPEG and
// PNG (12 megapixels) to their upright centred square, and the header alone that
// refuses a photo too large.

#include "platform/PhotoHeader.h"
#include "platform/Photos.h"
#include "platform/linux/PhotoDecoder.h"
#include "support/PhotoFiles.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pap::testing;

// A photo with detail in it, so that the encoders work as on a real one.
pap::RgbaImage cameraPhoto(int width, int height) {
    return paintedImage(width, height, [](int x, int y) -> std::array<std::uint8_t, 3> {
        const unsigned v = static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u;
        return {std::uint8_t((x / 7) ^ (v >> 28)), std::uint8_t((y / 5) + (v >> 29)),
                std::uint8_t((x + y) / 11)};
    });
}

const PhotoBytes& cameraJpeg() {
    static const PhotoBytes bytes = jpegBytes(cameraPhoto(4000, 3000), 6, 90);
    return bytes;
}

const PhotoBytes& cameraPng() {
    static const PhotoBytes bytes = pngBytes(cameraPhoto(4000, 3000));
    return bytes;
}

void JpegOf12Megapixels(benchmark::State& state) {
    const PhotoBytes& bytes = cameraJpeg();
    for (auto _ : state) {
        auto read = pap::PhotoDecoder::squareOf(bytes, pap::PhotoLibrary::squareSide);
        if (!read.square) state.SkipWithError(read.problem.c_str());
        benchmark::DoNotOptimize(read);
    }
    state.counters["fileMB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(JpegOf12Megapixels)->Unit(benchmark::kMillisecond);

void PngOf12Megapixels(benchmark::State& state) {
    const PhotoBytes& bytes = cameraPng();
    for (auto _ : state) {
        auto read = pap::PhotoDecoder::squareOf(bytes, pap::PhotoLibrary::squareSide);
        if (!read.square) state.SkipWithError(read.problem.c_str());
        benchmark::DoNotOptimize(read);
    }
    state.counters["fileMB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(PngOf12Megapixels)->Unit(benchmark::kMillisecond);

void HeaderOfAPhoto(benchmark::State& state) {
    const PhotoBytes& bytes = cameraJpeg();
    for (auto _ : state) benchmark::DoNotOptimize(pap::readPhotoHeader(bytes));
}
BENCHMARK(HeaderOfAPhoto);

} // namespace

BENCHMARK_MAIN();

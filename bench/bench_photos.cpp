// What a family photo costs when the category is read: a camera-sized JPEG and
// PNG (12 megapixels) to their upright centred square, and the header alone that
// refuses a photo too large; a folder of 20 camera photos read at a first start
// (each decoded and its square kept beside the photos) and at the next (the kept
// squares read); and the voices of 20 photos' names made on the maker's thread.

#include "media/PhotoHeader.h"
#include "platform/Log.h"
#include "platform/Photos.h"
#include "platform/linux/PhotoCache.h"
#include "platform/linux/PhotoDecoder.h"
#include "platform/linux/PhotoFolder.h"
#include "platform/linux/PhotoVoiceMaker.h"
#include "support/PhotoFiles.h"
#include "support/TestWorld.h"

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

// A folder of 20 different camera photos, written once for the run.
const pap::test::TempDir& cameraFolder() {
    static const pap::test::TempDir dir;
    static const bool written = [] {
        for (int k = 0; k < 20; ++k) {
            PhotoBytes bytes = cameraJpeg();
            bytes[bytes.size() / 2] ^= static_cast<std::uint8_t>(k); // each its own file, of one size
            writeBytes(dir.path() / ("Photo" + std::to_string(k) + ".jpg"), bytes);
        }
        return true;
    }();
    (void)written;
    return dir;
}

void forgetKept(const std::filesystem::path& photos) {
    std::filesystem::remove_all(photos / pap::PhotoCache::folderName);
}

void TwentyCameraPhotosFirstStart(benchmark::State& state) {
    const auto& photos = cameraFolder().path();
    pap::Log log;
    log.setEchoToStderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        forgetKept(photos);
        state.ResumeTiming();
        const auto read = pap::PhotoFolder().load(photos, 0, log);
        if (read.size() != 20) state.SkipWithError("not every photo was read");
    }
}
BENCHMARK(TwentyCameraPhotosFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void TwentyCameraPhotosNextStart(benchmark::State& state) {
    const auto& photos = cameraFolder().path();
    pap::Log log;
    log.setEchoToStderr(false);
    forgetKept(photos);
    pap::PhotoFolder().load(photos, 0, log); // the first start keeps the squares
    for (auto _ : state) {
        const auto read = pap::PhotoFolder().load(photos, 0, log);
        if (read.size() != 20) state.SkipWithError("not every photo was read");
    }
}
BENCHMARK(TwentyCameraPhotosNextStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// Wall time on the maker's thread, from the first start (every voice made) and
// from the next (every voice found).
void TwentyPhotoVoices(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    const pap::test::TempDir dir;
    std::vector<pap::PhotoName> names;
    for (const char* name :
         {"Grandma",      "Grandpa",  "Mummy",   "Daddy",     "Auntie Rose", "Uncle Tom",  "Baby Lou",
          "the dog",      "the cat",  "red car", "big truck", "my bed",      "the garden", "the beach",
          "Nana's house", "blue cup", "teddy",   "school",    "the park",    "our boat"})
        names.push_back({name, name});
    pap::Log log;
    log.setEchoToStderr(false);
    if (kept) pap::PhotoVoiceMaker(dir.path(), "en", names, PEEKAPAIR_SPEECH_MODULE, log).waitUntilDone();
    for (auto _ : state) {
        if (!kept) {
            state.PauseTiming();
            forgetKept(dir.path());
            state.ResumeTiming();
        }
        pap::PhotoVoiceMaker maker(dir.path(), "en", names, PEEKAPAIR_SPEECH_MODULE, log);
        maker.waitUntilDone();
        if (maker.find("teddy").state != pap::PhotoVoices::State::Ready)
            state.SkipWithError("a voice failed");
    }
}
BENCHMARK(TwentyPhotoVoices)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

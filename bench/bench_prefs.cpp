// The cost of the preference store at the end of a frame: a frame that stores
// 1,000 keys of which 900 already hold their value, then the flush that writes
// the other 100 in one transaction; and the flush of a frame that stored nothing.
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace pap {
namespace {

constexpr int keyCount = 1000;
constexpr int changedEvery = 10; // 100 of the 1,000 keys change in each frame

std::vector<std::string> frameKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < keyCount; ++i)
        keys.push_back(i % 2 ? "Level" + std::to_string(i) + "Button" : "Picture " + std::to_string(i));
    return keys;
}

void FrameStoring1000Keys900Unchanged(benchmark::State& state) {
    test::TempDir dir;
    test::QuietLog log;
    PrefsStore store(dir.path() / "progress.sqlite3", log);
    const std::vector<std::string> keys = frameKeys();
    for (const auto& key : keys) store.SetInt(key, 1);
    store.flush();

    int frame = 0;
    std::size_t written = 0;
    const std::uint64_t before = store.transactions();
    for (auto _ : state) {
        ++frame;
        const int changedValue = 2 + frame % 2; // differs from what the last frame stored
        for (int i = 0; i < keyCount; ++i) store.SetInt(keys[i], i % changedEvery == 0 ? changedValue : 1);
        written += store.pendingWrites();
        store.flush();
    }
    if (!log.lines().empty()) state.SkipWithError(log.lines().front().c_str());
    if (store.pendingWrites() != 0) state.SkipWithError("a flush left changes unwritten");
    state.counters["transactionsPerFrame"] =
        static_cast<double>(store.transactions() - before) / static_cast<double>(frame);
    state.counters["keysWrittenPerFrame"] = static_cast<double>(written) / static_cast<double>(frame);
}
BENCHMARK(FrameStoring1000Keys900Unchanged)->Unit(benchmark::kMicrosecond);

void FrameStoring1000UnchangedKeys(benchmark::State& state) {
    test::TempDir dir;
    test::QuietLog log;
    PrefsStore store(dir.path() / "progress.sqlite3", log);
    const std::vector<std::string> keys = frameKeys();
    for (const auto& key : keys) store.SetInt(key, 1);
    store.flush();

    const std::uint64_t before = store.transactions();
    for (auto _ : state) {
        for (const auto& key : keys) store.SetInt(key, 1);
        store.flush();
    }
    state.counters["transactions"] = static_cast<double>(store.transactions() - before);
}
BENCHMARK(FrameStoring1000UnchangedKeys)->Unit(benchmark::kMicrosecond);

// The engine flushes after every event; with nothing pending this must cost nothing.
void FlushWithNothingPending(benchmark::State& state) {
    test::TempDir dir;
    test::QuietLog log;
    PrefsStore store(dir.path() / "progress.sqlite3", log);
    store.SetInt("Level1Button", 1);
    store.flush();
    for (auto _ : state) {
        store.flush();
        benchmark::DoNotOptimize(store);
    }
}
BENCHMARK(FlushWithNothingPending);

} // namespace
} // namespace pap

BENCHMARK_MAIN();

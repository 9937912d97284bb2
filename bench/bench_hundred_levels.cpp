// The whole program winning all 100 levels in a row through clicks: the console
// plays the game's own scene from a script, and each run is measured as a
// process, by the kernel's accounting of the finished child (user + system CPU
// time and peak resident memory), on a fresh store each time.
//
// The script is made once at the start by playing the levels through pipes,
// reading each card's face from the console's state; with the same seed every
// run of it repeats that game exactly.

#include "console/HundredLevels.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace pap {
namespace {

namespace fs = std::filesystem;

constexpr const char* seed = "2024";

std::vector<std::string> consoleArgs(const fs::path& dir, const fs::path& dataDir) {
    return {"--headless", "--data-dir", dataDir.string(), "--settings", (dir / "settings.json").string(),
            "--seed",     seed};
}

// The commands that win the 100 levels, as one script.
std::string makeScript(const fs::path& dir) {
    test::ConsoleDriver console(PEEKAPAIR_BINARY, consoleArgs(dir, dir / "making"), dir / "making.log");
    test::winAllHundredLevels(console);
    std::string script;
    for (const auto& line : console.sent()) script += line + "\n";
    if (console.finish().status != 0) throw std::runtime_error("the console refused a command of the script");
    return script;
}

void HundredLevelsWonByScript(benchmark::State& state) {
    test::TempDir dir;
    const std::string script = makeScript(dir.path());
    double cpu = 0, peak = 0;
    int runs = 0;
    for (auto _ : state) {
        const fs::path data = dir.path() / ("run" + std::to_string(runs));
        const auto began = std::chrono::steady_clock::now();
        const test::ProcessResult result =
            test::runProgram(PEEKAPAIR_BINARY, consoleArgs(dir.path(), data), script, dir.path());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (result.status != 0) {
            state.SkipWithError(("the console ended with status " + std::to_string(result.status)).c_str());
            break;
        }
        cpu += result.cpuSeconds;
        peak = std::max(peak, result.peakMegabytes);
        ++runs;
        fs::remove_all(data);
    }
    if (runs == 0) return;
    state.counters["cpu_seconds"] = cpu / runs;
    state.counters["peak_MB"] = peak;
    state.counters["script_lines"] = static_cast<double>(std::count(script.begin(), script.end(), '\n'));
}
BENCHMARK(HundredLevelsWonByScript)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pap

BENCHMARK_MAIN();

// The console's commands on any lines, against a small scene: every line is run
// or refused with one line of JSON, and the game underneath never faults.

#include "FuzzFiles.h"
#include "platform/linux/LinuxPlatform.h"
#include "script/CommandRunner.h"
#include "script/ConsoleHost.h"
#include "session/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>

namespace {

// The console's own host, with frames capped so that one input stays quick
// (a script may ask for a day of frames).
class FuzzHost : public pap::ConsoleHost {
public:
    using ConsoleHost::ConsoleHost;
    void advanceFrames(long long n) override { ConsoleHost::advanceFrames(std::min(n, maxFrames)); }
    static constexpr long long maxFrames = 300;
};

constexpr std::size_t maxLines = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pap::fuzz::WorkFolder folder;
    // A fresh store each time, so that an input does the same whenever it runs.
    std::error_code ec;
    std::filesystem::remove_all(folder.path() / "data", ec);

    static pap::LinuxPlatform platform;
    pap::SessionOptions options;
    options.sceneFile = std::filesystem::path(PEEKAPAIR_TEST_DATA) / "console" / "scene.json";
    options.dataDir = folder.path() / "data";
    options.seed = 1;
    options.settings.sound = false;
    pap::Log log;
    log.setEchoToStderr(false);
    pap::GameSession session(options, platform, log);
    FuzzHost host(session);
    std::ostringstream out;
    pap::CommandRunner runner(host, out);

    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t n = 0; n < maxLines && !input.empty(); ++n) {
        const auto end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        if (runner.execute(line) == pap::CommandRunner::Outcome::Quit) break;
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    // Every answer is one line of JSON.
    const std::string answers = out.str();
    if (!answers.empty() && answers.back() != '\n') {
        std::fprintf(stderr, "an answer does not end its line: %s\n", answers.c_str());
        std::abort();
    }
    return 0;
}

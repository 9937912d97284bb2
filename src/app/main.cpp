#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "frontend/console/CommandRunner.h"
#include "frontend/console/ConsoleHost.h"
#include "frontend/console/GameSession.h"

#ifdef PEEKAPAIR_HAVE_SDL
#include "frontend/sdl/SdlFrontend.h"
#endif

#include <fstream>
#include <iostream>
#include <memory>

namespace {

// Exit statuses besides 0 and a refused console command's 1.
constexpr int badCommandLine = 2;
constexpr int cannotStart = 3;

int fail(int status, const std::string& message) {
    std::cerr << "peekapair: " << message << '\n';
    return status;
}

} // namespace

int main(int argc, char** argv) {
    using namespace pap;
    CommandLine options;
    try {
        options = parseCommandLine({argv + 1, argv + argc});
    } catch (const CommandLineError& e) {
        return fail(badCommandLine, std::string(e.what()) + "\nTry 'peekapair --help' for the options.");
    }
    if (options.help) {
        std::cout << usageText("peekapair");
        return 0;
    }
    if (options.version) {
        std::cout << versionText("peekapair");
        return 0;
    }

    // The script is opened before the game starts, so a wrong path changes
    // nothing.
    std::ifstream script;
    if (options.script) {
        script.open(*options.script);
        if (!script) return fail(cannotStart, "cannot read the script " + options.script->string());
    }

    SessionOptions sessionOptions;
    try {
        sessionOptions.sceneFile = options.scene ? *options.scene : findDataFolder() / "scene.json";
    } catch (const DataFolderError& e) {
        return fail(cannotStart, e.what());
    }
    sessionOptions.dataDir = options.dataDir.value_or(std::filesystem::path{});
    sessionOptions.settingsFile = options.settings.value_or(std::filesystem::path{});
    sessionOptions.seed = options.seed;
    sessionOptions.mute = options.mute;
    sessionOptions.fullscreen = options.fullscreen;

    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(sessionOptions);
    } catch (const std::exception& e) {
        return fail(cannotStart, e.what());
    }

    if (!options.headless) {
#ifdef PEEKAPAIR_HAVE_SDL
        WindowOptions window;
        window.fullscreen = session->settings().fullscreen;
        window.mute = !session->settings().sound;
        window.level = options.level;
        window.script = options.script;
        return runWindow(*session, window);
#else
        return fail(badCommandLine, "this build has no window; play in the console with --headless");
#endif
    }

    if (options.level) {
        try {
            session->startLevel(*options.level);
        } catch (const std::exception& e) {
            return fail(cannotStart, e.what());
        }
    }
    ConsoleHost host(*session);
    CommandRunner runner(host, std::cout);
    return runner.runAll(options.script ? static_cast<std::istream&>(script) : std::cin);
}

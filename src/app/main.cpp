#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Launch.h"
#include "frontend/console/ConsoleFrontend.h"
#include "platform/PrintableText.h"
#include "platform/linux/ChildEnvironment.h"
#include "platform/linux/LinuxPlatform.h"
#include "session/GameSession.h"

#ifdef PEEKAPAIR_HAVE_SDL
#include "frontend/sdl/SdlFrontend.h"
#endif

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

// Exit statuses besides 0 and a refused console command's 1.
constexpr int badCommandLine = 2;
constexpr int cannotStart = 3;

// The spoken names, one folder per language, shipped with the game's data; none
// when the data folder cannot be found (a scene of one's own played from elsewhere).
std::filesystem::path voiceFolder() {
    try {
        return pap::findDataFolder() / "voices";
    } catch (const pap::DataFolderError&) {
        return {};
    }
}

// The speech module beside the program; none (the photos silent) when the
// program cannot tell where it lies.
std::filesystem::path speechModule() {
    try {
        return pap::speechModuleFile();
    } catch (const pap::DataFolderError&) {
        return {};
    }
}

#ifdef PEEKAPAIR_HAVE_SDL
// The window takes no typed text, yet Xlib reads the locale's compose table
// (half a megabyte for the UTF-8 locales, some 10 ms) when SDL opens its input
// method. Keys, the only thing the game reads of the keyboard, do not need it.
// A compose file of the user's own is left alone, and the programs the game
// starts get the environment as it was. Called before any thread is started.
void skipComposeTable() {
    if (std::getenv("XCOMPOSEFILE")) return;
    pap::ChildEnvironment::setForThisProcess("XCOMPOSEFILE", "/dev/null");
}
#endif

int fail(int status, const std::string& message) {
    std::cerr << "peekapair: " << pap::printable(message) << '\n'; // it may name the player's files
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

    // Everything the player asked for is resolved here, once: the settings file
    // with --mute and --fullscreen over it, the level started, the script opened.
    // The frontend only runs what it is handed.
    LinuxPlatform platform(speechModule());
    Log log;
    log.setVerbose(options.verbose);
    SessionOptions sessionOptions;
    try {
        sessionOptions.sceneFile = options.scene ? *options.scene : findDataFolder() / "scene.json";
    } catch (const DataFolderError& e) {
        return fail(cannotStart, e.what());
    }
    sessionOptions.preparedScene = options.preparedScene.value_or(std::filesystem::path{});
    sessionOptions.dataDir = options.dataDir.value_or(std::filesystem::path{});
    sessionOptions.seed = options.seed;
    sessionOptions.settings = resolveSettings(options, platform.folders(), log);
    sessionOptions.voices = voiceFolder();

    // The session: the scene read and checked, the store opened, the level
    // asked for started. The window has it made while it opens.
    const auto makeSession = [&sessionOptions, &platform, &log, &options] {
        auto session = std::make_unique<GameSession>(sessionOptions, platform, log);
        if (options.level) session->startLevel(*options.level);
        return session;
    };
    std::istream* commands = options.script ? &script : nullptr;

    if (!options.headless) {
#ifdef PEEKAPAIR_HAVE_SDL
        skipComposeTable();
        // The first frame's pictures are kept for the next start in the user's cache folder.
        const auto cache = platform.folders().cacheFolder();
        return runWindow(makeSession, commands, {}, cache.empty() ? cache : cache / "first-frame.pictures");
#else
        return fail(badCommandLine, "this build has no window; play in the console with --headless");
#endif
    }

    std::unique_ptr<GameSession> session;
    try {
        session = makeSession();
    } catch (const std::exception& e) {
        return fail(cannotStart, e.what());
    }
    return runConsole(*session, commands ? *commands : std::cin);
}

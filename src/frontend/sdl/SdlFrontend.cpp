#include "frontend/sdl/SdlFrontend.h"

#include "frontend/console/CommandRunner.h"
#include "frontend/console/GameSession.h"
#include "frontend/sdl/GameWindow.h"
#include "frontend/sdl/WindowHost.h"
#include "platform/SystemLinkOpener.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

namespace pap {

namespace {

constexpr int cannotStart = 3; // as the program does for a game that cannot start

std::unique_ptr<GameWindow> openWindow(GameSession& session, const WindowOptions& options) {
    GameWindow::Setup setup;
    setup.width = options.width;
    setup.height = options.height;
    setup.fullscreen = options.fullscreen || session.settings().fullscreen;
    setup.soundOn = !options.mute && session.settings().sound;
    try {
        return std::make_unique<GameWindow>(session, setup);
    } catch (const NoDisplayError& e) {
        std::cerr << "no display to open a window on: " << e.what()
                  << "; to play without one: peekapair --headless" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "the game's window cannot start: " << e.what() << std::endl;
    }
    return nullptr;
}

int runScript(GameWindow& window, const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "the script " << file.string() << " cannot be read: " << std::strerror(errno)
                  << std::endl;
        return cannotStart;
    }
    WindowHost host(window);
    CommandRunner runner(host, std::cout);
    return runner.runAll(in);
}

} // namespace

int runWindow(GameSession& session, const WindowOptions& options) {
    auto window = openWindow(session, options);
    if (!window) return cannotStart;
    if (options.level) {
        try {
            session.startLevel(*options.level);
        } catch (const std::exception& e) {
            std::cerr << "--level " << *options.level << ": " << e.what() << std::endl;
            return cannotStart;
        }
    }
    if (options.script) {
        // A script's links are recorded, as in the console, and never opened.
        window->drawIfChanged();
        window->startSound();
        return runScript(*window, *options.script);
    }
    SystemLinkOpener links(session.log());
    session.setLinkOutput(&links);
    window->run();
    session.setLinkOutput(nullptr);
    return 0;
}

} // namespace pap

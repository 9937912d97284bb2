#include "frontend/sdl/SdlFrontend.h"

#include "frontend/sdl/GameWindow.h"
#include "frontend/sdl/WindowHost.h"
#include "script/CommandRunner.h"
#include "session/GameSession.h"

#include <iostream>
#include <memory>

namespace pap {

namespace {

constexpr int cannotStart = 3; // as the program does for a game that cannot start

std::unique_ptr<GameWindow> openWindow(GameSession& session, WindowSize size) {
    GameWindow::Setup setup;
    setup.width = size.width;
    setup.height = size.height;
    setup.fullscreen = session.settings().fullscreen;
    setup.soundOn = session.settings().sound;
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

int runScript(GameWindow& window, std::istream& script) {
    window.drawIfChanged();
    window.startSound();
    WindowHost host(window);
    CommandRunner runner(host, std::cout);
    return runner.runAll(script);
}

} // namespace

int runWindow(GameSession& session, std::istream* script, WindowSize size) {
    auto window = openWindow(session, size);
    if (!window) return cannotStart;
    // A script's links are recorded, as in the console, and never opened.
    if (script) return runScript(*window, *script);
    const auto links = session.platform().openLinks(session.log());
    session.setLinkOutput(links.get());
    window->run();
    session.setLinkOutput(nullptr);
    return 0;
}

} // namespace pap

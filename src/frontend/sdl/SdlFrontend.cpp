#include "frontend/sdl/SdlFrontend.h"

#include "frontend/sdl/GameWindow.h"
#include "frontend/sdl/WindowHost.h"
#include "platform/PrintableText.h"
#include "platform/SystemFont.h"
#include "script/CommandRunner.h"
#include "session/GameSession.h"

#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace pap {

namespace {

constexpr int cannotStart = 3; // as the program does for a game that cannot start

// The session, made on a thread of its own from the moment this exists.
class SessionLoading {
public:
    explicit SessionLoading(const SessionLoader& load) : made_(std::async(std::launch::async, load)) {}

    struct SessionFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Waits until it is made; throws SessionFailed with what the loader threw.
    GameSession& get() {
        if (!session_ && !failure_) {
            try {
                session_ = made_.get();
            } catch (const std::exception& e) {
                failure_ = e.what();
            }
        }
        if (failure_) throw SessionFailed(*failure_);
        return *session_;
    }
    // What the loader threw, after waiting for it; none when the session was made.
    std::optional<std::string> failure() {
        try {
            get();
        } catch (const SessionFailed& e) {
            return e.what();
        }
        return std::nullopt;
    }

private:
    std::future<std::unique_ptr<GameSession>> made_;
    std::unique_ptr<GameSession> session_;
    std::optional<std::string> failure_;
};

void cannotPlay(const std::string& why) {
    std::cerr << "peekapair: " << printable(why) << std::endl;
}

// The window opens while the session loads. A session that cannot be made is
// what the player hears of first, as when it was made before the window.
std::unique_ptr<GameWindow> openWindow(SessionLoading& loading, WindowSize size,
                                       const std::filesystem::path& pictureCache) {
    try {
        return std::make_unique<GameWindow>([&loading]() -> GameSession& { return loading.get(); },
                                            size.width, size.height, pictureCache);
    } catch (const SessionLoading::SessionFailed& e) {
        cannotPlay(e.what());
    } catch (const FontMissing& e) {
        // The system lacks a font: every one it lacks is named, so one install does.
        cannotPlay(e.what());
        if (auto why = loading.failure(); why && *why != e.what()) cannotPlay(*why);
    } catch (const NoDisplayError& e) {
        if (auto why = loading.failure()) {
            cannotPlay(*why);
            return nullptr;
        }
        std::cerr << "no display to open a window on: " << printable(e.what())
                  << "; to play without one: peekapair --headless" << std::endl;
    } catch (const std::exception& e) {
        if (auto why = loading.failure()) {
            cannotPlay(*why);
            return nullptr;
        }
        std::cerr << "the game's window cannot start: " << printable(e.what()) << std::endl;
    }
    return nullptr;
}

int runScript(GameWindow& window, std::istream& script) {
    window.showFirstFrame();
    WindowHost host(window);
    CommandRunner runner(host, std::cout);
    return runner.runAll(script);
}

} // namespace

int runWindow(const SessionLoader& load, std::istream* script, WindowSize size,
              const std::filesystem::path& pictureCache) {
    SessionLoading loading(load); // outlives the window, which uses it
    auto window = openWindow(loading, size, pictureCache);
    if (!window) return cannotStart;
    GameSession& session = window->session();
    // A script's links are recorded, as in the console, and never opened.
    if (script) return runScript(*window, *script);
    const auto links = session.platform().openLinks(session.log());
    session.setLinkOutput(links.get());
    window->run();
    session.setLinkOutput(nullptr);
    return 0;
}

} // namespace pap

#pragma once

// The game's own scene in a window under SDL's offscreen driver, driven by the
// console's commands through the window's input path, as `--script` does.

#include "OffscreenView.h"

#include "frontend/sdl/GameWindow.h"
#include "frontend/sdl/WindowHost.h"
#include "platform/SimulatedAdClient.h"
#include "platform/linux/LinuxPlatform.h"
#include "script/CommandRunner.h"
#include "session/GameSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace pap::test {

using Json = nlohmann::ordered_json;

struct WindowSession {
    explicit WindowSession(int width = 1280, int height = 800, std::uint32_t seed = 7) {
        useOffscreenDrivers();
        SessionOptions options;
        options.dataDir = dir.path();
        options.seed = seed;
        options.settings.sound = false;
        log.setEchoToStderr(false);
        session = std::make_unique<GameSession>(options, platform, log);
        window = std::make_unique<GameWindow>(*session, GameWindow::Setup{width, height, false, false, {}});
        window->drawIfChanged();
        host = std::make_unique<WindowHost>(*window);
        runner = std::make_unique<CommandRunner>(*host, out);
    }
    ~WindowSession() {
        runner.reset();
        host.reset();
        window.reset();
        session.reset();
    }

    // Runs one command; the JSON it printed, or null when it printed nothing.
    Json run(const std::string& line) {
        out.str({});
        runner->execute(line);
        const std::string printed = out.str();
        if (printed.empty()) return nullptr;
        Json j = Json::parse(printed);
        if (j.contains("error")) ADD_FAILURE() << line << ": " << j["error"];
        return j;
    }
    Json state() { return run("state"); }

    SceneObject& object(const std::string& path) {
        SceneObject* o = session->engine().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Where an object is on the canvas, as hit testing sees it.
    Engine::Rect rect(const std::string& path) { return *session->engine().screenRect(object(path)); }
    // A canvas point as a pixel of the drawn frame.
    Vec2 pixelOf(Vec2 canvas) const { return window->viewport().canvasToDrawable(canvas); }
    Rgb at(const RgbaImage& image, Vec2 canvas) const {
        const Vec2 p = pixelOf(canvas);
        return pixel(image, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    void tapAt(Vec2 canvas) {
        run("tap " + std::to_string(canvas.x) + " " + std::to_string(canvas.y));
        run("frames 1");
    }

    TempDir dir;
    LinuxPlatform platform;
    Log log;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<WindowHost> host;
    std::ostringstream out;
    std::unique_ptr<CommandRunner> runner;
};

} // namespace pap::test

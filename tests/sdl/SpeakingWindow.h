#pragma once

// The game in a window under SDL's offscreen driver with its sound on SDL's dummy
// device, saying the picture names in one language: for the tests of the voices.

#include "OffscreenView.h"

#include "collections/ImageEnable.h"
#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "frontend/sdl/GameWindow.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "platform/linux/LinuxPlatform.h"
#include "session/GameSession.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace pap::test {

struct SpeakingWindow {
    // prepare, when given, is run on the fresh data folder before the game starts.
    explicit SpeakingWindow(const std::string& language,
                            const std::function<void(const std::filesystem::path&)>& prepare = {})
        : voices(std::filesystem::path(PEEKAPAIR_VOICES) / language) {
        if (prepare) prepare(dir.path());
        useOffscreenDrivers();
        SessionOptions options;
        options.dataDir = dir.path();
        options.seed = 5;
        log.setEchoToStderr(false);
        session = std::make_unique<GameSession>(options, platform, log);
        window = std::make_unique<GameWindow>(*session, GameWindow::Setup{1280, 800, false, true, voices});
        window->startSound();
    }
    ~SpeakingWindow() {
        window.reset();
        session.reset();
    }
    Engine& engine() { return session->engine(); }
    SdlAudio& audio() { return *window->audio(); }
    bool click(const std::string& path) {
        SceneObject* o = engine().findPath(path);
        return o && engine().click(o->requireComponent<UiButton>());
    }
    // The gallery of a category (its name: "Animals") opened from a fresh main
    // menu, and its button of a picture; null when it shows none.
    UiButton* galleryButton(const std::string& category, const std::string& picture) {
        session->reload();
        engine().step();
        if (!click("Menu/MainMenu/Gallery") || !click("Menu/Galleries/Choices/" + category)) return nullptr;
        engine().step();
        const auto& gallery =
            engine().findPath("Menu/" + category + "Gallery")->requireComponent<ImageEnable>();
        for (UiButton* button : gallery.collectedButtons())
            if (button->image.picture && button->image.picture->name() == picture) return button;
        return nullptr;
    }
    // Finds the first pair of the board in play and turns it; the picture's name.
    std::string findAPair() {
        SceneObject& board = *session->mainScript()->board();
        for (int i = 0; i < board.childCount(); ++i)
            for (int j = i + 1; j < board.childCount(); ++j) {
                const auto& a = board.child(i).requireComponent<CustomButton>().assignedImg;
                if (a != board.child(j).requireComponent<CustomButton>().assignedImg) continue;
                engine().click(board.child(i).requireComponent<UiButton>());
                engine().click(board.child(j).requireComponent<UiButton>());
                return a->name();
            }
        return {};
    }

    TempDir dir;
    std::filesystem::path voices;
    LinuxPlatform platform{PEEKAPAIR_SPEECH_MODULE}; // the photos speak as in the program
    Log log;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<GameWindow> window;
};

} // namespace pap::test

#pragma once

#include "engine/DrawListBuilder.h"
#include "frontend/sdl/FrameTimer.h"
#include "frontend/sdl/GameControllers.h"
#include "frontend/sdl/InputTranslator.h"
#include "frontend/sdl/PictureCache.h"
#include "frontend/sdl/PictureImages.h"
#include "frontend/sdl/Renderer.h"
#include "frontend/sdl/SdlAudio.h"
#include "frontend/sdl/SdlSystem.h"
#include "frontend/sdl/SdlWindow.h"
#include "frontend/sdl/TextRenderer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace pap {

class GameSession;

// The game in a window: SDL's events become the game's input, the engine
// advances one fixed 60 Hz frame at a time, and the window is drawn again only
// when what it shows has changed.
class GameWindow {
public:
    struct Setup {
        int width = 1280;
        int height = 800;
        bool fullscreen = false;
        bool soundOn = true;
        std::filesystem::path voices; // the folder of the spoken names (<Name>.opus); empty for none
    };
    // Throws NoDisplayError without a display, std::runtime_error when a font is missing.
    GameWindow(GameSession& session, const Setup& setup);
    // The session from a source that may still be at work (a loader on another
    // thread): the window opens unseen meanwhile, asks for the session once it
    // is open, and takes full screen and sound from the session's settings.
    // Whatever the source throws goes to the caller. Either way the window shows
    // itself with its first drawn frame.
    // The pictures of the first frame come from pictureCache when it holds
    // them (read while the window opens) and are kept there for the next start.
    using SessionSource = std::function<GameSession&()>;
    GameWindow(const SessionSource& session, int width, int height, std::filesystem::path pictureCache = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Plays until the window is closed or the game quits, logic at 60 frames per
    // second of real time, sleeping while nothing is due.
    void run();

    // The clock run() paces the frames by: the time now, and a wait until a time
    // or until the player does something, whichever comes first. The steady
    // clock and SDL's wait for events unless a test brings its own.
    struct FrameClock {
        using Time = std::chrono::steady_clock::time_point;
        std::function<Time()> now;
        std::function<void(Time)> waitUntil;
    };
    static FrameClock systemClock();
    void setFrameClock(FrameClock clock) { clock_ = std::move(clock); }

    // One logic frame with the events that came so far, drawn when the picture
    // changed, for whoever drives the window frame by frame (scripts).
    void advanceFrame();

    // The parts of a frame.
    void pumpEvents();
    void stepFrame();
    // Draws and presents when the picture changed; returns whether it did.
    bool drawIfChanged();
    // Draws the current frame and writes it as a PNG; an error text when it cannot.
    std::optional<std::string> screenshot(const std::filesystem::path& file);
    // Draws the current frame and gives its pixels (drawable size).
    RgbaImage readFrame();

    // Opens the file that keeps the first frame's pictures for the next start,
    // before that frame is drawn.
    void usePictureCache(const std::filesystem::path& file);
    // Writes the pictures the first frame was drawn from to the picture cache,
    // when it lacked some, and closes it (done once the game first comes to rest).
    void keepPictures();
    const PictureCache* pictureCache() const { return pictureCache_.get(); }
    const PictureImages& pictures() const { return pictures_; }
    // What the window keeps of its pictures between frames, each within its budget.
    struct KeptPictures {
        std::size_t tileBytes = 0, tileBudget = 0;
        std::size_t pictureBytes = 0, pictureBudget = 0;
        std::size_t texts = 0;
    };
    KeptPictures keptPictures() const {
        return {renderer_.tiles().bytes(), renderer_.tiles().budget(), pictures_.bytes(), pictures_.budget(),
                text_.cachedCount()};
    }

    // The first frame: what the game shows now (a level started before it
    // included), drawn at once; then the sound device is opened.
    void showFirstFrame();
    // Sound starts after the first frame is on screen, so that the window comes up at once.
    void startSound();
    // Game controllers are looked for after the first frame too.
    void startControllers();

    bool closed() const { return closed_; }
    const Viewport& viewport() const { return window_.viewport(); }
    Uint32 windowId() const { return window_.id(); }
    // What the window shows: the draw list of the last frame looked at.
    const DrawList& drawList() const { return drawList_; }
    GameSession& session() { return session_; }
    SdlAudio* audio() { return audio_.get(); }
    long long framesDrawn() const { return framesDrawn_; }
    std::string rendererName() const { return window_.rendererName(); }

private:
    GameWindow(const SessionSource& session, const Setup& setup, bool settingsFromSession,
               std::filesystem::path pictureCache);
    void openPictureCache(const std::filesystem::path& file, PictureCache::Contents kept);
    void handle(const SDL_Event& event);
    void viewportChanged();
    void drawNow();
    // What the first frame can do without, done once it is on screen.
    void afterFirstPresent();
    void setIcon();
    // A frame of the game's logic, and a look at what it shows (taken and compared).
    void stepLogic();
    void look();
    // Nothing moves, nothing is pending, nobody touches: frames may run in batches.
    bool quiet() const;

    Setup setup_;
    bool voicesFromSession_; // the names follow the language the session has chosen
    FrameTimer timer_;
    FrameClock clock_ = systemClock();
    std::filesystem::path pictureCacheFile_;
    std::future<PictureCache::Contents> keptPictures_; // read while SDL starts
    SdlSystem system_;
    SdlWindow window_;
    TextRenderer text_;    // its font opened while the session may still load
    GameSession& session_; // asked for once the window is open
    PictureImages pictures_;
    Renderer renderer_;
    std::unique_ptr<PictureCache> pictureCache_; // until the game first comes to rest
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<GameControllers> controllers_;
    InputTranslator input_;
    DrawListBuilder builder_;
    DrawList drawList_;
    std::optional<std::uint64_t> drawnSignature_;
    bool windowChanged_ = true;
    bool closed_ = false;
    bool shown_ = false;
    bool firstPresented_ = false;
    bool memoryReturned_ = false; // since the game last came to rest
    long long framesDrawn_ = 0;
    int framesUnchanged_ = 0;
};

} // namespace pap

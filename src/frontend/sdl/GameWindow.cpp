#include "frontend/sdl/GameWindow.h"

#include "engine/Engine.h"
#include "session/GameSession.h"

#include <chrono>
#include <cmath>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace pap {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto logicFrame = std::chrono::nanoseconds(1'000'000'000 / Engine::framesPerSecond);
// After a stall (the window dragged, the machine busy) at most this many frames
// are caught up at once; the rest of the lost time is let go.
constexpr int mostFramesAtOnce = 12;
// A quiet game (nothing moving, nothing pending, nobody touching it) runs its
// frames in batches of this many, waking ten times less often: laptops and
// tablets run on batteries. Anything the player does wakes it at once.
constexpr int framesPerNap = 10;
// How long nothing must have changed on screen before the game counts as quiet.
constexpr int framesBeforeQuiet = 30;
// The desktop's usual drag threshold (GTK's), in screen pixels: a slide shorter
// than this is a tap on any screen, whatever density it says it has.
constexpr float desktopDragSlop = 8;
// The window's icon: the monkey that peeks.
constexpr const char* iconEmoji = "🙈";

// What a still game does not need: what start-up (the whole scene read, every
// board built, the sounds made) or the last burst of drawing took and freed,
// which the C library would otherwise keep. Handing it
// back costs a millisecond, each time the game comes to rest.
void returnMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

GameWindow::GameWindow(GameSession& session, const Setup& setup)
    : GameWindow([&session]() -> GameSession& { return session; }, setup, false, {}) {}

GameWindow::GameWindow(const SessionSource& session, int width, int height,
                       std::filesystem::path pictureCache)
    : GameWindow(session, Setup{width, height, false, false, {}}, true, std::move(pictureCache)) {}

GameWindow::GameWindow(const SessionSource& session, const Setup& setup, bool settingsFromSession,
                       std::filesystem::path pictureCache)
    : setup_(setup), voicesFromSession_(settingsFromSession), pictureCacheFile_(std::move(pictureCache)),
      keptPictures_(pictureCacheFile_.empty()
                        ? std::future<PictureCache::Contents>{}
                        : std::async(std::launch::async, PictureCache::read, pictureCacheFile_)),
      window_({setup.width, setup.height, setup.fullscreen, "Peek-a-Pair", true}),
      text_(window_.renderer(), TextRenderer::defaultFontFile()), session_(session()),
      pictures_(session_.platform().pictures(), session_.log()),
      renderer_(window_.renderer(), pictures_, text_) {
    if (settingsFromSession) {
        setup_.fullscreen = session_.settings().fullscreen;
        // Only --mute keeps the device shut: the grown-ups may switch the sound on
        // while the game runs, and the session says whether each sound is heard.
        setup_.soundOn = !session_.settings().mute;
        setup_.voices = session_.voiceFolder();
        if (setup_.fullscreen) window_.setFullscreen(true);
    }
    if (keptPictures_.valid()) openPictureCache(pictureCacheFile_, keptPictures_.get());
    viewportChanged();
    builder_.build(session_.engine(), drawList_);
}

GameWindow::~GameWindow() {
    if (audio_) session_.setAudioOutput(nullptr);
    keepPictures(); // a game that quit before it came to rest
}

void GameWindow::usePictureCache(const std::filesystem::path& file) {
    openPictureCache(file, PictureCache::read(file));
}

void GameWindow::openPictureCache(const std::filesystem::path& file, PictureCache::Contents kept) {
    keepPictures();
    // Kept pictures are only as good as what made them: a source that cannot
    // tell what decides its pixels has none kept.
    const std::string pictures = session_.platform().pictures().identity();
    if (pictures.empty()) return;
    pictureCache_ =
        std::make_unique<PictureCache>(file, std::move(kept),
                                       "program " + PictureCache::programIdentity() + "; pictures " +
                                           pictures + "; text " + text_.identity(),
                                       session_.log());
    renderer_.setPictureCache(pictureCache_.get());
    text_.setPictureCache(pictureCache_.get());
}

void GameWindow::keepPictures() {
    if (!pictureCache_) return;
    renderer_.setPictureCache(nullptr);
    text_.setPictureCache(nullptr);
    try {
        pictureCache_->save();
    } catch (const std::exception& e) {
        session_.log().write("picture cache " + pictureCache_->file().string() +
                             " cannot be written: " + e.what());
    }
    pictureCache_.reset();
}

void GameWindow::setIcon() {
    const auto renderIcon = [this] { return session_.platform().pictures().render(iconEmoji); };
    RgbaImage icon =
        pictureCache_ ? pictureCache_->take(std::string("icon|") + iconEmoji, renderIcon) : renderIcon();
    if (icon.empty()) return;
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                             icon.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (surface) window_.setIcon(*surface);
}

void GameWindow::startSound() {
    if (audio_) return;
    // The sounds are made when they are first played (see SoundBank).
    auto sounds = setup_.soundOn ? std::make_unique<SoundBank>(SdlAudio::preferredRate) : nullptr;
    audio_ = std::make_unique<SdlAudio>(session_.log(), setup_.soundOn, SdlAudio::quietMsBeforeRest,
                                        std::move(sounds), setup_.voices, session_.photoVoices());
    session_.setAudioOutput(audio_.get());
}

void GameWindow::viewportChanged() {
    input_.setViewport(window_.viewport());
    // A window made taller than wide gets the portrait layout, and the canvas takes its proportions.
    session_.engine().setCanvasSize(window_.viewport().canvasSize());
    // A drag is told from a tap by the same distance on the glass, whatever the screen's density.
    session_.engine().setDragDistance(
        PointerPress::distanceFor(window_.dotsPerInch(), window_.viewport().scale(), desktopDragSlop));
}

void GameWindow::startControllers() {
    if (!controllers_) controllers_ = std::make_unique<GameControllers>();
}

void GameWindow::pumpEvents() {
    // One look at the display's queue, then everything it brought.
    SDL_PumpEvents();
    SDL_Event events[32];
    int n = 0;
    while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < n; ++i) handle(events[i]);
}

void GameWindow::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closed_ = true;
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // Resized, shown again, uncovered: what was on the window may be gone.
            if (window_.refreshViewport()) viewportChanged();
            windowChanged_ = true;
            return;
        default:
            return; // focus and the pointer coming and going change nothing drawn
        }
    case SDL_RENDER_DEVICE_RESET:
        renderer_.forgetTextures(); // the device took every texture with it
        windowChanged_ = true;
        return;
    case SDL_RENDER_TARGETS_RESET:
        windowChanged_ = true;
        return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controllers_) controllers_->handle(e);
        return;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            window_.toggleFullscreen();
            viewportChanged();
            windowChanged_ = true;
            return;
        }
        break;
    default:
        break;
    }
    input_.handle(e);
}

void GameWindow::advanceFrame() {
    pumpEvents();
    if (closed_) return;
    timer_.frameBegins();
    stepFrame();
    timer_.frameEnds(drawIfChanged());
}

void GameWindow::stepFrame() {
    stepLogic();
    look();
}

void GameWindow::stepLogic() {
    session_.engine().step(input_.takeFrame());
    // The grown-ups may have chosen another language for the names.
    if (audio_ && voicesFromSession_) audio_->setVoiceFolder(session_.voiceFolder());
    // The photos, read meanwhile, may have brought their names' voices.
    if (audio_) audio_->setPhotoVoices(session_.photoVoices());
}

void GameWindow::look() {
    const std::uint64_t before = drawList_.signature;
    builder_.build(session_.engine(), drawList_);
    framesUnchanged_ = drawList_.signature == before ? framesUnchanged_ + 1 : 0;
}

bool GameWindow::quiet() const {
    return framesUnchanged_ >= framesBeforeQuiet && !windowChanged_ && !drawList_.animating &&
           !input_.busy() && session_.engine().pendingCalls() == 0;
}

bool GameWindow::drawIfChanged() {
    const bool changed = windowChanged_ || drawnSignature_ != drawList_.signature;
    if (!changed) return false;
    if (shown_ && SDL_GetWindowFlags(&window_.window()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
        return false;
    drawNow();
    if (!shown_) {
        // The window appears with its first picture ready to go on it.
        window_.show();
        shown_ = true;
    }
    renderer_.present();
    if (framesDrawn_ == 1) {
        const Vec2 size = window_.viewport().drawableSize();
        timer_.firstFramePresented(static_cast<int>(size.x), static_cast<int>(size.y),
                                   window_.rendererName());
    }
    afterFirstPresent();
    return true;
}

void GameWindow::afterFirstPresent() {
    if (firstPresented_) return;
    firstPresented_ = true;
    // The icon is not in the window's first picture: it comes once that is on screen.
    setIcon();
    // What later frames make is not what the next start needs first.
    if (pictureCache_) pictureCache_->stopRecording();
}

void GameWindow::drawNow() {
    renderer_.draw(drawList_, window_.viewport());
    drawnSignature_ = drawList_.signature;
    windowChanged_ = false;
    ++framesDrawn_;
}

std::optional<std::string> GameWindow::screenshot(const std::filesystem::path& file) {
    builder_.build(session_.engine(), drawList_); // what a command changed since the last frame shows too
    drawNow();
    auto error = renderer_.writePng(file);
    renderer_.present();
    afterFirstPresent();
    return error;
}

RgbaImage GameWindow::readFrame() {
    builder_.build(session_.engine(), drawList_);
    drawNow();
    RgbaImage image = renderer_.readPixels();
    renderer_.present();
    afterFirstPresent();
    return image;
}

GameWindow::FrameClock GameWindow::systemClock() {
    return {Clock::now, [](Clock::time_point until) {
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
                if (wait.count() > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait.count()));
            }};
}

void GameWindow::showFirstFrame() {
    timer_.frameBegins();
    look();
    timer_.frameEnds(drawIfChanged());
    startSound();
}

void GameWindow::run() {
    Engine& engine = session_.engine();
    showFirstFrame();
    startControllers();
    auto due = clock_.now() + logicFrame;
    while (!closed_ && !engine.quitRequested()) {
        pumpEvents();
        if (closed_) break;
        const bool resting = quiet();
        const auto wakeAt = resting ? due + (framesPerNap - 1) * logicFrame : due;
        if (clock_.now() < wakeAt) {
            if (resting && audio_) audio_->rest();
            if (resting && !memoryReturned_) {
                keepPictures();
                returnMemory();
            }
            memoryReturned_ = resting;
            // Sleep until the frame is due or the player does something.
            clock_.waitUntil(wakeAt);
            continue;
        }
        timer_.frameBegins();
        for (int steps = 0; steps < mostFramesAtOnce && clock_.now() >= due; ++steps) {
            stepLogic();
            due += logicFrame;
            // Within a quiet batch only the last frame is looked at: nothing shows in between.
            const bool lastDue = clock_.now() < due || steps + 1 == mostFramesAtOnce;
            if (!resting || lastDue) look();
        }
        if (clock_.now() >= due) due = clock_.now() + logicFrame;
        timer_.frameEnds(drawIfChanged());
    }
}

} // namespace pap

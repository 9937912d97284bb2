#pragma once

#include "frontend/web/PictureCells.h"
#include "platform/DrawList.h"
#include "platform/DrawListBuilder.h"
#include "platform/FrameInputCollector.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/web/WebPlatform.h"
#include "script/ConsoleHost.h"
#include "session/GameSession.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pap {

// The game's sounds, handed to the page, which plays them through WebAudio.
class PageAudio : public AudioPlayer {
public:
    void play(const Sound& sound) override;
};

// How the page starts the game.
struct WebGameOptions {
    std::filesystem::path sceneFile;
    std::filesystem::path atlasIndex;
    std::uint32_t seed = 0;
};

// The game in the page: the same session as on the desktop, driven by the
// page's animation frames. The page feeds pointer input in, runs logic frames
// and draws the packed draw list; sounds and links go out to the page's JS.
class WebGame {
public:
    // The draw list packed for the page, per item.
    static constexpr int floatsPerItem = 33;

    explicit WebGame(const WebGameOptions& options);

    FrameInputCollector& input() { return input_; }
    // Runs n logic frames with the input gathered since the last ones. Returns
    // whether the picture changed (or moves by itself) and needs drawing.
    bool step(int frames);
    // The draw list of the scene now, packed (see the page's drawing code for the layout).
    const std::vector<float>& packedDrawList() const { return packed_; }
    const std::string& text(std::size_t index) const { return texts_.at(index); }

    // Runs one console command as peekapair --headless does; returns its JSON line.
    std::string command(const std::string& line);
    // The canvas takes the page's shape (portrait when the window is taller than
    // wide); the draw list is made again at once.
    void setCanvasShape(CanvasShape shape);
    Vec2 canvasSize() const { return session_.engine().canvasSize(); }
    // The canvas rectangle of the active object at path (centre and size).
    std::optional<ScreenRect> rectOf(const std::string& path) const;

    GameSession& session() { return session_; }

private:
    void pack();
    void packItem(const DrawItem& item, float* out);

    WebPlatform platform_;
    Log log_;
    PageAudio audio_;
    std::unique_ptr<LinkOpener> links_;
    GameSession session_;
    PictureCells cells_;
    ConsoleHost commands_;
    FrameInputCollector input_;
    DrawListBuilder builder_;
    DrawList list_;
    std::vector<float> packed_;
    std::vector<std::string> texts_;
    std::uint64_t drawnSignature_ = 0;
    bool drawnOnce_ = false;
};

} // namespace pap

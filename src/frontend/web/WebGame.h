#pragma once

#include "engine/DrawList.h"
#include "engine/DrawListBuilder.h"
#include "engine/FrameInputCollector.h"
#include "engine/PointerPress.h"
#include "frontend/web/PageAudio.h"
#include "frontend/web/PictureCells.h"
#include "media/PhotoHeader.h"
#include "media/RgbaImage.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/web/WebPlatform.h"
#include "script/ConsoleHost.h"
#include "session/GameSession.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace pap {

// A photo as the browser's storage keeps it: the file it was chosen from and
// its upright square.
struct StoredPhoto {
    std::string file;
    RgbaImage square;
};

// How the page starts the game.
struct WebGameOptions {
    std::filesystem::path sceneFile;
    std::filesystem::path preparedScene; // read instead of the scene file when it matches
    std::filesystem::path atlasIndex;
    std::filesystem::path
        voicesFolder;            // one folder a language with its voices.txt (the files stay in the site)
    std::string browserLanguage; // navigator.languages, comma-separated ("fr-FR,en"); empty when none
    std::uint32_t seed = 0;
    std::vector<StoredPhoto> photos; // the family's photos the page kept from earlier visits
};

// The game in the page: the same session as on the desktop, driven by the
// page's animation frames. The page feeds pointer input in, runs logic frames
// and draws the packed draw list; sounds and links go out to the page's JS.
class WebGame {
public:
    // The draw list packed for the page, per item.
    static constexpr int floatsPerItem = 34;
    // A photo's "page" in a packed item: photoPage - its index in photos().
    static constexpr int photoPage = -3;

    explicit WebGame(WebGameOptions options);

    FrameInputCollector& input() { return input_; }
    // Runs n logic frames with the input gathered since the last ones. Returns
    // whether the picture changed (or moves by itself) and needs drawing.
    bool step(int frames);
    // restFrames while nothing is due: the game rests until the page is woken.
    static constexpr int restUntilWoken = -1;
    static constexpr int restMostFrames = 120;
    // How many frames the game may go without a step: none while anything moves,
    // a finger or key is held or the picture changed lately; else as many as
    // pass before the next delayed call or advertising event is due (at most
    // restMostFrames, so that the frames run at the wake stay few).
    int restFrames() const;
    // The draw list of the scene now, packed (see the page's drawing code for the layout).
    const std::vector<float>& packedDrawList() const { return packed_; }
    const std::string& text(std::size_t index) const { return texts_.at(index); }

    // Runs one console command as peekapair --headless does; returns its JSON line.
    std::string command(const std::string& line);
    // The canvas takes the page's size (portrait when the window is taller than
    // wide); the draw list is made again at once.
    void setCanvasSize(Vec2 size);
    Vec2 canvasSize() const { return session_->engine().canvasSize(); }
    // The page's screen: its dots per inch, the device pixels of a canvas pixel
    // and its usual touch slop in device pixels, from which the drag distance is
    // set (PointerPress::distanceFor); kept for every session the page makes.
    void setScreenDensity(float dotsPerInch, float devicePixelsPerCanvasPixel, float slopPixels);
    // The canvas rectangle of the active object at path (centre and size).
    std::optional<ScreenRect> rectOf(const std::string& path) const;

    GameSession& session() { return *session_; }
    // The language the picture names are said in.
    const std::string& language() const { return audio_.language(); }
    Log& log() { return log_; }

    // ---- The family's photos, as the grown-ups choose them in the page ----

    // Every photo kept, by file name: what the page stores, and draws by index.
    const std::vector<Photo>& photos() const { return platform_.chosenPhotos().all(); }
    // The words photo index's name says ("Uncle_Bob.jpg" says "Uncle Bob").
    const std::string& photoWords(std::size_t index) const;
    // Whether the first bytes (head) of a chosen file of fileBytes bytes may be a
    // photo; a file they refuse is named in the log.
    bool acceptsPhotoHead(const std::string& file, std::span<const std::uint8_t> head,
                          std::uintmax_t fileBytes);
    // The header of a whole chosen file, its orientation tag set to "upright as
    // stored" in place for the browser's decoder; none (named in the log) when
    // the file is no photo the game shows.
    std::optional<PhotoHeader> preparePhoto(const std::string& file, std::span<std::uint8_t> bytes);
    void skipPhoto(const std::string& file, const std::string& problem);
    // The centred square the browser decoded from a prepared file, as stored,
    // turned upright here as its header said; it joins the others at keepPickedPhotos.
    void addPickedPhoto(const std::string& file, RgbaImage square, int orientation);
    // The photos picked of the files chosen join those kept (a name already
    // kept is replaced) and the game starts again with them, at the main menu;
    // false, and the game goes on as it was, when none of them could be read.
    bool keepPickedPhotos(std::size_t filesChosen);
    void clearPhotos();

private:
    void startSession();
    void keepOnlyPhotosShown();
    void restart();
    void pack();
    void packItem(const DrawItem& item, float* out);

    WebGameOptions options_;
    WebPlatform platform_;
    Log log_;
    PageAudio audio_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<GameSession> session_;
    Vec2 canvas_ = landscapeCanvas;                   // the page's, kept for a session begun again
    float dragDistance_ = PointerPress::dragDistance; // the page's screen's, kept likewise
    PictureCells cells_;
    std::unique_ptr<ConsoleHost> commands_;
    FrameInputCollector input_;
    std::vector<Photo> picked_;
    std::unordered_map<const RgbaImage*, int> photoIndex_;
    std::vector<std::string> photoWords_; // by index in photos()
    DrawListBuilder builder_;
    DrawList list_;
    std::vector<float> packed_;
    std::vector<std::string> texts_;
    std::uint64_t drawnSignature_ = 0;
    bool drawnOnce_ = false;
    int framesUnchanged_ = 0;
};

} // namespace pap

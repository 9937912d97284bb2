#include "frontend/web/WebGame.h"

#include "platform/Engine.h"
#include "platform/Picture.h"
#include "script/CommandRunner.h"

#include <emscripten.h>

#include <sstream>

namespace pap {

namespace {

// The browser has no settings file: every setting keeps its default.
SessionOptions sessionOptions(const WebGameOptions& options) {
    SessionOptions session;
    session.sceneFile = options.sceneFile;
    session.seed = options.seed;
    return session;
}

Log echoing() {
    Log log;
    log.setEchoToStderr(true); // standard error is the page's console
    return log;
}

// Each item's floats, in the order the page reads them.
enum Field {
    Kind,
    CentreX,
    CentreY,
    Width,
    Height,
    ScaleX,
    Angle,
    TintR,
    TintG,
    TintB,
    TintA,
    CornerRadius,
    Page,
    CellX,
    CellY,
    CellWidth,
    CellHeight,
    PictureScale,
    BackgroundR,
    BackgroundG,
    BackgroundB,
    BackgroundA,
    FontSize,
    WrapWidth,
    TextIndex,
    Shape,
    CoversWindow,
    Boxed,
    LineWidth,
    ClipLeft, // the item's clip rectangle; a width of 0: none
    ClipTop,
    ClipWidth,
    ClipHeight,
    FieldCount
};
static_assert(FieldCount == WebGame::floatsPerItem);

} // namespace

// clang-format off
EM_JS(void, pageSound, (const char* name), {
    Module.peekapairSound && Module.peekapairSound(UTF8ToString(name));
});
// clang-format on

void PageAudio::play(const Sound& sound) {
    pageSound(sound.name.c_str());
}

WebGame::WebGame(const WebGameOptions& options)
    : log_(echoing()), links_(platform_.openLinks(log_)), session_(sessionOptions(options), platform_, log_),
      cells_(options.atlasIndex, options.sceneFile.parent_path()), commands_(session_) {
    if (session_.settings().sound) session_.setAudioOutput(&audio_);
    session_.setLinkOutput(links_.get());
    pack();
}

bool WebGame::step(int frames) {
    for (int i = 0; i < frames; ++i) session_.engine().step(input_.takeFrame());
    pack();
    const bool changed = !drawnOnce_ || list_.signature != drawnSignature_ || list_.animating;
    drawnOnce_ = true;
    drawnSignature_ = list_.signature;
    return changed;
}

void WebGame::pack() {
    builder_.build(session_.engine(), list_);
    packed_.assign(list_.items.size() * floatsPerItem, 0.f);
    texts_.clear();
    for (std::size_t i = 0; i < list_.items.size(); ++i)
        packItem(list_.items[i], &packed_[i * floatsPerItem]);
}

void WebGame::packItem(const DrawItem& item, float* out) {
    out[Kind] = static_cast<float>(item.kind);
    out[CentreX] = item.centre.x;
    out[CentreY] = item.centre.y;
    out[Width] = item.size.x;
    out[Height] = item.size.y;
    out[ScaleX] = item.scaleX;
    out[Angle] = item.angle;
    out[TintR] = item.tint.r;
    out[TintG] = item.tint.g;
    out[TintB] = item.tint.b;
    out[TintA] = item.tint.a;
    out[CornerRadius] = item.cornerRadius;
    out[Page] = -2; // no picture at all
    out[TextIndex] = -1;
    out[Shape] = static_cast<float>(item.shape);
    out[CoversWindow] = item.coversWindow ? 1.f : 0.f;
    out[Boxed] = item.boxed() ? 1.f : 0.f;
    out[LineWidth] = item.lineWidth;
    if (item.clip) {
        out[ClipLeft] = item.clip->centre.x - item.clip->size.x / 2;
        out[ClipTop] = item.clip->centre.y - item.clip->size.y / 2;
        out[ClipWidth] = item.clip->size.x;
        out[ClipHeight] = item.clip->size.y;
    }
    if (item.picture) {
        const PictureLook& look = item.picture->look();
        const PictureCells::Cell cell = cells_.cellOf(look);
        out[Page] = static_cast<float>(cell.page); // -1: no pixels, only the background
        out[CellX] = static_cast<float>(cell.x);
        out[CellY] = static_cast<float>(cell.y);
        out[CellWidth] = static_cast<float>(cell.width);
        out[CellHeight] = static_cast<float>(cell.height);
        out[PictureScale] = item.pictureScale;
        out[BackgroundR] = look.background.r;
        out[BackgroundG] = look.background.g;
        out[BackgroundB] = look.background.b;
        out[BackgroundA] = look.background.a;
    }
    if (item.kind == DrawItem::Kind::Text) {
        out[TextIndex] = static_cast<float>(texts_.size());
        texts_.push_back(item.text);
        out[FontSize] = item.fontSize;
        out[WrapWidth] = item.wrapWidth;
    }
}

std::string WebGame::command(const std::string& line) {
    std::ostringstream out;
    CommandRunner runner(commands_, out);
    runner.execute(line);
    pack();
    std::string answer = out.str();
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

void WebGame::setCanvasShape(CanvasShape shape) {
    session_.engine().setCanvasShape(shape);
    pack();
}

std::optional<ScreenRect> WebGame::rectOf(const std::string& path) const {
    const SceneObject* object = session_.engine().findPath(path);
    if (!object || !object->activeInHierarchy()) return std::nullopt; // not on screen
    return session_.engine().screenRect(*object);
}

} // namespace pap

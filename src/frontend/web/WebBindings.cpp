// The functions the page's JS calls. The page holds one game; these are the
// only way in, so the one game lives here.
#include "frontend/sound/SoundSynth.h"
#include "frontend/web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace pap;

namespace {

std::unique_ptr<WebGame> game;
std::string answer;         // the last text handed to the page; valid until the next call
std::vector<float> samples; // the last sound handed to the page

PointerKind kind(int isFinger) {
    return isFinger ? PointerKind::Finger : PointerKind::Mouse;
}

} // namespace

extern "C" {

// Starts the game; returns an empty text, or why it could not start.
EMSCRIPTEN_KEEPALIVE const char* pap_start(unsigned seed) {
    try {
        WebGameOptions options;
        options.sceneFile = "/assets/scene.json";
        options.atlasIndex = "/pictures/atlas.json";
        options.seed = seed;
        game = std::make_unique<WebGame>(options);
        answer.clear();
    } catch (const std::exception& e) {
        answer = e.what();
    }
    return answer.c_str();
}

// Runs n logic frames; returns 1 when the picture needs drawing.
EMSCRIPTEN_KEEPALIVE int pap_step(int frames) {
    return game->step(frames) ? 1 : 0;
}

// The page's shape: portrait (1) when its window is taller than wide, else landscape (0).
EMSCRIPTEN_KEEPALIVE void pap_set_canvas_shape(int portrait) {
    game->setCanvasShape(portrait ? CanvasShape::Portrait : CanvasShape::Landscape);
}

// The core's canvas, in its pixels: the page lays it out from these.
EMSCRIPTEN_KEEPALIVE float pap_canvas_width() {
    return game->canvasSize().x;
}
EMSCRIPTEN_KEEPALIVE float pap_canvas_height() {
    return game->canvasSize().y;
}

EMSCRIPTEN_KEEPALIVE const float* pap_draw_items() {
    return game->packedDrawList().data();
}

EMSCRIPTEN_KEEPALIVE int pap_draw_count() {
    return static_cast<int>(game->packedDrawList().size() / WebGame::floatsPerItem);
}

EMSCRIPTEN_KEEPALIVE int pap_floats_per_item() {
    return WebGame::floatsPerItem;
}

EMSCRIPTEN_KEEPALIVE const char* pap_draw_text(int index) {
    return game->text(static_cast<std::size_t>(index)).c_str();
}

EMSCRIPTEN_KEEPALIVE void pap_pointer_down(int isFinger, int id, float x, float y) {
    game->input().pointerDown(kind(isFinger), id, {x, y});
}
EMSCRIPTEN_KEEPALIVE void pap_pointer_move(int isFinger, int id, float x, float y) {
    game->input().pointerMove(kind(isFinger), id, {x, y});
}
EMSCRIPTEN_KEEPALIVE void pap_pointer_up(int isFinger, int id, float x, float y) {
    game->input().pointerUp(kind(isFinger), id, {x, y});
}
EMSCRIPTEN_KEEPALIVE void pap_pointer_cancel(int id) {
    game->input().pointerCancel(id);
}
EMSCRIPTEN_KEEPALIVE void pap_wheel(float notches) {
    game->input().wheel(notches);
}
// One of the game's keys (Key) went down (a held key's repeat too) or up on the keyboard.
EMSCRIPTEN_KEEPALIVE void pap_key(int key, int down, int repeat) {
    if (key < 0 || key > static_cast<int>(Key::Back)) return;
    if (down)
        game->input().keyDown(static_cast<Key>(key), KeySource::Keyboard, repeat != 0);
    else
        game->input().keyUp(static_cast<Key>(key), KeySource::Keyboard);
}
// The system's back key (a phone's).
EMSCRIPTEN_KEEPALIVE void pap_back(int held) {
    if (held)
        game->input().keyDown(Key::Back, KeySource::System);
    else
        game->input().keyUp(Key::Back, KeySource::System);
}

// One console command; its JSON line.
EMSCRIPTEN_KEEPALIVE const char* pap_command(const char* line) {
    answer = game->command(line);
    return answer.c_str();
}

// The canvas rectangle of the object at path as "x y width height" (top-left
// corner), or an empty text when there is no such active object.
EMSCRIPTEN_KEEPALIVE const char* pap_rect(const char* path) {
    const auto rect = game->rectOf(path);
    answer.clear();
    if (rect) {
        char text[96];
        std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", rect->centre.x - rect->size.x / 2,
                      rect->centre.y - rect->size.y / 2, rect->size.x, rect->size.y);
        answer = text;
    }
    return answer.c_str();
}

// The samples of a sound of the game ("match", "applause", "turn") at rate,
// made by the desktop's synthesizer; pap_sound_length tells how many.
EMSCRIPTEN_KEEPALIVE const float* pap_sound(const char* name, int rate) {
    const SoundSynth synth(rate);
    const std::string sound = name;
    if (sound == "match")
        samples = synth.matchChime();
    else if (sound == "applause")
        samples = synth.applause();
    else if (sound == "turn")
        samples = synth.turn();
    else
        samples.clear();
    return samples.data();
}

EMSCRIPTEN_KEEPALIVE int pap_sound_length() {
    return static_cast<int>(samples.size());
}

} // extern "C"

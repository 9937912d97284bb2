// The functions the page's JS calls. The page holds one game; these are the
// only way in, so the one game lives here.
#include "frontend/web/WebGame.h"
#include "sound/SoundTable.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace pap;

namespace {

std::unique_ptr<WebGame> game;
std::string answer;                    // the last text handed to the page; valid until the next call
std::vector<float> samples;            // the last sound handed to the page
std::vector<std::uint8_t> photoBytes;  // where the page puts a photo's file or pixels for the next call
std::vector<StoredPhoto> storedPhotos; // the photos the page kept, until the game starts with them

RgbaImage squareOfPhotoBytes() {
    const int side = PhotoLibrary::squareSide;
    RgbaImage square{side, side, std::move(photoBytes)};
    photoBytes.clear();
    if (square.pixels.size() != static_cast<std::size_t>(side) * side * 4) square.width = square.height = 0;
    return square;
}

PointerKind kind(int isFinger) {
    return isFinger ? PointerKind::Finger : PointerKind::Mouse;
}

} // namespace

extern "C" {

// Starts the game, its picture names said in the first of the browser's languages
// the game speaks (navigator.languages, comma-separated; or empty); returns an
// empty text, or why it could not start.
EMSCRIPTEN_KEEPALIVE const char* pap_start(unsigned seed, const char* browserLanguage) {
    try {
        WebGameOptions options;
        options.sceneFile = "/assets/scene.json";
        options.preparedScene = "/assets/scene.prepared";
        options.atlasIndex = "/pictures/atlas.json";
        options.voicesFolder = "/voices";
        options.browserLanguage = browserLanguage;
        options.seed = seed;
        options.photos = std::move(storedPhotos);
        storedPhotos.clear();
        game = std::make_unique<WebGame>(std::move(options));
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

// How many frames the game may rest without a step (-1: until the page wakes it).
EMSCRIPTEN_KEEPALIVE int pap_rest_frames() {
    return game->restFrames();
}

// The page's window, in CSS pixels: the canvas takes its shape (portrait when
// taller than wide) and its proportions (canvasForScreen).
EMSCRIPTEN_KEEPALIVE void pap_fit_canvas(float width, float height) {
    game->setCanvasSize(canvasForScreen(width, height));
}

// The page's screen density, from which a drag is told from a tap: its dots
// per inch, the device pixels of one canvas pixel, its touch slop in device pixels.
EMSCRIPTEN_KEEPALIVE void pap_set_screen_density(float dotsPerInch, float devicePixelsPerCanvasPixel,
                                                 float slopPixels) {
    game->setScreenDensity(dotsPerInch, devicePixelsPerCanvasPixel, slopPixels);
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
// A game controller's button that is one of the game's keys went down or up
// (the page maps the standard gamepad's buttons as the window maps SDL's).
EMSCRIPTEN_KEEPALIVE void pap_controller_key(int key, int down) {
    if (key < 0 || key > static_cast<int>(Key::Back)) return;
    if (down)
        game->input().keyDown(static_cast<Key>(key), KeySource::Controller);
    else
        game->input().keyUp(static_cast<Key>(key), KeySource::Controller);
}
// A game controller's left stick leaning, from -1 to 1: across (0) or along (1, down positive).
EMSCRIPTEN_KEEPALIVE void pap_controller_stick(int along, float lean) {
    game->input().stick(along ? StickAxis::Along : StickAxis::Across, lean);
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

// The names of every sound the game plays, one a line, for the page to make them all.
EMSCRIPTEN_KEEPALIVE const char* pap_sound_names() {
    answer.clear();
    for (const std::string& name : SoundTable::names()) answer += name + "\n";
    return answer.c_str();
}

// The samples of a sound of pap_sound_names at rate, made as the desktop makes
// them; pap_sound_length tells how many (none for a name the game has not).
EMSCRIPTEN_KEEPALIVE const float* pap_sound(const char* name, int rate) {
    samples = SoundTable::has(name) ? SoundTable::samples(name, rate) : std::vector<float>{};
    return samples.data();
}

EMSCRIPTEN_KEEPALIVE int pap_sound_length() {
    return static_cast<int>(samples.size());
}

// ---- The family's photos: the page reads the files, the core judges them ----

// A buffer of length bytes for the page to fill before the next photo call.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pap_photo_buffer(int length) {
    photoBytes.assign(static_cast<std::size_t>(std::max(length, 0)), 0);
    return photoBytes.data();
}

// A photo kept from an earlier visit (its upright square in the buffer), for
// the game to start with; before pap_start.
EMSCRIPTEN_KEEPALIVE void pap_photo_stored(const char* file) {
    RgbaImage square = squareOfPhotoBytes();
    storedPhotos.push_back({file, std::move(square)});
}

// Whether the first bytes of a chosen file (in the buffer) may be a photo; a
// file refused is named in the game's log.
EMSCRIPTEN_KEEPALIVE int pap_photo_head(const char* file, double fileBytes) {
    return game->acceptsPhotoHead(file, photoBytes, static_cast<std::uintmax_t>(fileBytes)) ? 1 : 0;
}

// The whole chosen file in the buffer: "width height orientation", its
// orientation tag set upright in the buffer for the browser's decoder; empty
// when the file is refused (named in the game's log).
EMSCRIPTEN_KEEPALIVE const char* pap_photo_prepare(const char* file) {
    const auto header = game->preparePhoto(file, photoBytes);
    answer.clear();
    if (header)
        answer = std::to_string(header->width) + " " + std::to_string(header->height) + " " +
                 std::to_string(header->orientation);
    return answer.c_str();
}

// The centred square the browser decoded from a prepared file (in the buffer, as stored).
EMSCRIPTEN_KEEPALIVE void pap_photo_picked(const char* file, int orientation) {
    game->addPickedPhoto(file, squareOfPhotoBytes(), orientation);
}

EMSCRIPTEN_KEEPALIVE void pap_photo_skip(const char* file, const char* problem) {
    game->skipPhoto(file, problem);
}

// The photos picked of the files chosen join those kept; 1 when the game
// started again with them, 0 when none could be read.
EMSCRIPTEN_KEEPALIVE int pap_photos_keep(int filesChosen) {
    return game->keepPickedPhotos(static_cast<std::size_t>(std::max(filesChosen, 0))) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void pap_photos_clear() {
    game->clearPhotos();
}

EMSCRIPTEN_KEEPALIVE int pap_photo_count() {
    return static_cast<int>(game->photos().size());
}

// The file the photo at index was chosen from, and its upright square's pixels
// (PhotoLibrary::squareSide on each side, RGBA).
EMSCRIPTEN_KEEPALIVE const char* pap_photo_file(int index) {
    answer = game->photos().at(static_cast<std::size_t>(index)).file.string();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* pap_photo_pixels(int index) {
    return game->photos().at(static_cast<std::size_t>(index)).square->pixels.data();
}

// The words the name of the photo at index says, as the desktop says them.
EMSCRIPTEN_KEEPALIVE const char* pap_photo_words(int index) {
    answer = game->photoWords(static_cast<std::size_t>(index));
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int pap_photo_side() {
    return PhotoLibrary::squareSide;
}

// The language the picture names are said in ("en", "pt-BR", ...).
EMSCRIPTEN_KEEPALIVE const char* pap_language() {
    return game->language().c_str();
}

// A line in the game's log from the page (its storage, its decoder).
EMSCRIPTEN_KEEPALIVE void pap_log(const char* line) {
    game->log().write(line);
}

} // extern "C"

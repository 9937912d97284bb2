#include "frontend/web/WebGame.h"

#include "engine/Engine.h"
#include "engine/Picture.h"
#include "media/PhotoSquare.h"
#include "platform/Voices.h"
#include "script/CommandRunner.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

namespace pap {

namespace {

// The browser has no settings file: every setting but the language keeps its default.
SessionOptions sessionOptions(const WebGameOptions& options, const std::string& language) {
    SessionOptions session;
    session.sceneFile = options.sceneFile;
    session.preparedScene = options.preparedScene;
    session.seed = options.seed;
    session.settings.language = language;
    session.settings.systemLanguage = language;
    return session;
}

bool isSquareOfSide(const RgbaImage& image, int side) {
    // The byte count is checked along with the sides because the pixels are later read by those
    // sides. A buffer of the wrong length arrives here with both sides 0 and fails the first test.
    return image.width == side && image.height == side &&
           image.pixels.size() == static_cast<std::size_t>(side) * side * 4;
}

// The browser has no settings file: the picture names are said in the first of
// the browser's languages (navigator.languages, comma-separated, in order) that
// the game speaks ("fr-FR" gives "fr"), else in English.
std::string pageLanguage(const std::string& browserLanguages) {
    std::vector<std::string> tags;
    for (std::size_t from = 0; from <= browserLanguages.size();) {
        const std::size_t comma = std::min(browserLanguages.find(',', from), browserLanguages.size());
        tags.push_back(browserLanguages.substr(from, comma - from));
        from = comma + 1;
    }
    return firstSpokenLanguage(tags);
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
    ObjectField, // the scene object it shows (DrawItem::object), for the page to tell what changed
    FieldCount
};
// A new field goes before FieldCount and needs floatsPerItem raised with it. This checks the
// number of fields but not their order, which the page's reader must follow too.
static_assert(FieldCount == WebGame::floatsPerItem);

} // namespace

WebGame::WebGame(WebGameOptions options)
    : options_(std::move(options)), platform_(options_.atlasIndex), log_(echoing()),
      audio_(log_, options_.voicesFolder, pageLanguage(options_.browserLanguage)),
      links_(platform_.openLinks(log_)), cells_(platform_.atlasIndex(), options_.sceneFile.parent_path()) {
    std::vector<Photo> stored;
    for (StoredPhoto& photo : options_.photos) {
        if (isSquareOfSide(photo.square, PhotoLibrary::squareSide))
            stored.push_back(Photo::ofFile(photo.file, std::move(photo.square)));
        else
            skipPhoto(photo.file, "the browser's storage holds it at another size; choose it again");
    }
    options_.photos.clear();
    platform_.chosenPhotos().add(std::move(stored), log_);
    startSession();
}

void WebGame::startSession() {
    // The browser's own language: the grown-ups' choice, kept in the store, goes over it.
    session_ = std::make_unique<GameSession>(sessionOptions(options_, pageLanguage(options_.browserLanguage)),
                                             platform_, log_);
    // Whether a sound is heard is the session's to say: the grown-ups may switch it on later.
    session_->setAudioOutput(&audio_);
    // The names are said in the grown-ups' kept choice from the first frame on, not from the first step.
    audio_.setLanguage(session_->settings().language);
    session_->setLinkOutput(links_.get());
    session_->engine().setCanvasSize(canvas_);
    session_->engine().setDragDistance(dragDistance_);
    commands_ = std::make_unique<ConsoleHost>(*session_);
    keepOnlyPhotosShown();
    std::map<std::string, std::string> wordsByName;
    for (PhotoName& photo : session_->photoNames()) wordsByName[photo.name] = std::move(photo.text);
    audio_.setPhotoNames(wordsByName);
    photoWords_.clear();
    for (const Photo& photo : photos()) {
        std::string words;
        for (const PictureRef& picture : session_->photoPictures())
            if (picture->look().photo.get() == photo.square.get()) words = wordsByName[picture->name()];
        photoWords_.push_back(words);
    }
    photoIndex_.clear();
    for (std::size_t i = 0; i < photos().size(); ++i)
        photoIndex_[photos()[i].square.get()] = static_cast<int>(i);
    input_ = FrameInputCollector();
    drawnOnce_ = false;
    framesUnchanged_ = 0;
    pack();
}

// The photos the scene left out (a name no picture may carry, past a level's
// worth) are told in the log as the scene was read; they are not kept either.
void WebGame::keepOnlyPhotosShown() {
    std::set<const RgbaImage*> shown;
    // Photos are matched by the address of their shared pixels, not by file name, so two photos
    // with the same name stay distinct.
    for (const PictureRef& picture : session_->photoPictures()) shown.insert(picture->look().photo.get());
    platform_.chosenPhotos().keepOnly(
        [&](const Photo& photo) { return shown.count(photo.square.get()) > 0; });
}

// The game begins again with the photos as they are now: the scene reads its
// categories once, when it is made. Progress stays in the browser's storage.
void WebGame::restart() {
    // The console holds a reference to the session, so it must go first.
    commands_.reset();
    session_.reset();
    startSession();
}

const std::string& WebGame::photoWords(std::size_t index) const {
    return photoWords_.at(index);
}

bool WebGame::acceptsPhotoHead(const std::string& file, std::span<const std::uint8_t> head,
                               std::uintmax_t fileBytes) {
    const std::string problem = photoHeadProblem(head, fileBytes);
    if (!problem.empty()) skipPhoto(file, problem);
    return problem.empty();
}

std::optional<PhotoHeader> WebGame::preparePhoto(const std::string& file, std::span<std::uint8_t> bytes) {
    const PhotoHeaderResult read = readPhotoHeader(bytes);
    std::string problem = read.header ? photoSizeProblem(*read.header) : read.problem;
    if (!problem.empty()) {
        skipPhoto(file, problem);
        return std::nullopt;
    }
    // The header was read before this change, so it still returns the photo's own orientation. The
    // browser then decodes the pixels as stored, and addPickedPhoto() turns the square by that
    // value exactly once.
    markStoredUpright(bytes, *read.header);
    return read.header;
}

void WebGame::skipPhoto(const std::string& file, const std::string& problem) {
    log_.write("photo " + file + " skipped: " + problem);
}

void WebGame::addPickedPhoto(const std::string& file, RgbaImage square, int orientation) {
    if (!isSquareOfSide(square, PhotoLibrary::squareSide)) {
        skipPhoto(file, "the browser decoded it to no square of " + std::to_string(PhotoLibrary::squareSide) +
                            " pixels");
        return;
    }
    picked_.push_back(Photo::ofFile(file, orientSquare(square, orientation)));
}

bool WebGame::keepPickedPhotos(std::size_t filesChosen) {
    // With nothing picked the running game is left as it is, without a restart.
    if (picked_.empty()) {
        log_.write("photos: none of the " + std::to_string(filesChosen) + " files chosen can be shown");
        return false;
    }
    // The count is taken before the move empties picked_. The log line waits until after
    // restart(), when photos() holds only those the scene shows.
    const std::size_t count = picked_.size();
    platform_.chosenPhotos().add(std::move(picked_), log_);
    picked_.clear();
    restart();
    log_.write("photos: " + std::to_string(count) + " of the " + std::to_string(filesChosen) +
               " files chosen read; " + std::to_string(photos().size()) + " photos kept");
    return true;
}

void WebGame::clearPhotos() {
    platform_.chosenPhotos().clear();
    log_.write("photos: every photo forgotten");
    restart();
}

bool WebGame::step(int frames) {
    for (int i = 0; i < frames; ++i) session_->engine().step(input_.takeFrame());
    // The grown-ups may have chosen another language for the names.
    audio_.setLanguage(session_->settings().language);
    pack();
    const bool changed = !drawnOnce_ || list_.signature != drawnSignature_ || list_.animating;
    drawnOnce_ = true;
    drawnSignature_ = list_.signature;
    framesUnchanged_ = changed ? 0 : framesUnchanged_ + frames;
    return changed;
}

int WebGame::restFrames() const {
    // A few still frames first: what became active starts and may yet change the picture.
    constexpr int framesBeforeRest = 10;
    const Engine& engine = session_->engine();
    if (framesUnchanged_ < framesBeforeRest || list_.animating || input_.busy() || engine.quitRequested())
        return 0;
    std::optional<long long> next = engine.nextDueFrame();
    if (const auto ad = engine.ads().nextChangeAt()) {
        const auto adFrame = static_cast<long long>(std::ceil(*ad * Engine::framesPerSecond - 1e-6));
        next = std::min(next.value_or(adFrame), adFrame);
    }
    if (!next) return restUntilWoken;
    return static_cast<int>(std::clamp<long long>(*next - engine.frame(), 0, restMostFrames));
}

void WebGame::pack() {
    builder_.build(session_->engine(), list_);
    // Items lie end to end, so with 33 floats each, the Page field (12) of item 2 is at 2 * 33 +
    // 12 = 78. The zero fill matters, since packItem() skips fields that do not apply, and a clip
    // width left at 0 means no clip.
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
    out[ObjectField] = static_cast<float>(item.object);
    if (item.clip) {
        out[ClipLeft] = item.clip->centre.x - item.clip->size.x / 2;
        out[ClipTop] = item.clip->centre.y - item.clip->size.y / 2;
        out[ClipWidth] = item.clip->size.x;
        out[ClipHeight] = item.clip->size.y;
    }
    if (item.picture) {
        const PictureLook& look = item.picture->look();
        PictureCells::Cell cell = cells_.cellOf(look);
        if (look.photo) {
            const auto photo = photoIndex_.find(look.photo.get());
            cell = {photo == photoIndex_.end() ? -1 : photoPage - photo->second, 0, 0, look.photo->width,
                    look.photo->height};
        }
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
    CommandRunner runner(*commands_, out);
    runner.execute(line);
    framesUnchanged_ = 0; // a command may have set off what only later frames show
    pack();
    std::string answer = out.str();
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

void WebGame::setCanvasSize(Vec2 size) {
    canvas_ = size;
    session_->engine().setCanvasSize(size);
    framesUnchanged_ = 0; // the components heard of it, and may move
    pack();
}

void WebGame::setScreenDensity(float dotsPerInch, float devicePixelsPerCanvasPixel, float slopPixels) {
    dragDistance_ = PointerPress::distanceFor(dotsPerInch, devicePixelsPerCanvasPixel, slopPixels);
    session_->engine().setDragDistance(dragDistance_);
}

std::optional<ScreenRect> WebGame::rectOf(const std::string& path) const {
    const SceneObject* object = session_->engine().findPath(path);
    if (!object || !object->activeInHierarchy()) return std::nullopt; // not on screen
    return session_->engine().screenRect(*object);
}

} // namespace pap

#include "session/GameSession.h"

#include "collections/GrownUpsChoices.h"
#include "collections/PrefKeys.h"
#include "engine/Camera.h"
#include "game/GrownUpsCorner.h"
#include "game/MainScript.h"
#include "game/RegisterComponents.h"
#include "game/SoundSwitch.h"
#include "platform/Voices.h"
#include "scene/SceneLoader.h"
#include "scene/SpokenText.h"
#include "session/GameRules.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace pap {

namespace {

std::filesystem::path sceneOrDefault(const std::filesystem::path& file) {
    return file.empty() ? defaultSceneFile() : file;
}

ComponentRegistry gameRegistry() {
    ComponentRegistry registry;
    registerAllComponents(registry);
    return registry;
}

std::uint32_t seedFromClock() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

// The tick count the shuffles seed from. A seed names the tick at which the
// run's clock starts and the engine's milliseconds count on from there, so a
// seeded run repeats exactly and every seed shuffles differently. Without one,
// the system's monotonic millisecond clock, so that two runs deal differently.
Engine::TickClock tickClockFor(const std::optional<std::uint32_t>& seed, const Engine& engine) {
    if (!seed) {
        return [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            return static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        };
    }
    const std::uint64_t start = std::uint64_t{*seed} << 32;
    return [start, &engine] { return start + static_cast<std::uint64_t>(engine.tickCountMs()); };
}

// The family's photos: the folder the settings name, else photos/ in the data
// folder the session keeps its progress in.
std::filesystem::path photosFolderOf(const Settings& settings, const std::filesystem::path& dataDir,
                                     const UserFolders& folders) {
    if (!settings.photosFolder.empty()) return settings.photosFolder;
    return (dataDir.empty() ? folders.dataFolder() : dataDir) / "photos";
}

// A library whose photos are read slowly (a folder of camera photos) is read
// on a thread once the menu is shown: the scene is first read without them.
SceneContext sessionSceneContext(const ComponentRegistry& registry, PlatformServices& platform,
                                 const SessionOptions& options, Log& log) {
    SceneContext context = gameSceneContext(registry, platform.pictureCoverage());
    if (!platform.photos().readsOnAThread()) context.photos = &platform.photos();
    context.photosFolder = photosFolderOf(options.settings, options.dataDir, platform.folders());
    context.photosCardBack = options.settings.photosCardBack;
    context.log = &log;
    return context;
}

// Every child's store on the platform, the first being the one the game always had.
std::unique_ptr<Profiles> openProfiles(PlatformServices& platform, const std::filesystem::path& dataDir,
                                       Log& log) {
    Profiles::Stores stores{
        [&platform, dataDir, &log](int store) { return platform.openProfileStore(dataDir, store, log); },
        [&platform, dataDir](int store) { platform.removeProfileStore(dataDir, store); }, grownUpsKeyPrefix};
    return std::make_unique<Profiles>(platform.openProgressStore(dataDir, log), std::move(stores), log);
}

// The photos a reading gave, handed to the scene as they are.
class ReadPhotos : public PhotoLibrary {
public:
    explicit ReadPhotos(std::vector<Photo> photos) : photos_(std::move(photos)) {}
    std::vector<Photo> load(const std::filesystem::path&, std::size_t, Log&) const override {
        return photos_;
    }

private:
    std::vector<Photo> photos_;
};

// The grown-ups' screen shows what reading the photos said, in every load of the scene.
SceneFactory withPhotoNotes(SceneFactory build, std::vector<std::string> notes) {
    return [build = std::move(build), notes = std::move(notes)](Engine& engine, int sceneIndex) {
        build(engine, sceneIndex);
        const std::function<void(SceneObject&)> hand = [&](SceneObject& object) {
            if (auto* corner = object.getComponent<GrownUpsCorner>()) corner->photoNotes = notes;
            for (const auto& child : object.children()) hand(*child);
        };
        for (const auto& root : engine.roots()) hand(*root);
    };
}

} // namespace

GameSession::GameSession(SessionOptions options, PlatformServices& platform, Log& log)
    : log_(log), platform_(platform), registry_(gameRegistry()),
      sceneFile_(sceneOrDefault(options.sceneFile)), photosCardBack_(options.settings.photosCardBack),
      scene_(sceneFile_, sessionSceneContext(registry_, platform, options, log), options.preparedScene),
      settings_(std::move(options.settings)), prefs_(openProfiles(platform, options.dataDir, log_)),
      seed_(options.seed.value_or(seedFromClock())), random_(seed_),
      ads_(platform.openAdClient(settings_, seed_)), voices_(std::move(options.voices)),
      dataDir_(options.dataDir), photoNotes_(scene().photoNotes) {
    settings_ = withGrownUpsChoices(std::move(settings_), *prefs_, log_);
    // The grown-ups' corner opens the folder the photos are read from.
    settings_.photosFolder = photosFolderOf(settings_, options.dataDir, platform.folders()).string();
    sounds_.setHeard([this] { return soundHeard(); });
    speakPhotoNames();
    startReadingPhotos(options);
    engine_ =
        std::make_unique<Engine>(registry_, EngineServices{log_, *prefs_, random_, sounds_, links_, *ads_,
                                                           settings_, platform.photoPicker(), prefs_.get()});
    engine_->setTickClock(tickClockFor(options.seed, *engine_));
    engine_->addOverlayLayer(adOverlay_);
    engine_->addInputLayer(adInput_);
    engine_->setSceneFactory(withPhotoNotes(scene_.factory(), photoNotes_));
    engine_->setBeforeFrame([this] { updatePhotos(); });
    engine_->loadSceneNow(0);
    engine_->step(); // the scene's start frame: every component of the loaded
                     // scene starts
}

GameSession::~GameSession() {
    // The engine's objects hold advertisements of the client and use the store:
    // they go first. The photos' voices stop being made, their thread joined;
    // photos still being read are waited for.
    engine_.reset();
    photoVoices_.reset();
    photoReading_.reset();
}

std::vector<PictureRef> GameSession::photoPictures() const {
    std::vector<PictureRef> photos;
    for (const Category& category : scene().categories)
        for (const PictureRef& picture : category.pictures)
            if (picture->look().photo) photos.push_back(picture);
    return photos;
}

std::vector<PhotoName> GameSession::photoNames() const {
    std::vector<PhotoName> names;
    for (const PictureRef& photo : photoPictures())
        names.push_back({photo->name(), spokenPhotoName(photo->name())});
    return names;
}

void GameSession::speakPhotoNames() {
    std::vector<PhotoName> names = photoNames();
    if (names.empty()) return;
    photoVoices_ =
        platform_.speakPhotoNames(photosFolderOf(settings_, dataDir_, platform_.folders()),
                                  chooseLanguage(settings_.language, nullptr), std::move(names), log_);
}

void GameSession::startReadingPhotos(const SessionOptions& options) {
    photosState_ = PhotosState::None;
    if (!photoPictures().empty()) photosState_ = PhotosState::Shown; // read with the scene
    if (scene().photoCategoryId.empty() || !platform_.photos().readsOnAThread()) return;
    // A folder that plainly holds none starts no reading: a start without
    // photos says "none" from its first frame, the same on every run.
    const std::filesystem::path folder =
        photosFolderOf(options.settings, options.dataDir, platform_.folders());
    if (platform_.photos().holdsNone(folder)) return;
    photoReading_ = std::make_unique<PhotoReading>(platform_.photos(), folder,
                                                   static_cast<std::size_t>(scene().photosMostDealt));
    photosState_ = PhotosState::Reading;
}

void GameSession::updatePhotos() {
    if (photosState_ == PhotosState::Reading && photoReading_->done()) takeReadPhotos();
    if (photosState_ == PhotosState::Waiting && mainMenuAlone()) {
        photosState_ = photoPictures().empty() ? PhotosState::None : PhotosState::Shown;
        engine_->loadScene(0); // outside any event: at once, and it starts in this frame
    }
}

void GameSession::waitForPhotos() {
    if (photosState_ == PhotosState::Reading) takeReadPhotos();
    updatePhotos();
}

// The scene is read again with the photos: their category, its checks (a name
// a picture may not carry, two photos of one name) and the objects that only
// it has. Only the lines about the photos reach the log; the rest were written
// by the first reading already.
void GameSession::takeReadPhotos() {
    std::optional<SceneLoader> withPhotos;
    try {
        withPhotos = readSceneWithPhotos();
    } catch (const std::exception& e) {
        log_.write("photos: " + std::string(e.what()) + "; the game goes on without the photo category");
        photosState_ = PhotosState::None;
        return;
    }
    for (const std::string& line : photoNotes_) log_.write(line);
    if (photoNotes_.empty() && withPhotos->description().categories.size() == scene().categories.size()) {
        photosState_ = PhotosState::None; // no photo, and nothing to say of them
        return;
    }
    scene_ = std::move(*withPhotos);
    engine_->setSceneFactory(withPhotoNotes(scene_.factory(), photoNotes_));
    speakPhotoNames();
    photosState_ = PhotosState::Waiting;
}

SceneLoader GameSession::readSceneWithPhotos() {
    PhotoReading::Result read = [&] {
        const std::unique_ptr<PhotoReading> reading = std::move(photoReading_);
        return reading->take();
    }();
    const ReadPhotos photos(std::move(read.photos));
    Log quiet;
    quiet.setEchoToStderr(false);
    SessionOptions options;
    options.settings = settings_;
    options.dataDir = dataDir_;
    SceneContext context = sessionSceneContext(registry_, platform_, options, quiet);
    context.photos = &photos;
    context.photosCardBack = photosCardBack_;
    SceneLoader withPhotos(sceneFile_, context);
    photoNotes_ = std::move(read.notes);
    for (const std::string& line : withPhotos.description().photoNotes) photoNotes_.push_back(line);
    return withPhotos;
}

// The main menu on show with nothing over it: a new load of the scene there
// takes nothing from the player (no board, no open screen).
bool GameSession::mainMenuAlone() const {
    const MainScript* main = mainScript();
    const SceneObject* menu = main ? main->menuUImaster : nullptr;
    if (!menu || !menu->activeInHierarchy() || menu->children().empty()) return false;
    const auto& screens = menu->children();
    if (!screens.front()->activeSelf()) return false;
    return std::none_of(screens.begin() + 1, screens.end(), [](const auto& s) { return s->activeSelf(); });
}

bool GameSession::soundHeard() const {
    return SoundSwitch::heard(settings(), *prefs_);
}

std::filesystem::path GameSession::voiceFolder() const {
    return voices_.empty() ? voices_ : voices_ / settings().language;
}

MainScript* GameSession::mainScript() const {
    const Camera* camera = engine_->mainCamera();
    return camera ? camera->object().getComponent<MainScript>() : nullptr;
}

void GameSession::startLevel(int level) {
    if (level < firstLevel || level > lastLevel)
        throw std::out_of_range("there is no level " + std::to_string(level) + " (levels are " +
                                std::to_string(firstLevel) + " to " + std::to_string(lastLevel) + ")");
    MainScript* main = mainScript();
    if (!main) throw std::runtime_error("the scene has no MainScript on its main camera to start a level");
    engine_->event("start of " + modeName(level),
                   [&] { engine_->callMethod(*main, "StartGame", modeName(level)); });
}

void GameSession::reload() {
    engine_->loadScene(0); // outside an event the load happens at once
}

} // namespace pap

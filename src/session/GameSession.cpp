#include "session/GameSession.h"

#include "collections/PrefKeys.h"
#include "game/MainScript.h"
#include "game/RegisterComponents.h"
#include "platform/Camera.h"
#include "platform/SimulatedAdClient.h"
#include "scene/SceneLoader.h"
#include "scene/SettingsFile.h"
#include "session/GameRules.h"

#include <stdexcept>

namespace pap {

namespace {

std::filesystem::path sceneOrDefault(const std::filesystem::path& file) {
    return file.empty() ? std::filesystem::path(PEEKAPAIR_ASSETS_DIR) / "scene.json" : file;
}

Settings settingsFor(const SessionOptions& options, const UserFolders& folders, Log& log) {
    Settings settings =
        loadSettings(options.settingsFile.empty() ? defaultSettingsFile(folders) : options.settingsFile, log);
    if (options.mute) settings.sound = false;
    if (options.fullscreen) settings.fullscreen = true;
    return settings;
}

Log echoing(bool echo) {
    Log log;
    log.setEchoToStderr(echo);
    return log;
}

ComponentRegistry gameRegistry() {
    ComponentRegistry registry;
    registerAllComponents(registry);
    return registry;
}

} // namespace

GameSession::GameSession(SessionOptions options, PlatformServices& platform)
    : log_(echoing(options.echoLog)), platform_(platform), registry_(gameRegistry()),
      sceneFile_(sceneOrDefault(options.sceneFile)),
      sceneFactory_(makeSceneFactory(sceneFile_, gameSceneContext(registry_, platform.pictureCoverage()))),
      settings_(settingsFor(options, platform.folders(), log_)),
      prefs_(platform.openProgressStore(options.dataDir, log_)), seed_(options.seed), random_(options.seed),
      ads_(std::make_unique<SimulatedAdClient>(settings_, options.seed)) {
    engine_ = std::make_unique<Engine>(
        registry_, EngineServices{log_, *prefs_, random_, sounds_, links_, *ads_, settings_});
    engine_->setSceneFactory(sceneFactory_);
    engine_->loadSceneNow(0);
    engine_->step(); // the scene's start frame: every component of the loaded
                     // scene starts
}

GameSession::~GameSession() {
    // The engine's objects hold advertisements of the client and use the store:
    // they go first.
    engine_.reset();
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
    engine_->LoadScene(0); // outside an event the load happens at once
}

} // namespace pap

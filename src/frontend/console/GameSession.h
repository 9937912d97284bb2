#pragma once

#include "frontend/console/LinkRecorder.h"
#include "frontend/console/SoundRecorder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace pap {

class MainScript;
class PrefsStore;
class SimulatedAdClient;

// What a session is made of. Empty paths mean the defaults: the game's own scene,
// the user's own store and settings file.
struct SessionOptions {
    std::filesystem::path sceneFile;
    std::filesystem::path dataDir;
    std::filesystem::path settingsFile;
    // With a seed every random draw of the run repeats (the engine's numbers, the
    // simulated ad network, the shuffles); without one each run draws afresh.
    std::optional<std::uint32_t> seed;
    bool echoLog = true;     // the debug log also goes to standard error
    bool mute = false;       // overrides the sound setting
    bool fullscreen = false; // overrides the window setting (only ever turns it on)
};

// One running game: the engine with every service it needs, the scene loaded
// and its start frame run. Both frontends drive a session: the console steps it
// directly, the window through its event loop.
//
// The scene file is checked before anything else happens, so a bad scene leaves
// the player's store untouched (the constructor throws the loader's error).
// Sounds and links are recorded for inspection and also passed on to an output
// the frontend sets (the window's mixer, the desktop's link opener); without one
// they go nowhere, so the console never plays a sound nor opens a link.
class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& engine() { return *engine_; }
    const Engine& engine() const { return *engine_; }
    Log& log() { return log_; }
    const Settings& settings() const { return settings_; }
    PrefsStore& prefs() { return *prefs_; }
    SimulatedAdClient& ads() { return *ads_; }
    const SimulatedAdClient& ads() const { return *ads_; }
    const LinkRecorder& links() const { return links_; }
    const SoundRecorder& sounds() const { return sounds_; }
    const std::filesystem::path& sceneFile() const { return sceneFile_; }
    // The seed of the engine's numbers and the ad network: the one given, or one from the clock.
    std::uint32_t seed() const { return seed_; }

    // Where sounds and links go besides the records; null for nowhere.
    void setAudioOutput(AudioPlayer* output) { sounds_.setOutput(output); }
    void setLinkOutput(LinkOpener* output) { links_.setOutput(output); }

    // The game controller on the main camera's object; null when the scene has none.
    MainScript* mainScript() const;

    // Starts level n (1 to 100) as its level button would, whether or not the
    // level-select screen has it open. Throws for a level that does not exist or
    // a scene without a game controller.
    void startLevel(int level);

    // Loads the scene of index 0 afresh, as the home control does; its components
    // start in the next frame. Only the store keeps what it holds.
    void reload();

private:
    Log log_;
    std::filesystem::path sceneFile_;
    SceneFactory sceneFactory_; // the scene file read and checked, before the store is opened
    Settings settings_;
    std::unique_ptr<PrefsStore> prefs_;
    std::uint32_t seed_;
    SeededRandom random_;
    SoundRecorder sounds_;
    LinkRecorder links_;
    std::unique_ptr<SimulatedAdClient> ads_;
    ComponentRegistry registry_;
    std::unique_ptr<Engine> engine_;
};

} // namespace pap

#pragma once

#include "engine/AdInputFilter.h"
#include "engine/AdOverlay.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/Profiles.h"
#include "platform/Settings.h"
#include "scene/SceneLoader.h"
#include "session/LinkRecorder.h"
#include "session/PhotoReading.h"
#include "session/SoundRecorder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace pap {

class MainScript;

// What a session is made of, resolved by the program before it starts. Empty
// paths mean the defaults: the game's own scene, the user's own store.
struct SessionOptions {
    std::filesystem::path sceneFile;
    // The scene file's prepared form (PreparedScene.h), read instead of it when it
    // matches and the scene is read without photos; empty for none.
    std::filesystem::path preparedScene;
    std::filesystem::path dataDir;
    // With a seed every random draw of the run repeats (the engine's numbers, the
    // platform's ad network, the shuffles); without one each run draws afresh.
    std::optional<std::uint32_t> seed;
    Settings settings; // the settings file's values with the command line's over them
    // The spoken picture names, one folder per language (<language>/<Name>.opus); empty for none.
    std::filesystem::path voices;
};

// One running game: the engine with every service it needs, the settings
// as they were resolved, the scene loaded and its start frame run. Every frontend
// drives a session: the console steps it directly, the window through its event
// loop. The platform's services and the log come from the caller and outlive the
// session.
//
// The scene file is checked before anything else happens, so a bad scene leaves
// the player's store untouched (the constructor throws the loader's error).
// Sounds and links are recorded for inspection and also passed on to an output
// the frontend sets (the window's mixer, the desktop's link opener); without one
// they go nowhere, so the console never plays a sound nor opens a link.
class GameSession {
public:
    GameSession(SessionOptions options, PlatformServices& platform, Log& log);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& engine() { return *engine_; }
    const Engine& engine() const { return *engine_; }
    Log& log() { return log_; }
    // The settings the program resolved with the grown-ups' choices over them, as
    // they are now: the only place a frontend reads sound and full screen from.
    const Settings& settings() const { return engine_->settings(); }
    PlatformServices& platform() { return platform_; }
    // The progress store of the child playing (with the device's own keys in the first child's).
    ProgressStore& prefs() { return *prefs_; }
    Profiles& profiles() { return *prefs_; }
    const Profiles& profiles() const { return *prefs_; }
    // The platform's advertising network.
    AdClient& ads() { return *ads_; }
    const AdClient& ads() const { return *ads_; }
    const LinkRecorder& links() const { return links_; }
    const SoundRecorder& sounds() const { return sounds_; }
    const std::filesystem::path& sceneFile() const { return sceneFile_; }
    // The scene as it was read, with its categories (the photos' among them when there are enough).
    const SceneDescription& scene() const { return scene_.description(); }
    // The pictures of the family's photos the scene shows; none without a photo category.
    std::vector<PictureRef> photoPictures() const;
    // Their names and the words each says ("Uncle_Bob" says "Uncle Bob").
    std::vector<PhotoName> photoNames() const;
    // The seed of the engine's numbers and the ad network: the one given, or one from the clock.
    std::uint32_t seed() const { return seed_; }
    // Where the window's mixer finds the spoken picture names in the language
    // chosen now; empty for none.
    std::filesystem::path voiceFolder() const;
    // The voices of the family's photos' names, made meanwhile in the language of
    // the settings; null without a photo category (and while the photos are read).
    const PhotoVoices* photoVoices() const { return photoVoices_.get(); }

    // Where the family's photos are: a folder's are read on threads while the
    // menu is shown (Reading); once read, the scene is read again with their
    // category, which waits for the main menu to be on show with nothing over
    // it (Waiting) and comes with a new load of the scene there (Shown). None:
    // the scene has no photo category, or too few photos can be shown.
    enum class PhotosState { None, Reading, Waiting, Shown };
    PhotosState photosState() const { return photosState_; }
    // Waits until the photos are read, then goes on as a frame would.
    void waitForPhotos();

    // Whether the game is heard: the sound setting (and --mute) and the main
    // menu's sound switch, which the progress store keeps.
    bool soundHeard() const;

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
    // Has the platform make the voices of the photos' names meanwhile: neither the
    // first frame nor the first board waits for them.
    void speakPhotoNames();
    void startReadingPhotos(const SessionOptions& options);
    // Before each frame: the photos read are taken, and shown when they may be.
    void updatePhotos();
    void takeReadPhotos();
    SceneLoader readSceneWithPhotos();
    bool mainMenuAlone() const;

    Log& log_;
    PlatformServices& platform_;
    ComponentRegistry registry_; // the session's one registry: the scene is checked against it
    std::filesystem::path sceneFile_;
    std::string photosCardBack_; // as the program was started with, before the grown-ups' choices
    SceneLoader scene_;          // the scene file read and checked, before the store is opened
    Settings settings_;
    std::unique_ptr<Profiles> prefs_;
    std::uint32_t seed_;
    SeededRandom random_;
    SoundRecorder sounds_;
    LinkRecorder links_;
    std::unique_ptr<AdClient> ads_;
    AdOverlay adOverlay_{*ads_};               // what the network shows, above the scene
    AdInputFilter adInput_{*ads_, adOverlay_}; // and the game's input kept off it
    std::filesystem::path voices_;
    std::filesystem::path dataDir_;
    std::vector<std::string> photoNotes_; // what reading the photos said, for the grown-ups' screen
    PhotosState photosState_ = PhotosState::None;
    std::unique_ptr<PhotoReading> photoReading_;
    std::unique_ptr<PhotoVoices> photoVoices_;
    std::unique_ptr<Engine> engine_;
};

} // namespace pap

// The prepared scene's reader on any bytes: it either gives a scene that builds
// into an engine, or refuses the file with a PreparedSceneError; anything else
// (a crash, a sanitizer report, another exception) is a fault.
//
// Random bytes would stop at the fingerprints, so the first byte chooses: even,
// the rest is the body (everything after the list of files) of a prepared small
// scene, behind that scene's own true head; odd, the rest is the whole file.

#include "FuzzFiles.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "platform/Log.h"
#include "platform/SimulatedAdClient.h"
#include "platform/linux/PrefsStore.h"
#include "scene/PreparedScene.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"
#include "session/LinkRecorder.h"
#include "session/SoundRecorder.h"

namespace {

namespace fs = std::filesystem;

// Where the texts begin in a prepared scene written by this program: after the
// fixed head and the list of files.
std::size_t headSize(const std::string& bytes) {
    std::size_t at = 28;
    const auto varint = [&] {
        std::uint64_t value = 0;
        for (int shift = 0; at < bytes.size(); shift += 7) {
            const auto b = static_cast<unsigned char>(bytes[at++]);
            value |= std::uint64_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) break;
        }
        return value;
    };
    for (std::uint64_t files = varint(); files > 0; --files) at += varint();
    return at;
}

// The small test scene in a folder of its own, and its prepared form's head.
struct SmallScene {
    SmallScene() {
        const fs::path from = fs::path(PEEKAPAIR_TEST_DATA) / "scenes";
        fs::create_directories(folder.path() / "categories");
        for (const char* id : {"critters.json", "things.json"})
            fs::copy_file(from / "categories" / id, folder.path() / "categories" / id);
        fs::copy(from / "photos", folder.path() / "photos");
        fs::copy_file(from / "small.json", file);
        const pap::SceneLoader loader(file, pap::fuzz::gameScene());
        const std::string bytes = pap::writePreparedScene(loader.description(), pap::fuzz::gameScene());
        head = bytes.substr(0, headSize(bytes));
    }
    pap::fuzz::WorkFolder folder;
    fs::path file = folder.path() / "scene.json";
    std::string head; // the prepared scene's head: everything up to its texts
};

const SmallScene& smallScene() {
    static const SmallScene scene;
    return scene;
}

// An engine of the game's classes with the real store in the work folder, in
// which an accepted scene is built.
struct Services {
    pap::Log log;
    pap::PrefsStore prefs{smallScene().folder.path() / "progress.sqlite3", log};
    pap::SeededRandom random{1};
    pap::SoundRecorder sounds;
    pap::LinkRecorder links;
    pap::Settings settings;
    pap::SimulatedAdClient ads{settings, 1};
    pap::ComponentRegistry registry = [] {
        pap::ComponentRegistry r;
        pap::registerAllComponents(r);
        return r;
    }();
};

Services& services() {
    static Services s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SmallScene& scene = smallScene();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    const std::string bytes = data[0] % 2 == 0 ? scene.head + input.substr(1) : input.substr(1);
    pap::SceneDescription read;
    try {
        read = pap::readPreparedScene(bytes, "fuzz.prepared", scene.file, pap::fuzz::gameScene());
    } catch (const pap::PreparedSceneError& refused) {
        (void)refused.what();
        return 0;
    }
    Services& s = services();
    pap::Engine engine(s.registry,
                       pap::EngineServices{s.log, s.prefs, s.random, s.sounds, s.links, s.ads, s.settings});
    try {
        pap::buildScene(engine, read);
    } catch (const pap::SceneError& refused) {
        (void)refused.what(); // a class or field this program lacks: the builder's own refusal
    }
    return 0;
}

// The voices of the family's photos' names, made by espeak-ng on the maker's
// thread: each made once and kept beside the photos by a name of its own, found
// again by the next maker, made anew for another language or other words, kept
// in memory when the folder cannot be written, and stopped at once when the
// game ends; without its speech module the photos are silent, with one line.

#include "platform/linux/PhotoVoiceMaker.h"
#include "platform/Log.h"
#include "platform/linux/PhotoCache.h"
#include "support/TestWorld.h"
#include "support/VoiceFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace pap {
namespace {

namespace fs = std::filesystem;
using namespace pap::testing;
using test::TempDir;
using State = PhotoVoices::State;

const std::vector<PhotoName> family = {
    {"Grandma", "Grandma"}, {"Mamie Françoise", "Mamie Françoise"}, {"red_car", "red car"}};

struct VoiceWorld {
    TempDir dir;
    Log log;
    VoiceWorld() {
        log.setEchoToStderr(false);
        fs::create_directories(photos());
    }
    fs::path photos() const { return dir.path() / "photos"; }
    fs::path shelf(const std::string& language) const {
        return PhotoCache(photos()).shelf("voices/" + language);
    }
    // A maker's work, to its end.
    std::map<std::string, PhotoVoices::Lookup> make(const std::vector<PhotoName>& names,
                                                    const std::string& language = "en",
                                                    const fs::path& speechModule = PEEKAPAIR_SPEECH_MODULE) {
        PhotoVoiceMaker maker(photos(), language, names, speechModule, log);
        maker.waitUntilDone();
        std::map<std::string, PhotoVoices::Lookup> found;
        for (const PhotoName& photo : names) found[photo.name] = maker.find(photo.name);
        EXPECT_EQ(maker.find("Dog").state, State::Unknown);
        return found;
    }
    std::string lastLine() const {
        const auto lines = log.lines();
        return lines.empty() ? "" : lines.back();
    }
};

TEST(PhotoVoiceMaker, MakesEachVoiceOnceAndTheNextStartFindsThem) {
    VoiceWorld w;
    const auto made = w.make(family);
    EXPECT_EQ(w.lastLine().rfind("photo voices (en): 3 made, 0 kept from an earlier start, 0 not made", 0),
              0u)
        << w.lastLine();
    for (const PhotoName& photo : family) {
        SCOPED_TRACE(photo.name);
        const PhotoVoices::Lookup& voice = made.at(photo.name);
        ASSERT_EQ(voice.state, State::Ready);
        ASSERT_TRUE(voice.clip);
        EXPECT_FALSE(voice.clip->bytes); // on disk, not in memory
        EXPECT_EQ(voice.clip->file.parent_path(), w.shelf("en"));
        EXPECT_TRUE(
            std::regex_match(voice.clip->file.filename().string(), std::regex("[0-9a-f]{16}\\.opus")));
        const VoiceFile file = readVoiceFile(voice.clip->file);
        EXPECT_TRUE(file.playable);
        EXPECT_EQ(file.title, photo.text);
        EXPECT_GT(file.seconds, 0.2); // words, not a click
        EXPECT_LT(file.seconds, 3.0); // and no silence around them
    }
    const auto files = filesIn(w.shelf("en"));
    ASSERT_EQ(files.size(), 3u);

    // The next start: every voice found, none made, none written again.
    const auto found = w.make(family);
    EXPECT_EQ(w.lastLine().rfind("photo voices (en): 0 made, 3 kept from an earlier start", 0), 0u)
        << w.lastLine();
    for (const PhotoName& photo : family)
        EXPECT_EQ(found.at(photo.name).clip->file, made.at(photo.name).clip->file);
    EXPECT_EQ(filesIn(w.shelf("en")), files);

    // A photo renamed: its new name gets a voice of its own, the old one goes.
    std::vector<PhotoName> renamed = family;
    renamed[0] = {"Granny", "Granny"};
    const auto afterRename = w.make(renamed);
    EXPECT_EQ(w.lastLine().rfind("photo voices (en): 1 made, 2 kept", 0), 0u) << w.lastLine();
    EXPECT_EQ(readVoiceFile(afterRename.at("Granny").clip->file).title, "Granny");
    EXPECT_FALSE(fs::exists(made.at("Grandma").clip->file));
    EXPECT_EQ(filesIn(w.shelf("en")).size(), 3u);

    // Another language: voices of its own, beside the English ones.
    const auto french = w.make(family, "fr");
    EXPECT_EQ(w.lastLine().rfind("photo voices (fr): 3 made, 0 kept", 0), 0u) << w.lastLine();
    EXPECT_EQ(french.at("Grandma").clip->file.parent_path(), w.shelf("fr"));
    EXPECT_EQ(filesIn(w.shelf("en")).size(), 3u);
}

TEST(PhotoVoiceMaker, ADamagedVoiceIsMadeAgain) {
    VoiceWorld w;
    const auto made = w.make(family);
    const fs::path grandma = made.at("Grandma").clip->file;
    std::ofstream(grandma, std::ios::trunc) << "OggS and nothing more";
    const auto again = w.make(family);
    EXPECT_EQ(w.lastLine().rfind("photo voices (en): 1 made, 2 kept", 0), 0u) << w.lastLine();
    EXPECT_TRUE(w.log.contains("photo voices: " + grandma.string() +
                               " is damaged (not a readable Ogg Opus file (error -132)); made again"))
        << ::testing::PrintToString(w.log.lines());
    EXPECT_TRUE(readVoiceFile(again.at("Grandma").clip->file).playable);
}

// As root no permission keeps the game out, so the hidden folder is taken by a
// plain file: nothing can be kept there however the game is run.
TEST(PhotoVoiceMaker, AFolderThatCannotBeWrittenKeepsTheVoicesInMemory) {
    VoiceWorld w;
    std::ofstream(w.photos() / PhotoCache::folderName) << "not a folder";
    const auto made = w.make(family);
    for (const PhotoName& photo : family) {
        const PhotoVoices::Lookup& voice = made.at(photo.name);
        ASSERT_EQ(voice.state, State::Ready);
        ASSERT_TRUE(voice.clip->bytes);
        EXPECT_GT(voice.clip->bytes->size(), 500u);
        EXPECT_EQ(std::string(voice.clip->bytes->begin(), voice.clip->bytes->begin() + 4), "OggS");
        EXPECT_FALSE(fs::exists(voice.clip->file));
    }
    EXPECT_EQ(w.lastLine().rfind(
                  "photo voices (en): 3 made, 0 kept from an earlier start, 0 not made; in memory", 0),
              0u)
        << w.lastLine();
}

// One entry in the way (a folder where a voice file belongs) is named and
// passed over: the other voices are still found and written in the folder.
TEST(PhotoVoiceMaker, AFolderInPlaceOfOneVoiceKeepsTheRestOnDisk) {
    VoiceWorld w;
    const fs::path grandma = w.make(family).at("Grandma").clip->file;
    fs::remove(grandma);
    fs::create_directory(grandma);
    std::ofstream(grandma / "keep-me.txt") << "a child's drawing";
    std::vector<PhotoName> names = family;
    names.push_back({"Teddy", "Teddy"});

    const auto made = w.make(names);
    EXPECT_TRUE(
        w.log.contains("photo voices: " + grandma.string() +
                       " cannot be written (a folder is in its place); the voice of Grandma is kept in"
                       " memory for this run"))
        << ::testing::PrintToString(w.log.lines());
    EXPECT_EQ(w.lastLine().rfind("photo voices (en): 2 made, 2 kept from an earlier start, 0 not made; in " +
                                     w.shelf("en").string(),
                                 0),
              0u)
        << w.lastLine();
    ASSERT_EQ(made.at("Grandma").state, State::Ready);
    ASSERT_TRUE(made.at("Grandma").clip->bytes) << "said from memory";
    for (const std::string name : {"Mamie Françoise", "red_car", "Teddy"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(made.at(name).state, State::Ready);
        EXPECT_FALSE(made.at(name).clip->bytes) << "kept on disk";
        EXPECT_TRUE(readVoiceFile(made.at(name).clip->file).playable);
    }
    std::ifstream drawing(grandma / "keep-me.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(drawing), {}), "a child's drawing");
}

// Asked while it works, the maker answers at once; the game ending midway stops
// it at once, and what it left is whole.
TEST(PhotoVoiceMaker, AnswersWhileItWorksAndStopsWhenTheGameEnds) {
    VoiceWorld w;
    std::vector<PhotoName> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({"Photo" + std::to_string(i), "photo number " + std::to_string(i)});
    {
        PhotoVoiceMaker maker(w.photos(), "en", many, PEEKAPAIR_SPEECH_MODULE, w.log);
        EXPECT_NE(maker.find("Photo39").state, State::Failed);
        EXPECT_TRUE(eventually([&] { return maker.find("Photo0").state == State::Ready; }));
    }
    const auto files = filesIn(w.shelf("en"));
    EXPECT_GE(files.size(), 1u);
    EXPECT_LT(files.size(), many.size()); // stopped before the end
    for (const auto& [name, written] : files)
        EXPECT_TRUE(readVoiceFile(w.shelf("en") / name).playable) << name;
}

// A copy of the speech module that needs another espeak-ng library, one that
// is not there: the module as it loads where espeak-ng is missing.
fs::path moduleWithoutEspeak(const fs::path& folder) {
    std::ifstream in(PEEKAPAIR_SPEECH_MODULE, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string needed = "libespeak-ng.so.1";
    for (auto at = bytes.find(needed); at != std::string::npos; at = bytes.find(needed, at))
        bytes.replace(at, needed.size(), "libespeak-zz.so.1");
    const fs::path copy = folder / "speech-without-espeak.so";
    std::ofstream(copy, std::ios::binary) << bytes;
    return copy;
}

// The speech module missing, not a library, not given, or espeak-ng missing:
// every photo that needs a voice is silent, one line says what could not be
// loaded and where, and the voices kept earlier still play, checked without
// the module.
TEST(PhotoVoiceMaker, WithoutItsSpeechModuleThePhotosAreSilentWithOneLine) {
    VoiceWorld w;
    const auto kept = w.make({family[0]});
    ASSERT_EQ(kept.at("Grandma").state, State::Ready);
    std::ofstream(w.dir.path() / "junk.so") << "not a shared object";
    const fs::path withoutEspeak = moduleWithoutEspeak(w.dir.path());
    const struct {
        fs::path module;
        std::string line;
    } cases[] = {
        {w.dir.path() / "lib" / "speech.so",
         "photo voices: cannot load the speech module " + (w.dir.path() / "lib" / "speech.so").string() +
             " (" + (w.dir.path() / "lib" / "speech.so").string() +
             ": cannot open shared object file: No such file or directory)"},
        {w.dir.path() / "junk.so", "photo voices: cannot load the speech module " +
                                       (w.dir.path() / "junk.so").string() + " (" +
                                       (w.dir.path() / "junk.so").string() + ": "},
        {withoutEspeak,
         "photo voices: cannot load the speech module " + withoutEspeak.string() +
             " (libespeak-zz.so.1: cannot open shared object file: No such file or directory)"},
        {"speech.so", "photo voices: cannot load the speech module speech.so: it is not an absolute path"},
        {"", "photo voices: the program cannot tell where its speech module lies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module.string());
        const std::size_t before = w.log.lines().size();
        const auto made = w.make(family, "en", c.module);
        EXPECT_EQ(made.at("Grandma").state, State::Ready); // kept, and found without the module
        EXPECT_EQ(made.at("Mamie Françoise").state, State::Failed);
        EXPECT_EQ(made.at("red_car").state, State::Failed);
        const auto lines = w.log.lines();
        ASSERT_EQ(lines.size(), before + 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines.back().rfind(c.line, 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find("; the photos' names are not said"), std::string::npos) << lines.back();
    }
    EXPECT_EQ(filesIn(w.shelf("en")).size(), 1u); // nothing made, nothing removed
}

} // namespace
} // namespace pap

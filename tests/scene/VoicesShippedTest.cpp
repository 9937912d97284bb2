// The spoken names of the shipped categories: the words a voice says, what the
// loader takes of them, and a voice made by the build for every picture in
// every language.

#include "platform/Voices.h"
#include "scene/CategoryLoader.h"
#include "scene/SceneError.h"
#include "scene/SpokenText.h"
#include "support/GameScenes.h"
#include "support/TestWorld.h"
#include "support/VoiceFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace pap::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

TEST(SpokenText, ANameIsSaidAsItsWords) {
    // A capital followed by a small letter starts a new word, so TRex splits after the T, while a
    // run of capitals such as CD stays whole. Digits form a word of their own. Words after the
    // first lose their capital: Level3Stars gives "Level 3 stars".
    const std::map<std::string, std::string> cases = {
        {"Dog", "Dog"},
        {"FireTruck", "Fire truck"},
        {"LongNeckDinosaur", "Long neck dinosaur"},
        {"TRex", "T rex"},
        {"CD", "CD"},
        {"TV2", "TV 2"},
        {"Level3Stars", "Level 3 stars"},
        {"x", "x"},
    };
    for (const auto& [name, words] : cases) EXPECT_EQ(wordsOfName(name), words) << name;
}

TEST(SpokenText, EachLanguageSaysItsOwnText) {
    const Json picture = Json::parse(R"({"name": "FireTruck", "emoji": "🚒",
        "names": {"fr": "Camion de pompiers", "de": "Feuerwehrauto", "es": "Camión de bomberos"}})");
    // With no say field the English text is worked out from the name; the other languages are read
    // from names.
    EXPECT_EQ(spokenText(picture, "en"), "Fire truck");
    EXPECT_EQ(spokenText(picture, "fr"), "Camion de pompiers");
    EXPECT_EQ(spokenText(picture, "de"), "Feuerwehrauto");
    EXPECT_EQ(spokenText(picture, "es"), "Camión de bomberos");
    Json said = picture;
    said["say"] = "Fire engine";
    EXPECT_EQ(spokenText(said, "en"), "Fire engine");
    EXPECT_EQ(spokenText(said, "fr"), "Camion de pompiers"); // say is the English text
    said["names"].erase("de");
    // A language without its entry gives no text at all; it does not fall back to the English.
    EXPECT_EQ(spokenText(said, "de"), std::nullopt);
}

class SpokenNamesInAFile : public ::testing::Test {
protected:
    // Writes a category holding just this picture and loads it. Returns the loader's message, or
    // an empty string when the picture was taken. It can be called repeatedly in one test, since
    // existing folders are accepted and the file is overwritten.
    std::string load(const std::string& picture) {
        fs::create_directories(dir.path() / "categories");
        std::ofstream(dir.path() / "categories" / "mine.json")
            << R"({"name": "Mine", "cardBack": {"name": "MineBack", "background": "#FFFFFF"}, "pictures": [)"
            << picture << "]}";
        try {
            // Only SceneError counts as a refusal; another exception leaves this method and fails
            // the test.
            CategoryLoader(dir.path(), emojiFont(), gameScene().pictureNameProblem).loadCategory("mine");
        } catch (const SceneError& e) {
            return e.what();
        }
        return {};
    }
    TempDir dir;
};

TEST_F(SpokenNamesInAFile, TheLoaderTakesGoodNamesAndRefusesBadOnesSayingWhere) {
    // Left without braces so that further fields can be appended to it.
    const std::string dog = R"("name": "Dog", "emoji": "🐶")";
    struct Case {
        std::string extra;
        std::string problem; // empty: taken
    };
    const Case cases[] = {
        {"", ""},
        {R"("names": {"fr": "Chien", "de": "Hund", "es": "Perro"})", ""},
        {R"("names": {"fr": "Chien"}, "say": "Doggy")", ""},
        {R"("names": {"it": "Cane", "pt-BR": "Cachorro"})", ""},
        {R"("names": {"pt": "Cão"})", "/pictures/0/names/pt: no voice speaks \"pt\""},
        {R"("names": {"nb": "Hund"})", "/pictures/0/names/nb: no voice speaks \"nb\""},
        {R"("names": {"en": "Dog"})", "/pictures/0/names/en: no voice speaks \"en\""},
        {R"("names": {"fr": ""})", "/pictures/0/names/fr: a spoken name must be a non-empty text"},
        {R"("names": {"fr": 7})", "/pictures/0/names/fr: a spoken name must be a non-empty text"},
        {R"("names": ["Chien"])", "/pictures/0/names: the names in other languages are an object"},
        {R"("say": "")", "/pictures/0/say: a spoken name must be a non-empty text"},
        {R"("say": "Dog\u0007")", "/pictures/0/say: a spoken name may not hold control characters"},
    };
    for (const Case& c : cases) {
        // The comma is added only when there is a further field, because JSON allows none before
        // the closing brace.
        const std::string error = load("{" + dog + (c.extra.empty() ? "" : ", " + c.extra) + "}");
        if (c.problem.empty())
            EXPECT_EQ(error, "") << c.extra;
        else
            EXPECT_THAT(error, ::testing::HasSubstr(c.problem)) << c.extra;
    }
}

// A picture's name is also the key of its seen flag in the preferences, so a picture called
// SoundOff would share its key with the switch.
TEST_F(SpokenNamesInAFile, NoPictureMayTakeTheSoundSwitchKey) {
    EXPECT_THAT(load(R"({"name": "SoundOff", "emoji": "🔇"})"),
                ::testing::HasSubstr("is the key of the sound switch"));
}

// The desktop builds speak the names; the browser build has no voices to check.
#ifdef PEEKAPAIR_VOICES
const fs::path shippedCategories = fs::path(PEEKAPAIR_ASSETS_DIR) / "categories";
const fs::path builtVoices = PEEKAPAIR_VOICES;

// What the build wrote beside the voices: name and spoken text, one a line.
std::map<std::string, std::string> voiceList(const std::string& language) {
    // If the file cannot be opened, the loop ends at once and the map stays empty, which the
    // caller has to check.
    std::ifstream in(builtVoices / language / "voices.txt");
    std::map<std::string, std::string> list;
    std::string line;
    while (std::getline(in, line)) {
        // Split at the first tab: "FireTruck", tab, "Camion de pompiers" is stored under
        // FireTruck. Lines without a tab are skipped.
        const auto tab = line.find('\t');
        if (tab != std::string::npos) list[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return list;
}

// An Ogg page starts with OggS, and in an Opus stream the OpusHead packet follows the first page
// header, at byte 28, well inside the 64 bytes read. A missing or shorter file fails on gcount.
bool isOggOpus(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(64, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in.gcount() == 64 && head.compare(0, 4, "OggS") == 0 && head.find("OpusHead") != std::string::npos;
}

// The browser's second format: an MP3 whose first frame is MPEG-2 layer III,
// mono, at espeak-ng's 22050 Hz, and holds the LAME tag (the encoder's delay).
std::string mp3Problem(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(256, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Up to 256 bytes are read but 64 are enough to go on; what was not read stays zero.
    if (in.gcount() < 64) return "missing or too short";
    // A plain char may be signed, and 0xFF would then compare as -1.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    // The mask drops the lowest bit, which only tells whether a checksum follows, so 0xF2 and 0xF3
    // are both accepted.
    if (byte(0) != 0xFF || (byte(1) & 0xFE) != 0xF2) return "no MPEG-2 layer III frame at its start";
    // Bits 2 and 3 are the sample rate index, where 0 means 22050 Hz for MPEG-2.
    if (((byte(2) >> 2) & 3) != 0) return "not at 22050 Hz";
    // The top two bits are the channel mode and 3 is mono: 0xC0 >> 6 gives 3.
    if ((byte(3) >> 6) != 3) return "not mono";
    // LAME writes Info for a constant bit rate and Xing for a variable one.
    if (head.find("Info") == std::string::npos && head.find("Xing") == std::string::npos)
        return "no LAME tag in its first frame";
    return {};
}

TEST(ShippedVoices, EveryPictureOfEveryCategoryHasItsVoiceInEveryLanguage) {
    for (const auto& language : spokenLanguages()) {
        const auto list = voiceList(language);
        // Counted per language and compared with the list at the end. The list is keyed by name,
        // so the two agree only if no name occurs twice among the shipped categories.
        std::size_t pictures = 0;
        ASSERT_FALSE(list.empty()) << "no voices.txt in " << (builtVoices / language);
        for (const auto& entry : fs::directory_iterator(shippedCategories)) {
            std::ifstream in(entry.path());
            const Json category = Json::parse(in);
            for (const Json& picture : category["pictures"]) {
                const std::string name = picture["name"];
                ++pictures;
                const fs::path voice = builtVoices / language / (name + ".opus");
                // Must stop the test here, since file_size below throws for a missing file.
                ASSERT_TRUE(isOggOpus(voice)) << voice << " is missing or not Ogg Opus";
                EXPECT_GT(fs::file_size(voice), 500u) << voice << " is too short to hold a word";
                // replace_extension changes the path it is called on, so it works on a copy and
                // voice keeps its .opus name.
                const fs::path mp3 = fs::path(voice).replace_extension(".mp3");
                if (PEEKAPAIR_MP3_VOICES) {
                    EXPECT_EQ(mp3Problem(mp3), "") << mp3;
                    EXPECT_GT(fs::file_size(mp3), 1000u) << mp3 << " is too short to hold a word";
                } else {
                    // Without MP3 voices in the build, a file of that kind must not be there at
                    // all.
                    EXPECT_FALSE(fs::exists(mp3)) << mp3 << " is left of a build with MP3 voices";
                }
                EXPECT_EQ(list.count(name), 1u) << name << " in " << language;
                // A picture with no text in this language becomes "?", which does not match a real
                // entry, so a missing translation fails here.
                EXPECT_EQ(list.at(name), spokenText(picture, language).value_or("?"))
                    << name << " in " << language;
            }
        }
        // Every voice listed is of a shipped picture: none is left of a picture since removed.
        EXPECT_EQ(list.size(), pictures) << language;
        // At least 250 pictures over all categories together, so the loops above cannot pass by
        // finding few or none.
        EXPECT_GE(pictures, 5u * 50u) << language;
    }
}

// A name of each category, decoded as the game decodes it: a word's length of
// sound, not silence, saying the text of its language.
TEST(ShippedVoices, ANameInEachLanguageIsDecodedAndHeard) {
    for (const auto& language : spokenLanguages()) {
        for (const auto& entry : fs::directory_iterator(shippedCategories)) {
            std::ifstream in(entry.path());
            // Only the first picture of each category is decoded. It is copied out of the parsed
            // document, which is gone after this statement.
            const Json picture = Json::parse(in)["pictures"][0];
            const fs::path file = builtVoices / language / (picture["name"].get<std::string>() + ".opus");
            SCOPED_TRACE(file.string());
            const testing::VoiceFile voice = testing::readVoiceFile(file);
            // Stops here if the file cannot be played, before its title, length and loudness are
            // looked at.
            ASSERT_TRUE(voice.playable);
            // The title stored in the voice file is the text it was made from, so a voice made
            // from an outdated text is noticed.
            EXPECT_EQ(voice.title, spokenText(picture, language).value_or("?"));
            // Between 0.2 and 4 seconds: shorter is no word, longer is more than a name.
            EXPECT_GT(voice.seconds, 0.2);
            EXPECT_LT(voice.seconds, 4.0);
            EXPECT_GT(voice.loudness, 0.02) << "too quiet to be a word: " << voice.loudness;
        }
    }
}

#endif // PEEKAPAIR_VOICES

} // namespace
} // namespace pap::test

// The spoken picture names through the window's mixer (SDL's dummy sound
// device): a found pair and the gallery's large picture say the picture's name
// from the voices of the language in play, decoded the first time it is said;
// the sound switch silences them.

#include "OffscreenView.h"
#include "SpeakingWindow.h"
#include "console/ConsoleProcess.h"

#include "collections/ImageEnable.h"
#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "frontend/sdl/GameWindow.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "platform/Voices.h"
#include "platform/linux/LinuxPlatform.h"
#include "session/GameSession.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

// The parameter is a language's folder name under the voices folder; each test below runs once for
// every entry of spokenLanguages().
class VoiceInEachLanguage : public ::testing::TestWithParam<std::string> {};

TEST_P(VoiceInEachLanguage, AFoundPairSaysItsNameFromTheLanguagesVoices) {
    SpeakingWindow w(GetParam());
    ASSERT_TRUE(w.audio().audible());
    EXPECT_EQ(w.audio().voicesKept(), 0u) << "no voice is decoded before one is said";
    w.session->startLevel(3);
    w.engine().step();
    // Counted after the level has started, so that only sounds set off by the pair make up the
    // difference.
    const int before = w.audio().started();
    const std::string name = w.findAPair();
    // findAPair gives an empty name when no two cards match, and the path below would then mean
    // nothing.
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(w.audio().lastVoice(), w.voices / (name + ".opus"));
    EXPECT_EQ(w.audio().voicesKept(), 1u);
    EXPECT_EQ(w.audio().started(), before + 2); // the chime and the name
}

TEST_P(VoiceInEachLanguage, TheGalleryLargePictureSaysItsName) {
    SpeakingWindow w(GetParam());
    w.session->startLevel(1); // its pictures are seen from now on
    // Copied into a string of its own before galleryButton reloads the session. It also ties the
    // test to level 1 showing animals: a picture of another category would have no button in that
    // gallery.
    const std::string seen =
        w.session->mainScript()->board()->child(0).requireComponent<CustomButton>().assignedImg->name();
    UiButton* shown = w.galleryButton("Animals", seen);
    ASSERT_NE(shown, nullptr) << seen;
    const int before = w.audio().started();
    ASSERT_TRUE(w.engine().click(*shown));
    EXPECT_EQ(w.audio().lastVoice(), w.voices / (seen + ".opus"));
    // One sound, not two: the large picture says its name without the chime that goes with a found
    // pair.
    EXPECT_EQ(w.audio().started(), before + 1);
}

// A test's name holds letters, digits and underscores: "pt-BR" is named pt_BR.
INSTANTIATE_TEST_SUITE_P(Languages, VoiceInEachLanguage, ::testing::ValuesIn(spokenLanguages()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(Voice, TheSoundSwitchSilencesTheNamesAndTheChime) {
    SpeakingWindow w("en");
    // Clicked once from the menu of a fresh session, where the sound is on, so this turns it off.
    ASSERT_TRUE(w.click("Menu/MainMenu/Sound"));
    w.session->startLevel(3);
    w.engine().step();
    const int before = w.audio().started();
    const std::string name = w.findAPair();
    // Two records are compared: the session notes each request under "say:" and the name, while
    // the window's audio counts what it really started. The switch must act on the second only.
    EXPECT_EQ(w.session->sounds().played().count("say:" + name), 1u) << "recorded, though not heard";
    EXPECT_EQ(w.audio().started(), before);
    EXPECT_TRUE(w.audio().lastVoice().empty());
}

TEST(Voice, ANameWithoutAVoiceIsSaidByNothingAndLoggedOnce) {
    SpeakingWindow w("en");
    w.audio().play(spokenName("NoSuchPicture"));
    w.audio().play(spokenName("NoSuchPicture"));
    // A name that is really a path out of the language's folder must be said by nothing either.
    w.audio().play(spokenName("../scene"));
    EXPECT_TRUE(w.audio().lastVoice().empty());
    int lines = 0;
    for (const auto& line : w.session->log().lines())
        lines += line.find("NoSuchPicture") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(Voice, OnlyAFewDecodedNamesAreKept) {
    SpeakingWindow w("fr");
    int said = 0;
    // The folder is listed in no fixed order, so which names are said may differ between runs;
    // only their numbers are checked.
    for (const auto& entry : fs::directory_iterator(w.voices)) {
        if (entry.path().extension() != ".opus") continue;
        w.audio().play(spokenName(entry.path().stem().string()));
        // Going five past the limit forces old names out. A folder with fewer voices than the
        // limit would fail the check below.
        if (++said == static_cast<int>(SdlAudio::maxVoicesKept) + 5) break;
    }
    EXPECT_EQ(w.audio().voicesKept(), SdlAudio::maxVoicesKept);
    // Each name still starts, including those said after the store is full.
    EXPECT_EQ(w.audio().started(), said);
}

// The program itself picks the language: the setting, else LANGUAGE's list, else
// the locale, else English.
TEST(Voice, TheProgramSpeaksTheLanguageOfTheSettingElseOfTheLocale) {
    // settings is the whole settings file, locale the variables to set, with the others removed,
    // and language the voices folder expected.
    struct Case {
        std::string settings;
        std::map<std::string, std::string> locale;
        std::string language;
    };
    // LC_ALL wins over LANG. In "nb:sv:de" the first entry has no voices, so the next one, sv, is
    // taken before LANG is looked at; nb alone ends at English. A region is dropped where only the
    // language has voices (es_AR gives es) and kept for pt-BR.
    const Case cases[] = {
        {"{}", {}, "en"},
        {"{}", {{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {"{}", {{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, "es"},
        {R"({"language": "de"})", {{"LANG", "fr_FR.UTF-8"}}, "de"},
        {R"({"language": "xx"})", {{"LANG", "es_AR.UTF-8"}}, "es"}, // refused in one line, the locale decides
        {"{}", {{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
        {"{}", {{"LANGUAGE", "nb:sv:de"}, {"LANG", "de_DE.UTF-8"}}, "sv"},
        {"{}", {{"LANG", "nb_NO.UTF-8"}}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        useOffscreenDrivers();
        // An empty optional marks a variable that was not set, which differs from one set to
        // nothing. The values are copied, since setenv may invalidate what getenv returned.
        std::map<std::string, std::optional<std::string>> saved;
        for (const char* name : {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"}) {
            const char* now = std::getenv(name);
            saved[name] = now ? std::optional<std::string>(now) : std::nullopt;
            const auto it = c.locale.find(name);
            // A variable the case does not list is removed, or the machine's own locale would
            // decide the result.
            if (it == c.locale.end())
                unsetenv(name);
            else
                setenv(name, it->second.c_str(), 1);
        }
        TempDir dir;
        std::ofstream(dir.path() / "settings.json") << c.settings;
        std::ofstream(dir.path() / "script.txt") << "log\n";
        const ProcessResult r =
            runProgram(PEEKAPAIR_BINARY,
                       {"--script", (dir.path() / "script.txt").string(), "--data-dir", dir.path().string(),
                        "--settings", (dir.path() / "settings.json").string(), "--seed", "5"},
                       "", dir.path());
        // Put back before the first assertion, because a failing ASSERT leaves the test at once
        // and would carry this case's locale into later tests.
        for (const auto& [name, value] : saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        ASSERT_EQ(r.status, 0) << r.errors;
        const std::string said = "the picture names are said from ";
        std::string folder;
        const auto printed = r.json();
        // The script's single command prints a single JSON value, which holds the log.
        ASSERT_EQ(printed.size(), 1u);
        // rfind from position 0 matches only at the start of a line. If no line matches, folder
        // stays empty and the comparison below fails.
        for (const auto& line : printed[0].at("log"))
            if (line.get<std::string>().rfind(said, 0) == 0)
                folder = line.get<std::string>().substr(said.size());
        EXPECT_EQ(fs::path(folder).filename(), c.language) << r.errors;
        // The folder named in the log must really hold voices, not just have the right name.
        EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "Dog.opus")) << folder;
    }
}

} // namespace
} // namespace pap::test

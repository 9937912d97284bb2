// The grown-ups' screen through the real program and the real store: past the
// gate, each choice changes what the game says and does, and holds across a
// restart and a kill.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "console/GrownUpsGame.h"
#include "platform/GrownUpTexts.h"
#include "platform/Log.h"
#include "platform/Voices.h"
#include "platform/linux/PrefsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

struct Choice {
    const char* control; // below the corner
    const char* setting;
    Json chosen;
    const char* label; // a control's label once chosen, as the game's language has it
    const char* says;
};

TEST(GrownUpsCorner, EachChoiceChangesWhatTheGameSaysAndSurvivesARestartAndAKill) {
    TempDir dir;
    const std::vector<Choice> choices = {
        {"Language/fr", "languageChoice", "fr", "Language/system/Label", "Syst\u00e8me"},
        {"Miss/3", "missSeconds", 3.0, "Miss/1.5/Label", "1,5 s"},
        {"Sound", "sound", false, "Sound/Label", "Son: non"},
        {"EveryLevel", "everyLevelOpen", true, "EveryLevel/Label", "Tous les niveaux: oui"},
        {"Advertising", "advertising", false, "Advertising/Label", "Pubs: non"},
    };
    {
        Game game(dir.path());
        const Json before = game.settings();
        EXPECT_EQ(before["languageChoice"], "system");
        EXPECT_EQ(before["missSeconds"], 0.7);
        EXPECT_EQ(before["sound"], true);
        EXPECT_EQ(before["everyLevelOpen"], false);
        EXPECT_EQ(before["advertising"], true);
        game.openCorner();
        game.click(std::string(corner) + "/LanguageChoice"); // the languages, on a panel of their own
        for (const Choice& c : choices) {
            SCOPED_TRACE(c.control);
            game.click(std::string(corner) + "/" + c.control);
            EXPECT_EQ(game.settings()[c.setting], c.chosen);
        }
        // The names are said in French from now on, a sample at once; the screen speaks French.
        EXPECT_EQ(game.settings()["language"], "fr");
        for (const Choice& c : choices) EXPECT_EQ(game.textOf(std::string(corner) + "/" + c.label), c.says);
        EXPECT_EQ(game.textOf(std::string(corner) + "/Language/Title"), "Langue");
        EXPECT_EQ(game.ask("objects " + std::string(corner) + "/Sound")["objects"][0]["image"]["picture"],
                  "SoundOffIcon");
        // Every level is open, none of them won.
        EXPECT_EQ(
            game.ask(
                "objects Menu/LevelSelect/Pages/Page3/Level50Button")["objects"][0]["button"]["interactable"],
            true);
        EXPECT_EQ(game.ask("prefs Level49Button")["value"], 0);
        kill9(game);
    }
    for (const char* how : {"after a kill", "after a quit"}) {
        SCOPED_TRACE(how);
        Game game(dir.path());
        const Json now = game.settings();
        for (const Choice& c : choices) EXPECT_EQ(now[c.setting], c.chosen) << c.setting;
        EXPECT_EQ(game.ask("state")["ads"]["requests"], 0);
        EXPECT_EQ(game.ask("state")["sound"], false);
        ASSERT_EQ(game.console.finish().status, 0);
    }
}

TEST(GrownUpsCorner, TheLanguageChosenIsSaidAtOnce) {
    TempDir dir;
    Game game(dir.path());
    game.openCorner();
    game.console.send("frames 1"); // the screen's first frame writes its labels
    const std::string languages = std::string(corner) + "/Language";
    const auto shown = [&] { return game.ask("objects " + languages)["objects"][0]["activeInHierarchy"]; };
    EXPECT_EQ(shown(), false);
    EXPECT_EQ(game.textOf(std::string(corner) + "/LanguageChoice/Label"), "System (English)");
    game.click(std::string(corner) + "/LanguageChoice");
    EXPECT_EQ(shown(), true);
    const Json before = game.ask("state")["sounds"];
    game.click(languages + "/de");
    const Json after = game.ask("state")["sounds"];
    EXPECT_EQ(after.value("say:Dog", 0), before.value("say:Dog", 0) + 1);
    EXPECT_EQ(game.settings()["language"], "de");
    EXPECT_EQ(shown(), false) << "a choice closes the languages";
    EXPECT_EQ(game.textOf(std::string(corner) + "/Title"), "F\u00fcr Erwachsene");
    EXPECT_EQ(game.textOf(std::string(corner) + "/LanguageChoice/Label"), "Deutsch");
    game.click(std::string(corner) + "/LanguageChoice");
    game.click(languages + "/system");
    EXPECT_EQ(game.settings()["languageChoice"], "system");
    EXPECT_EQ(game.textOf(std::string(corner) + "/LanguageChoice/Label"), "System (English)");
    // The languages' own close control leaves the choice as it was.
    game.click(std::string(corner) + "/LanguageChoice");
    game.click(languages + "/Close");
    EXPECT_EQ(shown(), false);
    EXPECT_EQ(game.settings()["languageChoice"], "system");
}

// What the game writes for the grown-ups, in the language they chose: the
// corner's labels, why a photo was left out and the gate's question. The
// level's own label and the photo's file name stay as they are.
TEST(GrownUpsCorner, TheGrownUpsReadTheLanguageTheyChose) {
    struct Case {
        const char* language;
        const char* title;
        const char* sound;    // the sound switch's label
        const char* leftOut;  // the photo notes
        const char* question; // how the gate's question begins
    };
    const Case cases[] = {
        {"it", "Per gli adulti", "Suono: s\u00ec", "Escluse: notes.txt: non \u00e8 un'immagine JPEG o PNG",
         "Per gli adulti: tocca "},
        {"pt-BR", "Para adultos", "Som: sim", "Fora: notes.txt: n\u00e3o \u00e9 uma imagem JPEG nem PNG",
         "Para adultos: toque "},
        {"nl", "Voor volwassenen", "Geluid: aan", "Niet gebruikt: notes.txt: geen JPEG- of PNG-afbeelding",
         "Voor volwassenen: tik op "},
        {"tr", "Yeti\u015fkinler i\u00e7in", "Ses: a\u00e7\u0131k",
         "D\u0131\u015far\u0131da kalan: notes.txt: JPEG ya da PNG resmi de\u011fil",
         "Yeti\u015fkinler i\u00e7in s\u0131rayla dokunun: "},
        {"en", "For grown-ups", "Sound: on", "Left out: notes.txt: not a JPEG or PNG picture",
         "For grown-ups: tap "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TempDir dir;
        fs::create_directories(dir.path() / "data" / "photos");
        std::ofstream(dir.path() / "data" / "photos" / "notes.txt") << "milk\n";
        Game game(dir.path());
        // Read to its end: no photo, only the note of the file left out.
        ASSERT_EQ(game.ask("photos")["photos"], "none");
        game.openCorner();
        game.click(std::string(corner) + "/LanguageChoice");
        game.click(std::string(corner) + "/Language/" + c.language);
        EXPECT_EQ(game.settings()["language"], c.language);
        EXPECT_EQ(game.textOf(std::string(corner) + "/Title"), c.title);
        EXPECT_EQ(game.textOf(std::string(corner) + "/Sound/Label"), c.sound);
        EXPECT_EQ(game.textOf(std::string(corner) + "/PhotoNotes"), c.leftOut);
        // Every language's button says its own name, whatever the language chosen.
        EXPECT_EQ(game.textOf(std::string(corner) + "/Language/pt-PT/Label"), "Portugu\u00eas (Portugal)");
        EXPECT_EQ(game.textOf(std::string(corner) + "/Language/de/Label"), "Deutsch");
        game.click(std::string(corner) + "/Close");
        game.click("Menu/MainMenu/GrownUps");
        EXPECT_EQ(game.textOf("Menu/ParentalGate/Question").rfind(c.question, 0), 0u)
            << game.textOf("Menu/ParentalGate/Question");
        game.answerGate(); // its number words are the language's
        game.click(std::string(corner) + "/Close");
        // The game's own texts stay as they are.
        game.console.send("start Level1");
        EXPECT_EQ(game.ask("state")["levelText"], "Level 1");
    }
}

TEST(GrownUpsCorner, AdvertisingOffRequestsNothingOverAWonLevelAndThePanelFollowsTheTrophy) {
    TempDir dir;
    {
        Game game(dir.path());
        game.openCorner();
        game.click(std::string(corner) + "/Advertising");
        EXPECT_EQ(game.ask("state")["ads"]["banner"], false); // the banner goes at once
    }
    Game game(dir.path());
    game.console.send("start Level1");
    game.winDealtLevel();
    const Json won = game.ask("state");
    ASSERT_EQ(won["active"]["winSplash1"], true);
    game.click("WinSplash");
    const Json after = game.ask("state");
    EXPECT_EQ(after["active"]["winGameEffect"], true);
    EXPECT_EQ(after["ads"]["requests"], 0);
    EXPECT_EQ(after["ads"]["requested"], 0);
    EXPECT_EQ(after["ads"]["showing"], false);
    EXPECT_EQ(after["ads"]["banner"], false);
}

TEST(GrownUpsCorner, TheNetworkShowsOneInterstitialInFiveMinutesAcrossLevelsAndSaysThePlayerIsAChild) {
    TempDir dir;
    Game game(dir.path());
    struct Round {
        double waitBefore; // seconds played elsewhere before the level
        bool adShown;
    };
    const Round rounds[] = {{0, true}, {0, false}, {120, false}, {300, true}};
    int level = 1;
    for (const Round& round : rounds) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (round.waitBefore > 0) game.console.send("seconds " + std::to_string(round.waitBefore));
        game.console.send("start Level" + std::to_string(level));
        game.winDealtLevel();
        game.click("WinSplash");
        const Json state = game.ask("state");
        EXPECT_EQ(state["ads"]["showing"], round.adShown);
        EXPECT_EQ(state["active"]["winGameEffect"], !round.adShown);
        if (round.adShown) {
            game.console.send("adclose");
            game.console.send("frames 1");
        }
        EXPECT_EQ(game.ask("state")["active"]["winGameEffect"], true);
        game.click("WinPanel/Home"); // the scene loads afresh: the network keeps its count
        game.console.send("frames 1");
        ++level;
    }
    const Json ads = game.ask("state")["ads"];
    EXPECT_EQ(ads["shown"], 2);
    EXPECT_GT(ads["requests"].get<int>(), 4);
    EXPECT_EQ(ads["requestsNotChildDirected"], 0);
}

TEST(GrownUpsCorner, AMissedPairStaysUpAsLongAsChosen) {
    TempDir dir;
    Game game(dir.path());
    game.openCorner();
    game.click(std::string(corner) + "/Miss/3");
    game.console.send("start Level2");
    const auto pairs = pairsOf(game.ask("state"));
    const std::string board = "Boards/Easy/Level2Mode/Card";
    game.click(board + std::to_string(pairs[0].first));
    game.click(board + std::to_string(pairs[1].first));
    const auto angle = [&] {
        return game.ask("state")["board"]["cards"][static_cast<std::size_t>(pairs[0].first)]["angle"]
            .get<double>();
    };
    game.console.send("seconds 2.9");
    EXPECT_GE(angle(), 178.0) << "turned back before its 3 seconds";
    game.console.send("seconds 0.2");
    EXPECT_LT(angle(), 178.0) << "still up after 3 seconds";
}

TEST(GrownUpsCorner, StartingAfreshAsksTheGateAgainThenForgetsTheChildsProgressButNotTheChoices) {
    TempDir dir;
    Game game(dir.path());
    game.console.send("start Level1");
    game.winDealtLevel();
    ASSERT_EQ(game.ask("prefs Level1Button")["value"], 1);
    game.ask("state");
    game.console.send("reload");
    game.openCorner();
    game.click(std::string(corner) + "/Miss/1.5");
    game.click(std::string(corner) + "/Afresh");
    EXPECT_EQ(game.ask("state")["active"]["parentalGate"], true);
    EXPECT_EQ(game.ask("prefs Level1Button")["value"], 1); // nothing forgotten before the answer
    game.answerGate();
    game.click("Menu/ForgetProgress/Forget");
    game.console.send("frames 1");
    EXPECT_EQ(game.ask("prefs Level1Button")["value"], 0);
    EXPECT_EQ(game.ask("prefs Cat")["value"], 0);
    EXPECT_EQ(game.settings()["missSeconds"], 1.5);
    game.click("Menu/MainMenu/Play");
    game.console.send("frames 1");
    EXPECT_EQ(
        game.ask("objects Menu/LevelSelect/Pages/Page1/Level2Button")["objects"][0]["button"]["interactable"],
        false);
}

TEST(GrownUpsCorner, AStoredChoiceThatMeansNothingIsNamedAndLeftAsItIs) {
    TempDir dir;
    {
        QuietLog log;
        PrefsStore store(dir.path() / "data" / "progress.sqlite3", log);
        store.SetInt("GrownUps/MissMs", 42);
        store.SetInt("GrownUps/Advertising", 0);
        store.flush();
    }
    std::ofstream(dir.path() / "settings.json") << R"({"missSeconds": 1.5})";
    Game game(dir.path());
    EXPECT_EQ(game.settings()["missSeconds"], 1.5); // the file's value
    EXPECT_EQ(game.settings()["advertising"], false);
    EXPECT_EQ(game.ask("prefs GrownUps/MissMs")["value"], 42);
    const ProcessResult ended = game.console.finish();
    EXPECT_NE(readWholeFile(dir.path() / ("stderr" + std::to_string(Game::runs) + ".txt"))
                  .find("GrownUps/MissMs holds 42, not 700, 1500 or 3000"),
              std::string::npos);
    EXPECT_EQ(ended.status, 0);
}

} // namespace
} // namespace pap::test

namespace pap::test {
namespace {

// A child who taps a wrong digit, then goes Home, plays, and comes back, or
// restarts the game: the gate stays locked all the same.
TEST(ParentalGateLock, HoldsAcrossHomeAReloadAndARestart) {
    TempDir dir;
    const auto lockedText = [](Game& game) { return game.textOf("Menu/ParentalGate/Question"); };
    // A locked gate shows no dots: nothing can be answered.
    const auto locked = [](Game& game) {
        return game.ask("objects Menu/ParentalGate/Progress/Dot0")["objects"][0]["activeInHierarchy"] ==
               false;
    };
    {
        Game game(dir.path());
        game.click("Menu/MainMenu/GrownUps");
        const std::string question = lockedText(game);
        // Any digit the question does not start with is wrong.
        for (int digit = 0; digit < 10; ++digit) {
            game.click("Menu/ParentalGate/Digits/Digit" + std::to_string(digit));
            if (lockedText(game) != question) break;
        }
        ASSERT_TRUE(locked(game)) << lockedText(game);
        EXPECT_EQ(game.ask("prefs GrownUps/GateLockSeconds")["value"], 30);
        game.click("Menu/ParentalGate/Close");
        game.click("Menu/MainMenu/Play");
        game.click("Menu/LevelSelect/Pages/Page1/Level1Button");
        game.click("HUD/Home");
        game.console.send("frames 2");
        game.click("Menu/MainMenu/GrownUps");
        EXPECT_TRUE(locked(game)) << lockedText(game);
        EXPECT_EQ(game.ask("prefs GrownUps/GateWrongAnswers")["value"], 1);
        game.console.send("seconds 10");
        kill9(game);
    }
    {
        Game game(dir.path());
        game.click("Menu/MainMenu/GrownUps");
        EXPECT_TRUE(locked(game)) << lockedText(game);
        for (int digit = 0; digit < 10; ++digit)
            game.click("Menu/ParentalGate/Digits/Digit" + std::to_string(digit));
        EXPECT_EQ(game.ask("state")["active"]["parentalGate"], true); // taps on a locked gate open nothing
        game.console.send("seconds 30");
        EXPECT_FALSE(locked(game)) << lockedText(game);
        game.answerGate();
        EXPECT_EQ(game.ask("prefs GrownUps/GateWrongAnswers")["value"], 0);
        EXPECT_EQ(game.ask("prefs GrownUps/GateLockSeconds")["value"], 0);
    }
}

TEST(ParentalGateLock, AsksInTheGamesLanguage) {
    TempDir dir;
    std::ofstream(dir.path() / "settings.json") << R"({"language": "es"})";
    Game game(dir.path());
    game.click("Menu/MainMenu/GrownUps");
    EXPECT_EQ(game.textOf("Menu/ParentalGate/Question").rfind("Para adultos: toca ", 0), 0u)
        << game.textOf("Menu/ParentalGate/Question");
}

} // namespace
} // namespace pap::test

namespace pap::test {
namespace {

// The folder is made when missing and handed to the link opener as a file link
// whose every unusual character is escaped, so nothing of the path reads as more.
TEST(GrownUpsCornerPhotos, TheFolderControlMakesTheFolderAndOpensItAsAnEscapedFileLink) {
    TempDir dir;
    const fs::path folder = dir.path() / "our photos #1 & 'more'";
    std::ofstream(dir.path() / "settings.json") << Json({{"photosFolder", folder.string()}}).dump();
    Game game(dir.path());
    game.openCorner();
    ASSERT_FALSE(fs::exists(folder));
    game.click(std::string(corner) + "/PhotosFolder");
    EXPECT_TRUE(fs::is_directory(folder));
    const Json links = game.ask("state")["links"];
    ASSERT_EQ(links.size(), 1u) << links.dump();
    const std::string link = links[0].get<std::string>();
    EXPECT_EQ(link.rfind("file:///", 0), 0u) << link;
    EXPECT_NE(link.find("our%20photos%20%231%20%26%20%27more%27"), std::string::npos) << link;
    for (const char c : {' ', '#', '&', '\'', '"', ';'}) EXPECT_EQ(link.find(c), std::string::npos) << link;
}

} // namespace
} // namespace pap::test

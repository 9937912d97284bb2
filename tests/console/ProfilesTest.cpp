// The children's profiles through the real program and the real store: each
// child's progress whole and apart, the store the game always had the first
// child's, nothing lost when the program is killed during a switch, and a
// removed child's store gone with nothing else.

#include "console/GrownUpsGame.h"
#include "platform/Log.h"
#include "platform/linux/PendingProgress.h"
#include "platform/linux/PrefsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

fs::path storeFile(const fs::path& dir, int store) {
    return PrefsStore::profileFile(dir / "data", store);
}

// What a store file holds under key, read as the game reads it.
int storedValue(const fs::path& file, const std::string& key) {
    Log log;
    return PrefsStore(file, log).GetInt(key);
}

bool shown(Game& game, const std::string& path) {
    return game.ask("objects " + path)["objects"][0]["activeInHierarchy"].get<bool>();
}

// Adds a child with that face in the grown-ups' corner; the corner is opened and left open.
void addChild(Game& game, const std::string& face) {
    game.openCorner();
    game.click(std::string(corner) + "/Children");
    game.click("Menu/Children/Add/Face" + face);
    game.click("Menu/Children/Close");
    game.click(std::string(corner) + "/Close");
}

void chooseChild(Game& game, int index) {
    game.click("Menu/Faces/Children/Child" + std::to_string(index));
    game.console.send("frames 1"); // the scene loads for the child
}

// Wins level 1 and returns the pictures it showed, which the child has now seen.
std::set<std::string> winLevel1(Game& game) {
    game.console.send("start Level1");
    std::set<std::string> pictures;
    const Json state = game.ask("state");
    EXPECT_TRUE(state["board"].is_object()) << state.dump();
    for (const Json& card : state["board"]["cards"]) pictures.insert(card["face"].get<std::string>());
    game.winDealtLevel();
    return pictures;
}

int prefs(Game& game, const std::string& key) {
    return game.ask("prefs " + key)["value"].get<int>();
}

TEST(Profiles, TheStoreOfBeforeIsTheFirstChildsAndTwoChildrenNeverSeeEachOthersProgress) {
    TempDir dir;
    {
        // Progress of a version before profiles: a win, a picture seen, the sound off.
        Log log;
        PrefsStore before(storeFile(dir.path(), 1), log);
        before.SetInt("Level1Button", 1);
        before.SetInt("Level2Button", 1);
        before.SetInt("SoundOff", 1);
        before.flush();
    }
    std::set<std::string> seenBySecond;
    {
        Game game(dir.path());
        // One child: as before, no faces and no small face.
        EXPECT_EQ(game.ask("state")["profile"], Json({{"index", 0}, {"face", "Bear"}}));
        EXPECT_FALSE(shown(game, "Menu/Faces"));
        EXPECT_FALSE(shown(game, "Menu/MainMenu/Profile"));
        EXPECT_EQ(prefs(game, "Level2Button"), 1);
        EXPECT_EQ(game.ask("state")["sound"], false);
        addChild(game, "Fox");
        EXPECT_TRUE(shown(game, "Menu/MainMenu/Profile"));
        EXPECT_EQ(game.ask("profiles")["profiles"].size(), 2u);
    }
    {
        Game game(dir.path());
        ASSERT_TRUE(shown(game, "Menu/Faces"));
        chooseChild(game, 1);
        EXPECT_FALSE(shown(game, "Menu/Faces"));
        EXPECT_EQ(game.ask("state")["profile"], Json({{"index", 1}, {"face", "Fox"}}));
        // Nothing of the first child's: no win, the sound on, level 2 locked.
        EXPECT_EQ(prefs(game, "Level1Button"), 0);
        EXPECT_EQ(game.ask("state")["sound"], true);
        game.click("Menu/MainMenu/Play");
        game.console.send("frames 1"); // the level select starts
        EXPECT_EQ(
            game.ask(
                "objects Menu/LevelSelect/Pages/Page1/Level2Button")["objects"][0]["button"]["interactable"],
            false);
        seenBySecond = winLevel1(game);
        ASSERT_FALSE(seenBySecond.empty());
        for (const std::string& picture : seenBySecond) EXPECT_EQ(prefs(game, picture), 1) << picture;

        // Back to the faces from the menu's small face, and to the first child.
        game.console.send("reload");
        game.click("Menu/MainMenu/Profile");
        ASSERT_TRUE(shown(game, "Menu/Faces"));
        chooseChild(game, 0);
        EXPECT_EQ(game.ask("state")["profile"]["index"], 0);
        EXPECT_EQ(prefs(game, "Level2Button"), 1);
        EXPECT_EQ(game.ask("state")["sound"], false);
        for (const std::string& picture : seenBySecond) EXPECT_EQ(prefs(game, picture), 0) << picture;
    }
    // And so the files: the first keeps what it held, the second child's is its own.
    EXPECT_EQ(storedValue(storeFile(dir.path(), 1), "Level2Button"), 1);
    EXPECT_EQ(storedValue(storeFile(dir.path(), 2), "Level1Button"), 1);
    EXPECT_EQ(storedValue(storeFile(dir.path(), 2), "Level2Button"), 0);
    for (const std::string& picture : seenBySecond) {
        EXPECT_EQ(storedValue(storeFile(dir.path(), 1), picture), 0) << picture;
        EXPECT_EQ(storedValue(storeFile(dir.path(), 2), picture), 1) << picture;
    }
}

TEST(Profiles, AKillDuringASwitchLosesNothing) {
    // Killed the moment the switch is asked for, and once it has been made.
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "killed after the switch" : "killed as the switch is asked for");
        TempDir dir;
        {
            Game game(dir.path());
            addChild(game, "Frog");
            winLevel1(game); // the first child's win
        }
        {
            Game game(dir.path());
            chooseChild(game, 1);
            winLevel1(game);
            game.console.send("reload");
            game.click("Menu/MainMenu/Profile");
            game.console.send("click Menu/Faces/Children/Child0");
            if (answered) game.ask("state");
            ::kill(game.console.pid(), SIGKILL);
            game.console.finish();
        }
        Game game(dir.path());
        const Json children = game.ask("profiles")["profiles"];
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[1]["face"], "Frog");
        EXPECT_EQ(prefs(game, "Level1Button"), 1);
        chooseChild(game, 1);
        EXPECT_EQ(prefs(game, "Level1Button"), 1);
    }
}

TEST(Profiles, RemovingAChildRemovesTheirStoreAndPendingFileAndNothingElse) {
    TempDir dir;
    {
        Game game(dir.path());
        addChild(game, "Cat");
        addChild(game, "Lion");
        game.click("Menu/MainMenu/Profile");
        chooseChild(game, 2);
        winLevel1(game); // the third child's win
    }
    {
        // The second child's progress, and a change of theirs that an earlier run could not save.
        Log log;
        PrefsStore(storeFile(dir.path(), 2), log).SetInt("Level3Button", 1);
        std::string error;
        ASSERT_TRUE(PendingProgress(PendingProgress::besideStore(storeFile(dir.path(), 2)))
                        .write({{"Level1Button", 1}}, error))
            << error;
    }
    ASSERT_TRUE(fs::exists(storeFile(dir.path(), 2)));
    {
        Game game(dir.path());
        chooseChild(game, 0);
        game.openCorner();
        game.click(std::string(corner) + "/Children");
        game.console.send("frames 1");
        // The first child's store is the device's own: their face cannot be taken away.
        EXPECT_EQ(game.ask("objects Menu/Children/Playing/Child0")["objects"][0]["button"]["interactable"],
                  false);
        game.click("Menu/Children/Playing/Child1");
        EXPECT_FALSE(shown(game, "Menu/RemoveChild")); // the gate asks first
        game.answerGate();
        ASSERT_TRUE(shown(game, "Menu/RemoveChild"));
        game.click("Menu/RemoveChild/Remove");
        const Json children = game.ask("profiles")["profiles"];
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[0]["face"], "Bear");
        EXPECT_EQ(children[1]["face"], "Lion");
        EXPECT_EQ(children[1]["store"], 3);
    }
    for (const fs::path& gone :
         {storeFile(dir.path(), 2), PendingProgress::besideStore(storeFile(dir.path(), 2))})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists(storeFile(dir.path(), 1)));
    EXPECT_EQ(storedValue(storeFile(dir.path(), 3), "Level1Button"), 1);

    // A child added later starts with nothing, in the store number given anew.
    Game game(dir.path());
    addChild(game, "Pig");
    const Json children = game.ask("profiles")["profiles"];
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1]["face"], "Pig");
    EXPECT_EQ(children[1]["store"], 2);
    game.click("Menu/MainMenu/Profile");
    chooseChild(game, 1);
    EXPECT_EQ(prefs(game, "Level1Button"), 0);
    EXPECT_EQ(prefs(game, "Level3Button"), 0);
}

} // namespace
} // namespace pap::test

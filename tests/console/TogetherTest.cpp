// Playing together through the real program, set up as a child would through the
// main menu's players control: two children taking turns (the turn passes on a
// miss and stays on a match, the counts, the crowns of a tie and of a clear
// win, the same players again), and a child with the computer player, which
// never plays in the child's turn, ignores taps in its own and repeats its play
// from the same seed.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pap::test {
namespace {

class TogetherConsole {
public:
    TogetherConsole(const TempDir& dir, const std::string& seed)
        : console_(PEEKAPAIR_BINARY, headlessIn(dir.path(), seed), dir.path() / "stderr.txt") {
        console_.send("frames 2");
    }

    // The players control of the main menu, then one of its choices, then a level.
    void seat(const std::string& choice, const std::string& level) {
        click("Menu/MainMenu/Players");
        click("Menu/PlayersChoice/" + choice);
        click("Menu/MainMenu/Play");
        console_.send("start " + level);
        console_.send("frames 1");
    }
    void click(const std::string& path) {
        const Json answer = console_.ask("click " + path);
        ASSERT_EQ(answer.value("clicked", false), true) << path << ": " << answer.dump();
    }
    // Two cards of the player whose turn it is, and the state right after.
    Json turn(int first, int second) {
        console_.ask("card " + std::to_string(first));
        console_.ask("card " + std::to_string(second));
        return state();
    }
    Json state() { return console_.ask("state"); }
    void wait(double seconds) { console_.send("seconds " + std::to_string(seconds)); }
    Json objects(const std::string& under) { return console_.ask("objects " + under); }
    Json prefs(const std::string& key) { return console_.ask("prefs " + key); }
    ConsoleDriver& console() { return console_; }

private:
    ConsoleDriver console_;
};

std::vector<int> pairsOfPlayers(const Json& state) {
    std::vector<int> counts;
    for (const auto& player : state.at("players")) counts.push_back(player.at("pairs").get<int>());
    return counts;
}

std::vector<bool> crowns(const Json& state) {
    std::vector<bool> out;
    for (const auto& player : state.at("players")) out.push_back(player.at("crown").get<bool>());
    return out;
}

const Json* objectAt(const Json& objects, const std::string& path) {
    for (const auto& object : objects.at("objects"))
        if (object.at("path") == path) return &object;
    return nullptr;
}

bool shownAt(const Json& objects, const std::string& path) {
    const Json* object = objectAt(objects, path);
    return object && object->at("activeInHierarchy").get<bool>();
}

bool faceDown(const Json& state, int card) {
    const Json& c = state.at("board").at("cards").at(static_cast<std::size_t>(card));
    return c.at("angle") == 0.0 && c.at("finishedFlip") == true;
}

TEST(TogetherConsole, TwoChildrenTakeTurnsAndATieCrownsBoth) {
    TempDir dir;
    TogetherConsole game(dir, "7");
    game.seat("Two", "Level4");
    const Json dealt = game.state();
    ASSERT_EQ(dealt.at("players").size(), 2u);
    EXPECT_EQ(dealt["players"][0]["face"], "Fox");
    EXPECT_EQ(dealt["players"][1]["face"], "Frog");
    EXPECT_EQ(dealt["players"][1]["computer"], false);
    EXPECT_EQ(dealt["turn"], 0);
    EXPECT_EQ(dealt["sounds"].value("say:Fox", 0), 1) << "the first player's name is said";
    const Json hud = game.objects("HUD");
    EXPECT_TRUE(shownAt(hud, "HUD/Players/Seat2"));
    EXPECT_FALSE(shownAt(hud, "HUD/Players/Seat3"));
    EXPECT_FALSE(shownAt(hud, "HUD/Hint")) << "no hint while players take turns";
    const auto p = pairsOf(dealt);
    ASSERT_EQ(p.size(), 4u);

    // Fox misses: the turn stays until the cards turn back, and taps meanwhile turn nothing.
    Json s = game.turn(p[0].first, p[1].first);
    EXPECT_EQ(s["turn"], 0);
    game.console().ask("card " + std::to_string(p[2].first));
    EXPECT_TRUE(faceDown(game.state(), p[2].first)) << "a tap while a miss waits to pass the turn";
    game.wait(0.75);
    s = game.state();
    EXPECT_EQ(s["turn"], 1) << "the turn passes as the cards of the miss turn back";
    EXPECT_EQ(s["sounds"].value("say:Frog", 0), 1);
    game.wait(0.75); // the cards of the miss are face down again

    // Frog finds two pairs and goes again after each, then misses.
    s = game.turn(p[0].first, p[0].second);
    EXPECT_EQ(s["turn"], 1);
    EXPECT_EQ(pairsOfPlayers(s), (std::vector<int>{0, 1}));
    game.wait(0.5);
    s = game.turn(p[1].first, p[1].second);
    EXPECT_EQ(s["turn"], 1);
    game.wait(0.5);
    s = game.turn(p[2].first, p[3].first);
    game.wait(1.5);
    EXPECT_EQ(game.state()["turn"], 0);

    // Fox finds the last two: two pairs each, and both wear the crown.
    game.turn(p[2].first, p[2].second);
    game.wait(0.5);
    s = game.turn(p[3].first, p[3].second);
    EXPECT_EQ(pairsOfPlayers(s), (std::vector<int>{2, 2}));
    EXPECT_EQ(crowns(s), (std::vector<bool>{false, false})) << "no crown before the end shows";
    game.wait(1.1);
    s = game.state();
    EXPECT_EQ(crowns(s), (std::vector<bool>{true, true}));
    EXPECT_EQ(s["sounds"].value("applause", 0), 1);
    EXPECT_EQ(s["active"]["winSplash1"], false) << "the solo win splash is not the end of a together game";
    const Json end = game.objects("TogetherEnd");
    EXPECT_TRUE(shownAt(end, "TogetherEnd"));
    EXPECT_TRUE(shownAt(end, "TogetherEnd/Players/Seat1/Crown"));
    EXPECT_TRUE(shownAt(end, "TogetherEnd/Players/Seat2/Crown"));
    EXPECT_TRUE(shownAt(end, "TogetherEnd/Players/Seat1/Cards/Card2"));
    EXPECT_FALSE(shownAt(end, "TogetherEnd/Players/Seat1/Cards/Card3")) << "a small card a pair";
    EXPECT_FALSE(shownAt(end, "TogetherEnd/Players/Seat3"));
    EXPECT_TRUE(shownAt(end, "TogetherEnd/Next"));

    // Not won for the level select; its pictures are seen all the same.
    EXPECT_EQ(game.prefs("Level4Button")["value"], 0);
    const std::string picture = dealt["board"]["cards"][0]["face"].get<std::string>();
    EXPECT_EQ(game.prefs(picture)["value"], 1);

    // Again with the same players: Fox finds every pair and alone wears the crown.
    game.click("TogetherEnd/PlayAgain");
    game.console().send("frames 1");
    s = game.state();
    EXPECT_EQ(pairsOfPlayers(s), (std::vector<int>{0, 0}));
    EXPECT_EQ(s["turn"], 0);
    EXPECT_FALSE(shownAt(game.objects("TogetherEnd"), "TogetherEnd"));
    for (const auto& [a, b] : pairsOf(s)) {
        game.turn(a, b);
        game.wait(0.5);
    }
    game.wait(1);
    s = game.state();
    EXPECT_EQ(pairsOfPlayers(s), (std::vector<int>{4, 0}));
    EXPECT_EQ(crowns(s), (std::vector<bool>{true, false}));
    EXPECT_EQ(game.prefs("Level4Button")["value"], 0);
}

TEST(TogetherConsole, TheComputerWaitsForTheChildAndTapsWaitForTheComputer) {
    TempDir dir;
    TogetherConsole game(dir, "11");
    game.seat("Computer", "Level6");
    Json s = game.state();
    ASSERT_EQ(s.at("players").size(), 2u);
    EXPECT_EQ(s["players"][1]["face"], "Owl");
    EXPECT_EQ(s["players"][1]["computer"], true);
    const int cards = static_cast<int>(s["board"]["cards"].size());

    // The child's turn, however long it takes: the computer turns nothing.
    game.wait(12);
    s = game.state();
    EXPECT_EQ(s["turn"], 0);
    for (int c = 0; c < cards; ++c) EXPECT_TRUE(faceDown(s, c)) << "card " << c;

    // A miss passes the turn; the computer plays, and a tap on the board then turns nothing.
    const auto p = pairsOf(s);
    game.turn(p[0].first, p[1].first);
    game.wait(0.8);
    ASSERT_EQ(game.state()["turn"], 1);
    std::set<int> computers;
    for (int step = 0; step < 40 && game.state()["turn"] == 1; ++step) {
        const Json before = game.state();
        int tapped = -1;
        for (int c = 0; c < cards && tapped < 0; ++c)
            if (faceDown(before, c)) tapped = c;
        if (tapped < 0) break;
        game.console().ask("card " + std::to_string(tapped));
        const Json after = game.state();
        if (after["turn"] == 1) {
            EXPECT_TRUE(faceDown(after, tapped)) << "the child's tap in the computer's turn, step " << step;
        }
        game.wait(0.25);
    }
    EXPECT_EQ(game.state()["turn"], 0) << "the computer's turn ends with a miss or the last pair";
}

TEST(TogetherConsole, TheLastLevelTogetherEndsWithoutANextLevelAndWithoutTheGameOver) {
    TempDir dir;
    TogetherConsole game(dir, "3");
    game.seat("Two", "Level100");
    const Json dealt = game.state();
    for (const auto& [a, b] : pairsOf(dealt)) {
        game.turn(a, b);
        game.wait(0.3);
    }
    game.wait(1.2);
    const Json s = game.state();
    EXPECT_EQ(pairsOfPlayers(s), (std::vector<int>{30, 0}));
    EXPECT_EQ(s["active"]["gameOver"], false);
    const Json end = game.objects("TogetherEnd");
    EXPECT_TRUE(shownAt(end, "TogetherEnd/Players/Seat1/Cards/Card30")) << "every pair of the largest board";
    EXPECT_FALSE(shownAt(end, "TogetherEnd/Next")) << "no level comes after the last";
    EXPECT_TRUE(shownAt(end, "TogetherEnd/PlayAgain"));
    EXPECT_EQ(game.prefs("Level100Button")["value"], 0);
}

// Every line the console prints while a child and the computer play the same
// moves of the child, from one seed.
std::vector<std::string> playedFrom(const std::string& seed) {
    TempDir dir;
    TogetherConsole game(dir, seed);
    game.seat("Computer", "Level12");
    std::vector<std::string> lines;
    for (int round = 0; round < 12; ++round) {
        const Json s = game.state();
        if (s["turn"] == 0) {
            const auto p = pairsOf(s);
            std::vector<int> down;
            for (const auto& [a, b] : p)
                if (faceDown(s, a) && faceDown(s, b)) down.push_back(a);
            if (down.size() < 2) break;
            game.turn(down[0], down[1]); // a miss: two cards of different pairs
        }
        game.wait(2);
        lines.push_back(game.state()["board"].dump() + game.state()["players"].dump());
    }
    return lines;
}

TEST(TogetherConsole, TheSameSeedRepeatsTheComputersPlay) {
    const auto first = playedFrom("21");
    EXPECT_EQ(playedFrom("21"), first);
    EXPECT_NE(playedFrom("22"), first);
}

} // namespace
} // namespace pap::test

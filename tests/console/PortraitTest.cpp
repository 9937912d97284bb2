// The game on a portrait canvas (a phone held upright), played through the
// console: every screen lies on the canvas with large controls that do not
// overlap, the boards fill the tall card area, and turning the device in the
// middle of a level keeps every card as it was.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace pap::test {
namespace {

constexpr float portraitWidth = 720, portraitHeight = 1280;
constexpr float smallestControl = 100; // 48 CSS pixels on a 390 x 844 phone
constexpr float slack = 0.5f;

struct Box {
    float left, top, right, bottom;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool within(const Box& outer) const {
        return left >= outer.left - slack && top >= outer.top - slack && right <= outer.right + slack &&
               bottom <= outer.bottom + slack;
    }
    bool overlaps(const Box& other) const {
        return left < other.right - slack && other.left < right - slack && top < other.bottom - slack &&
               other.top < bottom - slack;
    }
};

const Box canvas{0, 0, portraitWidth, portraitHeight};

Box boxOf(const Json& item) {
    const float x = item["x"].get<float>(), y = item["y"].get<float>();
    const float w = item["width"].get<float>(), h = item["height"].get<float>();
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// The scene object an item draws; empty for the advertising overlay's.
std::string pathOf(const Json& item) {
    return item.contains("path") && item["path"].is_string() ? item["path"].get<std::string>()
                                                             : std::string();
}

Box clipOf(const Json& item) {
    const Json& c = item["clip"];
    const float x = c[0].get<float>(), y = c[1].get<float>(), w = c[2].get<float>(), h = c[3].get<float>();
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

ProcessResult play(const std::string& script) {
    TempDir dir;
    return runProgram(PEEKAPAIR_BINARY,
                      {"--headless", "--data-dir", (dir.path() / "data").string(), "--settings",
                       (dir.path() / "settings.json").string(), "--seed", "11"},
                      script, dir.path());
}

// The answers of one command among the others (clicks answer too): those with this key.
std::vector<Json> answers(const ProcessResult& result, const char* key) {
    std::vector<Json> out;
    for (const auto& line : result.json())
        if (line.contains(key)) out.push_back(line);
    return out;
}

// One screen to look at: how to reach it from the last, and the part of the
// scene whose buttons are its controls.
struct Screen {
    std::string name;
    std::string steps;
    std::string controls; // a path prefix
};

TEST(Portrait, EveryScreenLiesOnTheCanvasWithLargeControlsApart) {
    const std::vector<Screen> screens = {
        {"main menu", "", "Menu/MainMenu/"},
        {"level select", "click Menu/MainMenu/Play\n", "Menu/LevelSelect/"},
        // Level 1 shows the child two pictures, which the gallery then opens large;
        // home loads the scene again, laid out upright at once.
        {"galleries", "start Level1\nclick HUD/Home\nframes 1\nclick Menu/MainMenu/Gallery\n",
         "Menu/Galleries/"},
        {"a gallery", "click Menu/Galleries/Choices/Animals\n", "Menu/AnimalsGallery/"},
        {"a large picture", "click Menu/AnimalsGallery/Pages/Page1/Picture1\n", "Menu/AnimalsGallery/Popup/"},
        {"the parental gate",
         "click Menu/AnimalsGallery/Popup/Close\nclick Menu/AnimalsGallery/Home\nclick "
         "Menu/MainMenu/GrownUps\n",
         "Menu/ParentalGate/"},
        {"the promotion", "click Menu/ParentalGate/Close\ncall Menu/Promotion|ShowHide|Show\n",
         "Menu/Promotion/"},
        {"a level", "click Menu/Promotion/Close\nstart Level30\n", "HUD/"},
        {"the win splash",
         "click HUD/Hint\n" +
             [] {
                 std::string hints;
                 for (int i = 0; i < 16; ++i) hints += "click HUD/Hint\nframes 1\n";
                 return hints;
             }() +
             "seconds 2\n",
         ""},
        {"the advertisement", "click WinSplash\n", ""},
        {"the win panel", "adclose\n", "WinPanel/"},
        {"a reward", "call RewardPanel|ShowHide|Show\n", "RewardPanel/"},
        {"no reward", "call RewardPanel|ShowHide|Hide\ncall NoRewardPanel|ShowHide|Show\n", "NoRewardPanel/"},
    };
    // The advertisements load first, so the banner and the interstitial show.
    std::string script = "orientation portrait\nseconds 3\n";
    for (const Screen& s : screens) script += s.steps + "frames 2\ndraw\nobjects\n";
    const ProcessResult result = play(script);
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto draws = answers(result, "draw");
    const auto listings = answers(result, "objects");
    ASSERT_EQ(draws.size(), screens.size());
    ASSERT_EQ(listings.size(), screens.size());
    EXPECT_EQ(answers(result, "orientation").at(0)["orientation"], "portrait");

    bool sawBanner = false, sawInterstitial = false;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Screen& screen = screens[i];
        SCOPED_TRACE(screen.name);
        const Json& draw = draws[i]["draw"];
        const Json& objects = listings[i]["objects"];
        std::vector<std::pair<std::string, Box>> controls;
        std::set<std::string> buttons;
        for (const auto& o : objects)
            if (o.contains("button") && o["activeInHierarchy"] == true && o["button"]["interactable"] == true)
                buttons.insert(o["path"].get<std::string>());
        for (const auto& item : draw) {
            if (item["kind"] == "particle") continue; // confetti may fly off the edges
            const Box box = boxOf(item);
            const std::string path = pathOf(item);
            sawBanner = sawBanner || (path.empty() && item["kind"] == "text" &&
                                      item["text"] == "Your advertisement could be here");
            sawInterstitial = sawInterstitial || (path.empty() && item.value("text", "") == "Advertisement");
            if (item.contains("clip")) {
                EXPECT_TRUE(clipOf(item).within(canvas)) << path;
                continue; // the world is seen through the camera's clip
            }
            if (item["kind"] == "text") {
                // Text is drawn in its box, or centred on its point within the canvas.
                EXPECT_TRUE(box.within(canvas) || (box.width() <= 1 && box.height() <= 1)) << path;
                continue;
            }
            EXPECT_TRUE(box.within(canvas)) << path << " at " << item.dump();
            const bool wholeCanvas = box.width() >= portraitWidth - 1 && box.height() >= portraitHeight - 1;
            if (!screen.controls.empty() && path.rfind(screen.controls, 0) == 0 && buttons.count(path) &&
                !wholeCanvas)
                controls.emplace_back(path, box);
        }
        if (!screen.controls.empty()) {
            EXPECT_FALSE(controls.empty());
        }
        for (std::size_t a = 0; a < controls.size(); ++a) {
            const auto& [path, box] = controls[a];
            EXPECT_GE(std::min(box.width(), box.height()), smallestControl - slack) << path;
            for (std::size_t b = a + 1; b < controls.size(); ++b)
                EXPECT_FALSE(box.overlaps(controls[b].second)) << path << " overlaps " << controls[b].first;
        }
    }
    EXPECT_TRUE(sawBanner);
    EXPECT_TRUE(sawInterstitial);
}

// The cards' box on the canvas, their size, and the camera's clip, from a draw list.
struct BoardView {
    Box cards{1e9f, 1e9f, -1e9f, -1e9f};
    float cardSize = 0;
    Box clip{};
    int count = 0;
};

BoardView boardIn(const Json& draw) {
    BoardView v;
    for (const auto& item : draw) {
        const std::string path = pathOf(item);
        if (path.rfind("Boards/", 0) != 0 || path.find("/Card") == std::string::npos ||
            item["kind"] != "picture")
            continue;
        const Box b = boxOf(item);
        v.cards = {std::min(v.cards.left, b.left), std::min(v.cards.top, b.top),
                   std::max(v.cards.right, b.right), std::max(v.cards.bottom, b.bottom)};
        v.cardSize = b.height();
        v.clip = clipOf(item);
        ++v.count;
    }
    return v;
}

TEST(Portrait, BoardsLieWholeInTheClipAndFillIt) {
    // The large boards are seen whole at the camera's largest size, where the wheel takes it.
    const std::vector<std::pair<int, int>> levels = {{1, 4}, {50, 30}, {51, 32}, {100, 60}};
    std::string script;
    for (const char* shape : {"landscape", "portrait"}) {
        script += std::string("orientation ") + shape + "\n";
        for (const auto& [level, cards] : levels)
            script += "start Level" + std::to_string(level) + "\nframes 1\n" +
                      (level > 50 ? "wheel -100\n" : "") + "frames 1\ndraw\n";
    }
    const ProcessResult result = play(script);
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto draws = answers(result, "draw");
    ASSERT_EQ(draws.size(), 2 * levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto [level, cards] = levels[i];
        SCOPED_TRACE("level " + std::to_string(level));
        const BoardView wide = boardIn(draws[i]["draw"]);
        const BoardView tall = boardIn(draws[levels.size() + i]["draw"]);
        ASSERT_EQ(tall.count, cards);
        EXPECT_FLOAT_EQ(tall.clip.width(), portraitWidth);
        EXPECT_TRUE(tall.cards.within(tall.clip)) << "the board is cut off by the clip";
        // As large as fits: it fills the clip's limiting side, or its cards are
        // already as large as the scene lets a card be (the same as in landscape).
        const float fill =
            std::max(tall.cards.width() / tall.clip.width(), tall.cards.height() / tall.clip.height());
        EXPECT_TRUE(fill >= 0.9f || tall.cardSize >= wide.cardSize - slack)
            << "fills " << fill << " of the clip with cards of " << tall.cardSize << " px (landscape "
            << wide.cardSize << ")";
        EXPECT_GE(tall.cards.height(), tall.cards.width()) << "the board stands upright";
    }
}

TEST(Portrait, TurningTheDeviceMidLevelKeepsEveryCardAsItWas) {
    // Level 3 in landscape: one pair found, one card open, one still turning; then the device turns upright.
    std::string script = "start Level3\nframes 1\nstate\n";
    const ProcessResult dealt = play(script);
    ASSERT_EQ(dealt.status, 0) << dealt.errors;
    const auto pairs = pairsOf(dealt.json()[0]);
    ASSERT_GE(pairs.size(), 3u);
    const auto [a, b] = pairs[0];
    const int open = pairs[1].first, turning = pairs[2].first;
    script += "card " + std::to_string(a) + "\nseconds 0.5\ncard " + std::to_string(b) + "\nseconds 1.5\n";
    script += "card " + std::to_string(open) + "\nseconds 0.5\nstate\ndraw\n";
    script += "orientation portrait\nstate\ndraw\n";
    script += "card " + std::to_string(pairs[1].second) + "\nseconds 1.5\nstate\n";
    script += "orientation landscape\ncard " + std::to_string(turning) + "\nframes 3\nstate\n";
    script += "orientation portrait\nseconds 0.5\nstate\n";
    const ProcessResult result = play(script);
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto states = answers(result, "board");
    const auto draws = answers(result, "draw");
    ASSERT_EQ(states.size(), 6u);
    ASSERT_EQ(draws.size(), 2u);
    const Json& before = states[1]["board"]["cards"];
    const Json& after = states[2]["board"]["cards"];
    EXPECT_EQ(states[1]["matchsATM"], 1);
    EXPECT_EQ(states[2]["matchsATM"], 1);
    EXPECT_EQ(after, before) << "every card keeps its face, its side, its turn and its lock";
    EXPECT_EQ(after[static_cast<std::size_t>(a)]["interactable"], false);
    EXPECT_EQ(after[static_cast<std::size_t>(open)]["shown"], after[static_cast<std::size_t>(open)]["face"]);

    // The same cards, laid out anew on the tall canvas.
    const BoardView wide = boardIn(draws[0]["draw"]);
    const BoardView tall = boardIn(draws[1]["draw"]);
    EXPECT_EQ(wide.count, tall.count);
    EXPECT_LT(tall.cards.width(), tall.cards.height());
    EXPECT_GT(wide.cards.width(), wide.cards.height());
    EXPECT_TRUE(tall.cards.within(tall.clip));

    // The open card's partner still makes the pair after the turn.
    EXPECT_EQ(states[3]["matchsATM"], 2);
    // A card turning when the device turns goes on turning and shows its face.
    EXPECT_EQ(states[4]["board"]["cards"][static_cast<std::size_t>(turning)]["finishedFlip"], false);
    const Json& turned = states[5]["board"]["cards"][static_cast<std::size_t>(turning)];
    EXPECT_EQ(turned["shown"], turned["face"]);
}

TEST(Portrait, TheLevelToPlayNextPulsesAtItsPortraitSizeAfterATurn) {
    // The pointing hand's level pulses; turned mid-pulse, it pulses about its new
    // cell (150 x 120), not about the landscape one (170 x 120) it was swelling from.
    const ProcessResult result = play("click Menu/MainMenu/Play\nframes 7\norientation portrait\n"
                                      "frames 20\nobjects Menu/LevelSelect/Pages/Page1/Level1Button\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto listings = answers(result, "objects");
    ASSERT_EQ(listings.size(), 1u);
    const Json& screen = listings[0]["objects"][0]["screen"];
    EXPECT_FLOAT_EQ(screen["width"].get<float>() / screen["height"].get<float>(), 150.f / 120.f);
    EXPECT_GT(screen["width"].get<float>(), 150.f) << "still pulsing";
}

TEST(Portrait, TheCameraStartsAfreshOnATurnAndKeepsItsLimits) {
    const ProcessResult result =
        play("start Level60\nframes 1\nwheel 2\nmouse down 640 400\nframes 1\nmouse move 640 300\nframes 1\n"
             "mouse up\nframes 1\nstate\n"
             "orientation portrait\nstate\nwheel -100\nframes 1\nstate\nwheel 100\nframes 1\nstate\n"
             "mouse down 360 600\nframes 1\nmouse move 5000 -5000\nframes 1\nmouse up\nframes 1\nstate\n"
             "orientation landscape\nstate\norientation square\n");
    ASSERT_EQ(result.status, 1) << "the last command is refused";
    const auto lines = result.json();
    ASSERT_EQ(lines.size(), 9u);
    const Json& panned = lines[0]["camera"];
    EXPECT_FLOAT_EQ(panned["size"].get<float>(), 3);
    EXPECT_NE(panned["y"], 0.0);
    EXPECT_EQ(lines[1]["orientation"], "portrait");
    EXPECT_EQ(lines[1]["canvas"], Json::parse("[720.0, 1280.0]"));
    // Upright the camera comes home at the portrait's starting size: as many pixels a unit as before.
    const Json& upright = lines[2]["camera"];
    EXPECT_FLOAT_EQ(upright["size"].get<float>(), 8);
    EXPECT_EQ(upright["x"], 0.0);
    EXPECT_EQ(upright["y"], 0.0);
    // The zoom goes as far as the portrait's limits, and the pan stops at its bounds.
    EXPECT_FLOAT_EQ(lines[3]["camera"]["size"].get<float>(), 12.8f);
    EXPECT_FLOAT_EQ(lines[4]["camera"]["size"].get<float>(), 1.6f);
    EXPECT_FLOAT_EQ(lines[5]["camera"]["x"].get<float>(), -2.5f);
    EXPECT_FLOAT_EQ(lines[5]["camera"]["y"].get<float>(), -5.0f);
    EXPECT_EQ(lines[6]["orientation"], "landscape");
    EXPECT_FLOAT_EQ(lines[7]["camera"]["size"].get<float>(), 5);
    EXPECT_NE(lines[8]["error"].get<std::string>().find("orientation portrait or orientation landscape"),
              std::string::npos);
}

} // namespace
} // namespace pap::test

// End-to-end tests of the console: the built program itself, run with scripts or
// driven through pipes, on a small scene of its own (tests/data/console) with a
// store in a temporary folder.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pap::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The scene given to a test unless it assigns another path to the fixture's scene member before
// starting the program.
const fs::path smallScene = fs::path(PEEKAPAIR_TEST_DATA) / "console" / "scene.json";

// Gathers what a test needs to start the program: the fixed options, the paths below one temporary
// folder, and two ways of running it. GoogleTest builds a new fixture object per test, so no
// store, settings file or log carries over between tests. Within one test the folder stays, so a
// second run finds the store the first one left. Tests that need a fresh store in between remove
// dataDir() themselves.
class ConsoleTest : public ::testing::Test {
protected:
    // Builds the command line anew at each call from the current scene and seed. The extra options
    // go last, after a complete valid set, so an option repeated there reaches the program twice.
    // BadCommandLinesAreRefusedClearly uses that to provoke the error for a second --headless.
    std::vector<std::string> args(std::vector<std::string> extra = {}) const {
        std::vector<std::string> all{"--headless",
                                     "--scene",
                                     scene.string(),
                                     "--data-dir",
                                     dataDir().string(),
                                     "--settings",
                                     settingsFile().string(),
                                     "--seed",
                                     seed};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    fs::path dataDir() const { return dir.path() / "data"; }
    fs::path settingsFile() const { return dir.path() / "settings.json"; }
    fs::path storeFile() const { return dataDir() / "progress.sqlite3"; }

    // Runs the program once from start to exit over a whole script and returns its exit status,
    // printed lines and error text. Suits tests whose commands are known beforehand; where a
    // command depends on an earlier answer, use drive().
    ProcessResult run(const std::string& script, std::vector<std::string> extra = {}) const {
        return runProgram(PEEKAPAIR_BINARY, args(std::move(extra)), script, dir.path());
    }
    // Starts the program and keeps it running, so a test can read an answer and choose its next
    // command from it: ask returns the JSON answer, send gives a command without taking one. The
    // log lies at a fixed path, where a test can read it once the console is gone.
    std::unique_ptr<ConsoleDriver> drive(std::vector<std::string> extra = {}) const {
        return std::make_unique<ConsoleDriver>(PEEKAPAIR_BINARY, args(std::move(extra)),
                                               dir.path() / "driver.log");
    }

    // Holds the data folder, the settings file and the driver's log.
    TempDir dir;
    // args() reads scene and seed when it is called, so a new value counts from the next run() or
    // drive() on and leaves a console already running as it is.
    fs::path scene = smallScene;
    std::string seed = "11";
};

// Clicks every pair of the dealt board, each pair's two cards one after the other.
void clickEveryPair(ConsoleDriver& console) {
    // The pairs come from one state read before the first click, so a level must already be dealt
    // and its cards must be face down. A failed ASSERT leaves just this function, not the calling
    // test, which then goes on to its own checks.
    for (auto [a, b] : pairsOf(console.ask("state"))) {
        ASSERT_EQ(console.ask("card " + std::to_string(a))["clicked"], true);
        ASSERT_EQ(console.ask("card " + std::to_string(b))["clicked"], true);
        // Two frames pass after the last pair as well, so callers that wait for the win start
        // counting two frames late.
        console.send("frames 2");
    }
}

// From a level in play to its win panel: every pair, the win splash, the
// advertisement and its close.
void winToPanel(ConsoleDriver& console) {
    // Needs a level already dealt and an advertisement that can load: with a fill rate of 0 the
    // check for a showing advertisement below would fail.
    clickEveryPair(console);
    // 2.5 seconds are 150 frames at 60 per second. The splash needs 60 after the last click and
    // the advertisement 120 after the level start, so both are there by now.
    console.send("seconds 2.5"); // the celebration, and the advertisement has loaded
    const Json objects = console.ask("objects");
    ASSERT_EQ(console.ask("click " + pathBoundTo(objects, "passCongrats"))["clicked"], true);
    // Checked before adclose, which answers with an error when no advertisement is on screen.
    ASSERT_EQ(console.ask("state")["ads"]["showing"], true);
    console.send("adclose");
    // The win panel is looked for after one more frame, not straight after the advertisement
    // closes.
    console.send("frames 1");
}

// Walks one whole game through its real buttons and checks the waits to the frame. The number of
// frames sent matters throughout: an extra one before the win would shift the checks at 59 and 60
// frames.
TEST_F(ConsoleTest, LevelOnePlayedToItsWinSplashAdvertisementAndWinPanel) {
    auto console = drive();
    const Json objects = console->ask("objects");
    // Several buttons are bound to StartGame, so the argument Level1 picks the right one. The same
    // listing serves later for the passCongrats button, whose object is listed while the splash is
    // still inactive.
    const std::string levelButton = pathBoundTo(objects, "StartGame", "Level1");
    ASSERT_FALSE(levelButton.empty());
    ASSERT_EQ(console->ask("click " + levelButton)["clicked"], true);

    Json state = console->ask("state");
    EXPECT_EQ(state["lastMode"], "Level1");
    EXPECT_EQ(state["levelText"], "Level 1");
    EXPECT_EQ(state["menuActive"], false);
    // Level 1 has four cards, hence two pairs.
    EXPECT_EQ(state["matchsNeeded"], 2);
    EXPECT_EQ(state["board"]["name"], "Level1Mode");
    // Before the first click the whole board lies face down: the back is showing, the angle is 0
    // and the cards can be clicked.
    for (const auto& card : state["board"]["cards"]) {
        EXPECT_EQ(card["shown"], "DotBack");
        EXPECT_EQ(card["angle"], 0.0);
        EXPECT_EQ(card["interactable"], true);
    }
    // The pictures count as seen once they are dealt, before a card has been turned; the gallery
    // relies on these keys.
    EXPECT_EQ(console->ask("prefs Dot1")["value"], 1);
    EXPECT_EQ(console->ask("prefs Dot2")["value"], 1);

    // Both pairs in one go: the win comes one second after the last click.
    for (auto [a, b] : pairsOf(state)) {
        ASSERT_EQ(console->ask("card " + std::to_string(a))["clicked"], true);
        ASSERT_EQ(console->ask("card " + std::to_string(b))["clicked"], true);
    }
    state = console->ask("state");
    // Pairs are counted and their sounds played at the click itself, since no frame has run
    // between the clicks and this state.
    EXPECT_EQ(state["matchsATM"], 2);
    EXPECT_EQ(state["sounds"]["match"], 2);
    // One second is 60 frames. After 59 the splash must still be hidden, and the single frame sent
    // below brings it.
    console->send("frames 59");
    state = console->ask("state");
    EXPECT_EQ(state["active"]["winSplash1"], false);
    EXPECT_EQ(console->ask("prefs Level1Button")["value"], 1); // stored with the last pair
    console->send("frames 1");
    state = console->ask("state");
    EXPECT_EQ(state["active"]["winSplash1"], true);
    EXPECT_EQ(state["board"]["active"], false);
    EXPECT_EQ(state["sounds"]["applause"], 1);
    EXPECT_EQ(console->ask("prefs Level1Button")["value"], 1);
    // The board is inactive by now but its cards are still reported. They turned 12 degrees a
    // frame, so 15 frames were enough to reach 180.
    for (const auto& card : state["board"]["cards"]) {
        EXPECT_EQ(card["angle"], 180.0);
        EXPECT_EQ(card["shown"], card["face"]);
        EXPECT_EQ(card["interactable"], false);
    }

    // The interstitial requested at the level start loads two seconds after it.
    console->send("seconds 1");
    EXPECT_EQ(console->ask("state")["ads"]["loaded"], true);
    ASSERT_EQ(console->ask("click " + pathBoundTo(objects, "passCongrats"))["clicked"], true);
    state = console->ask("state");
    EXPECT_EQ(state["active"]["winSplash1"], false);
    EXPECT_EQ(state["ads"]["showing"], true);
    // The win panel waits behind the advertisement and opens after it has been closed.
    EXPECT_EQ(state["active"]["winGameEffect"], false);
    console->send("adclose");
    console->send("frames 1");
    state = console->ask("state");
    EXPECT_EQ(state["ads"]["showing"], false);
    EXPECT_EQ(state["active"]["winGameEffect"], true);

    const ProcessResult result = console->finish();
    EXPECT_EQ(result.status, 0);
    // Nothing was printed beyond the answers the test has already taken.
    EXPECT_TRUE(result.lines.empty());
}

// Follows two unlike cards from the click to face down again, 87 frames in all: 41 at rest, one
// that begins the turn back without moving the card, and 45 steps of 4 degrees, the first of them
// checked alone.
TEST_F(ConsoleTest, FailedPairTurnsBackOnTime) {
    auto console = drive();
    console->send("start Level2");
    const Json dealt = console->ask("state");
    // Two indexes whose cards show different pictures, so clicking both must fail.
    const auto pair = differentPair(dealt);
    // Plain variables, because the lambda below captures a and b, and C++17 does not let a lambda
    // capture structured bindings.
    const int a = pair.first, b = pair.second;
    const std::string first = "card " + std::to_string(a), second = "card " + std::to_string(b);
    ASSERT_EQ(console->ask(first)["clicked"], true);
    ASSERT_EQ(console->ask(second)["clicked"], true);

    // Returns copies of the two cards, so the state passed in may be a temporary that is gone
    // after the call.
    const auto cardsOf = [&](const Json& state) {
        return std::pair{state["board"]["cards"][static_cast<std::size_t>(a)],
                         state["board"]["cards"][static_cast<std::size_t>(b)]};
    };
    // Both cards are shut at once and rest face up until 0.7 s (42 frames) after the click.
    auto [cardA, cardB] = cardsOf(console->ask("state"));
    EXPECT_EQ(cardA["interactable"], false);
    EXPECT_EQ(cardB["interactable"], false);
    console->send("frames 41");
    std::tie(cardA, cardB) = cardsOf(console->ask("state"));
    for (const auto& card : {cardA, cardB}) {
        EXPECT_EQ(card["angle"], 180.0);
        EXPECT_EQ(card["finishedFlip"], true);
        EXPECT_EQ(card["shown"], card["face"]);
    }
    // Frame 42 ends the rest: finishedFlip drops to false while the angle is still 180. The first
    // step, to 176, comes with the next frame.
    console->send("frames 1");
    std::tie(cardA, cardB) = cardsOf(console->ask("state"));
    EXPECT_EQ(cardA["finishedFlip"], false);
    EXPECT_EQ(cardA["angle"], 180.0);
    console->send("frames 1");
    std::tie(cardA, cardB) = cardsOf(console->ask("state"));
    EXPECT_EQ(cardA["angle"], 176.0);
    EXPECT_EQ(cardB["angle"], 176.0);

    // The turn back takes 45 frames and ends face down, clickable again.
    console->send("frames 44");
    const Json after = console->ask("state");
    std::tie(cardA, cardB) = cardsOf(after);
    for (const auto& card : {cardA, cardB}) {
        EXPECT_EQ(card["angle"], 0.0);
        EXPECT_EQ(card["finishedFlip"], true);
        EXPECT_EQ(card["sideC"], true);
        EXPECT_EQ(card["interactable"], true);
        EXPECT_EQ(card["shown"], "DotBack");
    }
    EXPECT_EQ(after["matchsATM"], 0);
    // 41 + 1 + 1 + 44 = 87. Comparing the program's own frame counter shows that no other command
    // in between ran a frame.
    EXPECT_EQ(after["frame"].get<long>() - dealt["frame"].get<long>(), 87);
    // The default of 0 covers a sound that has no entry because it has not been played.
    EXPECT_EQ(after["sounds"].value("match", 0), 0);
}

// The hint looks for the partner of card 0 and opens both. The test finds that partner by itself
// from the dealt faces and compares it with the index in the log.
TEST_F(ConsoleTest, HintOpensThePairOfTheFirstCard) {
    auto console = drive();
    console->send("start Level3");
    const Json dealt = console->ask("state");
    const Json& cards = dealt["board"]["cards"];
    // The search starts behind card 0 and has no bound of its own: it ends because a dealt picture
    // lies on at least two cards.
    int partner = 1;
    while (cards[static_cast<std::size_t>(partner)]["face"] != cards[0]["face"]) ++partner;
    // Reading the log also empties it. Without this line the start's messages would stand before
    // the two expected from the hint.
    console->ask("log"); // what the start wrote

    const std::string hint = pathBoundTo(console->ask("objects"), "Hint");
    ASSERT_EQ(console->ask("click " + hint)["clicked"], true);
    EXPECT_EQ(console->ask("log")["log"],
              Json::array({"card11 Index : 0", "card2 Index : " + std::to_string(partner)}));
    // A card opens by 12 degrees a frame, so 15 frames bring it to exactly 180.
    console->send("frames 15");
    const Json state = console->ask("state");
    // A pair opened by the hint counts towards the win like one the player finds.
    EXPECT_EQ(state["matchsATM"], 1);
    for (int i : {0, partner}) {
        const Json& card = state["board"]["cards"][static_cast<std::size_t>(i)];
        EXPECT_EQ(card["angle"], 180.0);
        EXPECT_EQ(card["finishedFlip"], true);
        EXPECT_EQ(card["interactable"], false);
        EXPECT_EQ(card["shown"], card["face"]);
    }
    // A hint plays no match sound and places no stars.
    EXPECT_EQ(state["sounds"].value("match", 0), 0);
    // Stars would be new objects in the scene, so an unchanged object count shows that none were
    // placed.
    EXPECT_EQ(state["objectCount"], dealt["objectCount"]);
}

// The orchard deals two pictures named Apple at level 1: the state tells them
// apart by the first card of each, and only a picture's own cards pair.
TEST_F(ConsoleTest, TwoPicturesOfOneNameOnTheBoardAreToldApartByTheirFirstCard) {
    // Must come before drive(), which puts the path on the command line.
    scene = fs::path(PEEKAPAIR_TEST_DATA) / "scenes" / "shared-names.json";
    auto console = drive();
    console->send("start Level1");
    const Json state = console->ask("state");
    const Json& cards = state["board"]["cards"];
    ASSERT_EQ(cards.size(), 4u);
    // Counts the cards under the index of the first card with their picture. Dealt as P Q Q P, the
    // cards carry faceCard 0 1 1 0, which gives two entries of two cards each.
    std::map<int, int> cardsOfFace;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]["face"], "Apple");
        // The first card of a picture cannot lie behind the card that refers to it, so the index
        // is at most i.
        const int first = cards[i]["faceCard"].get<int>();
        EXPECT_LE(first, static_cast<int>(i));
        EXPECT_EQ(cards[static_cast<std::size_t>(first)]["faceCard"], first) << "a first card is its own";
        ++cardsOfFace[first];
    }
    EXPECT_EQ(cardsOfFace.size(), 2u);
    for (const auto& [first, count] : cardsOfFace) EXPECT_EQ(count, 2) << "card " << first;

    // All four cards are called Apple, so these two differ in faceCard alone. A game that compared
    // names would count them as a match.
    const auto [a, b] = differentPair(state);
    ASSERT_EQ(console->ask("card " + std::to_string(a))["clicked"], true);
    ASSERT_EQ(console->ask("card " + std::to_string(b))["clicked"], true);
    EXPECT_EQ(console->ask("state")["matchsATM"], 0);
    // 120 frames, more than the 87 a failed pair needs to lie face down again. Clicked earlier,
    // the two cards would still be shut and clickEveryPair would fail.
    console->send("seconds 2");
    clickEveryPair(*console);
    EXPECT_EQ(console->ask("state")["matchsATM"], 2);
}

// Goes on from a won level by the panel's own button and checks that the level, the category and
// the back of the cards change together.
TEST_F(ConsoleTest, NextLevelFromTheWinPanelDealsLevelTwoFromAnotherCategory) {
    auto console = drive();
    console->send("start Level1");
    winToPanel(*console);
    Json state = console->ask("state");
    ASSERT_EQ(state["active"]["winGameEffect"], true);
    // The value before the button is pressed, so that Faces further down is known to be the
    // button's doing.
    EXPECT_EQ(state["pickedCat"], "Main Camera");

    ASSERT_EQ(
        console->ask("click " + pathBoundTo(console->ask("objects"), "RestartLevelNextCategory"))["clicked"],
        true);
    state = console->ask("state");
    EXPECT_EQ(state["active"]["winGameEffect"], false);
    EXPECT_EQ(state["lastMode"], "Level2");
    EXPECT_EQ(state["levelText"], "Level 2");
    EXPECT_EQ(state["pickedCat"], "Faces");
    EXPECT_EQ(state["board"]["name"], "Level2Mode");
    EXPECT_EQ(state["board"]["active"], true);
    EXPECT_EQ(state["matchsNeeded"], 3);
    // Both sides of a card must come from the new category: level 1 had DotBack where FaceBack is
    // expected here.
    for (const auto& card : state["board"]["cards"]) {
        EXPECT_THAT(card["face"].get<std::string>(), ::testing::StartsWith("Face"));
        EXPECT_EQ(card["shown"], "FaceBack");
    }
    EXPECT_EQ(console->ask("prefs Level1Button")["value"], 1);
}

// Takes one camera through wheel, pinch, drag, bounds and zooming out. The steps build on each
// other: the size goes from 5 to 4.5, 3.5 and back to 4, and the drag is worked out for 3.5.
TEST_F(ConsoleTest, LevelFiftyOneZoomsAndPans) {
    auto console = drive();
    console->send("start Level51");
    Json state = console->ask("state");
    EXPECT_EQ(state["mainZoomEnabled"], true);
    EXPECT_EQ(state["active"]["pinchToZoomImage"], true);
    EXPECT_EQ(state["pickLists"]["imgCollection51_2"], 20); // ten picks, doubled for 24 cards
    // Pairs of cards are counted here, not pictures: 24 cards make 12 pairs.
    EXPECT_EQ(state["matchsNeeded"], 12);
    // Kept for the pinch hint below, whose three seconds run from the level start and not from the
    // last camera step.
    const long started = state["frame"].get<long>();

    // Asks for a new state at each call, so it gives the camera as it is after the frames sent so
    // far.
    const auto camera = [&] { return console->ask("state")["camera"]; };
    console->send("wheel 0.5");
    console->send("frames 1");
    EXPECT_FLOAT_EQ(camera()["size"].get<float>(), 4.5f);

    // Two fingers moving apart by 100 pixels zoom in by 1 and leave the camera.
    console->send("touches 600 400 -50 0 700 400 50 0");
    console->send("frames 1");
    Json cam = camera();
    EXPECT_FLOAT_EQ(cam["size"].get<float>(), 3.5f);
    EXPECT_EQ(cam["x"], 0.0);

    // A drag keeps the board point under the pointer: 100 pixels left moves the
    // camera right by 100 pixels' worth of world.
    console->send("mouse down 640 400");
    console->send("frames 1");
    console->send("mouse move 540 400");
    console->send("frames 1");
    cam = camera();
    // The camera size is half the height of the view: 7 units over 800 pixels are 0.00875 units a
    // pixel, so 100 pixels come to 0.875.
    const float unitsPerPixel = 2 * 3.5f / 800;
    EXPECT_NEAR(cam["x"].get<float>(), 100 * unitsPerPixel, 1e-4);
    EXPECT_NEAR(cam["y"].get<float>(), 0, 1e-4);
    EXPECT_EQ(cam["z"], -10.0);
    // Far beyond the board the camera stops at its bounds.
    console->send("mouse move -4000 3000");
    console->send("frames 1");
    cam = camera();
    EXPECT_FLOAT_EQ(cam["x"].get<float>(), 2.0f);
    EXPECT_FLOAT_EQ(cam["y"].get<float>(), 3.0f);
    console->send("mouse up");
    console->send("frames 1");

    // Zooming out goes home.
    console->send("wheel -0.5");
    console->send("frames 1");
    cam = camera();
    EXPECT_FLOAT_EQ(cam["size"].get<float>(), 4.0f);
    EXPECT_EQ(cam["x"], 0.0);
    EXPECT_EQ(cam["y"], 0.0);

    // The pinch hint goes three seconds after the start.
    const long now = console->ask("state")["frame"].get<long>();
    // Runs up to frame 179 of the level, the last one with the hint. The steps above used 7
    // frames, so 172 are sent here; as the number is computed from the current frame, steps may be
    // added above while they stay below 180.
    console->send("frames " + std::to_string(started + 179 - now));
    EXPECT_EQ(console->ask("state")["active"]["pinchToZoomImage"], true);
    console->send("frames 1");
    EXPECT_EQ(console->ask("state")["active"]["pinchToZoomImage"], false);

    // The win switches the camera controller off.
    clickEveryPair(*console);
    // 66 frames, a little past the 60 the win needs.
    console->send("seconds 1.1");
    state = console->ask("state");
    EXPECT_EQ(state["active"]["winSplash1"], true);
    EXPECT_EQ(state["mainZoomEnabled"], false);
}

// Clicks by screen position and not by index or path, so the card's place on screen, the camera
// and the hit test must agree. Unlike click and card, a tap takes effect in the next frame.
TEST_F(ConsoleTest, TapHitsTheCardOnScreen) {
    auto console = drive();
    console->send("start Level1");
    console->send("tap Boards/Level1Mode/Card3");
    console->send("frames 1");
    Json card = console->ask("state")["board"]["cards"][3];
    EXPECT_EQ(card["finishedFlip"], false);
    // The first frame of a turn already moves the card by one step of 12 degrees.
    EXPECT_EQ(card["angle"], 12.0);
    // A tap where nothing is clicks nothing; the mouse pressed and released on the
    // same card clicks it.
    console->send("tap 5 795");
    console->send("frames 1");
    const Json rect = console->ask("objects Boards/Level1Mode/Card0");
    ASSERT_EQ(rect["objects"].size(), 1u);
    EXPECT_THAT(rect["objects"][0]["components"], ::testing::ElementsAre("UiButton", "CustomButton"));
    EXPECT_EQ(rect["objects"][0]["button"]["bindings"][0]["method"], "SendInputMainScript");
    // Card 0 of two columns of 2-unit cards half a unit apart, camera size 5 over 800 pixels.
    EXPECT_EQ(rect["objects"][0]["screen"],
              (Json{{"x", 640 - 1.25 * 80}, {"y", 400 - 1.25 * 80}, {"width", 160.0}, {"height", 160.0}}));
    const Json state = console->ask("state");
    // Counts the cards in mid-turn. One is expected, the card tapped first, so the tap beside the
    // board has turned nothing.
    int turning = 0;
    for (const auto& c : state["board"]["cards"]) turning += c["finishedFlip"] == false;
    EXPECT_EQ(turning, 1);
}

// As in the window, a tap after a tap waits for the next frame: both click, in
// the order given.
TEST_F(ConsoleTest, TwoTapsBeforeAFrameAreTwoClicksInOrder) {
    auto console = drive();
    console->send("start Level1");
    console->send("tap Boards/Level1Mode/Card0");
    console->send("tap Boards/Level1Mode/Card3");
    console->send("frames 1");
    // A card that has begun to turn reports finishedFlip as false, which tells a clicked card from
    // one still waiting.
    Json cards = console->ask("state")["board"]["cards"];
    EXPECT_EQ(cards[0]["finishedFlip"], false) << "the first tap clicks in the first frame";
    EXPECT_EQ(cards[3]["finishedFlip"], true) << "the second waits for the next frame";
    console->send("frames 1");
    cards = console->ask("state")["board"]["cards"];
    EXPECT_EQ(cards[0]["finishedFlip"], false);
    EXPECT_EQ(cards[3]["finishedFlip"], false) << "the second tap clicks too";
    // After two frames card 0 stands at 24 degrees and card 3, one frame behind, at 12.
    EXPECT_LT(cards[3]["angle"].get<double>(), cards[0]["angle"].get<double>()) << "and a frame later";
    const ProcessResult result = console->finish();
    EXPECT_EQ(result.status, 0);
}

// The home button reloads the scene at the end of its click; a command given
// before the next frame finds the new scene's components started.
TEST_F(ConsoleTest, ACommandRightAfterAReloadFindsTheSceneStarted) {
    auto console = drive();
    console->send("start Level1");
    console->send("frames 1");
    // No frame is sent between this click and the start below: that gap is what the test is about.
    ASSERT_EQ(console->ask("click Canvas/Play/Home")["clicked"], true);
    console->send("start Level2");
    const Json state = console->ask("state");
    // The count includes the first load, so 2 means exactly one reload.
    EXPECT_EQ(state["scenesLoaded"], 2);
    EXPECT_EQ(state["lastMode"], "Level2");
    // The board is null while no level is dealt, so this check guards the reads of its name.
    ASSERT_NE(state["board"], nullptr);
    EXPECT_EQ(state["board"]["name"], "Level2Mode");
    const Json log = console->ask("log")["log"];
    for (const auto& line : log)
        EXPECT_EQ(line.get<std::string>().find("start \""), std::string::npos) << line;
    EXPECT_EQ(console->finish().status, 0);
}

// Checks a win at three points: in the running game, after a reload in the same program, and in a
// second program on the same data folder.
TEST_F(ConsoleTest, ReloadKeepsTheStoreAndOpensTheNextLevelButton) {
    {
        auto console = drive();
        const Json objects = console->ask("objects");
        const std::string level2 = pathBoundTo(objects, "StartGame", "Level2");
        // A closed button is not a refused command: the answer still comes, with clicked as false.
        EXPECT_EQ(console->ask("click " + level2)["clicked"], false); // not yet open
        console->send("start Level1");
        clickEveryPair(*console);
        console->send("seconds 1.1");
        ASSERT_EQ(console->ask("prefs Level1Button")["value"], 1);

        console->send("reload");
        const Json state = console->ask("state");
        EXPECT_EQ(state["scenesLoaded"], 2);
        // The reload drops the board and goes back to the menu; what the store holds is all that
        // remains of the level.
        EXPECT_EQ(state["board"], nullptr);
        EXPECT_EQ(state["menuActive"], true);
        EXPECT_EQ(state["levelText"], "");
        EXPECT_EQ(console->ask("prefs Level1Button")["value"], 1);
        EXPECT_EQ(console->ask("prefs Dot1")["value"], 1);
        // The path was looked up before the reload. It still works because it names a place in the
        // scene and is resolved again at each click.
        EXPECT_EQ(console->ask("click " + level2)["clicked"], true);
        EXPECT_EQ(console->finish().status, 0);
    }
    // And in the next run of the program.
    const ProcessResult next = run("prefs Level1Button\nobjects Canvas/Menu/LevelSelect/Level2\n");
    ASSERT_EQ(next.status, 0) << next.errors;
    const auto lines = next.json();
    EXPECT_EQ(lines[0]["value"], 1);
    EXPECT_EQ(lines[1]["objects"][0]["button"]["interactable"], true);
}

// Level 1 is started just to mark its pictures as seen; the reload then brings back the menu scene
// with that knowledge in the store.
TEST_F(ConsoleTest, GalleryShowsSeenPicturesWithTheirPopup) {
    const ProcessResult result = run("start Level1\n"
                                     "reload\n"
                                     "call Canvas/Galleries/DotGallery|ShowHide|Show\n"
                                     "frames 1\n"
                                     "objects Canvas/Galleries/DotGallery/Page1\n"
                                     "click Canvas/Galleries/DotGallery/Page1/Picture1\n"
                                     "state\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto lines = result.json();
    // Of the seven commands, objects, click and state print a line; start, reload, call and frames
    // print nothing when they succeed.
    ASSERT_EQ(lines.size(), 3u);
    // The listing begins with the page itself, so its pictures start at index 1.
    const Json& page = lines[0]["objects"];
    // Dot1 and Dot2 were seen at level 1: in colour, with the popup's action.
    EXPECT_EQ(page[1]["image"]["picture"], "Dot1");
    EXPECT_EQ(page[1]["image"]["tint"], Json::array({1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(page[1]["button"]["bindings"][0], (Json{{"target", "Canvas/Galleries/DotGallery"},
                                                      {"component", "ImageEnable"},
                                                      {"method", "showPopup"},
                                                      {"arg", "Dot1"}}));
    // Dot3 was not dealt at level 1. Unseen pictures are tinted black, which leaves a silhouette,
    // and their button has no action.
    EXPECT_EQ(page[3]["image"]["picture"], "Dot3");
    EXPECT_EQ(page[3]["image"]["tint"], Json::array({0.0, 0.0, 0.0, 1.0}));
    EXPECT_TRUE(page[3]["button"]["bindings"].empty());
    EXPECT_EQ(lines[1]["clicked"], true);
    EXPECT_EQ(lines[2]["active"]["popupWindow"], true);
}

// A link is noted in the state, where the test can read it. The key is taken up by the next frame,
// so the state printed before that frame still has quit as false; the one after it has true.
TEST_F(ConsoleTest, LinksAreRecordedAndTheBackKeyQuits) {
    const ProcessResult result = run("call Canvas/Promo|LinkScript|goToTamboril\n"
                                     "key back down\n"
                                     "state\n"
                                     "frames 1\n"
                                     "state\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto lines = result.json();
    EXPECT_EQ(lines[0]["links"], Json::array({"market://details?id=com.peekapair.tamboril"}));
    EXPECT_EQ(lines[0]["quit"], false);
    EXPECT_EQ(lines[1]["quit"], true);
}

// Sends a long list of refused commands in one run and matches each answer to its command by
// position. That works because a refused command prints exactly one line, so a command in the
// table must be one that fails.
TEST_F(ConsoleTest, EveryRefusedCommandPrintsItsErrorAndTheRunGoesOn) {
    struct Case {
        const char* command;
        const char* error;
    };
    // The table runs before a level is started, which the case of card 0 depends on. The texts are
    // compared as parts of the message. In the case with bytes outside UTF-8, each of the two bad
    // bytes becomes one replacement character, so two are expected.
    const Case cases[] = {
        {"bogus", "unknown command \"bogus\""},
        {"Start Level1", "unknown command \"Start\""},
        {"click", "click: the object's path is missing"},
        {"click No/Such", "click: no object at \"No/Such\""},
        {"click Boards", "click: Boards has no button"},
        {"click \xff\xfe", "click: no object at \"\xef\xbf\xbd\xef\xbf\xbd\""}, // not UTF-8: still valid JSON
        {"card 0", "card: no level has been dealt"},
        {"call Main Camera|MainScript", "call: write PATH|Component|Method"},
        {"call No/Such|MainScript|Hint", "call: no object at \"No/Such\""},
        {"call Main Camera|Nope|Hint", "call: Main Camera has no Nope component"},
        {"call Main Camera|MainScript|Nope", "call: MainScript has no method \"Nope\""},
        {"call Main Camera|MainScript|Hint|x", "call: MainScript.Hint takes no argument"},
        {"tap", "tap: a path or the screen point X Y is missing"},
        {"tap No/Such", "tap: no object at \"No/Such\""},
        {"tap Canvas/WinSplash", "tap: Canvas/WinSplash is not on screen"},
        {"tap Effects/Offstage", "tap: the centre of Effects/Offstage lies off the screen"},
        {"mouse", "mouse: write mouse down X Y"},
        {"mouse down 1", "mouse: write mouse down X Y"},
        {"mouse down x 2", "mouse: \"x\" is not a number"},
        {"mouse up now", "mouse: write mouse down X Y"},
        {"touches 1 2 3", "touches: give X Y DX DY for each touch"},
        {"touches 1 2 3 x", "touches: \"x\" is not a number"},
        {"wheel", "wheel: give the wheel axis"},
        {"wheel nan", "wheel: \"nan\" is not a number"},
        {"wheel 1e300", "wheel: \"1e300\" is out of range"},
        // Decimal numbers only, whichever standard library reads them.
        {"wheel 0x10", "wheel: \"0x10\" is not a number"},
        {"wheel +1", "wheel: \"+1\" is not a number"},
        {"wheel 1e", "wheel: \"1e\" is not a number"},
        {"wheel .", "wheel: \".\" is not a number"},
        {"wheel 1e999", "wheel: \"1e999\" is not a number"},
        {"wheel 1,5", "wheel: \"1,5\" is not a number"},
        {"tap 1 -2e6", "tap: \"-2e6\" is out of range"},
        {"key back sideways", "key: write key NAME (a press and a release), key NAME down or key NAME up"},
        {"key home down", "key: write key NAME (a press and a release), key NAME down or key NAME up"},
        {"key", "key: write key NAME"},
        {"key enter down now", "key: write key NAME"},
        {"frames", "frames: give a whole number of frames"},
        {"frames -1", "frames: give a whole number of frames"},
        {"frames 1.5", "frames: give a whole number of frames"},
        {"frames 99999999999", "frames: give a whole number of frames"},
        {"seconds x", "seconds: give a number of seconds"},
        {"seconds -1", "seconds: give a number of seconds"},
        {"seconds inf", "seconds: give a number of seconds"},
        {"adclose", "adclose: no advertisement is on screen"},
        {"adclose now", "adclose takes no arguments"},
        {"prefs", "prefs: the key is missing"},
        {"log all", "log takes no arguments"},
        {"state now", "state takes no arguments"},
        {"objects No/Such", "objects: no object at \"No/Such\""},
        {"screenshot", "screenshot: the file to write is missing"},
        {"screenshot shot.png", "screenshot: there is no picture to take without a window"},
        {"reload now", "reload takes no arguments"},
        {"quit now", "quit takes no arguments"},
    };
    // The leading state gives the frame number to compare with at the end, and moves the answer to
    // case i to line i + 1.
    std::string script = "state\n";
    for (const auto& c : cases) script += std::string(c.command) + "\n";
    // A level on the board, for the cases that need one.
    script += "start Level1\ncard 4\ncard -1\ncard x\ncard\nstate\n";
    const ProcessResult result = run(script);
    // One refusal is enough for exit status 1, although the script is carried on to its end.
    EXPECT_EQ(result.status, 1);
    const auto lines = result.json();
    const std::size_t count = std::size(cases);
    // One state, one line per case, four refused card commands and the last state: count + 6. The
    // start prints nothing.
    ASSERT_EQ(lines.size(), count + 6);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].command);
        ASSERT_TRUE(lines[i + 1].contains("error")) << lines[i + 1].dump();
        // A refusal carries its message and no other field.
        EXPECT_EQ(lines[i + 1].size(), 1u);
        EXPECT_THAT(lines[i + 1]["error"].get<std::string>(), HasSubstr(cases[i].error));
    }
    // The four card commands after the start, on lines count + 1 to count + 4.
    for (std::size_t i = count + 1; i < count + 5; ++i)
        EXPECT_THAT(lines[i]["error"].get<std::string>(), HasSubstr("card: ")) << lines[i].dump();
    EXPECT_THAT(lines[count + 1]["error"].get<std::string>(),
                HasSubstr("Level1Mode has 4 cards (indexes 0 to 3), so there is no card \"4\""));
    // Nothing a refused command named has happened: no frame ran, no quit.
    const Json& last = lines.back();
    // An equal frame number also covers the start in the script, which deals its level without
    // running a frame.
    EXPECT_EQ(last["frame"], lines[0]["frame"]);
    EXPECT_EQ(last["quit"], false);
    EXPECT_EQ(last["lastMode"], "Level1");
}

// One answer is expected from seven lines: comments and blank lines are skipped, indented or not,
// and the state after quit is not reached. The key comes back without the carriage return of its
// line, and a key not yet stored reads as 0.
TEST_F(ConsoleTest, CommentsBlankLinesAndQuit) {
    const ProcessResult result = run("# a comment\n"
                                     "\n"
                                     "   \n"
                                     "  # an indented comment\n"
                                     "prefs Level1Button\r\n"
                                     "quit\n"
                                     "state\n");
    EXPECT_EQ(result.status, 0);
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(result.json()[0], (Json{{"key", "Level1Button"}, {"value", 0}}));
}

// The mode is neither trimmed nor checked, and an unknown one is no error: it is stored as written
// and deals no board, so the exit status stays 0.
TEST_F(ConsoleTest, StartTakesTheRestOfTheLineAsWritten) {
    const ProcessResult result =
        run("start Level 1\nstate\nstart\nstate\nstart Level1\nstate\nstart   \nstate\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto lines = result.json();
    EXPECT_EQ(lines[0]["lastMode"], "Level 1");
    EXPECT_EQ(lines[0]["board"], nullptr);
    EXPECT_EQ(lines[0]["ads"]["requested"], 2);
    EXPECT_EQ(lines[1]["lastMode"], "");
    EXPECT_EQ(lines[2]["lastMode"], "Level1");
    EXPECT_EQ(lines[2]["board"]["name"], "Level1Mode");
    // Three spaces were written: the first ends the command word and the other two are the mode.
    EXPECT_EQ(lines[3]["lastMode"], "  "); // a mode of nothing but spaces, as written
}

// At 60 frames a second 0.7 s is 42 frames, and 0.01 s is 0.6 of a frame and rounds up to 1. Zero
// stays 0, while the smallest positive time still costs one frame.
TEST_F(ConsoleTest, SecondsRoundUpToWholeFrames) {
    const ProcessResult result =
        run("state\nseconds 0.7\nstate\nseconds 0.01\nstate\nseconds 0\nstate\nseconds 1e-12\nstate\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto lines = result.json();
    const long start = lines[0]["frame"].get<long>();
    EXPECT_EQ(start, 1); // the scene's start frame has run
    EXPECT_EQ(lines[1]["frame"].get<long>() - start, 42);
    EXPECT_EQ(lines[2]["frame"].get<long>() - start, 43);
    EXPECT_EQ(lines[3]["frame"].get<long>() - start, 43);
    EXPECT_EQ(lines[4]["frame"].get<long>() - start, 44); // a time too small to see is still a frame
}

// The script mixes deals, clicks, a hint and the log on purpose, so that a difference in any of
// them shows in the lines.
TEST_F(ConsoleTest, OneScriptWithOneSeedPrintsTheSameLinesTwice) {
    const std::string script = "start Level51\nstate\ncard 0\ncard 1\nframes 50\n"
                               "call Main Camera|MainScript|Hint\nstate\nlog\n"
                               "start Level3\nstate\nstart Level100\nstate\nlog\n";
    const ProcessResult first = run(script);
    // Both runs must begin without a store. Otherwise the second would start with the seen
    // pictures of the first, and the seed would not be the only thing they share.
    fs::remove_all(dataDir());
    const ProcessResult second = run(script);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.lines, second.lines);
    // Four states, two cards and two logs print a line each.
    ASSERT_EQ(first.lines.size(), 8u);
    // Another seed draws other pictures for the large boards.
    fs::remove_all(dataDir());
    seed = "12";
    const ProcessResult other = run(script);
    ASSERT_EQ(other.status, 0) << other.errors;
    EXPECT_NE(first.lines, other.lines);
}

// Another program holds the store from the game's start to its quit: the win
// is told at quit to be kept beside the store, and the next start saves it.
TEST_F(ConsoleTest, AWinTheLockedStoreCannotTakeIsKeptAndSavedAtTheNextStart) {
    // Lets the program create the store with its prefs table, which the insert below needs.
    ASSERT_EQ(run("start Level1\n").status, 0);
    sqlite3* other = nullptr; // the other program's connection, with SQLite's rollback journal
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &other), SQLITE_OK);
    // Runs one statement on the other program's connection and returns SQLite's result code.
    const auto exec = [&](const char* sql) { return sqlite3_exec(other, sql, nullptr, nullptr, nullptr); };
    // With the rollback journal an exclusive transaction shuts out readers too, which it would not
    // do in write-ahead mode. The mode cannot be changed inside a transaction, so this comes
    // before BEGIN.
    ASSERT_EQ(exec("PRAGMA journal_mode = DELETE"), SQLITE_OK);
    ASSERT_EQ(exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    // Left uncommitted while the game runs. Its value is looked up at the end, to see that saving
    // the kept win adds to the store and does not replace it.
    ASSERT_EQ(exec("INSERT INTO prefs(key, value) VALUES('Held', 1)"), SQLITE_OK);
    {
        auto console = drive();
        console->send("start Level1");
        clickEveryPair(*console);
        // The running game answers with the win although the store cannot take it, and ending with
        // an unsaved win is still exit status 0.
        EXPECT_EQ(console->ask("prefs Level1Button")["value"], 1);
        EXPECT_EQ(console->finish().status, 0);
    }
    // Read after the console is gone, so the messages written at quit are in the file.
    const std::string quit = readWholeFile(dir.path() / "driver.log");
    EXPECT_THAT(quit, HasSubstr("progress.sqlite3.pending and saved at the next start"));
    // Releases the lock; until then the next start could not save the kept win either.
    ASSERT_EQ(exec("COMMIT"), SQLITE_OK);
    sqlite3_close(other);

    // Saving comes before the first command is answered, so both values are read from a store that
    // already holds the win and the other program's row.
    const ProcessResult next = run("prefs Level1Button\nprefs Held\n");
    ASSERT_EQ(next.lines.size(), 2u);
    EXPECT_EQ(Json::parse(next.lines[0])["value"], 1) << next.errors;
    EXPECT_EQ(Json::parse(next.lines[1])["value"], 1) << "the other program's write is kept";
    EXPECT_THAT(next.errors,
                HasSubstr("Progress kept from an earlier run is saved to " + storeFile().string()));
    // Once its content is in the store the pending file is gone, so a later start does not save it
    // again.
    EXPECT_FALSE(fs::exists(storeFile().string() + ".pending"));
}

// Covers a scene that cannot be used and one that is not there. In both the program must stop
// before it touches the store, whether a store exists or not.
TEST_F(ConsoleTest, BadSceneFileExitsNonZeroAndLeavesTheStoreAlone) {
    ASSERT_EQ(run("start Level1\n").status, 0); // a store with Dot1 and Dot2 seen
    // The whole file is compared byte for byte, so even a write that changed no value would show.
    const std::string storeBefore = readWholeFile(storeFile());
    ASSERT_FALSE(storeBefore.empty());

    scene = dir.path() / "broken" / "scene.json";
    // The folder has to exist first, since opening a stream for writing does not create it.
    fs::create_directories(scene.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program starts. The misspelt component name is deliberate: the error has to repeat it
    // together with the path of the scene.
    std::ofstream(scene) << R"({"objects": [{"name": "Main Camera", "components": {"MainScirpt": {}}}]})";
    const ProcessResult result = run("state\n");
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_THAT(result.errors, HasSubstr(scene.string()));
    EXPECT_THAT(result.errors, HasSubstr("MainScirpt"));
    EXPECT_EQ(readWholeFile(storeFile()), storeBefore);

    // A scene that does not exist, and a fresh data folder: no store is made.
    scene = dir.path() / "nowhere.json";
    fs::remove_all(dataDir());
    const ProcessResult missing = run("state\n");
    EXPECT_NE(missing.status, 0);
    EXPECT_FALSE(fs::exists(storeFile()));
}

// Tells the exit statuses apart: 2 for a command line that cannot be used, 3 for a script that
// cannot be read, 0 for the help. A refused command inside a script gives 1.
TEST_F(ConsoleTest, BadCommandLinesAreRefusedClearly) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Values are tried both as a separate argument and joined with an equals sign. Each entry is
    // added to the fixture's valid options, so the error comes from the entry alone.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"extra"}, "unexpected argument \"extra\""},
        {{"--level", "0"}, "--level takes a whole number from 1 to 100, not \"0\""},
        {{"--level=101"}, "--level takes a whole number from 1 to 100"},
        {{"--headless"}, "--headless is given more than once"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--script"}, "--script needs a value after it"},
        {{"--script="}, "--script takes a file or folder, not an empty text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const ProcessResult result = run("state\n", c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.lines.empty());
        EXPECT_THAT(result.errors, HasSubstr(c.error));
        EXPECT_THAT(result.errors, HasSubstr("--help"));
    }
    // Below the range, one above its top of 4294967295, a number with a letter behind it, and an
    // empty text.
    for (const char* badSeed : {"-3", "4294967296", "7x", ""}) {
        seed = badSeed;
        const ProcessResult result = run("state\n");
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.errors, HasSubstr("--seed takes a whole number from 0 to 4294967295")) << badSeed;
    }
    seed = "11";
    // The folder was new and the runs so far were all refused, so a store here would mean that a
    // refused command line had still opened one.
    EXPECT_FALSE(fs::exists(storeFile()));

    // Bypasses run(), which would add the fixed options, so that --help is seen to work alone.
    const ProcessResult help = runProgram(PEEKAPAIR_BINARY, {"--help"}, "", dir.path());
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_THAT(help.lines[0], HasSubstr("Usage: peekapair"));

    const ProcessResult noScript = run("", {"--script", (dir.path() / "absent.txt").string()});
    EXPECT_EQ(noScript.status, 3);
    EXPECT_THAT(noScript.errors, HasSubstr("cannot read the script"));
}

TEST_F(ConsoleTest, ScriptFileAndLevelOption) {
    const fs::path script = dir.path() / "script.txt";
    std::ofstream(script) << "state\n";
    // The text given as input would be refused as an unknown command and turn the status to 1. A
    // status of 0 with a single line shows that the script file was read in its place, with level
    // 2 started before its first command.
    const ProcessResult result = run("this is not read\n", {"--script", script.string(), "--level", "2"});
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_EQ(result.lines.size(), 1u);
    const Json state = result.json()[0];
    EXPECT_EQ(state["lastMode"], "Level2");
    EXPECT_EQ(state["board"]["name"], "Level2Mode");
}

TEST_F(ConsoleTest, SettingsFileShapesTheAdvertisingNetwork) {
    // Written before drive(), so the settings are there when the program starts. A fill rate of 0
    // means that no request brings an advertisement.
    std::ofstream(settingsFile()) << R"({"adFillRate": 0})";
    auto console = drive();
    console->send("start Level1");
    clickEveryPair(*console);
    // 180 frames, past both the win and the two seconds after which an advertisement would have
    // loaded.
    console->send("seconds 3");
    ASSERT_EQ(console->ask("click " + pathBoundTo(console->ask("objects"), "passCongrats"))["clicked"], true);
    // No advertisement to show: the win panel comes at once.
    const Json state = console->ask("state");
    EXPECT_EQ(state["ads"]["loaded"], false);
    EXPECT_EQ(state["ads"]["showing"], false);
    EXPECT_EQ(state["active"]["winGameEffect"], true);
}

} // namespace
} // namespace pap::test

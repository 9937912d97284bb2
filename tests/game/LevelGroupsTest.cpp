/*
 * Starts levels 6 to 100 over a default category of pictures D0, D1, ... and checks which stretch
 * of it the picks come from. A start takes a first part of the category and, for levels 6 to 50, a
 * last part right behind it, then adds picks to the _2 list that the board is dealt from. The
 * number in a picture's name is its position, so a part can be compared as a set of ints. Pick
 * lists carry over from start to start within a scene, so expected counts are sums over the starts
 * made so far. Starts that fail are checked for the state they leave.
 */
#include "game/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace pap::test {
namespace {

// The position in the category of a picture named D<position>.
int positionOf(const PictureRef& p) {
    // Drops the one-letter prefix, so "D12" gives 12. std::stoi throws on a name with no digits
    // there.
    return std::stoi(p->name().substr(1));
}

// A set hides repeats, so a test that cares about length checks the list's count as well.
std::set<int> positions(const PictureList& list) {
    std::set<int> out;
    for (const auto& p : list.items()) out.insert(positionOf(p));
    return out;
}

// Covers first up to, but not including, first + count: range(9, 25) holds 9 to 33. A count of 0
// gives the empty set.
std::set<int> range(int first, int count) {
    std::set<int> out;
    for (int i = first; i < first + count; ++i) out.insert(i);
    return out;
}

std::string mode(int level) {
    return "Level" + std::to_string(level);
}

// 200 pictures are more than any group takes (154 at most), so a pick from beyond a group's parts
// would show up as a position too high.
struct GroupsFixture : ::testing::Test {
    GameScene scene{200};
    void SetUp() override { scene.begin(); }
    MainScript& main() { return *scene.main; }
    // The name must be one the controller knows: pickList gives null for others, and this
    // dereferences it.
    PictureList& list(const std::string& name) { return *main().pickList(name); }
    SceneObject& boardFor(int level, int cards = 2) {
        // Levels count from 1 and levelModes from 0. A board already there is returned as it is,
        // so cards matters only on the first call for a level.
        if (auto* b = main().levelModes[static_cast<std::size_t>(level - 1)]) return *b;
        return scene.addBoard(level, cards);
    }
    void start(int level, int cards = 2) {
        boardFor(level, cards);
        scene.startGame(mode(level));
    }
};

TEST_F(GroupsFixture, EachGroupTakesItsPartsAndItsPicksPerStart) {
    struct Group {
        int level;
        std::string suffix; // of the list fields
        int first;
        int last; // 0: no last part
        int picks;
    };
    // Levels from both ends of some groups are listed. Level 6 takes D0 to D8 as its first part
    // and the next 25, D9 to D33, as its last; level 31 reaches 75 + 34 = 109 pictures, D0 to
    // D108. From level 51 on there is one part of 154.
    const std::vector<Group> groups{
        {6, "6", 9, 25, 4},     {10, "6", 9, 25, 4},     {11, "11", 25, 25, 5},  {16, "16", 50, 25, 6},
        {21, "21", 75, 25, 8},  {31, "31", 75, 34, 9},   {41, "41", 50, 59, 10}, {51, "51", 154, 0, 10},
        {76, "76", 154, 0, 16}, {100, "76", 154, 0, 16},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE("level " + std::to_string(g.level));
        // Kept across the start, because a start appends to this same list. Level 10 finds the 4
        // picks of level 6 in it and ends with 8, hence the count taken before.
        PictureList& picks = list("imgCollection" + g.suffix + "_2");
        const int before = picks.count();
        start(g.level);
        EXPECT_EQ(main().matchsNeededCount(), 1) << "the start ran to its end";
        EXPECT_EQ(positions(list("imgCollection" + g.suffix)), range(0, g.first));
        EXPECT_EQ(list("imgCollection" + g.suffix).count(), g.first);
        if (g.last > 0) {
            EXPECT_EQ(positions(list("imgCollection" + g.suffix + "_1")), range(g.first, g.last));
        }
        EXPECT_EQ(picks.count(), before + g.picks);
        for (const auto& p : picks.items()) {
            EXPECT_LT(positionOf(p), g.first + g.last);
            EXPECT_EQ(scene.storedSeen(p->name()), 1);
        }
    }
    // The controller shares this list with the category, so whatever a start shuffles must be a
    // copy: the pictures have to stay in their places.
    EXPECT_EQ(scene.defaultCategory->categoryImages->count(), 200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(positionOf(scene.defaultCategory->categoryImages->at(i)), i);
}

// Over many starts of levels 51 to 100 every picture of the first part is
// drawn, its first and its last too: a draw that never reaches one end deals a
// smaller collection than the category holds. (Levels 6 to 50 draw through
// shuffles seeded by the tick count, which a test's clock makes few.)
TEST_F(GroupsFixture, OverManyStartsEveryPictureOfTheFirstPartIsDrawn) {
    const struct {
        int level;
        std::string suffix;
    } groups[] = {{51, "51"}, {60, "51"}, {76, "76"}};
    for (const auto& g : groups) {
        SCOPED_TRACE("level " + std::to_string(g.level));
        PictureList& picks = list("imgCollection" + g.suffix + "_2");
        std::set<int> drawn;
        // At level 51 this makes 400 x 10 = 4000 draws over 154 pictures. With even draws a given
        // picture is missed with a chance of (153/154)^4000, about 5 in a million million.
        for (int deal = 0; deal < 400; ++deal) {
            const int before = picks.count();
            start(g.level);
            // A start that fails would add nothing, so this stops the test at the first one
            // instead of ending in a puzzling set difference.
            ASSERT_GT(picks.count(), before);
            // Only the entries this start added are read. Level 60 shares its list with level 51,
            // whose earlier picks would otherwise count as its own.
            for (int i = before; i < picks.count(); ++i) drawn.insert(positionOf(picks.at(i)));
        }
        EXPECT_EQ(drawn, range(0, 154));
    }
}

TEST_F(GroupsFixture, PickListsGrowForTheLifeOfTheSceneAndStretchOnLargeBoards) {
    start(6, 20);
    // 4 picks, doubled to 8 and to 16 for 20 cards.
    EXPECT_EQ(list("imgCollection6_2").count(), 16);
    EXPECT_EQ(main().matchsNeededCount(), 10);
    start(7, 20);
    // 20 cards need 10 pictures. The list is doubled only while it is shorter than that, and 16 +
    // 4 is already enough.
    EXPECT_EQ(list("imgCollection6_2").count(), 20); // 16 + 4, not stretched again
    start(6, 20);
    EXPECT_EQ(list("imgCollection6_2").count(), 24);
    EXPECT_TRUE(list("imgCollection11_2").empty());

    // 30 cards need 15 pictures: the 10 picks double to 20. Level 52 then adds its 10 to the same
    // list, which is long enough without doubling.
    start(51, 30);
    EXPECT_EQ(list("imgCollection51_2").count(), 20);
    start(52, 30);
    EXPECT_EQ(list("imgCollection51_2").count(), 30);
    EXPECT_TRUE(list("imgCollection76_2").empty());
    // Level 76 opens a group of its own, so its list begins at 16 picks and the list of 51 keeps
    // its 30.
    start(76, 2);
    EXPECT_EQ(list("imgCollection76_2").count(), 16);
    EXPECT_EQ(list("imgCollection51_2").count(), 30);
}

TEST_F(GroupsFixture, TheGroupsAreIndependent) {
    start(6);
    start(8);
    // auto makes a copy of the items here. A reference would compare the list with itself and
    // could not show a change.
    const auto sixToTen = list("imgCollection6_2").items();
    start(11);
    EXPECT_EQ(list("imgCollection11_2").count(), 5);
    EXPECT_EQ(list("imgCollection6_2").items(), sixToTen);
}

TEST_F(GroupsFixture, PicksAreMadeWithReplacement) {
    // With D0 alone in the first part and four draws of 0, which choose that part, the four picks
    // can succeed only if a picture stays available after it is picked.
    main().level6_10FirstPartImageCount = 1;
    scene.world.random.floats = {0, 0, 0, 0};
    start(6);
    ASSERT_EQ(list("imgCollection6_2").count(), 4);
    for (const auto& p : list("imgCollection6_2").items()) EXPECT_EQ(p->name(), "D0");
    EXPECT_EQ(GameScene::card(boardFor(6), 0).assignedImg->name(), "D0");
}

TEST_F(GroupsFixture, APickListOutlivesTheCategoryItWasDrawnFrom) {
    start(6);
    // The scene's categories have 12 pictures, too few for the 9 + 25 that level 6 takes, so this
    // one gets 40.
    scene.call("pick A", [&] { scene.categories[0]->categoryImages = pictures("A", 40); });
    scene.call("pick A", [&] { scene.categories[0]->PickThisCategory(); });
    start(6);
    // The second start adds 4 picks from A behind the 4 from D. The parts are taken anew from the
    // picked category, but the picks stay.
    std::set<char> prefixes;
    for (const auto& p : list("imgCollection6_2").items()) prefixes.insert(p->name().front());
    EXPECT_EQ(prefixes, (std::set<char>{'A', 'D'}));
}

// The rate is compared with the float draw widened exactly: rate < r takes the last part.
TEST(GroupsRate, TheBoundaryLiesAtTheFloatNearestTheRate) {
    struct Case {
        float r;
        double rate;
        bool firstPart;
    };
    // 0.3f widened is about 0.30000001, just above the double 0.3, so this draw takes the last
    // part. The next float down is about 0.29999998 and takes the first. Comparing in float would
    // make the first case a tie and turn its result round.
    const float nearest = 0.3f;
    const float below = std::nextafter(nearest, 0.0f);
    ASSERT_GT(static_cast<double>(nearest), 0.3);
    ASSERT_LT(static_cast<double>(below), 0.3);
    // A rate of 1 or more is not below any draw up to 1.0, so the first part is taken. A negative
    // rate is below even a draw of 0, so the last part is.
    const std::vector<Case> cases{
        {0.0f, 0.3, true}, {nearest, 0.3, false}, {below, 0.3, true},  {1.0f, 0.3, false},
        {1.0f, 1.0, true}, {1.0f, 1.5, true},     {0.0f, -0.1, false}, {0.5f, -0.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("r " + std::to_string(c.r) + " rate " + std::to_string(c.rate));
        GameScene scene(40);
        scene.begin();
        scene.main->rate6_10 = c.rate;
        scene.addBoard(9, 2);
        scene.world.random.floats = {c.r, c.r, c.r, c.r};
        scene.startGame("Level9");
        const auto& picks = *scene.main->pickList("imgCollection6_2");
        ASSERT_EQ(picks.count(), 4);
        for (const auto& p : picks.items()) EXPECT_EQ(positionOf(p) < 9, c.firstPart) << p->name();
        // One float per pick chooses the part, and nothing else in the start draws a float.
        // Another draw would shift the scripted values.
        EXPECT_EQ(scene.world.random.valueCalls, 4);
    }
}

TEST(GroupsFailure, ACategoryTooShortForTheLastPartFailsAfterTheFirstPartWasReplaced) {
    GameScene scene(20); // at least 9 for the first part, fewer than 34 for both
    scene.begin();
    SceneObject& board = scene.addBoard(6, 2);
    scene.startGame("Level6");
    EXPECT_TRUE(scene.loggedContaining("range of 25 from 9 in a list of 20"));
    EXPECT_EQ(scene.main->pickList("imgCollection6")->count(), 9);
    EXPECT_TRUE(scene.main->pickList("imgCollection6_1")->empty());
    EXPECT_TRUE(scene.main->pickList("imgCollection6_2")->empty());
    // The label and the current board are set before the parts are taken, so they show the failed
    // level. Opening the board, hiding the menu and marking pictures come later and have not
    // happened.
    EXPECT_EQ(scene.label->text, "Level 6");
    EXPECT_EQ(scene.main->board(), &board);
    EXPECT_FALSE(board.activeSelf());
    EXPECT_TRUE(scene.menu->activeSelf());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(scene.storedSeen("D" + std::to_string(i)), 0);
}

TEST(GroupsFailure, ANegativeCountFailsAtItsRange) {
    struct Case {
        int first;
        int last;
        int firstPartAfter; // the first part's length after the failed start
    };
    // A first count of -1 fails before anything is stored, leaving 0 pictures. A last count of -1
    // fails one step later, when the first part's 9 are already in place.
    for (const Case c : {Case{-1, 25, 0}, Case{9, -1, 9}}) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.last));
        GameScene scene(40);
        scene.begin();
        scene.main->level6_10FirstPartImageCount = c.first;
        scene.main->level6_10LastPartImageCount = c.last;
        scene.addBoard(6, 2);
        scene.startGame("Level6");
        EXPECT_EQ(scene.main->pickList("imgCollection6")->count(), c.firstPartAfter);
        EXPECT_TRUE(scene.main->pickList("imgCollection6_2")->empty());
        EXPECT_TRUE(scene.menu->activeSelf());
    }
}

TEST(GroupsFailure, APickFromAnEmptyPartFailsAndKeepsThePicksBeforeIt) {
    GameScene scene(40);
    scene.begin();
    scene.main->level6_10FirstPartImageCount = 0;
    scene.addBoard(6, 2);
    // The two draws of 0.9 pick from the last part. The third, 0.1, turns to the empty first part
    // and fails there, so two picks remain and the fourth value is not reached. Marking follows
    // the picks, so no picture is stored as seen.
    scene.world.random.floats = {0.9f, 0.9f, 0.1f, 0.9f};
    scene.startGame("Level6");
    EXPECT_TRUE(scene.loggedContaining("position 0 of a list of 0"));
    EXPECT_EQ(scene.main->pickList("imgCollection6_2")->count(), 2);
    EXPECT_TRUE(scene.menu->activeSelf());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(scene.storedSeen("D" + std::to_string(i)), 0);
}

TEST(GroupsLarge, ACategoryOfExactly154WorksAndEachPictureCanBeDrawn) {
    GameScene scene(154);
    scene.begin();
    scene.addBoard(60, 2);
    // The first two positions drawn: 153 is the last of 154 pictures and 0 the first, so both ends
    // are shown to be within reach.
    scene.world.random.ints = {153, 0};
    scene.startGame("Level60");
    EXPECT_EQ(scene.main->matchsNeededCount(), 1);
    const auto drawn = positions(*scene.main->pickList("imgCollection51_2"));
    EXPECT_TRUE(drawn.count(153));
    EXPECT_TRUE(drawn.count(0));
    EXPECT_TRUE(scene.zoom->enabled());
}

TEST(GroupsLarge, DrawsNeverReachBeyondTheCountAndCostOneDrawEach) {
    GameScene scene(200);
    scene.begin();
    scene.addBoard(51, 2);
    scene.addBoard(80, 2);
    for (int round = 0; round < 20; ++round) {
        const int before = scene.world.random.rangeCalls;
        scene.startGame(round % 2 ? "Level80" : "Level51");
        // One integer draw per pick, 10 for level 51 and 16 for level 80. The shuffle of the deck
        // does not count here, as it uses a generator of its own.
        EXPECT_EQ(scene.world.random.rangeCalls - before, round % 2 ? 16 : 10);
    }
    for (const char* name : {"imgCollection51_2", "imgCollection76_2"}) {
        // Index 13 is the first digit after "imgCollection". Ten of the 20 rounds go to each
        // level: 10 x 10 = 100 picks and 10 x 16 = 160.
        EXPECT_EQ(scene.main->pickList(name)->count(), name[13] == '5' ? 100 : 160);
        for (const auto& p : scene.main->pickList(name)->items()) EXPECT_LT(positionOf(p), 154);
    }
    EXPECT_TRUE(scene.main->usedValueList().empty());
}

TEST(GroupsLarge, ACategoryOf153LeavesTheMenuTheLabelTheCameraAndTheHint) {
    for (int level : {51, 60, 76, 100}) {
        SCOPED_TRACE(level);
        // A new scene for each level, since an earlier start would leave the camera on and the
        // label changed.
        GameScene scene(153);
        scene.begin();
        SceneObject& board = scene.addBoard(level, 2);
        scene.startGame(mode(level));
        EXPECT_TRUE(scene.loggedContaining("range of 154 from 0 in a list of 153"));
        EXPECT_TRUE(scene.menu->activeSelf());
        EXPECT_EQ(scene.label->text, "Level " + std::to_string(level));
        EXPECT_EQ(scene.main->board(), &board);
        EXPECT_FALSE(board.activeSelf());
        // The camera, and at level 51 the hint, are switched on before the range is taken, so the
        // failure leaves them on.
        EXPECT_TRUE(scene.zoom->enabled());
        EXPECT_EQ(scene.pinchHint->activeSelf(), level == 51);
        const std::string suffix = level < 76 ? "51" : "76";
        EXPECT_TRUE(scene.main->pickList("imgCollection" + suffix)->empty());
        EXPECT_TRUE(scene.main->pickList("imgCollection" + suffix + "_2")->empty());
        for (int i = 0; i < 153; ++i) ASSERT_EQ(scene.storedSeen("D" + std::to_string(i)), 0);
        // The hint's timer is already running when the start fails and still hides it after three
        // seconds.
        scene.world.seconds(3);
        EXPECT_FALSE(scene.pinchHint->activeSelf());
    }
}

TEST(GroupsLarge, ACountOfZeroStoresTheEmptyFirstPartAndFailsAtTheFirstDraw) {
    GameScene scene(200);
    scene.begin();
    scene.addBoard(51, 2);
    scene.addBoard(52, 2);
    // Level 52 fills the group's lists first. That way the empty first part is seen to replace a
    // full one, while the 10 earlier picks stay.
    scene.startGame("Level52");
    scene.main->level51_75FirstPartImageCount = 0;
    scene.startGame("Level51");
    EXPECT_TRUE(scene.main->pickList("imgCollection51")->empty());
    EXPECT_EQ(scene.main->pickList("imgCollection51_2")->count(), 10);
    EXPECT_TRUE(scene.loggedContaining("position 0 of a list of 0"));
}

TEST(GroupsLarge, OnlyLevelsFromFiftyOneSwitchTheCameraOn) {
    GameScene scene(200);
    scene.begin();
    scene.addBoard(50, 2);
    scene.addBoard(51, 2);
    scene.startGame("Level50");
    EXPECT_FALSE(scene.zoom->enabled());
    scene.startGame("Level51");
    EXPECT_TRUE(scene.zoom->enabled());
    // The board has a single pair, so one hint is enough to win, and 80 frames leave time for the
    // win to run.
    scene.hint();
    scene.world.frames(80);
    EXPECT_FALSE(scene.zoom->enabled()); // the win switches it off
}

TEST(PinchHint, ShowsForThreeSecondsAtLevelFiftyOneOnly) {
    GameScene scene(200);
    scene.begin();
    scene.addBoard(51, 2);
    scene.addBoard(52, 2);
    scene.startGame("Level52");
    EXPECT_FALSE(scene.pinchHint->activeSelf());
    scene.startGame("Level51");
    EXPECT_TRUE(scene.pinchHint->activeSelf());
    // The scene runs 60 frames a second, so three seconds are 180 frames: the hint is still there
    // after 179 and gone with the next.
    scene.world.frames(179);
    EXPECT_TRUE(scene.pinchHint->activeSelf());
    scene.world.frames(1);
    EXPECT_FALSE(scene.pinchHint->activeSelf());
}

TEST(PinchHint, TwoStartsWithinThreeSecondsHideItWhenTheFirstEnds) {
    GameScene scene(200);
    scene.begin();
    scene.addBoard(51, 2);
    scene.startGame("Level51");
    scene.world.frames(60);
    scene.startGame("Level51");
    EXPECT_TRUE(scene.pinchHint->activeSelf());
    // The first start's timer ends at frame 180, which is 120 frames after the second start at
    // frame 60. The second timer ends at frame 240 and finds the hint hidden already.
    scene.world.frames(120);
    EXPECT_FALSE(scene.pinchHint->activeSelf()); // the first start's three seconds
    scene.world.frames(60);
    EXPECT_FALSE(scene.pinchHint->activeSelf());
    scene.world.frames(60);
    EXPECT_FALSE(scene.pinchHint->activeSelf());
}

TEST(GroupsLifetime, ANewControllerHasTwentyFiveEmptyListsOfItsOwn) {
    // Made without a scene or a start, so the lists have to exist from construction.
    MainScript fresh;
    // Collects the addresses: 25 different ones prove that no two names lead to the same list.
    std::set<const PictureList*> distinct;
    ASSERT_EQ(MainScript::pictureListNames().size(), 25u);
    for (const auto& name : MainScript::pictureListNames()) {
        ASSERT_NE(fresh.pickList(name), nullptr) << name;
        EXPECT_TRUE(fresh.pickList(name)->empty()) << name;
        distinct.insert(fresh.pickList(name).get());
    }
    EXPECT_EQ(distinct.size(), 25u);
    EXPECT_EQ(fresh.pickList("imgCollection77"), nullptr);
    EXPECT_TRUE(fresh.usedValueList().empty());
}

TEST(GroupsLifetime, AReloadOfTheSceneEmptiesEveryPickList) {
    GameScene scene(200);
    scene.begin();
    scene.addBoard(6, 2);
    scene.addBoard(51, 2);
    scene.startGame("Level6");
    scene.startGame("Level51");
    ASSERT_FALSE(scene.main->pickList("imgCollection6_2")->empty());
    scene.engine.setSceneFactory(
        [](Engine& engine, int) { engine.createRoot("Main Camera").addComponent<MainScript>(); });
    scene.call("RestartGame", [&] { scene.main->RestartGame(); });
    // The controller is looked up again by path, because scene.main was set for the scene before
    // the reload.
    const auto* reloaded = scene.engine.findPath("Main Camera")->getComponent<MainScript>();
    ASSERT_NE(reloaded, nullptr);
    for (const auto& name : MainScript::pictureListNames())
        EXPECT_TRUE(reloaded->pickList(name)->empty()) << name;
}

// Marking thousands of entries whose pictures are already marked writes nothing.
TEST(GroupsMarking, ALongPickListOfMarkedPicturesWritesNothing) {
    GameScene scene(200);
    scene.begin();
    // Four pictures for 16 picks a start. The test counts on the first start having picked, and so
    // marked, D0 to D3 before the transactions are noted.
    scene.main->level76_100FirstPartImageCount = 4;
    scene.addBoard(90, 2);
    scene.startGame("Level90");
    const auto transactions = scene.world.prefs.transactions();
    for (int i = 0; i < 300; ++i) scene.startGame("Level90");
    // One start before the loop and 300 in it, with 16 picks each: 4816 entries.
    EXPECT_EQ(scene.main->pickList("imgCollection76_2")->count(), 16 * 301);
    EXPECT_EQ(scene.world.prefs.transactions(), transactions);
}

} // namespace
} // namespace pap::test

/*
 * Checks which level buttons the stored wins open, and how the menu's pages step forward and back.
 * The level tests load a scene whose index is its button count; LevelManager reads the preferences
 * in the first frame after that, so flags and changes to buttons must be in place before it. The
 * paging tests put a controller and its pages straight into the engine, run a frame so that it
 * starts, then call its steps and compare the pages' own active flags and the log.
 */
#include "support/TestWorld.h"

#include "collections/CollectionMenuController.h"
#include "collections/LevelManager.h"
#include "collections/PrefKeys.h"
#include "engine/UiButton.h"
#include "game/RegisterComponents.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

struct LevelSelectTest : ::testing::Test {
    test::TestWorld world;
    // Points into the scene built last. A load runs build again and replaces it, so read it anew
    // after loading.
    LevelManager* manager = nullptr;

    LevelSelectTest() {
        registerAllComponents(world.registry);
        world.engine.setSceneFactory([this](Engine& engine, int count) { build(engine, count); });
    }

    // A screen of count buttons, every one made clickable by the scene.
    void build(Engine& engine, int count) {
        auto& screen = engine.createRoot("LevelSelect", Space::Screen);
        manager = &screen.addComponent<LevelManager>();
        for (int i = 0; i < count; ++i)
            manager->buttons.push_back(
                &screen.addChild("Level" + std::to_string(i + 1)).addComponent<UiButton>());
    }

    // Building and starting are separate: loadSceneNow runs build, and the frame lets LevelManager
    // set the buttons. Tests that must alter a button in between make the two calls themselves.
    void load(int count) {
        world.engine.loadSceneNow(count);
        world.frames(1);
    }

    // Dereferences the entries, so it suits only scenes without a missing button.
    std::vector<bool> clickable() const {
        std::vector<bool> out;
        for (const UiButton* b : manager->buttons) out.push_back(b->interactable);
        return out;
    }
};

TEST_F(LevelSelectTest, OnTheFirstRunOnlyTheFirstButtonStaysAsTheSceneMadeIt) {
    load(5);
    EXPECT_EQ(clickable(), (std::vector<bool>{true, false, false, false, false}));

    // A flag stored for index 0 and a button closed before the start show that button 0 is left
    // alone: if this key were read, its value 1 would open the button again.
    world.prefs.SetInt("Level0Button", 1);
    world.engine.loadSceneNow(5);
    manager->buttons[0]->interactable = false;
    world.frames(1);
    EXPECT_FALSE(manager->buttons[0]->interactable);
}

// Button i takes the flag of level i, as indexes start at 0 and levels at 1. Keys 1 and 3 open
// indexes 1 and 3; index 2 stays closed because level 2 is not won, whatever level 3 says.
TEST_F(LevelSelectTest, EachButtonDependsOnlyOnTheLevelJustBeforeIt) {
    world.prefs.SetInt(completionKey(1), 1);
    world.prefs.SetInt(completionKey(3), 1);
    world.prefs.SetInt(completionKey(4), 2); // only 1 counts as won
    load(6);
    EXPECT_EQ(clickable(), (std::vector<bool>{true, true, false, true, false, false}));
}

// With 100 buttons the last index is 99, so key 100 lies past the keys read, and key 99 opens the
// last button.
TEST_F(LevelSelectTest, OnlyTheKeysOfIndexesOneToNMinusOneAreRead) {
    // The flag of the last level opens nothing on this screen.
    world.prefs.SetInt(completionKey(100), 1);
    load(100);
    for (int i = 1; i < 100; ++i) EXPECT_FALSE(manager->buttons[i]->interactable) << i;

    world.prefs.SetInt(completionKey(99), 1);
    load(100);
    EXPECT_TRUE(manager->buttons[99]->interactable);
    EXPECT_FALSE(manager->buttons[98]->interactable);

    // A single button reads nothing and keeps what the scene gave it.
    load(1);
    EXPECT_EQ(clickable(), (std::vector<bool>{true}));
}

// Flags are read once, at the start, so two more frames leave button 2 closed. The preferences
// belong to the world and outlive the scene, which is why the next load sees the flag.
TEST_F(LevelSelectTest, AFlagStoredLaterShowsAfterTheNextLoad) {
    load(3);
    world.prefs.SetInt(completionKey(2), 1);
    world.frames(2);
    EXPECT_FALSE(manager->buttons[2]->interactable);
    load(3);
    EXPECT_TRUE(manager->buttons[2]->interactable);
}

// The buttons are set in index order until the empty entry stops the walk: button 1 is already
// closed by then, and one logged line gives the index.
TEST_F(LevelSelectTest, AMissingButtonIsNamedAndTheOnesBeforeItAreSet) {
    world.engine.loadSceneNow(4);
    manager->buttons[2] = nullptr;
    world.frames(1);
    EXPECT_FALSE(manager->buttons[1]->interactable);
    EXPECT_TRUE(manager->buttons[3]->interactable); // not reached: the scene's state stays
    ASSERT_EQ(world.log.lines().size(), 1u);
    EXPECT_NE(world.log.lines()[0].find("button 2 is none"), std::string::npos) << world.log.lines()[0];
}

// Pages Page1..PageN as the children 0..N-1 of one parent.
struct PagingTest : ::testing::Test {
    test::TestWorld world;
    // Members are initialised in declaration order, so world must stay above menu, and menu above
    // parent and controller, which are made from it.
    SceneObject& menu = world.engine.createRoot("Menu", Space::Screen);
    SceneObject& parent = menu.addChild("Pages");
    CollectionMenuController& controller = menu.addComponent<CollectionMenuController>();
    std::vector<SceneObject*> all;

    PagingTest() { registerAllComponents(world.registry); }

    // A page's position in all equals its sibling index, which the expectations rely on. The start
    // uses pages and the steps use pages1, so a test can change one alone; call this before the
    // first frame.
    void makePages(int n) {
        for (int i = 0; i < n; ++i) all.push_back(&parent.addChild("Page" + std::to_string(i + 1)));
        controller.pages = all;
        controller.pages1 = all;
    }

    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const SceneObject* p : all) out.push_back(p->activeSelf());
        return out;
    }
    // An index that matches no page, such as -1, hides them all.
    void only(int index) {
        for (std::size_t i = 0; i < all.size(); ++i) all[i]->SetActive(static_cast<int>(i) == index);
    }
};

// With 4 pages, back from index 0 gives 3 and forward from 3 gives 0. PreviousPage logs the page
// it leaves with its sibling index; NextPage logs nothing, so the second take holds Page2 alone.
TEST_F(PagingTest, StartShowsTheFirstPageAndTheStepsWrapAtBothEnds) {
    makePages(4);
    world.frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));

    controller.PreviousPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(world.log.takeNew(), (std::vector<std::string>{"Page1 : 0"}));

    controller.NextPage();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    controller.NextPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    controller.PreviousPage();
    EXPECT_EQ(world.log.takeNew(), (std::vector<std::string>{"Page2 : 1"}));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
}

// The array holds Page3, Page1, Page4, Page2. In that order the step from Page1 would show Page4;
// sibling index 0 plus 1 gives Page2.
TEST_F(PagingTest, TheStepsFollowSiblingIndexesNotTheArrayOrder) {
    makePages(4);
    controller.pages1 = {all[2], all[0], all[3], all[1]};
    world.frames(1);
    controller.NextPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    controller.NextPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
}

// The only page wraps to itself, so a step must hide the old page before showing the new one; the
// other way round, the page would end hidden.
TEST_F(PagingTest, ASinglePageIsHiddenAndShownAgain) {
    makePages(1);
    world.frames(1);
    controller.NextPage();
    EXPECT_EQ(shown(), (std::vector<bool>{true}));
    controller.PreviousPage();
    EXPECT_EQ(shown(), (std::vector<bool>{true}));
    EXPECT_EQ(world.log.takeNew(), (std::vector<std::string>{"Page1 : 0"}));
}

// The kept index is shown as it is, without a step: 0 after the start, then 2 after stepping on
// from page 1.
TEST_F(PagingTest, WithNoPageActiveThePageAtTheKeptIndexIsShown) {
    makePages(3);
    world.frames(1);
    only(-1);
    controller.NextPage();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    only(1);
    controller.NextPage(); // keeps index 2
    only(-1);
    controller.PreviousPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(world.log.takeNew(), std::vector<std::string>{}); // nothing was active to log
}

// Each active page is hidden, and the last one met sets the target: forward, index 2 gives 3;
// back, index 0 would give 3 but index 2 then gives 1. PreviousPage logs both, in array order.
TEST_F(PagingTest, WithTwoPagesActiveTheLaterOneInTheArrayDecides) {
    makePages(4);
    world.frames(1);
    only(0);
    all[2]->SetActive(true);
    controller.NextPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));

    only(0);
    all[2]->SetActive(true);
    controller.PreviousPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(world.log.takeNew(), (std::vector<std::string>{"Page1 : 0", "Page3 : 2"}));
}

// If the hidden parent counted, no page would seem active and the kept index 0 would show Page1
// again.
TEST_F(PagingTest, TheActiveTestLooksAtThePagesOwnFlag) {
    makePages(3);
    world.frames(1);
    parent.SetActive(false);
    controller.NextPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(PagingTest, AnEmptyStepListDoesNothingAndAnEmptyStartListFailsAtStart) {
    makePages(3);
    controller.pages1.clear();
    world.frames(1);
    only(1);
    controller.NextPage();
    controller.PreviousPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(world.log.lines().empty());

    // The reverse case: steps are filled but pages is empty, so the start logs its failure and
    // leaves the shown page as it was.
    auto& other = world.engine.createRoot("Other").addComponent<CollectionMenuController>();
    other.pages1 = all;
    world.frames(1);
    ASSERT_EQ(world.log.lines().size(), 1u);
    EXPECT_NE(world.log.lines()[0].find("pages has no entry 0"), std::string::npos) << world.log.lines()[0];
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
}

// Calls by method name, as a scene's binding does, so renaming a step without its registered name
// breaks this test.
TEST_F(PagingTest, TheSceneReachesTheStepsByName) {
    makePages(2);
    world.frames(1);
    world.engine.callMethod(controller, "NextPage");
    EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
    world.engine.callMethod(controller, "PreviousPage");
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
}

} // namespace
} // namespace pap

#include "support/TestWorld.h"

#include "collections/LevelBadges.h"
#include "collections/LevelManager.h"
#include "collections/PrefKeys.h"
#include "engine/UiButton.h"
#include "game/RegisterComponents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pap {
namespace {

// A level-select screen as the game's: LevelManager opens the buttons, LevelBadges
// marks them; every button has a padlock, a star and a next-level badge below it.
struct LevelBadgesTest : ::testing::Test {
    test::TestWorld world;
    LevelBadges* badges = nullptr;
    std::vector<UiButton*> buttons;
    int count = 6;

    LevelBadgesTest() {
        registerAllComponents(world.registry);
        world.engine.setSceneFactory([this](Engine& engine, int) { build(engine); });
    }

    void build(Engine& engine) {
        auto& screen = engine.createRoot("LevelSelect", Space::Screen);
        // The badges come first on the object, so they cannot lean on LevelManager having started.
        badges = &screen.addComponent<LevelBadges>();
        auto& manager = screen.addComponent<LevelManager>();
        buttons.clear();
        for (int i = 0; i < count; ++i) {
            auto& b = screen.addChild("Level" + std::to_string(i + 1) + "Button");
            b.localPosition = {100.f + 200 * i, 100, 0};
            b.size = {170, 120};
            for (const char* name : {"Lock", "Star", "Next"}) b.addChild(name).SetActive(false);
            buttons.push_back(&b.addComponent<UiButton>());
        }
        badges->buttons = manager.buttons = buttons;
    }

    void load() {
        world.engine.loadSceneNow(0);
        world.frames(1);
    }
    void win(int level) { world.prefs.SetInt(completionKey(level), flagSet); }

    // One letter a level: L locked, S won (a star), N the next to play, . open.
    std::string shown() const {
        std::string out;
        for (const UiButton* b : buttons) {
            const auto on = [&](const char* name) { return b->object().findChild(name)->activeSelf(); };
            out += on("Lock") ? (on("Star") ? '?' : 'L') : on("Star") ? 'S' : on("Next") ? 'N' : '.';
            if (on("Next") && (on("Lock") || on("Star"))) out.back() = '!';
        }
        return out;
    }
    FrameInput tapOn(int index) const {
        FrameInput tap;
        tap.mouseDown = tap.mouseUp = true;
        const Vec3 p = buttons[static_cast<std::size_t>(index)]->object().position();
        tap.pointer = {p.x, p.y};
        return tap;
    }
};

TEST_F(LevelBadgesTest, PadlocksStarsAndTheNextLevelFollowTheProgress) {
    struct Case {
        std::vector<int> won;
        std::string shown;
    };
    const Case cases[] = {
        {{}, "NLLLLL"},  // first run: level 1 is next, all others locked
        {{1}, "SNLLLL"}, // level 1 won: level 2 opens and is next
        {{1, 2, 3}, "SSSNLL"},
        {{1, 3}, "SN?.LL"}, // level 3 won but locked by level 2: its star and its padlock; level 4 is open
        {{1, 2, 3, 4, 5, 6}, "SSSSSS"}, // all won: nothing is next; the last level's own flag gives its star
    };
    for (const Case& c : cases) {
        for (int level = 1; level <= count; ++level)
            world.prefs.SetInt(completionKey(level),
                               std::count(c.won.begin(), c.won.end(), level) ? flagSet : 0);
        load();
        EXPECT_EQ(shown(), c.shown) << ::testing::PrintToString(c.won);
    }
}

TEST_F(LevelBadgesTest, ATapOnALockedLevelShakesItAndPlaysTheLockedSoundButStartsNothing) {
    win(1);
    load();
    int started = 0;
    buttons[2]->addListener({}, [&] { ++started; });
    const Vec3 rest = buttons[2]->object().localPosition;

    world.frames(1, tapOn(2));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(world.audio.played, (std::vector<std::string>{"locked"}));
    EXPECT_TRUE(badges->shaking(2));
    float furthest = 0;
    for (int f = 0; f < LevelBadges::shakeFrames && badges->shaking(2); ++f) {
        furthest = std::max(furthest, std::abs(buttons[2]->object().localPosition.x - rest.x));
        EXPECT_EQ(buttons[2]->object().localPosition.y, rest.y);
        world.frames(1);
    }
    EXPECT_FALSE(badges->shaking(2));
    EXPECT_GT(furthest, LevelBadges::shakeAmplitude / 2); // a shake a child sees
    EXPECT_LE(furthest, LevelBadges::shakeAmplitude);
    EXPECT_EQ(buttons[2]->object().localPosition.x, rest.x); // and back where it was

    // An open level takes its tap as before: no shake, no sound of its own.
    world.audio.played.clear();
    int opened = 0;
    buttons[1]->addListener({}, [&] { ++opened; });
    world.frames(1, tapOn(1));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(world.audio.played.empty());
    EXPECT_FALSE(badges->shaking(1));
}

TEST_F(LevelBadgesTest, TapsDuringAShakeStartItAgainFromWhereTheButtonRests) {
    load();
    const Vec3 rest = buttons[3]->object().localPosition;
    for (int tap = 0; tap < 5; ++tap) {
        world.frames(1, tapOn(3));
        world.frames(5);
    }
    EXPECT_EQ(world.audio.played.size(), 5u);
    world.frames(LevelBadges::shakeFrames);
    EXPECT_EQ(buttons[3]->object().localPosition.x, rest.x);
}

TEST_F(LevelBadgesTest, TheNextLevelPulsesAndTheOneBeforeItReturnsToItsSize) {
    win(1);
    load();
    const Vec2 rest{170, 120};
    float largest = 0;
    for (int f = 0; f < LevelBadges::pulseFrames; ++f) {
        largest = std::max(largest, buttons[1]->object().size.x);
        EXPECT_EQ(buttons[0]->object().size.x, rest.x);
        world.frames(1);
    }
    EXPECT_GT(largest, rest.x * 1.08f);
    EXPECT_LE(largest, rest.x * (1 + LevelBadges::pulseScale) + 0.01f);

    // Should level 2 lock again (as a binding of the scene might make it), nothing is next
    // and level 2 is its own size again.
    buttons[1]->interactable = false;
    world.frames(1);
    EXPECT_EQ(badges->nextIndex(), -1);
    EXPECT_EQ(buttons[1]->object().size.x, rest.x);
    EXPECT_EQ(buttons[1]->object().size.y, rest.y);
}

TEST_F(LevelBadgesTest, ALockedButtonThatOpensLosesItsPadlockAtOnce) {
    load();
    EXPECT_EQ(shown(), "NLLLLL");
    buttons[1]->interactable = true; // as a binding of the scene might
    world.frames(1);
    EXPECT_EQ(shown(), "N.LLLL");
}

} // namespace
} // namespace pap

// Play with keys: the focus moves between what a tap could reach, in reading
// order, and Enter or Space presses it; the world is cut off at the camera's clip.
#include "support/TestWorld.h"

#include "engine/Camera.h"
#include "engine/DrawListBuilder.h"
#include "engine/ParticleEffect.h"
#include "engine/UiButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pap {
namespace {

struct KeyFocusTest : ::testing::Test {
    test::TestWorld world;
    std::vector<std::string> clicks;

    SceneObject& button(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size = {100, 100}) {
        SceneObject& o = parent.addChild(name);
        o.setPosition({at.x, at.y, 0});
        o.size = size;
        o.addComponent<UiButton>().addListener({}, [this, name] { clicks.push_back(name); });
        return o;
    }
    static FrameInput tap(Vec2 at) {
        FrameInput in;
        in.mouseDown = in.mouseUp = true;
        in.pointer = at;
        return in;
    }
    void press(Key key) {
        FrameInput in;
        in.keysPressed.add(key);
        world.engine.step(in);
    }
    std::string focus() const {
        const SceneObject* o = world.engine.focusedObject();
        return o ? o->name() : "none";
    }
    // The focus after each key, from the first.
    std::vector<std::string> walk(std::initializer_list<Key> keys) {
        std::vector<std::string> seen;
        for (Key k : keys) {
            press(k);
            seen.push_back(focus());
        }
        return seen;
    }
};

// A menu of two rows, the second of three, shifted: reading order is a, b, c, d, e.
struct MenuTest : KeyFocusTest {
    SceneObject& menu = world.engine.createRoot("menu", Space::Screen);
    MenuTest() {
        button(menu, "b", {900, 205});
        button(menu, "a", {300, 200});
        button(menu, "e", {1000, 520});
        button(menu, "c", {250, 500});
        button(menu, "d", {640, 510});
    }
};

TEST_F(MenuTest, ArrowsGoInReadingOrderAndUpAndDownToTheNearestOfTheNextRow) {
    using K = Key;
    struct Case {
        const char* what;
        std::initializer_list<Key> keys;
        std::vector<std::string> focus;
    };
    const Case cases[] = {
        {"the first key only shows the focus", {K::Down}, {"a"}},
        {"right through all and round",
         {K::Right, K::Right, K::Right, K::Right, K::Right, K::Right},
         {"a", "b", "c", "d", "e", "a"}},
        {"left goes back and round", {K::Tab, K::Left, K::Left}, {"a", "e", "d"}},
        {"tab goes on", {K::Tab, K::Tab, K::Tab}, {"a", "b", "c"}},
        {"down from b to the nearest below, e", {K::Right, K::Right, K::Down, K::Down}, {"a", "b", "e", "e"}},
        {"up from d to the nearest above, b",
         {K::Enter, K::Down, K::Right, K::Up, K::Up},
         {"a", "c", "d", "b", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.engine.step(tap({5, 790})); // puts the focus away
        clicks.clear();
        EXPECT_EQ(focus(), "none");
        EXPECT_EQ(walk(c.keys), c.focus);
        EXPECT_TRUE(clicks.empty());
    }
}

TEST_F(MenuTest, EnterAndSpacePressTheFocusedButtonOnly) {
    press(Key::Enter); // shows the focus on a, presses nothing
    EXPECT_TRUE(clicks.empty());
    press(Key::Enter);
    press(Key::Right);
    press(Key::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MenuTest, OnlyWhatATapCouldReachTakesTheFocus) {
    menu.findChild("b")->getComponent<UiButton>()->interactable = false;
    menu.findChild("c")->SetActive(false);
    // A panel over d and e takes their taps, and its own button is reachable.
    SceneObject& panel = world.engine.createRoot("panel", Space::Screen);
    panel.localPosition = {850, 520, 0};
    panel.size = {600, 200};
    panel.addComponent<UiImage>();
    button(panel, "ok", {1150, 580}, {60, 60});
    button(menu, "offCanvas", {1400, 100});
    EXPECT_EQ(walk({Key::Tab, Key::Tab, Key::Tab}), (std::vector<std::string>{"a", "ok", "a"}));
}

TEST_F(MenuTest, TheFocusStaysOnAButtonThatStopsTakingClicksAndLeavesWithIt) {
    press(Key::Tab);
    press(Key::Tab);
    ASSERT_EQ(focus(), "b");
    menu.findChild("b")->getComponent<UiButton>()->interactable = false; // a turned card
    world.engine.step();
    EXPECT_EQ(focus(), "b");
    press(Key::Enter);
    EXPECT_TRUE(clicks.empty());
    press(Key::Right);
    EXPECT_EQ(focus(), "c");
    press(Key::Left);
    EXPECT_EQ(focus(), "a"); // b takes no focus it does not have
    // A panel that comes over the focus takes it; the next key starts on the panel.
    SceneObject& panel = world.engine.createRoot("panel", Space::Screen);
    panel.localPosition = {640, 400, 0};
    panel.size = {1280, 800};
    panel.addComponent<UiImage>();
    button(panel, "close", {640, 600});
    EXPECT_EQ(focus(), "none");
    EXPECT_EQ(walk({Key::Right, Key::Right}), (std::vector<std::string>{"close", "close"}));
    panel.SetActive(false);
    menu.SetActive(false);
    EXPECT_EQ(focus(), "none");
}

TEST_F(MenuTest, TheFocusRingIsDrawnAroundTheFocusedButtonAboveTheScene) {
    const DrawList before = drawListOf(world.engine);
    EXPECT_TRUE(std::none_of(before.items.begin(), before.items.end(),
                             [](const DrawItem& i) { return i.kind == DrawItem::Kind::Ring; }));
    press(Key::Right);
    const DrawList list = drawListOf(world.engine);
    ASSERT_FALSE(list.items.empty());
    const DrawItem& ring = list.items.back();
    ASSERT_EQ(ring.kind, DrawItem::Kind::Ring);
    EXPECT_EQ(ring.object, menu.findChild("a")->id());
    EXPECT_FLOAT_EQ(ring.centre.x, 300);
    EXPECT_FLOAT_EQ(ring.centre.y, 200);
    EXPECT_GT(ring.size.x, 100); // around the button, not on it
    EXPECT_GE(ring.lineWidth, 4);
    EXPECT_EQ(ring.tint.a, 1);
}

TEST_F(KeyFocusTest, TheRingOfAButtonThatFillsTheCanvasLiesJustInsideItsEdges) {
    SceneObject& splash = world.engine.createRoot("splash", Space::Screen);
    button(splash, "tapAnywhere", {640, 400}, {1280, 800});
    press(Key::Enter);
    const DrawList list = drawListOf(world.engine);
    const DrawItem& ring = list.items.back();
    ASSERT_EQ(ring.kind, DrawItem::Kind::Ring);
    EXPECT_FLOAT_EQ(ring.centre.x, 640);
    EXPECT_FLOAT_EQ(ring.centre.y, 400);
    EXPECT_FLOAT_EQ(ring.size.x, 1280);
    EXPECT_FLOAT_EQ(ring.size.y, 800);
}

// A board under a camera whose clip leaves the top 120 pixels to the controls' bar.
struct ClippedBoardTest : KeyFocusTest {
    SceneObject& cameraObject = world.engine.createRoot("camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    SceneObject& board = world.engine.createRoot("board");
    SceneObject& hud = world.engine.createRoot("hud", Space::Screen);
    ClippedBoardTest() {
        cameraObject.localPosition = {0, 0, -10};
        camera.clip = ScreenRect{{640, 460}, {1280, 680}};
        // 80 pixels a unit: the top card's centre lies at canvas y 80, under the bar.
        button(board, "top", {0, 4}, {1.5f, 1.5f});
        button(board, "middle", {0, 0}, {1.5f, 1.5f});
        button(hud, "home", {70, 62});
    }
};

TEST_F(ClippedBoardTest, APressOnTheBarNeverReachesACardBelowIt) {
    struct Case {
        const char* what;
        Vec2 at;
        const char* clicked;
    };
    const Case cases[] = {
        {"the bar's button", {70, 62}, "home"},
        {"the card's part under the bar", {640, 100}, nullptr},
        {"the card's part below the bar", {640, 130}, "top"},
        {"the middle card", {640, 400}, "middle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        world.engine.step(tap(c.at));
        EXPECT_EQ(clicks, c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
    }
}

TEST_F(ClippedBoardTest, WorldItemsCarryTheClipAndScreenItemsDoNot) {
    // The stars of a match, in the world, are cut off at the bar too.
    SceneObject& stars = world.engine.createRoot("stars");
    stars.size = {2, 2};
    stars.addComponent<ParticleEffect>().Play();
    const DrawList list = drawListOf(world.engine);
    int world = 0, screen = 0;
    for (const DrawItem& item : list.items) {
        const SceneObject* o = this->world.engine.objectById(item.object);
        ASSERT_NE(o, nullptr);
        if (o->space() == Space::World) {
            ++world;
            ASSERT_TRUE(item.clip.has_value());
            EXPECT_EQ(*item.clip, *camera.clip);
        } else {
            ++screen;
            EXPECT_FALSE(item.clip.has_value());
        }
    }
    EXPECT_GT(world, 2);
    EXPECT_EQ(screen, 1);
}

TEST_F(ClippedBoardTest, ACardWhoseMiddleIsUnderTheBarTakesNoFocus) {
    EXPECT_EQ(walk({Key::Right, Key::Right, Key::Right}),
              (std::vector<std::string>{"home", "middle", "home"}));
}

} // namespace
} // namespace pap

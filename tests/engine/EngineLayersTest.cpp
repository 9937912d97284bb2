// The engine's layers in front of the game: input layers see a frame's input
// before the game, the top-most first, and what one takes goes no further down;
// overlay layers are drawn above the scene, the first added lowest, and say
// what they cover.
#include "engine/DrawListBuilder.h"
#include "engine/InputLayer.h"
#include "engine/OverlayLayer.h"
#include "engine/UiButton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pap::test {
namespace {

// Writes down what reached it and takes the presses when told to.
class RecordingInputLayer : public InputLayer {
public:
    // The list is kept by reference, so layers given the same one write their names into it in the
    // order they are called. It must outlive the layer.
    RecordingInputLayer(std::string name, std::vector<std::string>& order)
        : name_(std::move(name)), order_(order) {}

    // The input is recorded as it arrived, before this layer takes from it, so seen shows what the
    // layers above left.
    FrameInput filter(const FrameInput& input, Vec2 canvas) override {
        order_.push_back(name_);
        seen.push_back(input);
        canvases.push_back(canvas);
        FrameInput out = input;
        // The three button flags are cleared together, so what goes on down holds no release
        // without its press. The pointer and the wheel stay as they were.
        if (takesPresses) out.mouseDown = out.mouseHeld = out.mouseUp = false;
        if (takesWheel) out.wheel = 0;
        return out;
    }

    bool takesPresses = false;
    bool takesWheel = false;
    std::vector<FrameInput> seen;
    std::vector<Vec2> canvases;

private:
    std::string name_;
    std::vector<std::string>& order_;
};

// A tinted rectangle over the whole canvas or a part of it.
class PanelOverlay : public OverlayLayer {
public:
    PanelOverlay(Color tint, OverlayCover cover) : tint_(tint), cover_(std::move(cover)) {}

    OverlayCover covers(Vec2) const override { return cover_; }
    // The rectangle fills the given canvas whatever cover_ says: what a layer reports as covered
    // and what it draws are independent here.
    void draw(DrawList& list, Vec2 canvas) const override {
        DrawItem& item = list.add(DrawItem::Kind::Rect);
        item.centre = canvas * 0.5f;
        item.size = canvas;
        item.tint = tint_;
    }

private:
    Color tint_;
    OverlayCover cover_;
};

// Press and release fall in one frame, which is enough for a click; mouseHeld keeps its default.
FrameInput tapAt(Vec2 p) {
    FrameInput f;
    f.pointer = p;
    f.mouseDown = f.mouseUp = true;
    return f;
}

// The engine calls back into the two layers and the listener captures this, so a LayeredWorld must
// stay where it was built. The members are all initialised before the constructor's body registers
// them.
struct LayeredWorld {
    LayeredWorld() {
        SceneObject& middle = world.engine.createRoot("Middle", Space::Screen);
        middle.localPosition = {640, 400, 0};
        middle.size = {400, 300};
        middle.addComponent<UiButton>().addListener({}, [this] { ++clicks; });
        // The order matters: lower goes in first, so upper, added after it, is asked before it.
        world.engine.addInputLayer(lower);
        world.engine.addInputLayer(upper);
    }
    TestWorld world;
    std::vector<std::string> order;
    RecordingInputLayer lower{"lower", order};
    RecordingInputLayer upper{"upper", order};
    int clicks = 0;
};

TEST(InputLayers, TheLayerAddedLastSeesTheInputFirstAndPassesOnWhatItLeaves) {
    LayeredWorld w;
    // The shape is set before the frame runs, because filter records the canvas it is handed in
    // that frame.
    w.world.engine.setCanvasShape(CanvasShape::Portrait);
    w.upper.takesWheel = true;
    FrameInput input = tapAt({360, 640});
    input.wheel = 2;
    w.world.frames(1, input);

    EXPECT_EQ(w.order, (std::vector<std::string>{"upper", "lower"}));
    // These are ASSERTs because the lines below index seen[0], which must not be read from an
    // empty vector.
    ASSERT_EQ(w.upper.seen.size(), 1u);
    ASSERT_EQ(w.lower.seen.size(), 1u);
    EXPECT_EQ(w.upper.seen[0].wheel, 2);
    EXPECT_EQ(w.lower.seen[0].wheel, 0) << "what the upper layer took never reaches the lower";
    EXPECT_TRUE(w.lower.seen[0].mouseDown) << "what it left goes on down";
    EXPECT_EQ(w.world.engine.input().wheel, 0);
    EXPECT_EQ(w.upper.canvases[0], portraitCanvas) << "in the engine's canvas of the frame";
    EXPECT_EQ(w.lower.canvases[0], portraitCanvas);
}

TEST(InputLayers, APressALayerTakesReachesNeitherTheLayersBelowNorTheGame) {
    struct Case {
        const char* what;
        bool upperTakes, lowerTakes;
        // This depends on the upper layer alone: in the third case the lower one takes the press,
        // yet has seen it arrive first.
        bool lowerSeesThePress;
        int clicks;
    };
    const Case cases[] = {
        {"no layer takes it", false, false, true, 1},
        {"the upper layer takes it", true, false, false, 0},
        {"the lower layer takes it", false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case starts with no clicks and empty records, so seen holds exactly
        // the one frame.
        LayeredWorld w;
        w.upper.takesPresses = c.upperTakes;
        w.lower.takesPresses = c.lowerTakes;
        w.world.frames(1, tapAt({640, 400}));
        ASSERT_EQ(w.lower.seen.size(), 1u);
        EXPECT_EQ(w.lower.seen[0].mouseDown && w.lower.seen[0].mouseUp, c.lowerSeesThePress);
        EXPECT_EQ(w.clicks, c.clicks);
        // A click count above zero doubles as the expected answer to whether the press was still
        // in the game's input.
        EXPECT_EQ(w.world.engine.input().mouseDown, c.clicks > 0);
    }
}

TEST(OverlayLayers, TheyAreDrawnAboveTheSceneTheFirstAddedLowest) {
    TestWorld world;
    world.engine.setCanvasSize({1600, 800}); // a grown canvas: the layers are drawn on it
    SceneObject& middle = world.engine.createRoot("Middle", Space::Screen);
    middle.localPosition = {640, 400, 0};
    middle.size = {400, 300};
    middle.addComponent<UiButton>();
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const PanelOverlay first(red, {true, {}});
    // The strip covers y 720 to 800, yet draw still fills the canvas, which is why the size
    // checked below is 1600 by 800.
    const PanelOverlay second(blue, {false, {{{800, 760}, {1600, 80}}}});
    world.engine.addOverlayLayer(first);
    world.engine.addOverlayLayer(second);

    const DrawList list = drawListOf(world.engine);
    // One item is the button's and two are the panels'. The engine's own overlay layer, counted at
    // the end, adds none here.
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].object, middle.id()) << "the scene first";
    EXPECT_EQ(list.items[1].tint, red);
    EXPECT_EQ(list.items[2].tint, blue) << "the layer added later above";
    EXPECT_EQ(list.items[2].size, (Vec2{1600, 800}));
    EXPECT_EQ(world.engine.overlayLayers().size(), 3u) << "the advertising network's, then these two";
}

TEST(OverlayLayers, WhatALayerCoversIsAllOfItOrItsPartsOrNothing) {
    const OverlayCover whole{true, {}};
    // A part is a centre and a size: 764 ± 36 gives y 728 to 800, and 640 ± 640 gives x 0 to 1280.
    const OverlayCover strip{false, {{{640, 764}, {1280, 72}}}};
    const OverlayCover none{};
    struct Case {
        Vec2 point;
        bool byWhole, byStrip;
    };
    // The point (0, 728) lies on two edges of the strip and counts as covered; 727 and 1281 are
    // one pixel outside. The whole cover takes x 1281 too, so it does not compare the point with a
    // canvas.
    const Case cases[] = {
        {{640, 400}, true, false}, {{640, 764}, true, true},   {{0, 728}, true, true},
        {{0, 727}, true, false},   {{1281, 764}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        EXPECT_EQ(whole.covers(c.point), c.byWhole);
        EXPECT_EQ(strip.covers(c.point), c.byStrip);
        EXPECT_FALSE(none.covers(c.point));
    }
    // A cover is empty when it is neither whole nor has parts, so whole is not empty although its
    // list of parts is.
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(strip.empty());
    EXPECT_FALSE(whole.empty());
}

} // namespace
} // namespace pap::test

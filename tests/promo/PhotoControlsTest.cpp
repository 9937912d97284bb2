/*
 * Checks that the photo controls pass Pick and Clear on to the platform's picker, and that they
 * hide themselves when the engine has none. controlsIn builds them in a closed panel and opens it
 * a frame later, so they first become active in the second step.
 */
#include "promo/PromoWorld.h"

#include "promo/PhotoControls.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

struct RecordingPicker : PhotoPicker {
    void pick() override { ++picks; }
    void clear() override { ++clears; }
    int picks = 0;
    int clears = 0;
};

// Panel > Photos (the controls); the panel opens in the second frame, as the gate opens it.
PhotoControls& controlsIn(Engine& engine) {
    SceneObject& panel = engine.createRoot("Panel", Space::Screen);
    panel.SetActive(false);
    auto& controls = panel.addChild("Photos").addComponent<PhotoControls>();
    engine.step();
    panel.SetActive(true);
    engine.step();
    return controls;
}

TEST(PhotoControls, WhereThePlatformPicksPhotosTheyOpenItsPickerAndClearIt) {
    test::PromoWorld world;
    RecordingPicker picker;
    // The world's own engine has no picker, so a second one is made from the same services plus
    // this picker, which is declared first and so outlives it.
    Engine engine{world.registry, EngineServices{world.log, world.prefs, world.random, world.audio,
                                                 world.links, world.ads, world.settings, &picker}};
    PhotoControls& controls = controlsIn(engine);
    EXPECT_TRUE(controls.object().activeInHierarchy());
    engine.callMethod(controls, "Pick", "");
    engine.callMethod(controls, "Pick", "");
    engine.callMethod(controls, "Clear", "");
    EXPECT_EQ(picker.picks, 2);
    EXPECT_EQ(picker.clears, 1);
}

TEST(PhotoControls, WhereItPicksNoneTheyHideAndStayHidden) {
    test::PromoWorld world;
    PhotoControls& controls = controlsIn(world.engine);
    // The controls themselves are switched off, not just their panel, which is why reopening the
    // panel below does not bring them back.
    EXPECT_FALSE(controls.object().activeSelf());
    SceneObject& panel = *controls.object().parent();
    panel.SetActive(false);
    world.frames(1);
    panel.SetActive(true);
    world.frames(1);
    EXPECT_FALSE(controls.object().activeInHierarchy());
    EXPECT_THROW(controls.Pick(), std::runtime_error); // a scene that shows them anyway is told why
}

} // namespace
} // namespace pap

/*
 * Checks how a scene becomes a flat list of draw items, and what is read from it: a signature, an
 * animating flag and the number of card turns begun. The tests build one small world of a camera,
 * a title and three cards, change it or let frames pass, then capture it again and compare. Each
 * capture refills the same snapshot, so values to be compared later are copied out first.
 */
#include "frontend/sdl/SceneSnapshot.h"
#include "frontend/sdl/TurnSounds.h"

#include "OffscreenView.h"
#include "platform/ParticleEffect.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

// The member initialisers run before the constructor body, so back is ready for the cards although
// it is declared after them.
struct Scene {
    Scene() {
        SceneObject& cam = world.engine.createRoot("Main Camera");
        cam.localPosition = {0, 0, -10};
        camera = &cam.addComponent<Camera>();
        SceneObject& menu = world.engine.createRoot("menu", Space::Screen);
        SceneObject& title = menu.addChild("title");
        title.localPosition = {640, 80, 0};
        label = &title.addComponent<UiText>();
        label->text = "Peek-a-Pair";
        SceneObject& board = world.engine.createRoot("board");
        for (int i = 0; i < 3; ++i) {
            SceneObject& card = board.addChild("card" + std::to_string(i));
            card.localPosition = {-2.f + 2 * i, 1, 0};
            card.addComponent<UiButton>().image.picture = back;
            cards.push_back(&card);
        }
    }
    // A change to the scene shows up only after another take(). The reference is to the one
    // snapshot member, so an earlier result reads as the newer one after the next call.
    const SceneSnapshot& take() {
        snapshot.capture(world.engine);
        return snapshot;
    }
    TestWorld world;
    Camera* camera = nullptr;
    UiText* label = nullptr;
    std::vector<SceneObject*> cards;
    PictureRef back = makePicture("back", "", {0, 0, 1, 1});
    PictureRef face = makePicture("dog", "🐶");
    SceneSnapshot snapshot;
};

TEST(SceneSnapshot, WorldObjectsComeFirstThroughTheCameraThenScreenObjects) {
    Scene s;
    const auto& items = s.take().items();
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items[i].object, s.cards[i]->id()); // though the menu's root comes first
    EXPECT_EQ(items[3].kind, DrawItem::Kind::Text);
    // Through the camera: 1 world unit is 80 canvas pixels at size 5, y upwards.
    EXPECT_EQ(items[0].centre, (Vec2{480, 320}));
    EXPECT_EQ(items[0].size, (Vec2{80, 80}));
    // Half the size doubles the scale: 800 / (2 * 2.5) = 160 pixels a unit. With the camera at x =
    // -2, card 0 is straight above the middle, so it lands at 640 across and 400 - 160 = 240 down.
    s.camera->orthographicSize = 2.5f;
    s.camera->object().localPosition = {-2, 0, -10};
    EXPECT_EQ(s.take().items()[0].centre, (Vec2{640, 240}));
}

TEST(SceneSnapshot, TheSignatureChangesWithWhatIsSeenAndOnlyThen) {
    Scene s;
    const auto base = s.take().signature();
    EXPECT_EQ(s.take().signature(), base);
    s.world.frames(5); // frames pass, nothing moves
    EXPECT_EQ(s.take().signature(), base);
    EXPECT_FALSE(s.snapshot.animating());

    using Change = std::function<void(Scene&)>;
    // The last entry is the finest: 0.01 units are 0.8 canvas pixels, so even a shift of less than
    // a pixel must alter the signature.
    const std::pair<const char*, Change> changes[] = {
        {"a card turns", [](Scene& x) { x.cards[1]->rotation.y = 12; }},
        {"a card shows its face",
         [](Scene& x) { x.cards[1]->getComponent<UiButton>()->image.picture = x.face; }},
        {"a tint", [](Scene& x) { x.cards[0]->getComponent<UiButton>()->image.tint = Color::black(); }},
        {"a label's text", [](Scene& x) { x.label->text = "Level 3"; }},
        {"a label's colour",
         [](Scene& x) {
             x.label->color = {1, 0, 0, 1};
         }},
        {"the camera zooms", [](Scene& x) { x.camera->orthographicSize = 4; }},
        {"the camera pans", [](Scene& x) { x.camera->object().localPosition.x = 0.5f; }},
        {"a card goes", [](Scene& x) { x.cards[2]->SetActive(false); }},
        {"a card moves", [](Scene& x) { x.cards[2]->localPosition.x += 0.01f; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Scene fresh;
        const auto before = fresh.take().signature();
        change(fresh);
        EXPECT_NE(fresh.take().signature(), before);
    }
}

TEST(SceneSnapshot, APlayingEffectIsDrawnAndKeepsTheWindowMoving) {
    Scene s;
    SceneObject& stars = s.world.engine.createRoot("stars");
    auto& effect = stars.addComponent<ParticleEffect>();
    s.world.frames(1);
    EXPECT_FALSE(s.take().animating());
    effect.Play();
    s.world.frames(1);
    const auto first = s.take().signature();
    EXPECT_TRUE(s.snapshot.animating());
    s.world.frames(1);
    EXPECT_NE(s.take().signature(), first);
    s.world.seconds(effect.duration + 0.1);
    EXPECT_FALSE(s.take().animating());
}

TEST(SceneSnapshot, AnAnimationToldToPlayRocksItsObject) {
    Scene s;
    auto& animator = s.cards[0]->addComponent<Animator>();
    s.world.frames(1);
    EXPECT_FALSE(s.take().animating());
    animator.SetBool("Play", true);
    s.world.frames(10);
    const float first = s.take().items()[0].angle;
    EXPECT_TRUE(s.snapshot.animating());
    s.world.frames(10);
    EXPECT_NE(s.take().items()[0].angle, first);
    EXPECT_LE(std::abs(s.snapshot.items()[0].angle), 10);
    // No frame runs between this and the capture, so the flag and the angle must follow the Play
    // value at once, and the card must be upright again.
    animator.SetBool("Play", false);
    EXPECT_FALSE(s.take().animating());
    EXPECT_EQ(s.snapshot.items()[0].angle, 0);
}

TEST(SceneSnapshot, ConfettiOnASmallObjectRainsOverTheWholeCanvas) {
    Scene s;
    SceneObject& splash = s.world.engine.createRoot("winSplash", Space::Screen);
    splash.localPosition = {640, 300, 0};
    auto& effect = splash.addComponent<ParticleEffect>();
    effect.kind = "confetti";
    s.world.frames(1);
    effect.Play();
    for (const DrawItem& item : s.take().items())
        if (item.kind == DrawItem::Kind::Effect) {
            // The object sits at y = 300, yet the centre must be at 400, the middle of the canvas:
            // confetti does not follow its object.
            EXPECT_EQ(item.effect.area, Engine::canvasSize);
            EXPECT_EQ(item.effect.centre, (Vec2{640, 400}));
        }
}

TEST(TurnSounds, ATurnIsNoticedWhenACardLeavesItsRestingAngle) {
    Scene s;
    // One counter sees all the captures, so their order matters. A turn counts when a card last
    // seen at 0 or 180 is next seen between them: 0 to 12 and 180 to 176 count, 24 to 180 and 180
    // to 0 do not.
    TurnSounds turns;
    EXPECT_EQ(turns.turnsBegun(s.take()), 0);
    s.cards[0]->rotation.y = 12; // leaves 0
    s.cards[1]->rotation.y = 12;
    EXPECT_EQ(turns.turnsBegun(s.take()), 2);
    s.cards[0]->rotation.y = 24; // goes on turning: not a new turn
    EXPECT_EQ(turns.turnsBegun(s.take()), 0);
    s.cards[0]->rotation.y = 180;
    s.cards[1]->rotation.y = 180;
    EXPECT_EQ(turns.turnsBegun(s.take()), 0);
    s.cards[0]->rotation.y = 176; // turns back from its face
    EXPECT_EQ(turns.turnsBegun(s.take()), 1);
    s.cards[1]->rotation.y = 0; // put back at once by a restart: no sound
    EXPECT_EQ(turns.turnsBegun(s.take()), 0);
}

} // namespace
} // namespace pap::test

/*
 * Builds small scenes in a test engine, turns them into draw lists and checks the order, place and
 * look of the items. It also checks the two values that sum a list up: the signature, which must
 * differ when the picture does, and the animating flag. Scene keeps one builder and one snapshot,
 * and each take refills that snapshot from the engine's present state, so a change to an object
 * shows in the next take even without a frame in between. The advertising test builds its own
 * world and gets its lists from drawListOf.
 */
#include "engine/DrawListBuilder.h"

#include "engine/Camera.h"
#include "engine/ParticleEffect.h"
#include "engine/UiButton.h"
#include "platform/SimulatedAdClient.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

PictureRef makePicture(const std::string& name, const std::string& emoji, Color background = Color::white()) {
    return std::make_shared<Picture>(name, PictureLook{emoji, {}, background, {}});
}

// A camera at the origin, a title on the screen and three cards in the world. The menu's root is
// made before the board's on purpose: a list in plain order of creation would then fail the order
// test.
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
            // The cards stand at x -2, 0 and 2 and set no size of their own.
            card.localPosition = {-2.f + 2 * i, 1, 0};
            card.addComponent<UiButton>().image.picture = back;
            cards.push_back(&card);
        }
    }
    // Returns a reference to the one snapshot, which the next take overwrites. A test that
    // compares two builds has to copy the signature or angle out first.
    const DrawList& take() {
        builder.build(world.engine, snapshot);
        return snapshot;
    }
    TestWorld world;
    // These point at components and objects that live in the world above, and are good only as
    // long as those are not destroyed.
    Camera* camera = nullptr;
    UiText* label = nullptr;
    std::vector<SceneObject*> cards;
    PictureRef back = makePicture("back", "", {0, 0, 1, 1});
    PictureRef face = makePicture("dog", "🐶");
    DrawListBuilder builder;
    DrawList snapshot;
};

TEST(DrawList, WorldObjectsComeFirstThroughTheCameraThenScreenObjects) {
    Scene s;
    const auto& items = s.take().items;
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items[i].object, s.cards[i]->id()); // though the menu's root comes first
    EXPECT_EQ(items[3].kind, DrawItem::Kind::Text);
    // Through the camera: 1 world unit is 80 canvas pixels at size 5, y upwards.
    EXPECT_EQ(items[0].centre, (Vec2{480, 320}));
    EXPECT_EQ(items[0].size, (Vec2{80, 80}));
    s.camera->orthographicSize = 2.5f;
    s.camera->object().localPosition = {-2, 0, -10};
    // Card 0 is at world (-2, 1), so at size 5 it lies 160 left of and 80 above the canvas middle,
    // 640, 400. Half the size doubles the scale to 160 pixels a unit; with the camera at x -2 the
    // card is in the middle column and 160 above the middle, at y 240.
    EXPECT_EQ(s.take().items[0].centre, (Vec2{640, 240}));
}

TEST(DrawList, EveryItemLiesWhereHitTestingHasItsObject) {
    Scene s;
    // An uneven zoom and offset, so that agreement cannot come from round numbers. The places are
    // compared without a tolerance: drawing and hit testing have to reach the same result.
    s.camera->orthographicSize = 3.7f;
    s.camera->object().localPosition = {0.3f, -0.7f, -10};
    for (const DrawItem& item : s.take().items) {
        const SceneObject* object = s.world.engine.objectById(item.object);
        ASSERT_NE(object, nullptr);
        const auto rect = s.world.engine.screenRect(*object);
        ASSERT_TRUE(rect);
        EXPECT_EQ(item.centre, rect->centre) << object->path();
        EXPECT_EQ(item.size, rect->size) << object->path();
    }
}

TEST(DrawList, ATurnedCardNarrowsAboutItsCentreLineAndIsNeverMirrored) {
    Scene s;
    s.cards[0]->getComponent<UiButton>()->image.picture = s.face;
    // The scale is the size of the turn's cosine without its sign: at 120 degrees the cosine is
    // -0.5, the scale 0.5, and the 80 pixel card is drawn 40 wide at full height.
    const std::pair<float, float> turns[] = {{0, 1}, {60, 0.5f}, {90, 0}, {120, 0.5f}, {180, 1}};
    for (const auto& [turn, scale] : turns) {
        SCOPED_TRACE(turn);
        s.cards[0]->rotation.y = turn;
        const DrawItem& card = s.take().items[0];
        EXPECT_EQ(card.kind, DrawItem::Kind::Picture);
        // The item holds a plain pointer, so the picture has to be kept alive elsewhere, here by
        // the scene's face.
        EXPECT_EQ(card.picture, s.face.get());
        EXPECT_FLOAT_EQ(card.turn, turn);
        EXPECT_NEAR(card.scaleX, scale, 1e-6);
        EXPECT_GE(card.scaleX, 0); // past 90 degrees the face shows as it is
        EXPECT_EQ(card.centre, (Vec2{480, 320}));
        EXPECT_NEAR(card.drawnSize().x, 80 * scale, 1e-4);
        EXPECT_EQ(card.drawnSize().y, 80);
    }
}

TEST(DrawList, AButtonWithoutAPictureIsATileOfItsTint) {
    Scene s;
    auto& button = *s.cards[1]->getComponent<UiButton>();
    // With no picture the button still gets its item, at the same index, but as a rounded
    // rectangle in the tint.
    button.image.picture = nullptr;
    button.image.tint = {1, 0, 0, 1};
    const DrawItem& item = s.take().items[1];
    EXPECT_EQ(item.kind, DrawItem::Kind::Rect);
    EXPECT_EQ(item.tint, (Color{1, 0, 0, 1}));
    EXPECT_GT(item.cornerRadius, 0);
}

TEST(DrawList, TheAdvertisingOverlayComesLastAndTheInterstitialCoversTheWindow) {
    Settings settings;
    settings.adLoadSeconds = 0.5;
    settings.adFillRate = 1;
    WorldWith<SimulatedAdClient> world(settings);
    SceneObject& menu = world.engine.createRoot("menu", Space::Screen);
    menu.localPosition = {640, 400, 0};
    menu.size = {300, 100};
    menu.addComponent<UiButton>();
    auto banner = world.ads.CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    auto interstitial = world.ads.CreateInterstitial("i");
    banner->LoadAd({});
    interstitial->LoadAd({});
    // No time has passed since the two loads were asked for, so the menu's button is the only
    // item.
    EXPECT_EQ(drawListOf(world.engine).items.size(), 1u); // nothing has loaded yet
    world.seconds(1);

    DrawList list = drawListOf(world.engine);
    ASSERT_GT(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].object, menu.id());
    bool strip = false;
    for (std::size_t i = 1; i < list.items.size(); ++i) {
        // Overlay items belong to no scene object and carry the id 0.
        EXPECT_EQ(list.items[i].object, 0u);
        // The banner may be made of several items; one of them has to fill exactly the strip that
        // the input filter's tests tap on.
        strip = strip || (list.items[i].centre == AdOverlay::bannerRect().centre &&
                          list.items[i].size == AdOverlay::bannerRect().size);
    }
    EXPECT_TRUE(strip);

    const auto before = list.signature;
    interstitial->Show();
    // No frame runs between Show and this build, so the interstitial has to be in the list at
    // once.
    list = drawListOf(world.engine);
    EXPECT_NE(list.signature, before);
    EXPECT_EQ(list.items[0].object, menu.id());
    ASSERT_GT(list.items.size(), 1u);
    EXPECT_TRUE(list.items[1].coversWindow); // the banner gives way to it
}

TEST(DrawList, TheSignatureChangesWithWhatIsSeenAndOnlyThen) {
    Scene s;
    const auto base = s.take().signature;
    // Two builds of an unchanged scene must agree, so the signature may not depend on how often
    // the list was built.
    EXPECT_EQ(s.take().signature, base);
    s.world.frames(5); // frames pass, nothing moves
    EXPECT_EQ(s.take().signature, base);
    EXPECT_FALSE(s.snapshot.animating);

    using Change = std::function<void(Scene&)>;
    // The last change is the finest: 0.01 world units is 0.8 of a pixel at 80 pixels a unit, and
    // must still be noticed.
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
        // A new scene for each change, so that every one is measured alone against an untouched
        // scene.
        Scene fresh;
        const auto before = fresh.take().signature;
        change(fresh);
        EXPECT_NE(fresh.take().signature, before);
    }
}

TEST(DrawList, APlayingEffectIsDrawnAndKeepsTheWindowMoving) {
    Scene s;
    SceneObject& stars = s.world.engine.createRoot("stars");
    auto& effect = stars.addComponent<ParticleEffect>();
    s.world.frames(1);
    // Adding an effect does not start it; only Play does.
    EXPECT_FALSE(s.take().animating);
    effect.Play();
    s.world.frames(1);
    const auto first = s.take().signature;
    EXPECT_TRUE(s.snapshot.animating);
    s.world.frames(1);
    EXPECT_NE(s.take().signature, first);
    // The tenth of a second on top carries the time past the effect's end, after which the list
    // must be at rest again.
    s.world.seconds(effect.duration + 0.1);
    EXPECT_FALSE(s.take().animating);
}

TEST(DrawList, AnAnimationToldToPlayRocksItsObject) {
    Scene s;
    auto& animator = s.cards[0]->addComponent<Animator>();
    s.world.frames(1);
    EXPECT_FALSE(s.take().animating);
    animator.SetBool("Play", true);
    s.world.frames(10);
    const float first = s.take().items[0].angle;
    EXPECT_TRUE(s.snapshot.animating);
    s.world.frames(10);
    EXPECT_NE(s.take().items[0].angle, first);
    // Reads the snapshot that the take in the line above has just filled. The rocking stays within
    // 10 to either side.
    EXPECT_LE(std::abs(s.snapshot.items[0].angle), 10);
    animator.SetBool("Play", false);
    // No frame runs after the stop: the very next build has to show the card upright, not at the
    // angle where it was halted.
    EXPECT_FALSE(s.take().animating);
    EXPECT_EQ(s.snapshot.items[0].angle, 0);
}

TEST(DrawList, ConfettiOnASmallObjectRainsOverTheWholeCanvas) {
    Scene s;
    SceneObject& splash = s.world.engine.createRoot("winSplash", Space::Screen);
    splash.localPosition = {640, 300, 0};
    auto& effect = splash.addComponent<ParticleEffect>();
    effect.kind = "confetti";
    s.world.frames(1);
    effect.Play();
    s.world.seconds(0.5); // half way through its play, papers everywhere
    // Each extreme starts at the opposite end, so with no papers at all the three bounds below
    // would fail as well.
    float left = landscapeCanvas.x, right = 0, lowest = 0;
    int papers = 0;
    for (const DrawItem& item : s.take().items)
        if (item.kind == DrawItem::Kind::Particle) {
            EXPECT_EQ(item.shape, DrawItem::Shape::Paper);
            // Unlike the advertising items, particles carry the id of the object whose effect they
            // belong to.
            EXPECT_EQ(item.object, splash.id());
            left = std::min(left, item.centre.x);
            right = std::max(right, item.centre.x);
            lowest = std::max(lowest, item.centre.y);
            ++papers;
        }
    EXPECT_GT(papers, 10);
    // Across the whole width and down to the bottom, not about the splash's one pixel.
    EXPECT_LT(left, 200);
    // On a canvas 1280 wide and 800 high, papers have to come within 200 pixels of both sides and
    // into the lowest quarter.
    EXPECT_GT(right, 1080);
    EXPECT_GT(lowest, 600);
}

} // namespace
} // namespace pap::test

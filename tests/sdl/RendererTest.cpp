/*
 * Draws small scenes through the renderer in an offscreen view and judges the pixels that come
 * back. A test builds objects in the engine of view.world, adds a camera if objects of the world
 * are to be seen, calls draw() and samples the image it returns. Each image is a still: a change
 * to an object shows in the next draw(). The default view is 1280 x 800, where a canvas pixel is a
 * window pixel; tests with other window shapes have to reckon with the viewport's scale and the
 * bars.
 */
#include "OffscreenView.h"

#include "engine/AdOverlay.h"
#include "engine/ParticleEffect.h"
#include "platform/SimulatedAdClient.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

namespace pap::test {
namespace {

const Color backBlue{0.25f, 0.5f, 0.82f, 1};
// Taken from the renderer's own constants, so a change of colour there needs no change here.
const Rgb canvas{Renderer::canvasColour.r, Renderer::canvasColour.g, Renderer::canvasColour.b};
const Rgb bars{Renderer::barColour.r, Renderer::barColour.g, Renderer::barColour.b};
// A camera of size 5 shows 10 units over 800 canvas pixels, 80 a unit, and 1.6 x 80 = 128. Half
// the size doubles it.
constexpr float cardPixels = 128; // a card of 1.6 world units under a camera of size 5

// The run of pixels along row y that differ from the canvas, around x.
struct PixelRun {
    // The defaults are the empty run: -1 - 0 + 1 gives a width of 0.
    int left = 0, right = -1;
    int width() const { return right - left + 1; }
    // The middle in pixel indices: a card of 128 pixels centred on 640 covers 576 to 703, so its
    // centre is 639.5 and not 640.
    float centre() const { return (left + right) / 2.f; }
};
// The bounds start crossed over, so the first pixel that differs sets both. The run goes from the
// first such pixel to the last, gaps included, and cannot be wider than 2 * reach + 1; reach must
// therefore pass the card's edges without touching a neighbour.
PixelRun runAround(const RgbaImage& image, int x, int y, int reach) {
    PixelRun run{x + reach + 1, x - reach - 1};
    for (int px = x - reach; px <= x + reach; ++px)
        if (!near(pixel(image, px, y), canvas, 6)) {
            run.left = std::min(run.left, px);
            run.right = std::max(run.right, px);
        }
    // With nothing found the bounds are still crossed and would give a negative width, -201 for a
    // reach of 100; the empty run is returned instead.
    if (run.right < run.left) return {};
    return run;
}

// A picture file whose left half is red and right half blue: mirrored, it would swap.
std::string writeHalvesPng(const std::filesystem::path& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    // The halves meet at x = 32, the middle of the 64 pixels, so the seam falls on the card's
    // centre line.
    SDL_Rect left{0, 0, 32, 64}, right{32, 0, 32, 64};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 230, 20, 20, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 20, 20, 230, 255));
    const std::string file = (folder / "halves.png").string();
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    return file;
}

TEST(Renderer, DealtBoardShowsEveryCardBackAtItsPlaceAndNothingBetween) {
    OffscreenView view;
    view.addCamera();
    SceneObject& board = view.world.engine.createRoot("Level1Mode");
    const auto back = makePicture("back", "", backBlue);
    std::vector<Vec3> places;
    // Columns are 2 units apart, 160 pixels, which leaves a gap of 32 between cards of 128. The
    // rows are 2.4 units apart, 192 pixels, with a gap of 64.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) places.push_back({-3.f + 2 * col, row ? -1.2f : 1.2f, 0});
    for (std::size_t i = 0; i < places.size(); ++i)
        view.addCard(board, "card" + std::to_string(i), places[i], back);

    const RgbaImage image = view.draw();
    ASSERT_EQ(image.width, 1280);
    int backs = 0;
    for (const Vec3& p : places) {
        const Vec2 c = canvasOf(p);
        // Inside the card, clear of its round corners, on all four sides.
        bool all = true;
        // 0.35 of a card is about 45 pixels from the centre, where the edge is at 64. The check
        // outside, at 0.55, is about 70 pixels out, within the 32 pixel gap to the next card.
        for (auto [dx, dy] : {std::pair{-0.35f, -0.35f}, {0.35f, -0.35f}, {-0.35f, 0.35f}, {0.35f, 0.35f}})
            all = all && near(pixel(image, static_cast<int>(c.x + dx * cardPixels),
                                    static_cast<int>(c.y + dy * cardPixels)),
                              rgbOf(backBlue));
        backs += all;
        // Just outside the card is the canvas again.
        EXPECT_TRUE(
            near(pixel(image, static_cast<int>(c.x + 0.55f * cardPixels), static_cast<int>(c.y)), canvas));
    }
    EXPECT_EQ(backs, 8);
    // Count the card-back coloured pixels: eight cards' worth, give or take their corners.
    long blue = 0;
    // Catches what the samples miss, such as a card drawn too large or a stray one elsewhere. The
    // tolerance of 0.4 cards is about 6500 pixels, or 820 a card, for rounded corners and soft
    // edges.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) blue += near(pixel(image, x, y), rgbOf(backBlue), 20);
    EXPECT_NEAR(static_cast<double>(blue) / (cardPixels * cardPixels), 8.0, 0.4);
}

TEST(Renderer, CardTurnedByAnAngleIsDrawnNarrowerAboutItsCentreLine) {
    struct Case {
        float angle;
        // The absolute cosine of the angle: 36 degrees gives 0.809, a width of about 104 pixels.
        // Angles equally far from 90, such as 60 and 120, give the same width.
        float widthFactor;
    };
    const Case cases[] = {{0, 1},        {36, 0.809f}, {60, 0.5f},    {84, 0.1045f}, {90, 0},
                          {96, 0.1045f}, {120, 0.5f},  {168, 0.978f}, {180, 1}};
    OffscreenView view;
    view.addCamera();
    SceneObject& board = view.world.engine.createRoot("board");
    SceneObject& card = view.addCard(board, "card", {0, 0, 0}, makePicture("back", "", backBlue));
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        card.rotation.y = c.angle;
        const RgbaImage image = view.draw();
        // A reach of 100 goes well past the card's half width of 64, so a card drawn too wide is
        // measured and not cut short.
        const PixelRun run = runAround(image, 640, 400, 100);
        // Handled apart because an empty run has its centre at -0.5, which would fail the check of
        // the centre line below.
        if (c.widthFactor == 0) {
            EXPECT_EQ(run.width(), 0); // edge-on: nothing to see
            continue;
        }
        EXPECT_NEAR(run.width(), cardPixels * c.widthFactor, 3);
        EXPECT_NEAR(run.centre(), 639.5f, 1.5f);
        // The card keeps its full height while it turns.
        const int top = 400 - static_cast<int>(cardPixels / 2) + 2;
        // Row 338 is two pixels inside the card's top edge at 336. Column 640 is on the centre
        // line, so even the narrowest card here, some 13 pixels wide, covers it.
        EXPECT_FALSE(near(pixel(image, 640, top), canvas, 6));
    }
}

TEST(Renderer, CardTurnedPastNinetyShowsItsFaceTheRightWayRound) {
    OffscreenView view;
    view.addCamera();
    SceneObject& board = view.world.engine.createRoot("board");
    const auto face = makePicture("halves", "", Color::white(), writeHalvesPng(view.world.dir.path()));
    SceneObject& card = view.addCard(board, "card", {0, 0, 0}, face);
    // All past 90 degrees, where the face has turned to the viewer; at exactly 90 there is nothing
    // to sample.
    for (float angle : {120.f, 150.f, 180.f}) {
        SCOPED_TRACE("angle " + std::to_string(angle));
        card.rotation.y = angle;
        const RgbaImage image = view.draw();
        // Half the width the card has at this angle: 32 pixels at 120 degrees, 64 at 180. The
        // samples lie halfway out, at 640 - 16 and 640 + 16 for the first, so they stay on the
        // card as it narrows.
        const float half = cardPixels / 2 * std::abs(std::cos(angle * 3.14159265f / 180));
        const Rgb left = pixel(image, static_cast<int>(640 - half / 2), 400);
        const Rgb right = pixel(image, static_cast<int>(640 + half / 2), 400);
        // Red on the left and blue on the right, as in the file. A face mirrored by the turn would
        // have them the other way round.
        EXPECT_GT(left.r, 180);
        EXPECT_LT(left.b, 80);
        EXPECT_GT(right.b, 180);
        EXPECT_LT(right.r, 80);
    }
}

TEST(Renderer, TurnedCardShowsTheFacePicturesOwnColours) {
    OffscreenView view;
    view.addCamera();
    SceneObject& board = view.world.engine.createRoot("board");
    SceneObject& card = view.addCard(board, "card", {0, 0, 0}, makePicture("apple", "🍎"));
    card.rotation.y = 180;
    const RgbaImage image = view.draw();
    int red = 0;
    // The area lies inside the card, which covers 576 to 703 across and 336 to 463 down, so
    // nothing around it is counted. The 2000 pixels asked for are about a seventh of its 14400.
    for (int y = 340; y < 460; ++y)
        for (int x = 580; x < 700; ++x) {
            const Rgb p = pixel(image, x, y);
            red += p.r > 170 && p.g < 90 && p.b < 90;
        }
    EXPECT_GT(red, 2000); // a red apple fills much of the card
}

TEST(Renderer, BlackTintDrawsASilhouetteWithoutColour) {
    OffscreenView view;
    // Objects in screen space are placed in canvas pixels and are drawn without a camera, so none
    // is added.
    view.world.engine.createRoot("gallery", Space::Screen);
    SceneObject& gallery = *view.world.engine.findPath("gallery");
    const auto dog = makePicture("dog", "🐶");
    SceneObject& seen = gallery.addChild("seen");
    seen.localPosition = {400, 400, 0};
    seen.size = {200, 200};
    seen.addComponent<UiButton>().image.picture = dog;
    SceneObject& unseen = gallery.addChild("unseen");
    unseen.localPosition = {880, 400, 0};
    unseen.size = {200, 200};
    auto& button = unseen.addComponent<UiButton>();
    button.image.picture = dog;
    button.image.tint = Color::black();

    const RgbaImage image = view.draw();
    // Looks at 180 x 180 pixels about the centre, inside the button's 200 x 200. The largest
    // chroma covers whatever shows around the shape too, so the canvas must be near grey as well
    // for the limit of 6 to hold.
    const auto measure = [&](int cx) {
        int colourful = 0, dark = 0, maxChroma = 0;
        for (int y = 310; y < 490; ++y)
            for (int x = cx - 90; x < cx + 90; ++x) {
                const Rgb p = pixel(image, x, y);
                colourful += chroma(p) > 40;
                dark += p.r < 40 && p.g < 40 && p.b < 40;
                maxChroma = std::max(maxChroma, chroma(p));
            }
        return std::tuple{colourful, dark, maxChroma};
    };
    // A structured binding has to name all three values; the two not tested are cast to void at
    // the end to avoid warnings.
    const auto [seenColourful, seenDark, seenChroma] = measure(400);
    const auto [shapeColourful, shapeDark, shapeChroma] = measure(880);
    EXPECT_GT(seenColourful, 5000); // the dog in its own colours
    EXPECT_EQ(shapeColourful, 0);   // the same dog as a shape: no colour at all
    EXPECT_LE(shapeChroma, 6);
    EXPECT_GT(shapeDark, 5000); // ... and a black one, as large as the dog
    (void)seenDark;
    (void)seenChroma;
}

TEST(Renderer, ScreenObjectsAreDrawnAboveTheWorldAndInTreeOrder) {
    OffscreenView view;
    view.addCamera();
    // Created before the board on purpose: if roots were drawn simply in their order, the card
    // would cover the panels.
    SceneObject& menu = view.world.engine.createRoot("menu", Space::Screen);
    SceneObject& board = view.world.engine.createRoot("board");
    view.addCard(board, "card", {0, 0, 0}, makePicture("back", "", backBlue));
    SceneObject& first = menu.addChild("first");
    first.localPosition = {640, 400, 0};
    first.size = {100, 100};
    first.addComponent<UiImage>().image.tint = {0, 0.8f, 0, 1};
    // The first panel covers x 590 to 690 and this one 650 to 750. They overlap from 650 to 690,
    // so x = 670 tells which is on top, while 610 belongs to the first alone.
    SceneObject& second = menu.addChild("second");
    second.localPosition = {700, 400, 0};
    second.size = {100, 100};
    second.addComponent<UiImage>().image.tint = {0.9f, 0.1f, 0.1f, 1};

    RgbaImage image = view.draw();
    EXPECT_TRUE(near(pixel(image, 610, 400),
                     {0, 204, 0})); // the screen panel hides the card, though its root comes first
    EXPECT_TRUE(near(pixel(image, 670, 400), {230, 26, 26}));   // the later sibling lies above the earlier
    // The panels begin at y = 350 and the card at 336, so row 345 shows the card above them.
    EXPECT_TRUE(near(pixel(image, 640, 345), rgbOf(backBlue))); // the card shows around the panels

    second.SetActive(false);
    // Activating the parent must not bring back a child that was switched off itself.
    menu.SetActive(true);
    image = view.draw();
    EXPECT_TRUE(near(pixel(image, 670, 400), {0, 204, 0})); // an inactive object is not drawn
    menu.SetActive(false);
    image = view.draw();
    EXPECT_TRUE(near(pixel(image, 640, 400), rgbOf(backBlue))); // nor anything below an inactive one
}

TEST(Renderer, CanvasKeepsItsProportionsInAWindowOfAnotherShape) {
    OffscreenView view(800, 800); // squarer than 4:3: 1280 x 960 scaled by 0.625, bars of 100 above and below
    view.addCamera();
    SceneObject& board = view.world.engine.createRoot("board");
    view.addCard(board, "card", {0, 0, 0}, makePicture("back", "", backBlue));
    const RgbaImage image = view.draw();
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 800);
    EXPECT_TRUE(near(pixel(image, 400, 20), bars));
    EXPECT_TRUE(near(pixel(image, 400, 780), bars));
    // Row 110 is just past the upper bar's 100 rows.
    EXPECT_TRUE(near(pixel(image, 20, 110), canvas));
    // The card stays 128 canvas pixels although this canvas is 960 high and not 800: a taller
    // canvas shows more of the world and does not enlarge it. Scaled by 0.625 that is 80 window
    // pixels.
    const PixelRun run = runAround(image, 400, 400, 80);
    EXPECT_NEAR(run.width(), cardPixels * 0.625f, 2);
    EXPECT_NEAR(run.centre(), 399.5f, 1.5f);
}

// The bars and the canvas are filled apart: together they must cover the
// window, every pixel once, whatever its shape (a window opens black).
TEST(Renderer, EveryPixelOfAnEmptyFrameIsTheCanvasOrABar) {
    struct Shape {
        int width, height;
        // Two bars of 100 rows make 800 * 200; at 2000 x 600 the canvas is 1400 wide, which leaves
        // 600 columns of 600. A value of -1 asks just for some bar pixels, where the edge does not
        // fall on a whole pixel: 801 wide at 4:3 is 600.75 high.
        int barPixels; // of the bars, counted
    };
    // The canvas takes the window's proportions from 4:3 to 21:9, with bars
    // only beyond; its edges fall between pixels in the odd sizes.
    for (const Shape shape :
         {Shape{800, 800, 800 * 200}, Shape{2000, 600, 600 * 600}, Shape{1280, 800, 0}, Shape{1024, 768, 0},
          Shape{1200, 600, 0}, Shape{801, 799, -1}, Shape{333, 900, -1}}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        OffscreenView view(shape.width, shape.height);
        view.addCamera();
        const RgbaImage image = view.draw();
        ASSERT_EQ(image.width, shape.width);
        int barPixels = 0, others = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const Rgb p = pixel(image, x, y);
                // Compared exactly, without a tolerance: a pixel blended at the seam, or one left
                // black by both fills, counts among the others and fails the test.
                barPixels += p == bars;
                others += p != bars && p != canvas;
            }
        EXPECT_EQ(others, 0);
        if (shape.barPixels >= 0)
            EXPECT_EQ(barPixels, shape.barPixels);
        else
            EXPECT_GT(barPixels, 0);
    }
}

TEST(Renderer, CameraZoomAndPanShowOnTheBoard) {
    OffscreenView view;
    Camera& camera = view.addCamera(2.5f); // twice as close
    // The camera is moved as far to the right as the card, so the card must appear in the middle
    // of the canvas; without the pan it would be 160 pixels to the right.
    camera.object().localPosition = {1, 0, -10};
    SceneObject& board = view.world.engine.createRoot("board");
    view.addCard(board, "card", {1, 0, 0}, makePicture("back", "", backBlue));
    const RgbaImage image = view.draw();
    // The card is now 256 pixels wide, 512 to 767, so the reach has to be larger than in the other
    // tests.
    const PixelRun run = runAround(image, 640, 400, 200);
    EXPECT_NEAR(run.width(), 2 * cardPixels, 3);
    EXPECT_NEAR(run.centre(), 639.5f, 1.5f);
}

TEST(Renderer, AZoomedBoardIsCutOffAtTheCameraClipAndTheControlsAboveItAreNot) {
    // Squarer than 4:3: a canvas of 1280 x 960 with bars above and below; the clip is in canvas pixels.
    OffscreenView view(1000, 900);
    Camera& camera = view.addCamera(2.5f);
    // The rectangle is given by its centre and size: 540 - 420 = 120 is its top and 540 + 420 =
    // 960 its bottom, the canvas's own lower edge.
    camera.clip = ScreenRect{{640, 540}, {1280, 840}}; // the top 120 canvas pixels are the bar's
    // A card of 5 units at 160 pixels a unit, 800 across, from canvas y 80 to 880.
    SceneObject& board = view.world.engine.createRoot("board");
    view.addCard(board, "card", {0, 0, 0}, makePicture("back", "", backBlue), 5);
    SceneObject& hud = view.world.engine.createRoot("hud", Space::Screen);
    // Covers y 10 to 110, wholly above the clip, so it is seen just because the camera's clip does
    // not apply to screen space.
    view.addCard(hud, "home", {70, 60, 0}, makePicture("home", "", Color{0.9f, 0.3f, 0.2f, 1}), 100);

    const RgbaImage image = view.draw();
    // Takes a place in canvas pixels. The scale is 1000 / 1280 = 0.78125 and the bars are 75 high,
    // so (640, 100) is read at about (500, 153) in the window.
    const auto at = [&](Vec2 c) {
        const Vec2 p = view.window->viewport().canvasToDrawable(c);
        return pixel(image, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Rgb blue = rgbOf(backBlue);
    // Canvas row 100 is on the card, which starts at 80, but above the clip at 120. Row 125 is
    // just inside both, and 860 is short of the card's end at 880.
    EXPECT_TRUE(near(at({640, 100}), canvas)) << "the card shows under the bar";
    EXPECT_TRUE(near(at({640, 125}), blue));
    EXPECT_TRUE(near(at({640, 860}), blue));
    EXPECT_TRUE(near(at({70, 60}), rgbOf(Color{0.9f, 0.3f, 0.2f, 1})));
    EXPECT_TRUE(near(pixel(image, 500, 5), bars));
}

TEST(Renderer, TheFocusRingIsAnOutlineAroundTheFocusedButton) {
    OffscreenView view;
    SceneObject& menu = view.world.engine.createRoot("menu", Space::Screen);
    SceneObject& play = view.addCard(menu, "play", {640, 400, 0}, makePicture("play", "", backBlue), 200);
    // An arrow key gives the focus to the one button there is; the ring is drawn for a focused
    // object, so this step must come before draw().
    FrameInput key;
    key.keysPressed.add(Key::Right);
    view.world.engine.step(key);
    ASSERT_EQ(view.world.engine.focusedObject(), &play);

    const RgbaImage image = view.draw();
    // draw() fills the snapshot, so it is read afterwards. The ring is the last item, which puts
    // it above everything else.
    const DrawItem& ring = view.snapshot.items.back();
    ASSERT_EQ(ring.kind, DrawItem::Kind::Ring);
    const Rgb ringColour = rgbOf(ring.tint);
    // The size reaches to the ring's outer edge, so the middle of its line is half a line width
    // further in.
    const float outer = ring.size.x / 2;
    // Along the middle row: the ring's band on either side, the button inside, the canvas outside.
    EXPECT_TRUE(near(pixel(image, static_cast<int>(640 + outer - ring.lineWidth / 2), 400), ringColour));
    EXPECT_TRUE(near(pixel(image, static_cast<int>(640 - outer + ring.lineWidth / 2), 400), ringColour));
    EXPECT_TRUE(near(pixel(image, 640, static_cast<int>(400 - outer + ring.lineWidth / 2)), ringColour));
    EXPECT_TRUE(near(pixel(image, 640, 400), rgbOf(backBlue)));
    EXPECT_TRUE(near(pixel(image, static_cast<int>(640 + outer + 3), 400), canvas));
}

TEST(Renderer, TextIsDrawnInItsColourWithinItsPlace) {
    OffscreenView view;
    SceneObject& hud = view.world.engine.createRoot("hud", Space::Screen);
    SceneObject& label = hud.addChild("levelText");
    label.localPosition = {640, 100, 0};
    label.size = {400, 80};
    auto& text = label.addComponent<UiText>();
    text.text = "Level 7";
    text.fontSize = 60;
    text.color = {0.8f, 0.1f, 0.1f, 1};
    RgbaImage image = view.draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 300; x < 980; ++x) {
            const Rgb p = pixel(image, x, y);
            // The text's colour is about (204, 26, 26). The limits leave out the palest edge
            // pixels, which are blended with the canvas.
            const bool red = p.r > 150 && p.g < 90 && p.b < 90;
            // Half the label's width, and half its height of 40 with 5 pixels to spare.
            const bool inBox = std::abs(x - 640) <= 200 && std::abs(y - 100) <= 45;
            (inBox ? inside : outside) += red;
        }
    EXPECT_GT(inside, 800);
    EXPECT_EQ(outside, 0);

    text.text.clear(); // an empty label shows nothing
    image = view.draw();
    EXPECT_TRUE(near(pixel(image, 640, 100), canvas));
}

TEST(Renderer, StarsShowWhileTheirEffectPlaysAndNotAfter) {
    OffscreenView view;
    view.addCamera();
    SceneObject& stars = view.world.engine.createRoot("stars");
    auto& effect = stars.addComponent<ParticleEffect>();
    effect.kind = "stars";
    effect.duration = 1;
    view.world.frames(1);
    effect.Play();
    // A few frames let the stars appear and spread before they are counted.
    view.world.frames(12);
    // Counts strongly coloured pixels in the 300 x 300 about the middle of the canvas, where the
    // effect's root stands.
    const auto starPixels = [](const RgbaImage& image) {
        int n = 0;
        for (int y = 250; y < 550; ++y)
            for (int x = 490; x < 790; ++x) n += chroma(pixel(image, x, y)) > 60;
        return n;
    };
    EXPECT_GT(starPixels(view.draw()), 300);
    // Longer than the whole duration of 1 second, even without the 12 frames already played.
    view.world.seconds(1.1);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(starPixels(view.draw()), 0);
}

TEST(Renderer, BannerStripAndInterstitialWithItsCloseControl) {
    OffscreenView view(1600, 600); // past 21:9: the canvas at 0.75, bars of 100 pixels on each side
    Settings settings;
    settings.adLoadSeconds = 1;
    SimulatedAdClient ads(settings, 1);
    // Made once and used for all three pictures: it shows the state the ads have when draw() is
    // called.
    const AdOverlay overlay(ads);
    auto banner = ads.CreateBanner("unit", AdSize::Banner, AdPosition::Bottom);
    auto interstitial = ads.CreateInterstitial("unit");
    banner->LoadAd({});
    interstitial->LoadAd({});

    RgbaImage image = view.draw(&overlay);
    EXPECT_TRUE(near(pixel(image, 600, 590), canvas)); // nothing loaded yet
    // Two seconds pass at once, more than the loading time of one, so both ads are ready.
    ads.Update(2);
    image = view.draw(&overlay);
    EXPECT_FALSE(near(pixel(image, 600, 590), canvas)); // the strip along the canvas's bottom
    // x = 150 is 50 pixels inside the canvas's left edge at 100: the strip is wide enough to reach
    // there, but must leave the bar at 60 alone.
    EXPECT_FALSE(near(pixel(image, 150, 590), canvas));
    EXPECT_TRUE(near(pixel(image, 600, 500), canvas));
    EXPECT_TRUE(near(pixel(image, 60, 590), bars)); // not over the bars

    // Loaded since the update above, but not seen until it is shown.
    interstitial->Show();
    image = view.draw(&overlay);
    EXPECT_TRUE(near(pixel(image, 10, 10), {38, 44, 66}, 10)); // covers the bars too
    EXPECT_TRUE(near(pixel(image, 1590, 590), {38, 44, 66}, 10));
    const Vec2 close =
        view.window->viewport().canvasToDrawable(AdOverlay::closeCentre(view.world.engine.canvasSize()));
    // A point off the control's centre, at 0.6 of its radius. The radius is in canvas pixels, so
    // it is scaled by 0.75 to the window's before it is added.
    const Vec2 ring = close + Vec2{AdOverlay::closeRadius() * 0.6f, 0} * view.window->viewport().scale();
    EXPECT_TRUE(near(pixel(image, static_cast<int>(ring.x), static_cast<int>(ring.y)), {255, 255, 255}));
}

} // namespace
} // namespace pap::test

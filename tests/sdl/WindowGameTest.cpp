// The game's own scene played in the window (offscreen), checked by what the
// frames show: measured colours and sizes at the places hit testing uses.

#include "WindowSession.h"

#include "engine/Picture.h"
#include "engine/UiButton.h"
#include "frontend/sdl/TileComposer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace pap::test {
namespace {

const Picture& pictureOn(WindowSession& w, const std::string& path) {
    const auto* button = w.object(path).getComponent<UiButton>();
    if (!button || !button->image.picture) throw std::runtime_error(path + " shows no picture");
    return *button->image.picture;
}

struct Board {
    std::string path;
    int cards = 0;
    std::string card(int i) const { return path + "/Card" + std::to_string(i); }
};

Board boardOf(WindowSession& w, const std::string& modePath) {
    Board b;
    b.path = modePath;
    b.cards = w.object(modePath).childCount();
    return b;
}

// At how many of four places inside the rect, near its edges (clear of its
// round corners and of the picture in the middle), the colour shows.
int colourAround(WindowSession& w, const RgbaImage& frame, Engine::Rect r, Rgb colour) {
    int n = 0;
    for (auto [dx, dy] : {std::pair{-0.4f, 0.f}, {0.4f, 0.f}, {0.f, -0.4f}, {0.f, 0.4f}})
        n += near(w.at(frame, r.centre + Vec2{dx * r.size.x, dy * r.size.y}), colour, 10);
    return n;
}
bool showsColourAround(WindowSession& w, const RgbaImage& frame, Engine::Rect r, Rgb colour) {
    return colourAround(w, frame, r, colour) == 4;
}

// The run of pixels of a colour along the row through a canvas point.
int runWidth(WindowSession& w, const RgbaImage& frame, Vec2 canvas, Rgb colour, int reach) {
    const Vec2 p = w.pixelOf(canvas);
    if (p.y < 0 || p.y >= frame.height) return 0;
    int count = 0;
    for (int x = static_cast<int>(p.x) - reach; x <= static_cast<int>(p.x) + reach; ++x)
        if (x >= 0 && x < frame.width) count += near(pixel(frame, x, static_cast<int>(p.y)), colour, 10);
    return count;
}

TEST(WindowGame, MainMenuShowsItsButtonsTitleAndBanner) {
    WindowSession w;
    w.run("seconds 2.5"); // the banner has loaded by now
    const RgbaImage frame = w.window->readFrame();
    ASSERT_EQ(frame.width, 1280);
    // Every button of the menu shows on its tile where hit testing has it (a
    // badge may cover one side of a button).
    int buttons = 0;
    const std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const auto* button = o.getComponent<UiButton>();
        if (button && button->image.picture) {
            SCOPED_TRACE(o.path());
            ++buttons;
            EXPECT_GE(colourAround(w, frame, *w.session->engine().screenRect(o),
                                   rgbOf(button->image.picture->look().background)),
                      3);
        }
        for (const auto& child : o.children()) visit(*child);
    };
    visit(w.object("Menu/MainMenu"));
    EXPECT_GE(buttons, 4);
    // The title's letters: dark strokes inside its place.
    const Engine::Rect title = w.rect("Menu/MainMenu/Title");
    int dark = 0;
    for (float x = title.centre.x - title.size.x / 2; x < title.centre.x + title.size.x / 2; x += 1)
        dark += chroma(w.at(frame, {x, title.centre.y})) < 20 && w.at(frame, {x, title.centre.y}).r < 100;
    EXPECT_GT(dark, 20);
    // The banner strip along the bottom.
    const Engine::Rect banner = AdOverlay::bannerRect();
    EXPECT_TRUE(w.session->ads().status().bannerLoaded);
    EXPECT_TRUE(near(w.at(frame, {banner.centre.x + 500, banner.centre.y}), {255, 255, 255}, 12));
}

TEST(WindowGame, DealtBoardOfLevelOneShowsEveryCardBackAtItsPlace) {
    WindowSession w;
    w.run("start Level1");
    w.run("frames 2");
    const Json state = w.state();
    const Board board = boardOf(w, "Boards/Easy/Level1Mode");
    ASSERT_EQ(board.cards, static_cast<int>(state["board"]["cards"].size()));
    const RgbaImage frame = w.window->readFrame();
    int backs = 0;
    for (int i = 0; i < board.cards; ++i) {
        const Rgb back = rgbOf(pictureOn(w, board.card(i)).look().background);
        backs += showsColourAround(w, frame, w.rect(board.card(i)), back);
    }
    EXPECT_EQ(backs, 2 * state["matchsNeeded"].get<int>());
    // Between the cards there is no card.
    const Engine::Rect a = w.rect(board.card(0)), b = w.rect(board.card(1));
    const Rgb back = rgbOf(pictureOn(w, board.card(0)).look().background);
    EXPECT_FALSE(near(w.at(frame, (a.centre + b.centre) * 0.5f), back, 10));
}

TEST(WindowGame, ACardHalfTurnedIsNarrowerAndTurnedOverShowsItsFace) {
    WindowSession w;
    w.run("start Level1");
    w.run("frames 2");
    const Board board = boardOf(w, "Boards/Easy/Level1Mode");
    const Engine::Rect r = w.rect(board.card(0));
    const Rgb back = rgbOf(pictureOn(w, board.card(0)).look().background);
    const int reach = static_cast<int>(r.size.x * 0.6f); // this card only, not its neighbours
    const int fullWidth =
        runWidth(w, w.window->readFrame(), {r.centre.x, r.centre.y - r.size.y * 0.4f}, back, reach);

    w.tapAt(r.centre); // the tap's frame starts the turn: 12 degrees
    w.run("frames 4");
    Json card = w.state()["board"]["cards"][0];
    const float angle = card["angle"].get<float>();
    ASSERT_NEAR(angle, 60, 0.01);
    const int halfWidth =
        runWidth(w, w.window->readFrame(), {r.centre.x, r.centre.y - r.size.y * 0.4f}, back, reach);
    EXPECT_NEAR(halfWidth, fullWidth * std::cos(angle * 3.14159265f / 180), 3);

    w.run("frames 11"); // at rest, face up
    card = w.state()["board"]["cards"][0];
    ASSERT_EQ(card["angle"].get<float>(), 180);
    const RgbaImage frame = w.window->readFrame();
    // The card now shows its face picture in its own colours: the same pixels
    // as that picture composed on its own at the card's size.
    const Picture& face = pictureOn(w, board.card(0));
    ASSERT_EQ(face.name(), card["face"].get<std::string>());
    const EmojiRasterizer emoji(EmojiRasterizer::defaultFontFile());
    const RgbaImage picture = emoji.render(face.look().emoji);
    const int side = static_cast<int>(std::lround(r.size.x));
    const RgbaImage expected = TileComposer::compose(
        {side, side, 0.14f * side, face.look().background, &picture, 0.78f, Color::white()});
    double difference = 0;
    int compared = 0, colourful = 0;
    for (int y = side / 4; y < side * 3 / 4; ++y)
        for (int x = side / 4; x < side * 3 / 4; ++x) {
            const Rgb drawn =
                w.at(frame, {r.centre.x - side / 2.f + x + 0.5f, r.centre.y - side / 2.f + y + 0.5f});
            const std::uint8_t* e = expected.at(x, y);
            difference += std::abs(drawn.r - e[0]) + std::abs(drawn.g - e[1]) + std::abs(drawn.b - e[2]);
            colourful += chroma(drawn) > 40;
            ++compared;
        }
    EXPECT_LT(difference / (3.0 * compared), 6); // the face, the right way round
    EXPECT_GT(colourful, compared / 10);
    EXPECT_FALSE(showsColourAround(w, frame, r, back));
}

TEST(WindowGame, GalleryShowsSeenPicturesInColourAndTheOthersAsShapesWithoutColour) {
    WindowSession w;
    w.run("start Level1"); // marks the category's first two pictures as seen
    w.run("reload");       // the gallery reads what was seen when it starts
    w.run("frames 2");
    w.tapAt(w.rect("Menu/MainMenu/Gallery").centre);
    w.tapAt(w.rect("Menu/Galleries/Choices/Animals").centre);
    w.run("frames 2");
    ASSERT_TRUE(w.object("Menu/AnimalsGallery").activeInHierarchy());
    const RgbaImage frame = w.window->readFrame();
    int seen = 0, shapes = 0;
    const SceneObject& page = w.object("Menu/AnimalsGallery/Pages/Page1");
    for (const auto& child : page.children()) {
        const auto* button = child->getComponent<UiButton>();
        if (!button || !button->image.picture || !child->activeInHierarchy()) continue;
        const Engine::Rect r = *w.session->engine().screenRect(*child);
        const Rgb background = rgbOf(button->image.picture->look().background);
        int colourful = 0, dark = 0, inked = 0, maxChroma = 0;
        for (float y = r.centre.y - r.size.y * 0.35f; y < r.centre.y + r.size.y * 0.35f; y += 1)
            for (float x = r.centre.x - r.size.x * 0.35f; x < r.centre.x + r.size.x * 0.35f; x += 1) {
                const Rgb p = w.at(frame, {x, y});
                if (near(p, background, 4)) continue;
                ++inked;
                colourful += chroma(p) > 40;
                dark += p.r < 50 && p.g < 50 && p.b < 50;
                maxChroma = std::max(maxChroma, chroma(p));
            }
        SCOPED_TRACE(child->name() + " " + button->image.picture->name());
        ASSERT_GT(inked, 100); // every button shows its picture
        if (button->image.tint == Color::white()) {
            ++seen;
            EXPECT_GT(colourful, inked / 10);
        } else {
            ++shapes;
            EXPECT_EQ(button->image.tint, Color::black());
            EXPECT_LE(maxChroma, 16); // greys at most, where the shape is see-through
            EXPECT_GT(dark, inked / 2);
        }
    }
    EXPECT_EQ(seen, 2);
    EXPECT_GT(shapes, 10);
}

TEST(WindowGame, ZoomedBoardOfLevelSixtyShowsLargerCardsWhereTheCameraSays) {
    WindowSession w;
    w.run("start Level60");
    w.run("frames 2");
    const Board board = boardOf(w, "Boards/Medium/Level60Mode");
    const Rgb back = rgbOf(pictureOn(w, board.card(0)).look().background);
    const auto widthAt = [&](const RgbaImage& frame, const std::string& card) {
        const Engine::Rect r = w.rect(card);
        return runWidth(w, frame, {r.centre.x, r.centre.y - r.size.y * 0.4f}, back,
                        static_cast<int>(r.size.x * 0.6f));
    };
    const float before = w.state()["camera"]["size"].get<float>();
    const RgbaImage frameBefore = w.window->readFrame();

    w.run("wheel 2"); // the wheel's axis zooms in by two
    w.run("frames 1");
    const Json camera = w.state()["camera"];
    const float after = camera["size"].get<float>();
    ASSERT_NEAR(after, before - 2, 1e-3);
    const RgbaImage frame = w.window->readFrame();
    // Every card lying wholly in view is where hit testing has it, and larger.
    std::vector<int> inView;
    for (int i = 0; i < board.cards; ++i) {
        const Engine::Rect r = w.rect(board.card(i));
        if (r.centre.x - r.size.x / 2 < 0 || r.centre.x + r.size.x / 2 > 1280 ||
            r.centre.y - r.size.y / 2 < 130 || r.centre.y + r.size.y / 2 > 720)
            continue; // off screen, under the top controls or the banner
        inView.push_back(i);
        EXPECT_TRUE(showsColourAround(w, frame, r, back)) << i;
    }
    ASSERT_GT(inView.size(), 3u);
    // The camera was at home: the card nearest the middle was in view before too.
    const std::string middle = board.card(inView[inView.size() / 2]);
    const int widthAfter = widthAt(frame, middle);
    w.run("wheel -2");
    w.run("frames 1");
    const int widthBefore = widthAt(frameBefore, middle);
    ASSERT_GT(widthBefore, 10);
    EXPECT_NEAR(widthAfter, widthBefore * before / after, 4);
}

TEST(WindowGame, AWholeLevelPlayedWithTapsOnTheCardsToTheWinPanel) {
    WindowSession w;
    w.run("seconds 0.5");
    w.tapAt(w.rect("Menu/MainMenu/Play").centre);
    w.tapAt(w.rect("Menu/LevelSelect/Pages/Page1/Level1Button").centre); // the level always open
    Json state = w.state();
    ASSERT_EQ(state["lastMode"], "Level1");
    ASSERT_FALSE(state["menuActive"].get<bool>());
    const Board board = boardOf(w, "Boards/Easy/Level1Mode");
    const std::size_t objectsAtStart = w.session->engine().objectCount();
    std::map<std::string, std::vector<int>> byFace;
    for (int i = 0; i < board.cards; ++i) byFace[state["board"]["cards"][i]["face"]].push_back(i);
    for (const auto& [face, cards] : byFace) {
        ASSERT_EQ(cards.size() % 2, 0u) << face;
        for (std::size_t k = 0; k < cards.size(); k += 2) {
            w.tapAt(w.rect(board.card(cards[k])).centre);
            w.run("frames 20"); // the first card has turned
            w.tapAt(w.rect(board.card(cards[k + 1])).centre);
            w.run("frames 20");
        }
    }
    state = w.state();
    EXPECT_EQ(state["matchsATM"], state["matchsNeeded"]);
    w.run("seconds 1.2");
    state = w.state();
    ASSERT_TRUE(state["active"]["winSplash1"].get<bool>());
    // The confetti rains over the splash: bright papers of many colours.
    RgbaImage frame = w.window->readFrame();
    int bright = 0;
    for (int y = 0; y < frame.height; y += 2)
        for (int x = 0; x < frame.width; x += 2) bright += chroma(pixel(frame, x, y)) > 120;
    EXPECT_GT(bright, 200);

    // Dismissing the splash brings the interstitial, which covers the window.
    ASSERT_TRUE(state["ads"]["loaded"].get<bool>());
    w.tapAt(w.rect("WinSplash").centre);
    w.run("frames 2");
    ASSERT_TRUE(w.state()["ads"]["showing"].get<bool>());
    frame = w.window->readFrame();
    EXPECT_TRUE(near(pixel(frame, 2, 2), {38, 44, 66}, 10));
    EXPECT_TRUE(near(w.at(frame, AdOverlay::closeCentre() + Vec2{30, 0}), {255, 255, 255}, 10));
    // A tap beside the close control does nothing; on it, the advertisement goes.
    w.tapAt({640, 700});
    EXPECT_TRUE(w.state()["ads"]["showing"].get<bool>());
    w.tapAt(AdOverlay::closeCentre());
    w.run("frames 3");
    state = w.state();
    EXPECT_FALSE(state["ads"]["showing"].get<bool>());
    ASSERT_TRUE(w.object("WinPanel").activeInHierarchy());
    // Every copy of the match stars has removed itself.
    EXPECT_EQ(w.session->engine().objectCount(), objectsAtStart);
    frame = w.window->readFrame();
    EXPECT_TRUE(showsColourAround(w, frame, w.rect("WinPanel/Next"),
                                  rgbOf(pictureOn(w, "WinPanel/Next").look().background)));
}

TEST(WindowGame, PinchAndDragThroughTheTouchScreenMoveTheCamera) {
    WindowSession w;
    w.run("start Level60");
    w.run("frames 2");
    ASSERT_TRUE(w.state()["mainZoomEnabled"].get<bool>());
    // Two fingers moving apart by 100 canvas pixels zoom in by 1.
    w.run("touches 540 400 -50 0 740 400 50 0");
    w.run("frames 1");
    Json camera = w.state()["camera"];
    EXPECT_NEAR(camera["size"].get<float>(), 4, 1e-3);
    w.run("frames 1"); // the fingers are lifted: nothing more happens
    EXPECT_NEAR(w.state()["camera"]["size"].get<float>(), 4, 1e-3);

    // One finger dragging left by 100 canvas pixels moves the camera right by
    // as much of the board: 100 pixels at size 4 are one world unit.
    const auto finger = [&](Uint32 type, Vec2 canvas) {
        const Vec2 window = w.window->viewport().windowSize();
        const Vec2 at = w.window->viewport().canvasToWindow(canvas);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 9;
        e.tfinger.fingerId = 1;
        e.tfinger.x = at.x / window.x;
        e.tfinger.y = at.y / window.y;
        SDL_PushEvent(&e);
        w.run("frames 1");
    };
    finger(SDL_FINGERDOWN, {640, 400});
    for (int step = 1; step <= 4; ++step) finger(SDL_FINGERMOTION, {640.f - 25 * step, 400});
    camera = w.state()["camera"];
    EXPECT_NEAR(camera["x"].get<float>(), 1, 1e-3);
    EXPECT_NEAR(camera["y"].get<float>(), 0, 1e-3);
    finger(SDL_FINGERUP, {540, 400});
    // Two fingers closing put the camera back home and zoom out.
    w.run("touches 590 400 50 0 690 400 -50 0");
    w.run("frames 1");
    camera = w.state()["camera"];
    EXPECT_NEAR(camera["size"].get<float>(), 5, 1e-3);
    EXPECT_NEAR(camera["x"].get<float>(), 0, 1e-3);
    // No card was turned by any of it. (The state is kept: a loop over a part of
    // a temporary would read it after its end.)
    const auto after = w.state();
    for (const auto& card : after["board"]["cards"]) EXPECT_EQ(card["angle"].get<float>(), 0);
}

TEST(WindowGame, AStillWindowKeepsItsFrameRateAndDrawsNothingNew) {
    WindowSession w;
    w.run("seconds 3"); // the banner is in
    const long long drawnBefore = w.window->framesDrawn();
    const long long frameBefore = w.session->engine().frame();
    // The window's own clock, driven here: each wait takes exactly as long as
    // asked, and the player closes the window after 20 seconds of it.
    using Time = GameWindow::FrameClock::Time;
    const Time start = Time{} + std::chrono::hours(1);
    const Time end = start + std::chrono::seconds(20);
    Time now = start;
    int waits = 0;
    w.window->setFrameClock({[&now] { return now; },
                             [&](Time until) {
                                 ASSERT_GT(until, now) << "a wait for a time that has come";
                                 now = until;
                                 ++waits;
                                 if (now < end) return;
                                 SDL_Event e{};
                                 e.type = SDL_QUIT;
                                 SDL_PushEvent(&e);
                             }});
    w.window->run();
    const long long frames = w.session->engine().frame() - frameBefore;
    const long long due = (now - start) / std::chrono::nanoseconds(1'000'000'000 / Engine::framesPerSecond);
    // Every frame that came due ran, but for the batch of ten a still window
    // runs at once: the closing came before its last one.
    EXPECT_LE(frames, due);
    EXPECT_GE(frames, due - 10);
    EXPECT_GE(due, 20 * Engine::framesPerSecond);
    EXPECT_LE(waits, frames / 10 + 1) << "a still window wakes once for ten frames";
    EXPECT_LE(w.window->framesDrawn() - drawnBefore, 1); // and nothing changed to draw
}

TEST(WindowGame, OnTheSteadyClockTheWindowNeverRunsAheadOfRealTime) {
    WindowSession w;
    w.run("seconds 3");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    const long long frameBefore = w.session->engine().frame();
    const auto quitLater = [](Uint32, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
    };
    const auto start = std::chrono::steady_clock::now();
    SDL_AddTimer(300, quitLater, nullptr);
    w.window->run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long long frames = w.session->engine().frame() - frameBefore;
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, seconds * Engine::framesPerSecond + 1);
}

TEST(WindowGame, F11SwitchesBetweenTheWindowAndTheFullScreen) {
    WindowSession w;
    SDL_Window* window = SDL_GetWindowFromID(w.window->windowId());
    const auto pressF11 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
        w.run("frames 1");
    };
    ASSERT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    pressF11();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_FALSE(w.state()["quit"].get<bool>()); // a key of the window's, not the game's
    pressF11();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST(WindowGame, AResizedWindowTakesItsProportionsUpTo21To9AndBarsBeyond) {
    WindowSession w;
    SDL_Window* window = SDL_GetWindowFromID(w.window->windowId());
    const Rgb bars{Renderer::barColour.r, Renderer::barColour.g, Renderer::barColour.b};
    // 2:1: the canvas grows as wide, the game and the window one.
    SDL_SetWindowSize(window, 1000, 500);
    w.run("frames 2");
    EXPECT_EQ(w.session->engine().canvasSize(), (Vec2{1600, 800}));
    EXPECT_FLOAT_EQ(w.window->viewport().scale(), 0.625f);
    EXPECT_FALSE(near(pixel(w.window->readFrame(), 10, 250), bars));
    // Longer than 21:9: the canvas stops there.
    SDL_SetWindowSize(window, 1000, 300);
    w.run("frames 2");
    EXPECT_EQ(w.window->viewport().drawableSize(), (Vec2{1000, 300}));
    const RgbaImage frame = w.window->readFrame();
    ASSERT_EQ(frame.width, 1000);
    EXPECT_FLOAT_EQ(w.window->viewport().scale(), 0.375f);
    EXPECT_TRUE(near(pixel(frame, 10, 150), bars)); // 150 pixels of bar on each side
    EXPECT_TRUE(near(pixel(frame, 990, 150), bars));
    const Engine::Rect play = w.rect("Menu/MainMenu/Play");
    EXPECT_TRUE(
        showsColourAround(w, frame, play, rgbOf(pictureOn(w, "Menu/MainMenu/Play").look().background)));
    // A tap on the scaled button still reaches it.
    w.tapAt(play.centre);
    EXPECT_TRUE(w.object("Menu/LevelSelect").activeInHierarchy());
}

TEST(WindowGame, AWindowMadeTallerThanWideGetsThePortraitLayout) {
    WindowSession w;
    SDL_Window* window = SDL_GetWindowFromID(w.window->windowId());
    SDL_SetWindowSize(window, 450, 800);
    w.run("frames 2");
    EXPECT_EQ(w.session->engine().canvasShape(), CanvasShape::Portrait);
    EXPECT_EQ(w.window->viewport().canvasSize(), portraitCanvas);
    EXPECT_FLOAT_EQ(w.window->viewport().scale(), 0.625f); // 720 x 1280 into 450 x 800
    const RgbaImage frame = w.window->readFrame();
    ASSERT_EQ(frame.width, 450);
    // The play button stands in its portrait place, drawn there and reached by a tap.
    const Engine::Rect play = w.rect("Menu/MainMenu/Play");
    EXPECT_FLOAT_EQ(play.centre.x, portraitCanvas.x / 2);
    EXPECT_TRUE(
        showsColourAround(w, frame, play, rgbOf(pictureOn(w, "Menu/MainMenu/Play").look().background)));
    w.tapAt(play.centre);
    EXPECT_TRUE(w.object("Menu/LevelSelect").activeInHierarchy());
    // Wide again, the landscape layout comes back.
    SDL_SetWindowSize(window, 1280, 800);
    w.run("frames 2");
    EXPECT_EQ(w.session->engine().canvasShape(), CanvasShape::Landscape);
    EXPECT_FLOAT_EQ(w.rect("Menu/LevelSelect/NextPage").centre.x, 1225);
}

} // namespace
} // namespace pap::test

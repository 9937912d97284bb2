// The window draws the core's draw list and nothing else, and takes its input
// through the same advertising overlay as the console: checked on the game's
// own scene under SDL's offscreen driver.

#include "WindowSession.h"

#include "console/ConsoleJson.h"

#include "engine/Picture.h"
#include "engine/UiButton.h"
#include "frontend/sdl/TileComposer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pap::test {
namespace {

// Returns copies in the list's order, so they outlive the reply they came from. The slash added to
// the path keeps out the board's own item and boards whose names merely begin alike: "Level1Mode/"
// does not match "Level10Mode/Card0".
std::vector<Json> cardItems(const Json& draw, const std::string& boardPath) {
    std::vector<Json> found;
    // An item's path may be something other than a string, and reading that as a string would
    // throw, so the type is tested first.
    for (const auto& item : draw.at("draw"))
        if (item["path"].is_string() && item["path"].get<std::string>().rfind(boardPath + "/", 0) == 0)
            found.push_back(item);
    return found;
}

// The centre pixel of a card's picture as the draw list describes it, composed on its own.
Rgb composedCentre(const Picture& picture, const Json& item) {
    const EmojiRasterizer emoji(EmojiRasterizer::defaultFontFile());
    const RgbaImage image = emoji.render(picture.look().emoji);
    // The listed size is a float and the tile needs whole pixels: 149.6 gives 150, where a plain
    // cast would give 149.
    const int w = static_cast<int>(std::lround(item["width"].get<float>()));
    const int h = static_cast<int>(std::lround(item["height"].get<float>()));
    const RgbaImage tile = TileComposer::compose(
        {w, h, item["cornerRadius"].get<float>(), picture.look().background, &image, 0.78f, Color::white()});
    const std::uint8_t* p = tile.at(w / 2, h / 2);
    return {p[0], p[1], p[2]};
}

// The console's reply, the window's own list and the pixels are compared with no frame run between
// them. A frame in between could let them describe different moments.
TEST(WindowDrawList, TheFrameAgreesWithTheDrawListCardByCard) {
    WindowSession w;
    w.run("start Level1");
    w.run("frames 2");
    const std::string board = "Boards/Easy/Level1Mode";
    Json draw = w.run("draw");
    std::vector<Json> cards = cardItems(draw, board);
    ASSERT_EQ(cards.size(), 4u);
    // What the window drew is what the console lists.
    std::size_t windowCards = 0;
    // Items without an object are passed over before the lookup. Only direct children of the board
    // count here, while cardItems takes descendants at any depth, so the two counts agree only if
    // the cards hang straight from the board.
    for (const DrawItem& item : w.window->drawList().items)
        windowCards += item.kind == DrawItem::Kind::Picture && item.object &&
                       w.session->engine().objectById(item.object)->parent() == &w.object(board);
    EXPECT_EQ(windowCards, cards.size());

    RgbaImage frame = w.window->readFrame();
    for (const auto& card : cards) {
        const std::string path = card["path"].get<std::string>();
        SCOPED_TRACE(path);
        const Picture& picture = *w.object(path).getComponent<UiButton>()->image.picture;
        ASSERT_EQ(card["picture"], picture.name());
        const Vec2 centre{card["x"].get<float>(), card["y"].get<float>()};
        EXPECT_EQ(centre, w.rect(path).centre);
        EXPECT_TRUE(near(w.at(frame, centre), composedCentre(picture, card), 16));
        // Its back's colour fills the card up to near its top edge.
        EXPECT_TRUE(near(w.at(frame, centre - Vec2{0, 0.42f * card["height"].get<float>()}),
                         rgbOf(picture.look().background), 10));
    }

    // Turned over: the list names the face, and the frame shows it.
    w.run("card 0");
    // A turn goes 12 degrees a frame, so 180 degrees take 15 frames; twenty leave the card at rest
    // and at its full width.
    w.run("frames 20");
    draw = w.run("draw");
    // Relies on the board's first listed item being the card that "card 0" turned.
    const Json first = cardItems(draw, board).at(0);
    const std::string face = w.state()["board"]["cards"][0]["face"].get<std::string>();
    EXPECT_EQ(first["picture"], face);
    frame = w.window->readFrame();
    const Picture& shown =
        *w.object(first["path"].get<std::string>()).getComponent<UiButton>()->image.picture;
    const Vec2 centre{first["x"].get<float>(), first["y"].get<float>()};
    // The point is 0.08 of the height below the top edge: on a card 200 high, 84 above the centre
    // and 16 from the edge.
    EXPECT_TRUE(near(w.at(frame, centre - Vec2{0, 0.42f * first["height"].get<float>()}),
                     rgbOf(shown.look().background), 10));
    EXPECT_TRUE(near(w.at(frame, centre), composedCentre(shown, first), 16));
}

TEST(WindowDrawList, AClickOnACardPlaysItsTurnSound) {
    WindowSession w;
    w.run("start Level1");
    w.run("frames 2");
    // The count may have no "turn" entry before the first such sound; the default reads that as 0.
    EXPECT_EQ(w.state()["sounds"].value("turn", 0), 0);
    w.tapAt(w.rect("Boards/Easy/Level1Mode/Card1").centre);
    EXPECT_EQ(w.state()["sounds"].value("turn", 0), 1);
}

TEST(WindowDrawList, AnInterstitialAfterAWinTakesTapsAndTheBackKeyClosesIt) {
    WindowSession w;
    w.run("start Level1");
    w.run("frames 2");
    // The pairs are worked out once, from the board as dealt, before any card is turned.
    for (auto [a, b] : pairsOf(w.state())) {
        w.run("card " + std::to_string(a));
        w.run("card " + std::to_string(b));
        w.run("frames 2");
    }
    w.run("seconds 2.5");
    // The button has to be active, or the tap on it below would prove nothing about the
    // advertisement.
    ASSERT_TRUE(w.object("HUD/Home").activeInHierarchy());
    w.tapAt(w.rect("WinSplash").centre);
    w.run("frames 1");
    ASSERT_TRUE(w.state()["ads"]["showing"].get<bool>());
    // Kept to show that the tap on Home went no further: the count must not change.
    const int loads = w.state()["scenesLoaded"].get<int>();

    w.tapAt(w.rect("HUD/Home").centre);
    w.run("frames 2");
    Json state = w.state();
    EXPECT_EQ(state["scenesLoaded"], loads);
    EXPECT_TRUE(state["ads"]["showing"].get<bool>());

    w.run("key back down");
    w.run("frames 1");
    state = w.state();
    EXPECT_FALSE(state["ads"]["showing"].get<bool>());
    EXPECT_FALSE(state["quit"].get<bool>());
    // The key stays down for three more frames, then is released. Neither the hold nor the release
    // may reach the game as a second press and quit it.
    w.run("frames 3");
    w.run("key back up");
    w.run("frames 1");
    EXPECT_FALSE(w.state()["quit"].get<bool>());
    EXPECT_FALSE(w.window->closed());
    EXPECT_TRUE(w.object("WinPanel").activeInHierarchy());
}

} // namespace
} // namespace pap::test

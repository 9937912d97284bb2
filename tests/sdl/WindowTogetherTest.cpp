// Playing together in the window, drawn under SDL's offscreen driver: the face
// of the player whose turn it is stands out large on its colour at the top of the
// board, the others small, and after a miss the turn's face is the next one's.

#include "OffscreenView.h"
#include "WindowSession.h"

#include "engine/UiButton.h"
#include "together/TogetherGame.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

// The colour of the seat (0 for the first) shows around its face, at the left edge of its backdrop.
bool colourShowsAround(WindowSession& w, const RgbaImage& frame, int seat) {
    const std::string path = "HUD/Players/Seat" + std::to_string(seat + 1) + "/Backdrop";
    const Engine::Rect backdrop = w.rect(path);
    const auto& together = w.object("Main Camera").requireComponent<TogetherGame>();
    const Rgb colour = rgbOf(together.colours->at(seat)->look().background);
    return near(w.at(frame, {backdrop.centre.x - backdrop.size.x / 2 + 3, backdrop.centre.y}), colour);
}

TEST(WindowTogether, TheFaceOfThePlayerWhoseTurnItIsStandsOutAndMovesOnAfterAMiss) {
    WindowSession w;
    w.run("frames 2");
    w.run("click Menu/MainMenu/Players");
    w.run("click Menu/PlayersChoice/Two");
    w.run("start Level2");
    w.run("frames 2");
    const std::string fox = "HUD/Players/Seat1", frog = "HUD/Players/Seat2";
    RgbaImage frame = w.window->readFrame();
    EXPECT_GT(w.rect(fox + "/Face").size.x, 1.4f * w.rect(frog + "/Face").size.x);
    EXPECT_TRUE(colourShowsAround(w, frame, 0));
    EXPECT_TRUE(colourShowsAround(w, frame, 1));
    EXPECT_FALSE(w.object("HUD/Hint").activeInHierarchy());

    // Two cards of different pairs: once they turn back, Frog's face is the large one.
    const Json state = w.state();
    const Json& cards = state["board"]["cards"];
    int other = 1;
    while (cards[static_cast<std::size_t>(other)]["faceCard"] == cards[0]["faceCard"]) ++other;
    w.run("card 0");
    w.run("card " + std::to_string(other));
    w.run("seconds 0.75");
    frame = w.window->readFrame();
    EXPECT_EQ(w.state()["turn"], 1);
    EXPECT_GT(w.rect(frog + "/Face").size.x, 1.4f * w.rect(fox + "/Face").size.x);
    EXPECT_TRUE(colourShowsAround(w, frame, 1));
}

} // namespace
} // namespace pap::test

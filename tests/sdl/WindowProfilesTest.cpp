// The children's faces in the window (offscreen), in either shape: with two
// children the scene starts on their faces, drawn where a tap finds them, and a
// tap on one plays as that child, whose small face then shows on the menu.

#include "WindowSession.h"

#include "engine/Picture.h"
#include "engine/UiButton.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

Rgb tileOf(WindowSession& w, const std::string& path) {
    return rgbOf(w.object(path).getComponent<UiButton>()->image.picture->look().background);
}

// Whether the tile's colour shows at four places inside it, clear of its picture.
bool showsTile(WindowSession& w, const RgbaImage& frame, const std::string& path) {
    const Engine::Rect r = w.rect(path);
    int n = 0;
    for (auto [dx, dy] : {std::pair{-0.4f, 0.f}, {0.4f, 0.f}, {0.f, -0.4f}, {0.f, 0.4f}})
        n += near(w.at(frame, r.centre + Vec2{dx * r.size.x, dy * r.size.y}), tileOf(w, path), 10);
    return n == 4;
}

TEST(WindowProfiles, TheFacesComeFirstWhereATapFindsThemAndATapPlaysAsThatChild) {
    struct Shape {
        const char* name;
        int width, height;
    };
    for (const Shape shape : {Shape{"landscape", 1280, 800}, Shape{"portrait", 720, 1280}}) {
        SCOPED_TRACE(shape.name);
        WindowSession w(shape.width, shape.height);
        w.run("call Menu/Children|ProfileControls|Add|3"); // a second child, the fox
        w.run("reload");
        w.run("frames 2");
        RgbaImage frame = w.window->readFrame();
        ASSERT_TRUE(w.object("Menu/Faces").activeInHierarchy());
        EXPECT_TRUE(showsTile(w, frame, "Menu/Faces/Children/Child0"));
        EXPECT_TRUE(showsTile(w, frame, "Menu/Faces/Children/Child1"));
        EXPECT_FALSE(showsTile(w, frame, "Menu/MainMenu/Play")) << "the menu lies under the faces";

        w.tapAt(w.rect("Menu/Faces/Children/Child1").centre);
        w.run("frames 2");
        EXPECT_EQ(w.state()["profile"], Json({{"index", 1}, {"face", "Fox"}}));
        frame = w.window->readFrame();
        EXPECT_FALSE(w.object("Menu/Faces").activeInHierarchy());
        EXPECT_TRUE(showsTile(w, frame, "Menu/MainMenu/Play"));
        EXPECT_TRUE(showsTile(w, frame, "Menu/MainMenu/Profile"));
        EXPECT_EQ(w.object("Menu/MainMenu/Profile").getComponent<UiButton>()->image.picture->name(),
                  "FaceFox");
    }
}

} // namespace
} // namespace pap::test

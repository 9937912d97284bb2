// A photo is drawn from its own pixels, read once with the scene: on a card face
// or a gallery button, in its own colours, as a silhouette under a black tint,
// within the tile's round corners.

#include "platform/linux/PhotoDecoder.h"
#include "sdl/OffscreenView.h"
#include "support/PhotoFiles.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

using namespace pap::testing;

PictureRef photoPicture(const std::string& name, const PhotoBytes& bytes) {
    PhotoSquareResult read = PhotoDecoder::squareOf(bytes, 384);
    if (!read.square) throw std::runtime_error(read.problem);
    PictureLook look;
    look.photo = std::make_shared<const RgbaImage>(std::move(*read.square));
    return std::make_shared<const Picture>(name, std::move(look));
}

SceneObject& addButton(SceneObject& parent, const std::string& name, Vec2 at, const PictureRef& picture,
                       Color tint = Color::white()) {
    SceneObject& object = parent.addChild(name);
    object.localPosition = {at.x, at.y, 0};
    object.size = {200, 200};
    auto& button = object.addComponent<UiButton>();
    button.image.picture = picture;
    button.image.tint = tint;
    return object;
}

TEST(PhotoDraw, APhotoShowsItsOwnPixelsUprightAndAsASilhouetteUnderBlack) {
    OffscreenView view;
    SceneObject& menu = view.world.engine.createRoot("menu", Space::Screen);
    // Turned a quarter clockwise by its EXIF orientation: blue, red / white, green.
    const PictureRef grandma = photoPicture("Grandma", jpegBytes(quarters(120, 80), 6));
    addButton(menu, "seen", {400, 400}, grandma);
    addButton(menu, "unseen", {880, 400}, grandma, Color::black());

    const RgbaImage image = view.draw();
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    EXPECT_TRUE(near(pixel(image, 350, 350), blue, 40));
    EXPECT_TRUE(near(pixel(image, 450, 350), red, 40));
    EXPECT_TRUE(near(pixel(image, 350, 450), white, 40));
    EXPECT_TRUE(near(pixel(image, 450, 450), green, 40));
    for (const auto& [x, y] : {std::pair{830, 350}, {930, 350}, {830, 450}, {930, 450}}) {
        const Rgb p = pixel(image, x, y);
        EXPECT_LT(std::max({p.r, p.g, p.b}), 30) << x << "," << y;
    }
    // The photo fills its tile but not the tile's round corner: the corner pixel
    // shows what lies behind (the window's clear colour), not the blue of the photo.
    EXPECT_FALSE(near(pixel(image, 301, 301), blue, 60));
}

} // namespace
} // namespace pap::test

#include "GameIcon.h"

#include "frontend/sdl/TileComposer.h"

#include <algorithm>
#include <cmath>

namespace pap {

namespace {

// A card's outline: its colour darkened, so a white card still shows on a white desktop.
Color edgeOf(Color c) {
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.6f, 1};
}

// Lays a straight-alpha image over another at (left, top).
void drawOver(RgbaImage& canvas, const RgbaImage& image, int left, int top) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int cx = left + x, cy = top + y;
            if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) continue;
            const std::uint8_t* s = image.at(x, y);
            std::uint8_t* d = canvas.at(cx, cy);
            const float sa = s[3] / 255.f, da = d[3] / 255.f;
            const float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / oa));
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
}

// One card: the outline, then the card's own tile with its picture inside it.
RgbaImage cardImage(int width, int height, const GameIcon::Card& card) {
    const int edge = std::max(1, static_cast<int>(std::lround(width * 0.045f)));
    const float radius = width * 0.18f;
    RgbaImage image = TileComposer::compose({width, height, radius, edgeOf(card.background), nullptr});
    const RgbaImage inside = TileComposer::compose(
        {width - 2 * edge, height - 2 * edge, radius - edge, card.background, card.picture, 0.78f});
    drawOver(image, inside, edge, edge);
    return image;
}

} // namespace

RgbaImage GameIcon::draw(int size, const Card& back, const Card& face) {
    RgbaImage canvas;
    canvas.width = canvas.height = size;
    canvas.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
    // Two cards side by side, a little taller than wide, the face-up one lower,
    // as if just turned; apart, so both pictures show at the smallest size.
    const auto px = [size](float part) { return static_cast<int>(std::lround(size * part)); };
    const int width = px(0.47f), height = px(0.62f);
    drawOver(canvas, cardImage(width, height, back), px(0.02f), px(0.08f));
    drawOver(canvas, cardImage(width, height, face), size - px(0.02f) - width, px(0.30f));
    return canvas;
}

} // namespace pap

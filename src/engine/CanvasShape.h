#pragma once

#include "platform/Math.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace pap {

// The shape of the canvas the game is laid out on: landscape (a phone held
// sideways, a desktop window) or portrait (a phone held upright). The frontend
// says which fits its screen; the scene gives each shape its own layout.
enum class CanvasShape { Landscape, Portrait };

// The canvas of each shape in its reference pixels. Portrait is sized so that a
// 100 pixel button still comes to 48 CSS pixels on a 390 x 844 phone.
constexpr Vec2 landscapeCanvas{1280, 800};
constexpr Vec2 portraitCanvas{720, 1280};

constexpr Vec2 canvasSizeOf(CanvasShape shape) {
    return shape == CanvasShape::Portrait ? portraitCanvas : landscapeCanvas;
}

// The shape a screen of this width and height takes: portrait when taller than wide.
constexpr CanvasShape shapeOfScreen(float width, float height) {
    return height > width ? CanvasShape::Portrait : CanvasShape::Landscape;
}

// The proportions a canvas may take, its long side to its short: from an
// upright tablet's 4:3 to a tall phone's 21:9. A screen beyond them shows bars.
constexpr float squarestCanvas = 4.f / 3, longestCanvas = 21.f / 9;

// The canvas for a screen of this width and height: its shape's own, with one
// side grown to the screen's proportions (within squarestCanvas to
// longestCanvas), so that it covers the screen. A screen longer than the
// shape's canvas grows the long side, a squarer one the short side; the other
// side keeps its reference pixels.
inline Vec2 canvasForScreen(float width, float height) {
    const CanvasShape shape = shapeOfScreen(width, height);
    const Vec2 reference = canvasSizeOf(shape);
    if (!(width > 0) || !(height > 0)) return reference;
    const bool tall = shape == CanvasShape::Portrait;
    const float longSide = tall ? reference.y : reference.x, shortSide = tall ? reference.x : reference.y;
    const float wanted = std::clamp(tall ? height / width : width / height, squarestCanvas, longestCanvas);
    const Vec2 sides = wanted >= longSide / shortSide ? Vec2{shortSide * wanted, shortSide}
                                                      : Vec2{longSide, longSide / wanted};
    return tall ? Vec2{sides.y, sides.x} : sides;
}

constexpr std::string_view shapeName(CanvasShape shape) {
    return shape == CanvasShape::Portrait ? "portrait" : "landscape";
}

inline std::optional<CanvasShape> shapeNamed(std::string_view name) {
    if (name == "portrait") return CanvasShape::Portrait;
    if (name == "landscape") return CanvasShape::Landscape;
    return std::nullopt;
}

// How an object follows a canvas grown past its shape's own size (see
// canvasForScreen), in parts of the pixels grown: it moves by move times them
// and grows by grow times them. A control at the top left of a centred screen
// moves by (-0.5, -0.5), keeping to its corner; a whole-canvas backdrop grows by (1, 1).
struct Stretch {
    Vec2 move{};
    Vec2 grow{};
    bool operator==(const Stretch&) const = default;
};

// Where an object lies in one shape: its position from its parent, its size,
// and how it follows a grown canvas.
struct Placement {
    Vec3 position{};
    Vec2 size{1, 1};
    Stretch stretch{};
    bool operator==(const Placement&) const = default;
};

} // namespace pap

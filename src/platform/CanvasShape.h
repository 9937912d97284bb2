#pragma once

#include "platform/Math.h"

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

constexpr std::string_view shapeName(CanvasShape shape) {
    return shape == CanvasShape::Portrait ? "portrait" : "landscape";
}

inline std::optional<CanvasShape> shapeNamed(std::string_view name) {
    if (name == "portrait") return CanvasShape::Portrait;
    if (name == "landscape") return CanvasShape::Landscape;
    return std::nullopt;
}

// Where an object lies in one shape: its position from its parent, and its size.
struct Placement {
    Vec3 position{};
    Vec2 size{1, 1};
    bool operator==(const Placement&) const = default;
};

} // namespace pap

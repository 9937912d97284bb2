#pragma once

#include "frontend/sdl/Particles.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pap {

class Engine;
class Picture;
class UiText;

// One thing to draw, already placed on the canvas.
struct DrawItem {
    enum class Kind : std::uint8_t { Picture, Text, Effect };
    Kind kind = Kind::Picture;
    ObjectId object = 0;
    Vec2 centre;          // canvas pixels
    Vec2 size;            // canvas pixels, before the turn
    float widthScale = 1; // |cos| of the turn about the vertical axis
    float angle = 0;      // degrees, clockwise on screen
    float turnAngle = 0;  // the turn itself, in degrees
    // Picture: the picture (null for a plain panel of the tint's colour) and its tint.
    const Picture* picture = nullptr;
    Color tint;
    bool panel = false; // an image rather than a button: gentler corners, none when it fills the canvas
    // Text: the label, its size in canvas pixels and colour.
    const std::string* text = nullptr;
    float textSize = 0;
    // Effect: what the particles are worked out from.
    Particles::Effect effect;
};

// What the scene shows at this moment, in drawing order: the objects in world
// space through the main camera, then those in screen space, each in tree order
// and each object's components in their order. Taken after every frame; its
// signature tells whether anything visible changed since the last one.
class SceneSnapshot {
public:
    void capture(const Engine& engine);

    const std::vector<DrawItem>& items() const { return items_; }
    // Changes whenever something drawn would look different.
    std::uint64_t signature() const { return signature_; }
    // Something is moving by itself (a playing effect).
    bool animating() const { return animating_; }

private:
    void visit(const SceneObject& object, Space space, const Engine& engine);
    void add(const SceneObject& object, const Engine& engine);

    struct CameraView {
        bool present = false;
        Vec3 position;
        float unitsPerPixel = 1;
        float orthographicSize = 5;
    } camera_;
    std::vector<DrawItem> items_;
    std::uint64_t signature_ = 0;
    bool animating_ = false;
};

} // namespace pap

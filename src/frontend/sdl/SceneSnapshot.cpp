/*
 * Flattens the engine's scene tree into a list of draw items placed in canvas pixels, and hashes
 * that list into a signature. capture() drives it: it reads the main camera first, because add()
 * needs the camera to place world objects, then has visit() walk the tree once per space, and
 * hashes last. The items point at pictures and label strings held by the scene's components, so a
 * list must not be used after those components change or go.
 */
#include "frontend/sdl/SceneSnapshot.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ParticleEffect.h"
#include "platform/UiButton.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace pap {

namespace {

constexpr float degrees = 3.14159265358979f / 180;
// World text is sized in canvas pixels at the scene's usual zoom, and grows and
// shrinks with the camera like everything else in the world.
constexpr float usualOrthographicSize = 5;
// An effect smaller than this covers the whole canvas (the win splash's confetti).
constexpr float smallestEffectArea = 100;
// How a playing animation rocks its object: this far each way, this often.
constexpr float wobbleDegrees = 7;
constexpr double wobblePerSecond = 1.2;

// A 64-bit FNV-1a hash over the raw bytes of each value, so the order of the add() calls matters
// and a pointer counts by its address.
class Fnv {
public:
    template <class T> void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ull;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace

void SceneSnapshot::capture(const Engine& engine) {
    items_.clear();
    // add() only ever sets this flag to true, so it has to be lowered before each walk.
    animating_ = false;
    camera_ = {};
    if (const Camera* cam = engine.mainCamera()) {
        camera_.present = true;
        camera_.position = cam->object().position();
        camera_.unitsPerPixel = cam->unitsPerPixel();
        camera_.orthographicSize = cam->orthographicSize;
    }
    // Two full walks rather than one sorted list: every screen item lands after every world item,
    // even where a parent and child are in different spaces.
    for (Space space : {Space::World, Space::Screen})
        for (const auto& root : engine.roots()) visit(*root, space, engine);

    Fnv fnv;
    for (const DrawItem& item : items_) {
        fnv.add(item.kind);
        fnv.add(item.object);
        fnv.add(item.centre);
        fnv.add(item.size);
        fnv.add(item.widthScale);
        fnv.add(item.angle);
        fnv.add(item.picture);
        fnv.add(item.tint);
        fnv.add(item.panel);
        // The characters are hashed rather than the pointer, since a label can change while its
        // string stays at the same address.
        if (item.text) fnv.add(std::hash<std::string>{}(*item.text));
        fnv.add(item.textSize);
        fnv.add(item.effect.age);
    }
    signature_ = fnv.value();
}

// An inactive object hides its whole subtree, while one in the other space is only passed over and
// its children are still visited.
void SceneSnapshot::visit(const SceneObject& object, Space space, const Engine& engine) {
    if (!object.activeSelf()) return;
    if (object.space() == space) add(object, engine);
    for (const auto& child : object.children()) visit(*child, space, engine);
}

void SceneSnapshot::add(const SceneObject& object, const Engine& engine) {
    DrawItem base;
    base.object = object.id();
    const Vec3 p = object.position();
    float textScale = 1;
    if (object.space() == Space::Screen) {
        base.centre = {p.x, p.y};
        base.size = object.size;
    } else {
        if (!camera_.present) return; // the world is seen only through a camera
        const float upp = camera_.unitsPerPixel;
        // At 0.02 units per pixel, an object 1 unit right of and 1 unit above the camera lands 50
        // pixels right of and 50 above the canvas centre; y is subtracted because it grows
        // downwards on the canvas.
        base.centre = {Engine::canvasSize.x / 2 + (p.x - camera_.position.x) / upp,
                       Engine::canvasSize.y / 2 - (p.y - camera_.position.y) / upp};
        base.size = {object.size.x / upp, object.size.y / upp};
        // With an orthographic size of 10 the scale is 0.5, so a font size of 40 is drawn at 20
        // pixels.
        textScale = usualOrthographicSize / camera_.orthographicSize;
    }
    base.turnAngle = object.rotation.y;
    // A turn of 60 degrees gives 0.5 and one of 180 gives 1, as the absolute value drops the sign.
    base.widthScale = std::abs(std::cos(object.rotation.y * degrees));
    base.angle = -object.rotation.z; // counter-clockwise in the scene, y up
    // An animation controller told to "Play" (the promotion's envelope) rocks its object gently.
    if (const auto* animator = object.getComponent<Animator>(); animator && animator->GetBool("Play")) {
        base.angle +=
            wobbleDegrees * static_cast<float>(std::sin(engine.time() * wobblePerSecond * 2 * 3.14159265));
        animating_ = true;
    }

    for (const auto& component : object.components()) {
        // Each component starts from a fresh copy of the placement, so nothing set for one carries
        // over to the next.
        DrawItem item = base;
        if (const auto* button = dynamic_cast<const UiButton*>(component.get())) {
            // A button shows its picture whether or not it can be clicked.
            item.picture = button->image.picture.get();
            item.tint = button->shownTint();
        } else if (const auto* image = dynamic_cast<const UiImage*>(component.get())) {
            if (!image->enabled()) continue;
            item.picture = image->image.picture.get();
            item.tint = image->image.tint;
            item.panel = true;
        } else if (const auto* text = dynamic_cast<const UiText*>(component.get())) {
            if (!text->enabled() || text->text.empty()) continue;
            item.kind = DrawItem::Kind::Text;
            item.text = &text->text;
            item.textSize = text->fontSize * textScale;
            item.tint = text->color;
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(component.get())) {
            if (!effect->enabled() || !effect->isPlaying()) continue;
            item.kind = DrawItem::Kind::Effect;
            Particles::Effect& e = item.effect;
            e.kind = effect->kind;
            e.centre = base.centre;
            e.area = base.size;
            // The longer side decides: 60 by 40 spreads over the canvas, 60 by 120 keeps its own
            // area.
            if (effect->kind == "confetti" && std::max(e.area.x, e.area.y) < smallestEffectArea) {
                e.centre = Engine::canvasSize * 0.5f;
                e.area = Engine::canvasSize;
            }
            e.age = effect->age();
            e.duration = effect->duration;
            e.loop = effect->loop;
            // Stays the same throughout one play and changes with the next: object 3 at play count
            // 2 gives 23759, at count 3 it gives 23760.
            e.seed = object.id() * 7919 + static_cast<std::uint64_t>(effect->playCount());
            animating_ = true;
        } else {
            // Components of other types add no item.
            continue;
        }
        items_.push_back(item);
    }
}

} // namespace pap

#include "engine/DrawListBuilder.h"

#include "engine/Engine.h"
#include "engine/ParticleEffect.h"
#include "engine/Picture.h"
#include "engine/UiButton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace pap {

namespace {

constexpr float degrees = 3.14159265358979f / 180;
// World text is sized in canvas pixels at the scene's usual zoom (this size on
// the landscape canvas, as many pixels a world unit on any other), and grows and
// shrinks with the camera like everything else in the world.
constexpr float usualOrthographicSize = 5;
// An effect smaller than this covers the whole canvas (the win splash's confetti).
constexpr float smallestEffectArea = 100;
// How a playing animation rocks its object: this far each way, this often.
constexpr float wobbleDegrees = 7;
constexpr double wobblePerSecond = 1.2;
// An emoji sits inside its tile with a margin; an image file fills it.
constexpr float emojiScale = 0.78f;

// The keys' focus: a thick ring around the control or card, a little outside
// it, in a blue that stands out on the cream canvas and on every picture tile.
constexpr float focusMargin = 7;
constexpr float focusLineWidth = 7;
constexpr Color focusColour{0.08f, 0.38f, 0.95f, 1};

// Round corners: friendly ones for buttons, gentler ones for panels, none for
// whatever spans the canvas (a backdrop).
float buttonCorner(Vec2 size) {
    return 0.14f * std::min(size.x, size.y);
}
float panelCorner(Vec2 size) {
    return std::min(28.f, 0.08f * std::min(size.x, size.y));
}
bool spansCanvas(Vec2 size, Vec2 canvas) {
    return size.x >= canvas.x - 1 || size.y >= canvas.y - 1;
}

void setPicture(DrawItem& item, const PictureRef& picture) {
    item.picture = picture.get();
    item.kind = picture ? DrawItem::Kind::Picture : DrawItem::Kind::Rect;
    if (picture) item.pictureScale = picture->look().emoji.empty() ? 1 : emojiScale;
}

// A hash of what the items look like, word by word.
class Signature {
public:
    void add(std::uint64_t word) { hash_ = (hash_ ^ word) * 0x100000001b3ull + (hash_ >> 29); }
    void add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(static_cast<std::uint64_t>(bits));
    }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
    void add(Color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    void add(const DrawItem& item) {
        add(static_cast<std::uint64_t>(item.kind) | static_cast<std::uint64_t>(item.shape) << 8 |
            static_cast<std::uint64_t>(item.coversWindow) << 16);
        add(item.object);
        add(item.centre);
        add(item.size);
        add(item.scaleX);
        add(item.angle);
        add(item.tint);
        add(item.cornerRadius);
        add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item.picture)));
        if (!item.text.empty()) add(static_cast<std::uint64_t>(std::hash<std::string>{}(item.text)));
        add(item.fontSize);
        add(item.wrapWidth);
        add(item.lineWidth);
        if (item.clip) {
            add(item.clip->centre);
            add(item.clip->size);
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace

void DrawListBuilder::build(const Engine& engine, DrawList& out) {
    engine_ = &engine;
    out_ = &out;
    out.clear();
    canvas_ = engine.projection();
    for (Space space : {Space::World, Space::Screen})
        for (const auto& root : engine.roots()) visit(*root, space);
    addFocusRing();
    for (const OverlayLayer* layer : engine.overlayLayers()) layer->draw(out, engine.canvasSize());

    Signature signature;
    for (const DrawItem& item : out.items) signature.add(item);
    out.signature = signature.value();
}

void DrawListBuilder::visit(const SceneObject& object, Space space) {
    if (!object.activeSelf()) return;
    if (object.space() == space) add(object);
    for (const auto& child : object.children()) visit(*child, space);
}

void DrawListBuilder::add(const SceneObject& object) {
    const auto rect = canvas_.rectOf(object);
    if (!rect) return; // the world is seen only through a camera
    DrawItem base;
    base.object = object.id();
    if (object.space() == Space::World) base.clip = canvas_.worldClip;
    base.centre = rect->centre;
    base.size = rect->size;
    base.turn = object.rotation.y;
    base.scaleX = std::abs(std::cos(object.rotation.y * degrees));
    base.angle = 0.f - object.rotation.z; // counter-clockwise in the scene, y up (and never -0)
    const float usualSize = usualOrthographicSize * canvas_.canvas.y / landscapeCanvas.y;
    const float textScale = object.space() == Space::World ? usualSize / canvas_.orthographicSize : 1;
    // An animation controller told to "Play" (the promotion's envelope) rocks its object gently.
    if (const auto* animator = object.getComponent<Animator>(); animator && animator->GetBool("Play")) {
        base.angle +=
            wobbleDegrees * static_cast<float>(std::sin(engine_->time() * wobblePerSecond * 2 * 3.14159265));
        out_->animating = true;
    }

    for (const auto& component : object.components()) {
        if (const auto* button = dynamic_cast<const UiButton*>(component.get())) {
            // A button shows its picture whether or not it can be clicked.
            DrawItem& item = out_->items.emplace_back(base);
            setPicture(item, button->image.picture);
            item.tint = button->shownTint();
            item.cornerRadius = spansCanvas(item.size, canvas_.canvas) ? 0 : buttonCorner(item.size);
        } else if (const auto* image = dynamic_cast<const UiImage*>(component.get())) {
            if (!image->enabled()) continue;
            DrawItem& item = out_->items.emplace_back(base);
            setPicture(item, image->image.picture);
            item.tint = image->image.tint;
            item.cornerRadius = spansCanvas(item.size, canvas_.canvas) ? 0 : panelCorner(item.size);
        } else if (const auto* text = dynamic_cast<const UiText*>(component.get())) {
            if (!text->enabled() || text->text.empty()) continue;
            DrawItem& item = out_->items.emplace_back(base);
            item.kind = DrawItem::Kind::Text;
            item.text = text->text;
            item.fontSize = text->fontSize * textScale;
            item.wrapWidth = item.boxed() ? item.size.x : 0;
            item.tint = text->color;
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(component.get())) {
            if (!effect->enabled() || !effect->isPlaying()) continue;
            Particles::Effect e;
            e.kind = effect->kind;
            e.centre = base.centre;
            e.area = base.size;
            if (effect->kind == "confetti" && std::max(e.area.x, e.area.y) < smallestEffectArea) {
                e.centre = canvas_.canvas * 0.5f;
                e.area = canvas_.canvas;
            }
            e.age = effect->age();
            e.duration = effect->duration;
            e.loop = effect->loop;
            e.seed = object.id() * 7919 + static_cast<std::uint64_t>(effect->playCount());
            const std::size_t first = out_->items.size();
            addParticles(e, object.id());
            // The stars of a match in the world are cut off at the bar like the cards.
            for (std::size_t i = first; i < out_->items.size(); ++i) out_->items[i].clip = base.clip;
            out_->animating = true;
        }
    }
}

void DrawListBuilder::addFocusRing() {
    const SceneObject* focused = engine_->focusedObject();
    if (!focused) return;
    const auto rect = canvas_.rectOf(*focused);
    if (!rect) return;
    // Around the button, but never past the canvas's edges: a button that
    // fills the canvas (the win splash) gets its ring just inside them.
    const Vec2 low{std::max(0.f, rect->centre.x - rect->size.x / 2 - focusMargin),
                   std::max(0.f, rect->centre.y - rect->size.y / 2 - focusMargin)};
    const Vec2 high{std::min(canvas_.canvas.x, rect->centre.x + rect->size.x / 2 + focusMargin),
                    std::min(canvas_.canvas.y, rect->centre.y + rect->size.y / 2 + focusMargin)};
    DrawItem& ring = out_->add(DrawItem::Kind::Ring);
    ring.object = focused->id();
    ring.centre = (low + high) * 0.5f;
    ring.size = high - low;
    ring.lineWidth = focusLineWidth;
    ring.cornerRadius = buttonCorner(rect->size) + focusMargin;
    ring.tint = focusColour;
    if (focused->space() == Space::World) ring.clip = canvas_.worldClip;
}

void DrawListBuilder::addParticles(const Particles::Effect& effect, ObjectId object) {
    sprites_.clear();
    Particles::spritesOf(effect, sprites_);
    for (const ParticleSprite& s : sprites_) {
        DrawItem& item = out_->add(DrawItem::Kind::Particle);
        item.object = object;
        item.centre = s.centre;
        item.angle = s.angle;
        item.tint = s.color;
        if (s.shape == ParticleSprite::Shape::Star) {
            item.shape = DrawItem::Shape::Star;
            item.size = {s.size, s.size};
        } else {
            item.shape = DrawItem::Shape::Paper;
            item.size = {s.size * std::max(0.15f, s.squash), s.size * 0.6f};
        }
    }
}

DrawList drawListOf(const Engine& engine) {
    DrawList list;
    DrawListBuilder().build(engine, list);
    return list;
}

} // namespace pap

/*
 * Keeps the nodes of the scene tree. Path, activity and scene position are worked out on request
 * by walking up the parent links, so a change to an ancestor needs no refresh below it. Adding a
 * child, attaching a component and switching an object on all report to the engine through
 * markStartPending. The engine registers a node in its constructor and unregisters it in its
 * destructor, so it must outlive its nodes.
 */
#include "engine/SceneObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace pap {

// registerObject gets the object before name_, parent_ and the members declared after them are
// initialised, so it must not read them.
SceneObject::SceneObject(Engine& engine, std::string name, SceneObject* parent)
    : engine_(&engine), id_(engine.registerObject(*this)), name_(std::move(name)), parent_(parent) {
    // Copied once: a later setSpace on the parent does not reach children that already exist.
    if (parent_) space_ = parent_->space_;
}

SceneObject::~SceneObject() {
    // Children and components go first, so nothing below outlives its parent.
    components_.clear();
    children_.clear();
    // Comes last, so the id stays registered while the components and children are being
    // destroyed.
    engine_->unregisterObject(id_);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (active) engine_->markStartPending();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

Space SceneObject::space() const {
    return space_;
}

SceneObject& SceneObject::child(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("object " + path() + " has no child at position " + std::to_string(index) +
                                " (it has " + std::to_string(childCount()) + ")");
    return *children_[static_cast<std::size_t>(index)];
}

int SceneObject::siblingIndex() const {
    if (!parent_) {
        const auto& roots = engine_->roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        // Also the answer when the engine's roots do not hold this object, so 0 alone does not
        // prove that it is the first.
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

SceneObject& SceneObject::addChild(std::string name) {
    children_.push_back(std::make_unique<SceneObject>(*engine_, std::move(name), this));
    engine_->markStartPending();
    return *children_.back();
}

void SceneObject::reserve(std::size_t children, std::size_t components) {
    children_.reserve(children);
    components_.reserve(components);
}

SceneObject* SceneObject::findChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->position() + localPosition : localPosition;
}

std::optional<Placement> SceneObject::placementIn(CanvasShape shape) const {
    if (!placements_) return std::nullopt;
    return shape == CanvasShape::Portrait ? placements_->portrait : placements_->landscape;
}

void SceneObject::takeShape(CanvasShape shape, Vec2 grown) {
    const auto placement = placementIn(shape);
    if (!placement) return;
    const Stretch& stretch = placement->stretch;
    // Worked out from the stored placement, not from the present position, so repeated calls do
    // not add up: x 100 with move.x 0.5 on a canvas grown by 80 gives 140 each time.
    localPosition = placement->position + Vec3{stretch.move.x * grown.x, stretch.move.y * grown.y, 0};
    size = placement->size + Vec2{stretch.grow.x * grown.x, stretch.grow.y * grown.y};
}

void SceneObject::setPosition(Vec3 scenePosition) {
    // The inverse of position(): with the parent at x 10, scene x 25 is stored as 15.
    localPosition = parent_ ? scenePosition - parent_->position() : scenePosition;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    // The component must not be null. Its owner is set before it joins the list and the engine is
    // told.
    component->owner_ = this;
    components_.push_back(std::move(component));
    engine_->markStartPending();
    return *components_.back();
}

void SceneObject::throwMissingComponent(const char* kind) const {
    throw std::runtime_error("object " + path() + " has no component " + kind);
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Ownership is moved out before the erase, which would otherwise destroy the child.
    auto owned = std::move(*it);
    children_.erase(it);
    return owned;
}

} // namespace pap

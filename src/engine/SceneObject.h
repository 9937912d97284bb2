#pragma once

#include "engine/CanvasShape.h"
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace pap {

class Component;
class Engine;

using ObjectId = std::uint64_t;

// Boards live in world space under the camera; menus and panels in screen space,
// in pixels of the reference canvas (origin top left, y down).
enum class Space { World, Screen };

// A node of the scene tree. Objects are made and owned by the engine (roots) or
// by their parent (children); a component's references to objects stay valid for
// the life of the scene.
class SceneObject {
public:
    SceneObject(Engine& engine, std::string name, SceneObject* parent);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    ObjectId id() const { return id_; }
    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Names from the root joined by '/'.
    std::string path() const;

    bool activeSelf() const { return active_; }
    void SetActive(bool active);
    bool activeInHierarchy() const;

    Space space() const;
    void setSpace(Space space) { space_ = space; }

    SceneObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for a position the object does not have.
    SceneObject& child(int index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    int siblingIndex() const;
    SceneObject& addChild(std::string name);
    // Room made at once for the children and components the object will have,
    // when a scene knows them ahead.
    void reserve(std::size_t children, std::size_t components);
    // Null when no child has that name.
    SceneObject* findChild(const std::string& name) const;

    // Position relative to the parent, and in the scene (parent's position plus own).
    Vec3 localPosition{};
    Vec3 position() const;
    void setPosition(Vec3 scenePosition);
    // Width and height: world units in world space, canvas pixels in screen space.
    Vec2 size{1, 1};
    // Euler angles in degrees; cards turn about y, the vertical axis.
    Vec3 rotation{};

    // The object's places in the two shapes of the canvas, when the scene lays it
    // out anew in portrait; an object without them stays where it is.
    void setPlacements(Placement landscape, Placement portrait) { placements_ = {landscape, portrait}; }
    bool hasPortraitPlacement() const { return placements_.has_value(); }
    std::optional<Placement> placementIn(CanvasShape shape) const;
    // Moves and sizes the object to its place in that shape, on a canvas grown by
    // grown pixels past the shape's own (its stretch); its own moves since are dropped.
    void takeShape(CanvasShape shape, Vec2 grown = {});

    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    // Like getComponent, but throws naming the object and the kind when missing.
    template <class T> T& requireComponent() const {
        if (auto* typed = getComponent<T>()) return *typed;
        throwMissingComponent(typeid(T).name());
    }
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    [[noreturn]] void throwMissingComponent(const char* kind) const;
    std::unique_ptr<SceneObject> detachChild(SceneObject& child);

    Engine* engine_;
    ObjectId id_;
    std::string name_;
    SceneObject* parent_;
    bool active_ = true;
    Space space_ = Space::World;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Placements {
        Placement landscape;
        Placement portrait;
    };
    std::optional<Placements> placements_;
};

} // namespace pap

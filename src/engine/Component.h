#pragma once

#include "engine/SceneObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pap {

class ClassInfo;

// One step of a timed sequence: an action, or a wait in seconds.
struct SequenceStep {
    std::function<void()> action;
    double waitSeconds = 0;

    static SequenceStep Do(std::function<void()> f) { return {std::move(f), 0}; }
    static SequenceStep Wait(double seconds) { return {nullptr, seconds}; }
};
using Sequence = std::vector<SequenceStep>;

// Base of every component. Public fields of a derived class are its configuration
// (filled by the scene), created with their defaults.
class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Runs once, in the first frame in which the object is active in the
    // hierarchy and the component enabled.
    virtual void Start() {}
    // Runs every frame while both hold, after Start.
    virtual void Update() {}
    // Runs when the canvas takes another shape (the device turned), after every
    // object has moved to its place in it; also after a scene loads onto a
    // portrait canvas.
    virtual void CanvasShapeChanged() {}
    // Whether a press that moves pans something while this component is on (the
    // camera of a big board): only there is a moving press a drag rather than a tap.
    virtual bool pansOnDrag() const { return false; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool started() const { return started_; }

    SceneObject& object() const { return *owner_; }
    Engine& engine() const { return owner_->engine(); }
    // The registered class name ("MainScript"), or the C++ type name when unregistered.
    std::string className() const;

    // A delayed call of one of this component's own registered methods, by its
    // exact name. Never cancelled; a scene load discards it; skipped when the
    // object is gone by then.
    void Invoke(std::string_view methodName, double seconds);
    // A timed sequence owned by this component; steps before the first wait run at once.
    void StartSequence(Sequence steps);

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
};

} // namespace pap

#pragma once

#include "engine/CanvasShape.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/InputLayer.h"
#include "engine/KeyFocus.h"
#include "engine/OverlayLayer.h"
#include "engine/PointerPress.h"
#include "engine/Projection.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "platform/Settings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pap {

class AdClient;
class AudioPlayer;
class Camera;
class LinkOpener;
class Log;
class PhotoPicker;
class Profiles;
class ProgressStore;
class RandomSource;
class UiButton;

// The services the engine is given; the caller owns them and keeps them alive.
struct EngineServices {
    Log& log;
    ProgressStore& prefs;
    RandomSource& random;
    AudioPlayer& audio;
    LinkOpener& links;
    AdClient& ads;
    Settings settings;
    // Where the grown-ups choose photos inside the game; null on a platform that has no picker.
    PhotoPicker* photoPicker = nullptr;
    // The children who play and whose progress prefs answers for; null where the owner keeps one store.
    Profiles* profiles = nullptr;
};

// Builds the scene of an index into a freshly emptied engine. Throws when it cannot.
using SceneFactory = std::function<void(Engine& engine, int sceneIndex)>;

// The engine: the scene tree, the fixed 60 Hz frame loop, delayed calls by method
// name, timed sequences, clicks and input, and the services below the game.
//
// One frame, in this order: input (the input layers' first) and clicks; Start of newly active
// components; ticks in scene order; delayed calls and sequence steps that are due; then the frontend draws.
// Every handler runs inside an event boundary that logs a failure and goes on.
class Engine {
public:
    static constexpr int framesPerSecond = 60;

    Engine(ComponentRegistry& registry, EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    ComponentRegistry& registry() { return registry_; }
    Log& log() { return services_.log; }
    ProgressStore& prefs() { return services_.prefs; }
    RandomSource& random() { return services_.random; }
    AudioPlayer& audio() { return services_.audio; }
    LinkOpener& links() { return services_.links; }
    AdClient& ads() { return services_.ads; }
    const AdClient& ads() const { return services_.ads; }
    const Settings& settings() const { return services_.settings; }
    // The grown-ups' corner changes a setting while the game runs.
    void changeSettings(const Settings& settings) { services_.settings = settings; }
    PhotoPicker* photoPicker() const { return services_.photoPicker; }
    Profiles* profiles() const { return services_.profiles; }
    // This frame's input as the game sees it: what the input layers took is gone.
    const FrameInput& input() const { return input_; }
    // Whether this frame's press of mouse button 0 has moved far enough to be a
    // drag, on a board whose camera pans: it pans the camera, and its release
    // clicks nothing. Elsewhere a press that slides is still a tap.
    bool pointerDragging() const { return press_.dragging(); }
    // How far a press may move and still be a tap, in canvas pixels; the
    // frontend sets it from its screen's density.
    void setDragDistance(float canvasPixels) { press_.setDistance(canvasPixels); }
    // The canvas: its shape, which the frontend sets from its screen's, and its
    // size, the resolution of screen space: the shape's own, or grown to the
    // screen's proportions (canvasForScreen). A new shape or size re-lays every
    // object the scene places anew in it and tells every component; the game
    // goes on where it was.
    CanvasShape canvasShape() const { return shape_; }
    Vec2 canvasSize() const { return canvas_; }
    // How much larger the canvas is than its shape's own, in pixels.
    Vec2 canvasGrowth() const { return canvas_ - canvasSizeOf(shape_); }
    // The shape's own canvas.
    void setCanvasShape(CanvasShape shape) { setCanvasSize(canvasSizeOf(shape)); }
    // A canvas of this size: portrait when taller than wide, never smaller than its shape's own.
    void setCanvasSize(Vec2 size);

    // The button the keys' focus is on, while it is on screen; null when none.
    SceneObject* focusedObject() const { return focus_.focused(*this); }

    // The clock: frames advanced so far, and their time in seconds.
    long long frame() const { return frame_; }
    double time() const { return static_cast<double>(frame_) / framesPerSecond; }
    std::int64_t tickCountMs() const { return frame_ * 1000 / framesPerSecond; }
    // The millisecond tick count that the shuffle's generator seeds from: the
    // engine's own milliseconds, unless the owner sets a clock of its choice (a
    // session's seed or the system's monotonic clock).
    using TickClock = std::function<std::uint64_t()>;
    void setTickClock(TickClock clock) { tickClock_ = std::move(clock); }
    std::uint64_t runtimeTickCount() const {
        return tickClock_ ? tickClock_() : static_cast<std::uint64_t>(tickCountMs());
    }

    // Advances one frame with the player's input of that frame, as every
    // frontend reports it; the input layers have their share first.
    void step(const FrameInput& input = {});

    // Layers in front of the game, each its owner's, who keeps it alive as long
    // as the engine: an input layer sees each frame's input before the game
    // (InputLayer.h), an overlay layer is drawn above the scene (OverlayLayer.h).
    // A layer added later lies above those added before it.
    void addInputLayer(InputLayer& layer) { inputLayers_.push_back(&layer); }
    void addOverlayLayer(const OverlayLayer& layer) { overlayLayers_.push_back(&layer); }
    // The overlay layers, the lowest first.
    const std::vector<const OverlayLayer*>& overlayLayers() const { return overlayLayers_; }
    // What the owner does before each frame, outside any event (a scene it
    // loads there is loaded at once, and starts in that frame); none by default.
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }

    // The scene.
    SceneObject& createRoot(std::string name, Space space = Space::World);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // The object at a path of names from a root joined by '/'; null when none.
    SceneObject* findPath(const std::string& path) const;
    // The first object active in the hierarchy with this name, in tree order; null when none.
    SceneObject* find(const std::string& name) const;
    SceneObject* objectById(ObjectId id) const;
    // The main camera: the first enabled main Camera on an active object; null when none.
    Camera* mainCamera() const;
    // Like mainCamera, but throws when the scene has none.
    Camera& requireMainCamera() const;

    // A copy of original and everything below it, as a new root at position.
    SceneObject& instantiate(const SceneObject& original, Vec3 position);
    // Removes the object and everything below it at the end of the current event.
    void destroy(SceneObject& object);

    // Scene loading. The load happens once the current event has ended: every
    // object, delayed call and sequence goes; only the preference store stays.
    void setSceneFactory(SceneFactory factory) { factory_ = std::move(factory); }
    void loadScene(int sceneIndex);
    // Loads at once; for the application at start-up. Throws what the factory throws.
    void loadSceneNow(int sceneIndex);
    int scenesLoaded() const { return scenesLoaded_; }
    // A scene was loaded and its components have not had their start frame yet.
    bool sceneStarting() const { return sceneStarting_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Clicks. A click reaches a button only while it can receive one; on a locked
    // button it reaches only the listeners of a locked press.
    bool click(UiButton& button);
    // The top-most button or input-blocking image under a canvas point, screen
    // space above world space; null when nothing is there.
    SceneObject* hitTest(Vec2 canvasPoint) const;
    // The canvas rectangle of an object (centre and size), through the camera for world objects.
    using Rect = ScreenRect;
    std::optional<Rect> screenRect(const SceneObject& object) const;
    // The canvas as it lies in this frame, for whoever places many objects on it.
    Projection projection() const { return Projection::through(canvasSize(), mainCamera()); }

    // Delayed calls and sequences.
    void invoke(Component& component, std::string methodName, double seconds);
    void startSequence(Component& component, Sequence steps);
    std::size_t pendingCalls() const { return queue_.size(); }
    // The frame in which the next delayed call or sequence step is due; none while none waits.
    std::optional<long long> nextDueFrame() const {
        if (queue_.empty()) return std::nullopt;
        return queue_.begin()->first.first;
    }
    // Whether the method of component now running was reached by its delayed call
    // (rather than by a click, a script or another method).
    bool inDelayedCall(const Component& component, std::string_view method) const {
        return delayedComponent_ == &component && delayedMethod_ == method;
    }

    // Runs fn as one event: a failure is logged as one line naming where, and the
    // rest of fn is abandoned. At the end of the outermost event the store is
    // flushed and a requested scene load or removal takes place.
    void event(const std::string& where, const std::function<void()>& fn);

    // Runs a registered method of a component by its exact name, as a binding would.
    // Throws when the class has no such method.
    void callMethod(Component& component, const std::string& method, const std::string& arg = {});

    // Counts every object ever made and not yet removed.
    std::size_t objectCount() const { return objects_.size(); }

private:
    friend class SceneObject;
    friend class Component;
    ObjectId registerObject(SceneObject& object);
    void unregisterObject(ObjectId id);
    void markStartPending() { startPending_ = true; }

    struct Pending {
        long long dueFrame;
        std::uint64_t order;
        ObjectId object;
        Component* component;
        std::string method;                 // a delayed call, or
        std::shared_ptr<Sequence> sequence; // a sequence, resumed at step next
        std::size_t next = 0;
    };
    void schedule(Pending pending);
    void runSequence(Pending pending);
    void runStarts();
    void runUpdates();
    void runDue();
    FrameInput throughInputLayers(FrameInput input);
    void handlePointer();
    bool panningOn() const;
    bool dragPansAt(Vec2 canvasPoint) const;
    void endOfEvent();
    void layOut();
    void performSceneLoad(int sceneIndex);
    bool componentAlive(ObjectId object, const Component* component) const;
    std::unique_ptr<SceneObject> copyTree(const SceneObject& original, SceneObject* parent);

    ComponentRegistry& registry_;
    EngineServices services_;
    std::vector<InputLayer*> inputLayers_;
    std::vector<const OverlayLayer*> overlayLayers_;
    FrameInput input_;
    PointerPress press_;
    KeyFocus focus_;
    CanvasShape shape_ = CanvasShape::Landscape;
    Vec2 canvas_ = landscapeCanvas;
    long long frame_ = 0;
    TickClock tickClock_;
    std::function<void()> beforeFrame_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::unordered_map<ObjectId, SceneObject*> objects_;
    ObjectId nextId_ = 1;
    std::multimap<std::pair<long long, std::uint64_t>, Pending> queue_;
    std::uint64_t nextOrder_ = 0;
    SceneFactory factory_;
    std::optional<int> pendingLoad_;
    std::vector<ObjectId> pendingDestroy_;
    int scenesLoaded_ = 0;
    int eventDepth_ = 0;
    const Component* delayedComponent_ = nullptr; // the delayed call running, if any
    std::string_view delayedMethod_;
    bool startPending_ = true;
    bool sceneStarting_ = false;
    bool quitRequested_ = false;
    ObjectId pressedObject_ = 0;
};

// The platform's own component classes (UiButton, UiImage, UiText, Camera,
// ParticleEffect, Animator), for the scene loader.
void registerEngineComponents(ComponentRegistry& registry);

} // namespace pap

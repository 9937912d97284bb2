/*
 * Runs the scene frame by frame: step() filters the input, handles pointer and focus, then runs
 * Starts, Updates, due delayed calls and advertising. Game code runs with eventDepth_ raised,
 * mostly through event(), so destroy() and loadScene() only note what is wanted. When the depth is
 * back at zero, endOfEvent() saves progress, removes the noted objects and then loads the noted
 * scene. Whatever must outlast an event refers to objects by id, since a pointer may outlive its
 * object. Delays are counted in frames, not in clock time.
 */
#include "engine/Engine.h"

#include "engine/Camera.h"
#include "engine/UiButton.h"
#include "platform/AdClient.h"
#include "platform/Links.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace pap {

namespace {

// Rounds a wait up to whole frames. The small subtraction absorbs floating-point error: a product
// of 30.0000000001 gives 30 frames, while 30.2 gives 31. Zero, negative and NaN waits give 0.
long long framesFor(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<long long>(std::ceil(seconds * Engine::framesPerSecond - 1e-9));
}

// Visits parents before their children. With activeOnly an inactive object hides its whole
// subtree. It walks the live vectors, so visit must not add or remove objects.
template <class F>
void forEachInTree(const std::vector<std::unique_ptr<SceneObject>>& level, bool activeOnly, F&& visit) {
    for (const auto& object : level) {
        if (activeOnly && !object->activeSelf()) continue;
        visit(*object);
        forEachInTree(object->children(), activeOnly, visit);
    }
}

// The first active object, in tree order, for which match gives a result.
template <class R, class F> R* findInTree(const std::vector<std::unique_ptr<SceneObject>>& level, F&& match) {
    for (const auto& object : level) {
        if (!object->activeSelf()) continue;
        if (R* found = match(*object)) return found;
        if (R* found = findInTree<R>(object->children(), match)) return found;
    }
    return nullptr;
}

// A back key pressed and let go between two frames counts as held for one:
// the back key is read as held, and a quick press must not be lost.
FrameInput withBackPress(const FrameInput& input) {
    FrameInput out = input;
    if (input.keysPressed.has(Key::Back) || input.keysHeld.has(Key::Back)) out.backHeld = true;
    return out;
}

} // namespace

Engine::Engine(ComponentRegistry& registry, EngineServices services)
    : registry_(registry), services_(std::move(services)) {}

Engine::~Engine() {
    // Objects unregister themselves from objects_ as they go, so they go first.
    queue_.clear();
    roots_.clear();
}

ObjectId Engine::registerObject(SceneObject& object) {
    // Ids only count up and are not reused, so an old id finds nothing rather than a newer object.
    const ObjectId id = nextId_++;
    objects_[id] = &object;
    return id;
}

void Engine::unregisterObject(ObjectId id) {
    objects_.erase(id);
}

SceneObject* Engine::objectById(ObjectId id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
}

SceneObject& Engine::createRoot(std::string name, Space space) {
    roots_.push_back(std::make_unique<SceneObject>(*this, std::move(name), nullptr));
    roots_.back()->setSpace(space);
    markStartPending();
    return *roots_.back();
}

// Unlike find(), this takes the first root of the given name whether or not it is active, and it
// does not go back to try a second root of that name when a later part is missing. An empty path
// gives null.
SceneObject* Engine::findPath(const std::string& path) const {
    std::istringstream in(path);
    std::string part;
    if (!std::getline(in, part, '/')) return nullptr;
    SceneObject* current = nullptr;
    for (const auto& root : roots_)
        if (root->name() == part) {
            current = root.get();
            break;
        }
    while (current && std::getline(in, part, '/')) current = current->findChild(part);
    return current;
}

SceneObject* Engine::find(const std::string& name) const {
    return findInTree<SceneObject>(roots_, [&](SceneObject& o) { return o.name() == name ? &o : nullptr; });
}

Camera* Engine::mainCamera() const {
    return findInTree<Camera>(roots_, [](SceneObject& o) -> Camera* {
        auto* cam = o.getComponent<Camera>();
        return cam && cam->enabled() && cam->isMain ? cam : nullptr;
    });
}

Camera& Engine::requireMainCamera() const {
    if (Camera* cam = mainCamera()) return *cam;
    throw std::runtime_error("the scene has no main camera");
}

std::unique_ptr<SceneObject> Engine::copyTree(const SceneObject& original, SceneObject* parent) {
    auto copy = std::make_unique<SceneObject>(*this, original.name(), parent);
    copy->active_ = original.active_;
    copy->space_ = original.space_;
    copy->localPosition = original.localPosition;
    copy->size = original.size;
    copy->rotation = original.rotation;
    copy->placements_ = original.placements_;
    for (const auto& c : original.components()) {
        // Only the registered ClassInfo can copy the concrete type. A throw here leaves the scene
        // as it was, because instantiate() adds the finished tree to roots_ only afterwards.
        const ClassInfo* info = registry_.find(*c);
        if (!info)
            throw std::runtime_error("cannot copy " + original.path() +
                                     ": a component of an unregistered class");
        copy->attach(info->copy(*c));
    }
    for (const auto& child : original.children()) copy->children_.push_back(copyTree(*child, copy.get()));
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, Vec3 position) {
    auto copy = copyTree(original, nullptr);
    copy->localPosition = position;
    // The copy is a root, so the position given is its place in the world, and the original's own
    // rotation is dropped; its children keep theirs.
    copy->rotation = {};
    roots_.push_back(std::move(copy));
    markStartPending();
    return *roots_.back();
}

// Within an event the object lives on until the outermost event ends, so a component can destroy
// its own object and still finish its method. Asking twice does no harm: the second lookup of the
// id finds nothing.
void Engine::destroy(SceneObject& object) {
    pendingDestroy_.push_back(object.id());
    if (eventDepth_ == 0) endOfEvent();
}

// Several requests within one event load only the last scene asked for.
void Engine::loadScene(int sceneIndex) {
    pendingLoad_ = sceneIndex;
    if (eventDepth_ == 0) endOfEvent();
}

// Drops the current objects at once, whatever event is running, so it must not be called from a
// component of the scene being replaced.
void Engine::loadSceneNow(int sceneIndex) {
    performSceneLoad(sceneIndex);
}

void Engine::performSceneLoad(int sceneIndex) {
    if (!factory_) throw std::runtime_error("no scene to load: the engine was given no scene factory");
    // Whatever refers to the old scene's objects is cleared before the objects themselves. The
    // check for a factory comes earlier still, so without one the old scene stays whole.
    queue_.clear();
    pendingDestroy_.clear();
    pendingLoad_.reset();
    pressedObject_ = 0;
    press_.reset();
    focus_.reset();
    roots_.clear();
    startPending_ = true;
    // Stays true through the input handling of the next frame; step() clears it just before the
    // Starts.
    sceneStarting_ = true;
    factory_(*this, sceneIndex);
    ++scenesLoaded_;
    // The scene is written for the landscape canvas; on any other it is laid out anew.
    if (shape_ != CanvasShape::Landscape || canvas_ != landscapeCanvas) layOut();
}

void Engine::setCanvasSize(Vec2 size) {
    const CanvasShape shape = shapeOfScreen(size.x, size.y);
    const Vec2 own = canvasSizeOf(shape);
    // Each side is raised to at least the shape's own: 1000 x 700 becomes 1280 x 800, and 1500 x
    // 700 becomes 1500 x 800.
    const Vec2 canvas{std::max(size.x, own.x), std::max(size.y, own.y)};
    if (shape == shape_ && canvas == canvas_) return;
    shape_ = shape;
    canvas_ = canvas;
    // A press begun on the old layout is given up, since its points no longer lie over the same
    // things.
    press_.reset();
    pressedObject_ = 0;
    event("canvas shape", [&] { layOut(); });
}

// Every object moves first, so that a component told of the new shape finds
// the whole scene in it.
void Engine::layOut() {
    const Vec2 grown = canvasGrowth();
    // Inactive objects are moved and told as well, so they are already in the right place when
    // they are switched on later.
    const auto place = [this, grown](SceneObject& o, auto&& self) -> void {
        o.takeShape(shape_, grown);
        for (const auto& child : o.children()) self(*child, self);
    };
    const auto tell = [](SceneObject& o, auto&& self) -> void {
        for (const auto& component : o.components()) component->CanvasShapeChanged();
        for (const auto& child : o.children()) self(*child, self);
    };
    for (const auto& root : roots_) place(*root, place);
    for (const auto& root : roots_) tell(*root, tell);
}

std::optional<Engine::Rect> Engine::screenRect(const SceneObject& object) const {
    return projection().rectOf(object);
}

SceneObject* Engine::hitTest(Vec2 canvasPoint) const {
    // Candidates are gathered in drawing order, world before screen and each in tree order, then
    // searched backwards, so the object painted last is hit first. An image that does not block
    // input is left out and lets the press through to what lies below.
    std::vector<SceneObject*> order;
    for (Space space : {Space::World, Space::Screen})
        forEachInTree(roots_, true, [&](SceneObject& o) {
            if (o.space() != space) return;
            const auto* button = o.getComponent<UiButton>();
            const auto* image = o.getComponent<UiImage>();
            if ((button && button->enabled()) || (image && image->enabled() && image->blocksInput))
                order.push_back(&o);
        });
    const Projection canvas = projection();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto rect = canvas.rectOf(**it);
        // A world object also needs the point to be where the world is seen, so a card panned
        // under the bar of controls cannot be hit there.
        if (rect && rect->contains(canvasPoint) && canvas.reaches((*it)->space(), canvasPoint)) return *it;
    }
    return nullptr;
}

// Returns true only for an ordinary click. A locked button with listeners of its own runs those
// and still gives false.
bool Engine::click(UiButton& button) {
    if (button.locked() && !button.onLockedPress.empty()) {
        const auto listeners = button.onLockedPress;
        event("press on locked " + button.object().path(), [&] {
            for (const auto& l : listeners)
                if (l) l();
        });
        return false;
    }
    if (!button.canReceiveClick()) return false;
    // The listeners may change while they run (a gallery adds actions); run a copy.
    const auto listeners = button.onClick;
    event("click on " + button.object().path(), [&] {
        for (const auto& l : listeners)
            if (l.action) l.action();
    });
    return true;
}

// The top-most layer first: what a layer takes, those below it never see.
FrameInput Engine::throughInputLayers(FrameInput input) {
    for (auto layer = inputLayers_.rbegin(); layer != inputLayers_.rend(); ++layer)
        input = (*layer)->filter(input, canvasSize());
    return input;
}

void Engine::handlePointer() {
    if (input_.mouseDown) {
        // The press is tested where it began, if the input says so, because the pointer may have
        // moved on since. The object is kept by id, as it may be gone before the release.
        SceneObject* hit = hitTest(input_.pressedAt.value_or(input_.pointer));
        pressedObject_ = hit ? hit->id() : 0;
    }
    // A press and its release may come in the same frame; both halves then run here and the tap
    // still clicks.
    if (!input_.mouseUp) return;
    const bool wasDrag = press_.dragging();
    SceneObject* hit = hitTest(input_.pointer);
    const bool samePress = hit && hit->id() == pressedObject_;
    pressedObject_ = 0;
    if (!samePress || wasDrag) return; // a drag pans, it never clicks
    // The hit may be a blocking image without a button, which swallows the press.
    if (auto* button = hit->getComponent<UiButton>()) click(*button);
}

bool Engine::panningOn() const {
    return findInTree<Component>(roots_, [](SceneObject& o) -> Component* {
               for (const auto& c : o.components())
                   if (c->enabled() && c->pansOnDrag()) return c.get();
               return nullptr;
           }) != nullptr;
}

// Only the board pans: a press on a control above it (the bar's hint, a panel)
// stays a tap however it slides.
bool Engine::dragPansAt(Vec2 canvasPoint) const {
    if (!panningOn() || !projection().reaches(Space::World, canvasPoint)) return false;
    const SceneObject* hit = hitTest(canvasPoint);
    // Empty board, where nothing is hit, pans just as a card does.
    return !hit || hit->space() == Space::World;
}

void Engine::invoke(Component& component, std::string methodName, double seconds) {
    // The name is checked now, so a wrong one fails at the call that gave it and not some frames
    // later.
    const ClassInfo* info = registry_.find(component);
    if (!info || !info->findMethod(methodName))
        throw std::runtime_error("cannot call " + methodName + " later on " + component.className() + " of " +
                                 component.object().path() + ": no such method");
    // A wait of 0 is due in the current frame: asked for in an Update, it runs in runDue() of the
    // same step().
    schedule({frame_ + framesFor(seconds), 0, component.object().id(), &component, std::move(methodName),
              nullptr});
}

void Engine::startSequence(Component& component, Sequence steps) {
    Pending p{frame_,     0,  component.object().id(),
              &component, {}, std::make_shared<Sequence>(std::move(steps))};
    runSequence(std::move(p));
}

void Engine::schedule(Pending pending) {
    // The running number breaks ties: of two calls due in the same frame, the one scheduled first
    // runs first.
    pending.order = nextOrder_++;
    const auto key = std::make_pair(pending.dueFrame, pending.order);
    queue_.emplace(key, std::move(pending));
}

// Runs steps until a wait, then queues itself to go on after it. For Do A, Wait 1, Do B, the first
// call runs A and is queued with next at 2; runDue() later resumes at B.
void Engine::runSequence(Pending p) {
    auto& steps = *p.sequence;
    while (p.next < steps.size()) {
        const SequenceStep& s = steps[p.next++];
        if (!s.action) {
            p.dueFrame = frame_ + framesFor(s.waitSeconds);
            schedule(std::move(p));
            return;
        }
        bool failed = false;
        event("a timed step of " + p.component->className() + " on " + p.component->object().path(), [&] {
            try {
                s.action();
            } catch (...) {
                // event() logs the exception and does not pass it on, so this flag is how the loop
                // learns that the step failed.
                failed = true;
                throw;
            }
        });
        if (failed) return; // a failing step ends its sequence
    }
}

// The pointer is only compared, not followed, because the component may already have been deleted.
bool Engine::componentAlive(ObjectId object, const Component* component) const {
    const SceneObject* o = objectById(object);
    if (!o) return false;
    for (const auto& c : o->components())
        if (c.get() == component) return true;
    return false;
}

void Engine::callMethod(Component& component, const std::string& method, const std::string& arg) {
    const ClassInfo* info = registry_.find(component);
    const MethodInfo* m = info ? info->findMethod(method) : nullptr;
    if (!m)
        throw std::runtime_error(component.className() + " of " + component.object().path() +
                                 " has no method " + method);
    m->invoke(component, arg);
}

void Engine::runStarts() {
    if (!startPending_) return;
    // Cleared before any Start() runs, so that objects created or components enabled by one set it
    // again and get their turn in the next frame.
    startPending_ = false;
    std::vector<std::pair<ObjectId, Component*>> due;
    forEachInTree(roots_, true, [&](SceneObject& o) {
        for (const auto& c : o.components())
            if (!c->started_ && c->enabled_) due.emplace_back(o.id(), c.get());
    });
    for (const auto& entry : due) {
        Component* c = entry.second;
        // The list was made before the first Start() ran, and an earlier one may have switched
        // this component or its object off.
        if (c->started_ || !c->enabled_ || !c->object().activeInHierarchy()) continue;
        // Set before the call, so a Start() that throws is not run again.
        c->started_ = true;
        event("start of " + c->className() + " on " + c->object().path(), [c] { c->Start(); });
    }
}

void Engine::runUpdates() {
    // Collected first because an Update() may change the tree. The pointers hold through the loop,
    // as step() keeps the depth above zero and so puts removals and scene loads off.
    std::vector<Component*> ticking;
    ticking.reserve(objects_.size());
    forEachInTree(roots_, true, [&](SceneObject& o) {
        for (const auto& c : o.components())
            if (c->started_ && c->enabled_) ticking.push_back(c.get());
    });
    for (Component* c : ticking) {
        if (!c->enabled_ || !c->object().activeInHierarchy()) continue;
        // Does the work of event() by hand, so the label is put together only when an Update()
        // fails, not for each component in every frame.
        ++eventDepth_;
        try {
            c->Update();
        } catch (const std::exception& e) {
            log().write("tick of " + c->className() + " on " + c->object().path() + ": " + e.what());
        }
        --eventDepth_;
    }
}

void Engine::runDue() {
    while (!queue_.empty() && queue_.begin()->first.first <= frame_) {
        // Taken off the queue before it runs, since the call may schedule others. One that is due
        // at once is picked up by this same loop.
        Pending p = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        if (!componentAlive(p.object, p.component)) continue;
        if (p.sequence) {
            runSequence(std::move(p));
            continue;
        }
        Component* c = p.component;
        event("delayed call " + p.method + " of " + c->className() + " on " + c->object().path(), [&] {
            // Names the delayed call in progress for as long as it runs; a failing call is caught
            // by event(), so the reset below still happens.
            delayedComponent_ = c;
            delayedMethod_ = p.method;
            callMethod(*c, p.method);
        });
        delayedComponent_ = nullptr;
        delayedMethod_ = {};
    }
    event("advertising", [&] { ads().Update(time()); });
}

// Events nest: an inner one only lowers the depth, and the outermost one does the saving, removals
// and load. A standard exception is logged under where and goes no further, so one failing
// listener does not stop the frame.
void Engine::event(const std::string& where, const std::function<void()>& fn) {
    ++eventDepth_;
    try {
        fn();
    } catch (const std::exception& e) {
        log().write(where + ": " + e.what());
    }
    --eventDepth_;
    if (eventDepth_ == 0) endOfEvent();
}

void Engine::endOfEvent() {
    ++eventDepth_; // what runs here is part of the same event
    try {
        // Progress is saved before anything is removed or loaded, and a failed save holds up
        // neither.
        prefs().flush();
    } catch (const std::exception& e) {
        log().write(std::string("saving progress: ") + e.what());
    }
    for (ObjectId id : pendingDestroy_) {
        SceneObject* o = objectById(id);
        // An object removed along with its parent earlier in this loop is no longer found.
        if (!o) continue;
        if (SceneObject* parent = o->parent()) {
            parent->detachChild(*o);
        } else {
            std::erase_if(roots_, [o](const auto& r) { return r.get() == o; });
        }
    }
    pendingDestroy_.clear();
    --eventDepth_;
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        // Cleared before loading, so a load that fails is logged and not tried again at the next
        // event.
        pendingLoad_.reset();
        try {
            performSceneLoad(index);
        } catch (const std::exception& e) {
            log().write("loading scene " + std::to_string(index) + ": " + e.what());
        }
    }
}

void Engine::step(const FrameInput& input) {
    if (beforeFrame_) beforeFrame_();
    // Counted up before anything else, so waits run from this frame: three frames asked for in
    // frame 10 are due in frame 13.
    ++frame_;
    input_ = {};   // should a layer fail, nothing goes through it
    ++eventDepth_; // the whole frame is one event for saving, removals and loads
    event("input", [&] {
        input_ = throughInputLayers(withBackPress(input));
        // Must come before handlePointer(), which asks press_ whether the press being released was
        // a drag.
        press_.update(input_, [this](Vec2 origin) { return dragPansAt(origin); });
        handlePointer();
        focus_.update(*this, input_);
    });
    sceneStarting_ = false;
    // Starts come after the input and before the Updates, so an object made by a click starts and
    // gets its first Update() in the same frame.
    runStarts();
    runUpdates();
    runDue();
    event("links", [&] { links().poll(); }); // openers left running are reaped once they finish
    // With the depth back at zero, the removals and the scene load put off during the frame are
    // carried out here.
    --eventDepth_;
    endOfEvent();
}

} // namespace pap

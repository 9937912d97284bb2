/*
 * Makes a scene's live objects in an engine from its description. It goes in passes: all objects,
 * then all components, then the picture lists, and last the fields and click bindings, which may
 * point to any object or component, even a later one. Every component has a slot in one flat list,
 * found from its object's first slot, and its class sits at the same slot in a parallel list.
 * Whatever this program cannot provide is reported as a SceneError with its place in the scene
 * file.
 */
#include "scene/SceneBuilder.h"

#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "scene/SceneError.h"

#include <functional>
#include <unordered_map>

namespace pap {

namespace {

using Desc = SceneDescription;

// What a click does: the target's method, through its object's engine. The
// method's name is the engine's registry's, which lives as long as the engine;
// an action without an argument (a card's) fits in the function itself, so
// thousands of cards allocate none.
std::function<void()> clickAction(Component& target, const std::string& method, const std::string& arg) {
    if (arg.empty()) return [&target, &method] { target.object().engine().callMethod(target, method); };
    // The argument is copied into the function, as it belongs to the scene description, which need
    // not live as long as the button.
    return [&target, &method, arg] { target.object().engine().callMethod(target, method, arg); };
}

class Builder {
public:
    Builder(Engine& engine, const Desc& scene) : engine_(engine), scene_(scene) {}

    void run() {
        makeObjects();
        makeComponents();
        lists_.reserve(scene_.categories.size());
        // One list for each category, made before any field is set: fields that name the same
        // category all take the same entry.
        for (const auto& c : scene_.categories) lists_.push_back(PictureList::make(c.dealtList()));
        for (std::size_t o = 0; o < scene_.objects.size(); ++o) {
            const auto& components = scene_.objects[o].components;
            for (std::size_t c = 0; c < components.size(); ++c) {
                const std::size_t at = firstComponent_[o] + c;
                for (const auto& field : components[c].fields) setField(at, field, o, c);
                for (const auto& binding : components[c].onClick) bind(at, binding, o, c);
            }
        }
    }

private:
    // Fills objects_ in the description's order, so an index there is an index here. A parent must
    // come before its children, because it is looked up while the list is still growing.
    void makeObjects() {
        objects_.reserve(scene_.objects.size());
        for (const auto& desc : scene_.objects) {
            SceneObject& o = desc.parent < 0
                                 ? engine_.createRoot(desc.name, desc.space)
                                 : objects_[static_cast<std::size_t>(desc.parent)]->addChild(desc.name);
            o.reserve(desc.children.size(), desc.components.size());
            if (!desc.active) o.SetActive(false);
            o.localPosition = desc.position;
            o.size = desc.size;
            const Placement own{desc.position, desc.size, desc.stretch};
            // Objects with neither a portrait placement nor a stretch keep just the position and
            // size set above. One with a stretch alone uses its landscape placement for portrait
            // too.
            if (desc.portrait || desc.stretch != Stretch{}) o.setPlacements(own, desc.portrait.value_or(own));
            objects_.push_back(&o);
        }
    }

    static int index(std::size_t i) { return static_cast<int>(i); }

    const ClassInfo& classOf(const Desc::ComponentDesc& desc, std::size_t object, std::size_t component) {
        // The registry is asked once for each class name; later components of the class take the
        // remembered answer.
        auto [it, fresh] = byName_.emplace(desc.className, nullptr);
        if (fresh) it->second = engine_.registry().find(desc.className);
        if (!it->second)
            throw SceneError(scene_.file, scene_.placeOf(index(object), index(component)),
                             "this program has no component class \"" + desc.className + "\"");
        return *it->second;
    }

    // One list of every component, in the objects' order: an object's are
    // those from its first.
    void makeComponents() {
        firstComponent_.reserve(scene_.objects.size());
        for (const auto& desc : scene_.objects) {
            // Objects with 2, 0 and 3 components start at 0, 2 and 2, so the last object's second
            // component is in slot 3. An empty object shares its start with the next, which does
            // no harm as it has no slots.
            firstComponent_.push_back(components_.size());
            components_.resize(components_.size() + desc.components.size());
        }
        classes_.resize(components_.size());
        for (std::size_t o = 0; o < scene_.objects.size(); ++o) {
            const auto& components = scene_.objects[o].components;
            for (std::size_t c = 0; c < components.size(); ++c) {
                const ClassInfo& info = classOf(components[c], o, c);
                auto component = info.create();
                component->setEnabled(components[c].enabled);
                // attach takes the component over, and the list keeps a plain pointer to it. The
                // slot was sized beforehand and is null until this line.
                components_[firstComponent_[o] + c] = &objects_[o]->attach(std::move(component));
                classes_[firstComponent_[o] + c] = &info;
            }
        }
    }

    // A negative index means no object and gives null, so a field can be set to nothing.
    SceneObject* objectAt(int index) const {
        return index < 0 ? nullptr : objects_[static_cast<std::size_t>(index)];
    }
    // A target's place in the one list of components (its object must be set).
    std::size_t slotOf(Desc::ComponentTarget t) const {
        return firstComponent_[static_cast<std::size_t>(t.object)] + static_cast<std::size_t>(t.component);
    }
    Component* componentAt(Desc::ComponentTarget t) const {
        // The sign is tested before slotOf, which would turn a negative index into a huge one.
        return t.object < 0 ? nullptr : components_[slotOf(t)];
    }

    FieldValue valueOf(const Desc::FieldSetting& s) const {
        switch (s.kind) {
        case FieldKind::Object:
            // A single reference is the first entry of a list, which must therefore not be empty;
            // none is expressed by a negative index in it.
            return objectAt(s.objects.front());
        case FieldKind::ObjectArray: {
            std::vector<SceneObject*> out;
            out.reserve(s.objects.size());
            for (int o : s.objects) out.push_back(objectAt(o));
            return out;
        }
        case FieldKind::Component:
            return componentAt(s.components.front());
        case FieldKind::ComponentArray: {
            std::vector<Component*> out;
            out.reserve(s.components.size());
            for (const auto& t : s.components) out.push_back(componentAt(t));
            return out;
        }
        case FieldKind::PictureList:
            // Without a category the field gets a new list of its own, made from the pictures in
            // the setting.
            return s.category >= 0 ? lists_[static_cast<std::size_t>(s.category)]
                                   : PictureList::make(s.pictures);
        default:
            return s.scalar;
        }
    }

    void setField(std::size_t at, const Desc::FieldSetting& s, std::size_t object, std::size_t component) {
        const ClassInfo& info = *classes_[at];
        const FieldInfo* field = info.findField(s.field);
        // Only called when something fails, so setting thousands of fields does not pay for
        // describing their places.
        const auto place = [&] { return scene_.placeOf(index(object), index(component), s); };
        // The kind must match as well as the name, since valueOf picks the value's type by the
        // setting's kind and not by the class's field.
        if (!field || field->kind != s.kind)
            throw SceneError(scene_.file, place(), info.name + " of this program has no such field");
        try {
            field->set(*components_[at], valueOf(s));
        } catch (const std::exception& e) {
            // Errors from the field's setter are passed on with the place in the scene added,
            // keeping their own message.
            throw SceneError(scene_.file, place(), e.what());
        }
    }

    void bind(std::size_t at, const Desc::Binding& b, std::size_t object, std::size_t component) {
        // Null if the component is not a button. That and an unknown method are reported by the
        // same error below.
        auto* button = dynamic_cast<UiButton*>(components_[at]);
        Component* target = componentAt(b.target);
        const ClassInfo* info = classes_[slotOf(b.target)];
        const MethodInfo* method = info->findMethod(b.method);
        if (!button || !method)
            throw SceneError(scene_.file, scene_.placeOf(index(object), index(component), b),
                             "this program cannot make the binding to " + b.method);
        // Passes the registry's name and not b.method: clickAction keeps a reference to it, and
        // the binding's string lives only as long as the description.
        button->addListener(scene_.shown(b), clickAction(*target, method->name, b.arg));
    }

    Engine& engine_;
    const Desc& scene_;
    // Plain pointers to what the engine made; the Builder frees none of them.
    std::vector<SceneObject*> objects_;
    std::vector<std::size_t> firstComponent_;
    std::vector<Component*> components_;
    std::vector<const ClassInfo*> classes_;
    std::unordered_map<std::string, const ClassInfo*> byName_;
    std::vector<PictureListRef> lists_;
};

} // namespace

void buildScene(Engine& engine, const SceneDescription& scene) {
    Builder(engine, scene).run();
}

} // namespace pap

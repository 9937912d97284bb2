#include "scene/SceneBuilder.h"

#include "platform/Engine.h"
#include "platform/UiButton.h"
#include "scene/SceneError.h"

#include <unordered_map>

namespace pap {

namespace {

using Desc = SceneDescription;

class Builder {
public:
    Builder(Engine& engine, const Desc& scene) : engine_(engine), scene_(scene) {}

    void run() {
        makeObjects();
        makeComponents();
        lists_.reserve(scene_.categories.size());
        for (const auto& c : scene_.categories) lists_.push_back(PictureList::make(c.dealtList()));
        for (std::size_t o = 0; o < scene_.objects.size(); ++o) {
            const auto& desc = scene_.objects[o];
            for (std::size_t c = 0; c < desc.components.size(); ++c) {
                Component& component = *components_[o][c];
                const ClassInfo& info = *classes_[o][c];
                for (const auto& field : desc.components[c].fields) setField(component, info, field);
                for (const auto& binding : desc.components[c].onClick) bind(component, binding, o);
            }
        }
    }

private:
    void makeObjects() {
        objects_.reserve(scene_.objects.size());
        for (const auto& desc : scene_.objects) {
            SceneObject& o = desc.parent < 0
                                 ? engine_.createRoot(desc.name, desc.space)
                                 : objects_[static_cast<std::size_t>(desc.parent)]->addChild(desc.name);
            if (!desc.active) o.SetActive(false);
            o.localPosition = desc.position;
            o.size = desc.size;
            if (desc.portrait) o.setPlacements({desc.position, desc.size}, *desc.portrait);
            objects_.push_back(&o);
        }
    }

    std::string placeOf(const std::string& place, std::size_t object) const {
        return place.empty() ? scene_.placeOf(static_cast<int>(object)) : place;
    }

    const ClassInfo& classOf(const Desc::ComponentDesc& desc, std::size_t object) {
        auto [it, fresh] = byName_.emplace(desc.className, nullptr);
        if (fresh) it->second = engine_.registry().find(desc.className);
        if (!it->second)
            throw SceneError(scene_.file, placeOf(desc.place, object),
                             "this program has no component class \"" + desc.className + "\"");
        return *it->second;
    }

    void makeComponents() {
        components_.resize(scene_.objects.size());
        classes_.resize(scene_.objects.size());
        for (std::size_t o = 0; o < scene_.objects.size(); ++o) {
            for (const auto& desc : scene_.objects[o].components) {
                const ClassInfo& info = classOf(desc, o);
                auto component = info.create();
                component->setEnabled(desc.enabled);
                components_[o].push_back(&objects_[o]->attach(std::move(component)));
                classes_[o].push_back(&info);
            }
        }
    }

    SceneObject* objectAt(int index) const {
        return index < 0 ? nullptr : objects_[static_cast<std::size_t>(index)];
    }
    Component* componentAt(Desc::ComponentTarget t) const {
        return t.object < 0
                   ? nullptr
                   : components_[static_cast<std::size_t>(t.object)][static_cast<std::size_t>(t.component)];
    }

    FieldValue valueOf(const Desc::FieldSetting& s) const {
        switch (s.kind) {
        case FieldKind::Object:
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
            return s.category >= 0 ? lists_[static_cast<std::size_t>(s.category)]
                                   : PictureList::make(s.pictures);
        default:
            return s.scalar;
        }
    }

    void setField(Component& component, const ClassInfo& info, const Desc::FieldSetting& s) {
        const FieldInfo* field = info.findField(s.field);
        if (!field || field->kind != s.kind)
            throw SceneError(scene_.file, s.place, info.name + " of this program has no such field");
        try {
            field->set(component, valueOf(s));
        } catch (const std::exception& e) {
            throw SceneError(scene_.file, s.place, e.what());
        }
    }

    void bind(Component& component, const Desc::Binding& b, std::size_t object) {
        auto* button = dynamic_cast<UiButton*>(&component);
        Component* target = componentAt(b.target);
        const ClassInfo* info = engine_.registry().find(*target);
        const MethodInfo* method = info ? info->findMethod(b.shown.method) : nullptr;
        if (!button || !method)
            throw SceneError(scene_.file, placeOf(b.place, object),
                             "this program cannot make the binding to " + b.shown.method);
        Engine& engine = engine_;
        button->addListener(b.shown, [&engine, target, method = b.shown.method, arg = b.shown.arg] {
            engine.callMethod(*target, method, arg);
        });
    }

    Engine& engine_;
    const Desc& scene_;
    std::vector<SceneObject*> objects_;
    std::vector<std::vector<Component*>> components_;
    std::vector<std::vector<const ClassInfo*>> classes_;
    std::unordered_map<std::string, const ClassInfo*> byName_;
    std::vector<PictureListRef> lists_;
};

} // namespace

void buildScene(Engine& engine, const SceneDescription& scene) {
    Builder(engine, scene).run();
}

} // namespace pap

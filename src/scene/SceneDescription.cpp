/*
 * Lookups over a resolved scene and the wording of its places for messages. The finders scan in
 * order and answer the first match, while the placeOf overloads build on one another, from object
 * to component to field or binding, into a JSON pointer.
 */
#include "scene/SceneDescription.h"

#include "scene/JsonFile.h"

namespace pap {

int SceneDescription::findObject(const std::string& path) const {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].path == path) return static_cast<int>(i);
    return -1;
}

int SceneDescription::findComponent(int object, const std::string& className) const {
    // An index out of range counts as not found, so findObject's -1 can be passed straight in.
    if (object < 0 || object >= static_cast<int>(objects.size())) return -1;
    const auto& components = objects[static_cast<std::size_t>(object)].components;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].className == className) return static_cast<int>(i);
    return -1;
}

std::string SceneDescription::placeOf(int object) const {
    // Climbs to the nearest object that has a place. With object 3 at "/objects/3", its child
    // without a place gives "/objects/3/board"; object 3 itself gives no suffix.
    for (int o = object; o >= 0; o = objects[static_cast<std::size_t>(o)].parent) {
        const auto& desc = objects[static_cast<std::size_t>(o)];
        if (desc.place.empty()) continue;
        return o == object ? desc.place : desc.place + "/board";
    }
    return "";
}

std::string SceneDescription::placeOf(int object, int component) const {
    const auto& desc = objects[static_cast<std::size_t>(object)];
    if (desc.place.empty()) return placeOf(object);
    const auto& className = desc.components[static_cast<std::size_t>(component)].className;
    return jsonPlace(jsonPlace(desc.place, "components"), className);
}

std::string SceneDescription::placeOf(int object, int component, const FieldSetting& field) const {
    return jsonPlace(placeOf(object, component), field.field);
}

std::string SceneDescription::placeOf(int object, int component, const Binding& binding) const {
    // An object without a place has no "onClick" of its own in the file, so the board's place
    // stands for the binding.
    if (objects[static_cast<std::size_t>(object)].place.empty()) return placeOf(object);
    return jsonPlace(jsonPlace(placeOf(object, component), "onClick"),
                     static_cast<std::size_t>(binding.index));
}

// Both target indexes are used unchecked, so the binding must be resolved.
ClickBinding SceneDescription::shown(const Binding& binding) const {
    const auto& target = objects[static_cast<std::size_t>(binding.target.object)];
    const auto& component = target.components[static_cast<std::size_t>(binding.target.component)];
    return ClickBinding{target.path, component.className, binding.method, binding.arg};
}

// The pointer leads into categories and holds only while that vector is unchanged.
const Category* SceneDescription::findCategory(const std::string& id) const {
    for (const auto& c : categories)
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace pap

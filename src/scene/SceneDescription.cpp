#include "scene/SceneDescription.h"

namespace pap {

int SceneDescription::findObject(const std::string& path) const {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].path == path) return static_cast<int>(i);
    return -1;
}

int SceneDescription::findComponent(int object, const std::string& className) const {
    if (object < 0 || object >= static_cast<int>(objects.size())) return -1;
    const auto& components = objects[static_cast<std::size_t>(object)].components;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].className == className) return static_cast<int>(i);
    return -1;
}

std::string SceneDescription::placeOf(int object) const {
    for (int o = object; o >= 0; o = objects[static_cast<std::size_t>(o)].parent) {
        const auto& desc = objects[static_cast<std::size_t>(o)];
        if (desc.place.empty()) continue;
        return o == object ? desc.place : desc.place + "/board";
    }
    return "";
}

const Category* SceneDescription::findCategory(const std::string& id) const {
    for (const auto& c : categories)
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace pap

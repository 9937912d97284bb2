/*
 * Searches the registered classes, methods and fields, answering a miss with null so that the
 * caller decides whether it is an error.
 */
#include "engine/Registry.h"

namespace pap {

const MethodInfo* ClassInfo::findMethod(const std::string& methodName) const {
    for (const auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

const FieldInfo* ClassInfo::findField(const std::string& fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const ClassInfo* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// typeid gives the component's exact run-time class, so an unregistered class derived from a
// registered one is not found under its base.
const ClassInfo* ComponentRegistry::find(const Component& component) const {
    auto it = byType_.find(std::type_index(typeid(component)));
    return it == byType_.end() ? nullptr : it->second;
}

// Sorted by name, as the map is.
std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) out.push_back(name);
    return out;
}

} // namespace pap

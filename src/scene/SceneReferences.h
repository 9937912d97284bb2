#pragma once

#include "scene/JsonFile.h"
#include "scene/SceneDescription.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pap {

class SceneFile;

// Resolves what the scene file names, against the objects read so far and the
// registry's classes: an object by its path, from a root ("Menu/Play") or from
// the object that holds the reference ("." itself, "./Child", "../Sibling");
// the objects of {"childrenOf": path} and {"descendantsOf": path}; the component
// on an object that fits a field; a component class by its name; a button's
// click binding. Fails at the first name that names nothing.
class SceneReferences {
public:
    using Target = SceneDescription::ComponentTarget;

    // The scene and its roots are the parser's, read as they grow.
    SceneReferences(const SceneFile& file, const SceneDescription& scene, const std::vector<int>& roots,
                    const ComponentRegistry& registry);
    ~SceneReferences();

    int resolvePath(const Json& json, const std::string& place, int from, const std::string& note) const;
    // The child of that name of an object, or the root of that name for -1; -1 when none.
    int childNamed(int parent, const std::string& name) const;
    // A component as written: an object's path, or {"object": path, "component": class}.
    Target resolveComponent(const FieldInfo& field, const Json& json, const std::string& place, int from,
                            const std::string& note);
    // The one component on an object that fits the field (of that class, when
    // named); none when there is none and none is required.
    Target componentOn(const FieldInfo& field, int object, const std::string* className,
                       const std::string& place, const std::string& note, bool required);
    // The objects of {"childrenOf": path} or {"descendantsOf": path}, and which of the two it is.
    std::vector<int> objectsOf(const Json& json, const std::string& place, int from, const std::string& note,
                               bool& descendants) const;
    SceneDescription::Binding readBinding(const Json& json, const std::string& place, int object,
                                          const std::string& note, std::size_t index) const;

    const ClassInfo& classNamed(const std::string& name, const std::string& place,
                                const std::string& note) const;
    // One component of the class, made once and never started: what a field's
    // values and a component's fit are tried on.
    Component& prototype(const ClassInfo& info);

private:
    std::vector<std::string> pathParts(const std::string& written, const std::string& place, int from,
                                       const std::string& note) const;
    [[noreturn]] void noObjectAt(const std::string& written, const std::string& path, const std::string& part,
                                 const std::string& place, const std::string& note) const;
    // The method of that name a click can call.
    const MethodInfo& methodNamed(const ClassInfo& info, const std::string& name, const std::string& place,
                                  const std::string& note) const;
    std::string bindingArg(const Json& json, const MethodInfo& method, const std::string& shownName,
                           const std::string& place, const std::string& note) const;

    const SceneFile& file_;
    const SceneDescription& scene_;
    const std::vector<int>& roots_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::unique_ptr<Component>> prototypes_;
};

} // namespace pap

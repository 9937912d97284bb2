/*
 * Turns the names written in a scene file into indices into the scene's object list, and into
 * component indices within an object. Object references go through a single path walk from the
 * roots; component and click-binding lookups build on the object it gives, then search that
 * object's components. The scene and its roots are held by reference and read afresh on each call,
 * so a lookup sees the objects added up to that moment. Faults go to the scene file's fail call,
 * which does not return, so the code after a check relies on what was checked.
 */
#include "scene/SceneReferences.h"

#include "scene/SceneFile.h"

#include <algorithm>
#include <initializer_list>

namespace pap {

// Stores references and copies nothing, so the file, scene, roots and registry must outlive this
// object. The parser keeps that by declaring its own file, scene and roots before this member:
// they are built earlier and destroyed later.
SceneReferences::SceneReferences(const SceneFile& file, const SceneDescription& scene,
                                 const std::vector<int>& roots, const ComponentRegistry& registry)
    : file_(file), scene_(scene), roots_(roots), registry_(registry) {}

SceneReferences::~SceneReferences() = default;

// ---- classes -------------------------------------------------------------------

const ClassInfo& SceneReferences::classNamed(const std::string& name, const std::string& place,
                                             const std::string& note) const {
    if (const ClassInfo* info = registry_.find(name)) return *info;
    file_.fail(place, "unknown component class \"" + name + "\"" + suggestion(name, registry_.names()), note);
}

// Made on first use and kept under the class name, so later calls for that class give the same
// instance, with whatever state earlier callers left on it. The reference stays valid while this
// object lives, since adding other classes to the map moves nothing. Filling this map is why the
// component lookups are not const.
Component& SceneReferences::prototype(const ClassInfo& info) {
    auto& slot = prototypes_[info.name];
    if (!slot) slot = info.create();
    return *slot;
}

// ---- paths ---------------------------------------------------------------------

std::vector<std::string> SceneReferences::pathParts(const std::string& written, const std::string& place,
                                                    int from, const std::string& note) const {
    // Appends the names between slashes: "Menu/Play" gives "Menu" and "Play". The loop runs while
    // start is at most the size, so "Menu/" gives "Menu" and an empty name, which lets the caller
    // report a trailing slash instead of dropping it. At least one part is always added.
    const auto split = [](const std::string& path, std::vector<std::string>& parts) {
        for (std::size_t start = 0, slash; start <= path.size(); start = slash + 1) {
            slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            parts.push_back(path.substr(start, slash - start));
        }
    };
    // Only a leading "." or ".." step makes a path relative; a name such as ".x" is looked up from
    // the roots. In a path from a root, "." and ".." further along are taken as ordinary names.
    const bool relative =
        written == "." || written == ".." || written.rfind("./", 0) == 0 || written.rfind("../", 0) == 0;
    std::vector<std::string> parts, writtenParts;
    // A relative path starts from the holder's own full path, and the written steps are applied to
    // it. From "Menu/Play", "../Quit" pops "Play" and adds "Quit", giving "Menu/Quit". The index
    // from is used only here, so it must be a real object whenever the path is relative.
    if (relative) split(scene_.objects[static_cast<std::size_t>(from)].path, parts);
    split(written, writtenParts);
    for (const std::string& part : writtenParts) {
        if (relative && part == ".") continue;
        if (relative && part == "..") {
            // One part left means a root object, which has no parent to go up to. Stopping here
            // also keeps the list from becoming empty, so the result names at least one object.
            if (parts.size() <= 1)
                file_.fail(place, "\"" + written + "\" goes above the root of the scene", note);
            parts.pop_back();
            continue;
        }
        if (part.empty()) file_.fail(place, "\"" + written + "\" has an empty name in it", note);
        parts.push_back(part);
    }
    return parts;
}

// Gathers the names that were possible at the level where the walk stopped, so the suggestion
// comes from true siblings; an empty path stands for the root level. The scan over the whole scene
// happens only on the way to a failure.
void SceneReferences::noObjectAt(const std::string& written, const std::string& path, const std::string& part,
                                 const std::string& place, const std::string& note) const {
    std::vector<std::string> siblings;
    for (const auto& o : scene_.objects) {
        const bool sibling =
            path.empty() ? o.parent < 0
                         : o.parent >= 0 && scene_.objects[static_cast<std::size_t>(o.parent)].path == path;
        if (sibling) siblings.push_back(o.name);
    }
    file_.fail(place,
               "no object at \"" + written + "\": " + (path.empty() ? "no root" : path + " has no child") +
                   " named \"" + part + "\"" + suggestion(part, siblings),
               note);
}

// A linear search that gives the first match. Names are unique among siblings, so the order does
// not decide the result.
int SceneReferences::childNamed(int parent, const std::string& name) const {
    const auto& list = parent < 0 ? roots_ : scene_.objects[static_cast<std::size_t>(parent)].children;
    for (const int i : list)
        if (scene_.objects[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

// Relative paths are first made full, then walked from the roots like the others. The part list is
// never empty, so a normal return is a valid index, never -1, and callers index with it unchecked.
int SceneReferences::resolvePath(const Json& json, const std::string& place, int from,
                                 const std::string& note) const {
    if (!json.is_string()) file_.fail(place, "must be the path of an object, not " + typeName(json), note);
    const auto& written = json.get_ref<const std::string&>();
    if (written.empty()) file_.fail(place, "an empty path names no object", note);
    // Walk the names, to say which one is missing.
    int at = -1;
    // Here at is the object reached so far, with -1 for the level above the roots, which is what
    // childNamed expects for a root lookup.
    for (const auto& part : pathParts(written, place, from, note)) {
        const int next = childNamed(at, part);
        if (next < 0)
            noObjectAt(written, at < 0 ? "" : scene_.objects[static_cast<std::size_t>(at)].path, part, place,
                       note);
        at = next;
    }
    return at;
}

std::vector<int> SceneReferences::objectsOf(const Json& json, const std::string& place, int from,
                                            const std::string& note, bool& descendants) const {
    const bool children = json.contains("childrenOf");
    descendants = json.contains("descendantsOf");
    // Equal flags mean both keys or neither. JSON that is not an object contains no key, so it
    // ends here too.
    if (children == descendants)
        file_.fail(place,
                   "a list of objects is an array, {\"childrenOf\": path} or {\"descendantsOf\": path}",
                   note);
    static const SceneFile::Keys keys{"childrenOf", "descendantsOf", "component"};
    // "component" is let through for the caller's use; this function does not read it.
    file_.checkKeys(json, place, keys, note);
    const char* key = children ? "childrenOf" : "descendantsOf";
    const int root = resolvePath(json[key], jsonPlace(place, key), from, note);
    // Direct children only, in their stored order, as a copy.
    if (children) return scene_.objects[static_cast<std::size_t>(root)].children;
    // Tree order lists an object's descendants right after it.
    std::vector<int> out;
    // The slash at the end matters: with the prefix "Menu/", a following root "MenuBar" ends the
    // run, where "Menu" alone would take it in. The loop stops at the first object outside the
    // prefix, so it needs each object to be stored before its descendants, with nothing else
    // between them.
    const std::string prefix = scene_.objects[static_cast<std::size_t>(root)].path + "/";
    for (std::size_t i = static_cast<std::size_t>(root) + 1;
         i < scene_.objects.size() && scene_.objects[i].path.rfind(prefix, 0) == 0; ++i)
        out.push_back(static_cast<int>(i));
    return out;
}

// ---- components ----------------------------------------------------------------

SceneReferences::Target SceneReferences::componentOn(const FieldInfo& field, int object,
                                                     const std::string* className, const std::string& place,
                                                     const std::string& note, bool required) {
    const auto& desc = scene_.objects[static_cast<std::size_t>(object)];
    Target found;
    int matches = 0;
    for (std::size_t c = 0; c < desc.components.size(); ++c) {
        const auto& comp = desc.components[c];
        if (className && comp.className != *className) continue;
        const ClassInfo* info = registry_.find(comp.className);
        // The description holds class names, not live components, so the fit is tried on the
        // class's prototype. A field without an accepts test takes a component of any registered
        // class.
        if (!info || (field.accepts && !field.accepts(prototype(*info)))) continue;
        // Keeps the first match but goes on counting, because a second one makes the reference
        // ambiguous: two fitting components give matches == 2 and a failure below.
        if (matches++ == 0) found = {object, static_cast<int>(c)};
    }
    if (matches == 1) return found;
    // Not required excuses only a missing component. Several that fit still fail, even for an
    // optional lookup.
    if (matches == 0 && !required) return {};
    if (className && matches == 0) {
        // Tells apart a class that is on the object but does not fit the field from one that is
        // not there at all, since the file's writer mends them differently.
        const bool present = std::any_of(desc.components.begin(), desc.components.end(),
                                         [&](const auto& comp) { return comp.className == *className; });
        file_.fail(place,
                   present ? *className + " on " + desc.path + " does not fit the field " + field.name
                           : desc.path + " has no component " + *className,
                   note);
    }
    if (matches == 0)
        file_.fail(place, desc.path + " has no component that fits the field " + field.name, note);
    file_.fail(place,
               desc.path + " has several components that fit the field " + field.name +
                   "; name one: {\"object\": path, \"component\": class}",
               note);
}

SceneReferences::Target SceneReferences::resolveComponent(const FieldInfo& field, const Json& json,
                                                          const std::string& place, int from,
                                                          const std::string& note) {
    // The short form names only the object, so it works when exactly one component there fits the
    // field. The object form can add the class to choose among several.
    if (json.is_string())
        return componentOn(field, resolvePath(json, place, from, note), nullptr, place, note, true);
    if (!json.is_object())
        file_.fail(place, "must be " + kindName(field.kind) + ", not " + typeName(json), note);
    static const SceneFile::Keys keys{"object", "component"};
    file_.checkKeys(json, place, keys, note);
    const Json& object = file_.require(json, "object", place, "a component reference", note);
    const int o = resolvePath(object, jsonPlace(place, "object"), from, note);
    const auto component = json.find("component");
    if (component == json.end()) return componentOn(field, o, nullptr, place, note, true);
    const std::string where = jsonPlace(place, "component");
    if (!component->is_string()) file_.fail(where, "a class name is a text", note);
    const std::string className = component->get<std::string>();
    // Called for its check alone: a misspelt class is reported as unknown, with a suggestion,
    // before the object is searched for it.
    classNamed(className, where, note);
    return componentOn(field, o, &className, where, note, true);
}

// ---- click bindings ------------------------------------------------------------

std::string SceneReferences::bindingArg(const Json& json, const MethodInfo& method,
                                        const std::string& shownName, const std::string& place,
                                        const std::string& note) const {
    const auto it = json.find("arg");
    // A present "arg" is refused here whatever its value, even null, so a text that would go
    // nowhere is not silently ignored. An empty text is accepted for a method that takes one.
    if (!method.takesText) {
        if (it != json.end()) file_.fail(jsonPlace(place, "arg"), shownName + " takes no argument", note);
        return {};
    }
    if (it == json.end()) file_.fail(place, shownName + " takes a text: give it as \"arg\"", note);
    if (!it->is_string()) file_.fail(jsonPlace(place, "arg"), "the argument is a text", note);
    return it->get<std::string>();
}

const MethodInfo& SceneReferences::methodNamed(const ClassInfo& info, const std::string& name,
                                               const std::string& place, const std::string& note) const {
    if (const MethodInfo* method = info.findMethod(name)) return *method;
    std::vector<std::string> names;
    for (const auto& m : info.methods) names.push_back(m.name);
    file_.fail(place,
               info.name + " has no method \"" + name + "\" that a click can call" + suggestion(name, names),
               note);
}

SceneDescription::Binding SceneReferences::readBinding(const Json& json, const std::string& place, int object,
                                                       const std::string& note, std::size_t index) const {
    if (!json.is_object())
        file_.fail(place, "a click binding is {\"target\": path, \"component\": class, \"method\": name}",
                   note);
    // "onlyWith" is allowed as a key but not acted on here; whether the binding is in the scene is
    // the parser's question.
    static const SceneFile::Keys keys{"target", "component", "method", "arg", "onlyWith"};
    file_.checkKeys(json, place, keys, note);
    // All three keys are checked before any is read, because operator[] on a const Json needs the
    // key to exist.
    for (const char* key : {"target", "component", "method"})
        file_.require(json, key, place, "a click binding", note);
    const int target = resolvePath(json["target"], jsonPlace(place, "target"), object, note);
    const Json& component = json["component"];
    const std::string componentPlace = jsonPlace(place, "component");
    if (!component.is_string()) file_.fail(componentPlace, "a class name is a text", note);
    const std::string className = component.get<std::string>();
    const ClassInfo& info = classNamed(className, componentPlace, note);
    const std::string& targetPath = scene_.objects[static_cast<std::size_t>(target)].path;
    // Looks up by class name alone. No field is involved in a click binding, so there is no fit
    // test as in componentOn.
    const int c = scene_.findComponent(target, className);
    if (c < 0) file_.fail(componentPlace, targetPath + " has no component " + className, note);
    const Json& method = json["method"];
    if (!method.is_string()) file_.fail(jsonPlace(place, "method"), "a method name is a text", note);
    const std::string methodName = method.get<std::string>();
    const MethodInfo& m = methodNamed(info, methodName, jsonPlace(place, "method"), note);
    std::string arg = bindingArg(json, m, className + "." + methodName, place, note);
    // The target is stored as object and component indices, so those must keep their places in the
    // scene after this. The method is kept by name, and index is passed through from the caller.
    return SceneDescription::Binding{{target, c}, methodName, std::move(arg), static_cast<int>(index)};
}

} // namespace pap

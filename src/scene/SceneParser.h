#pragma once

#include "scene/JsonFile.h"
#include "scene/SceneContext.h"
#include "scene/SceneDescription.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pap {

class CategoryLoader;
class ClassInfo;
class ComponentRegistry;
struct FieldInfo;
struct MethodInfo;

// Reads a scene file and everything it uses (its categories and icons), checks
// every class, field, value, reference and binding against the registry, and
// gives the resolved description. Throws SceneError at the first fault.
//
// The scene file (assets/scene.json is the full example; its folder is the
// assets folder):
//   {"categories": ["animals", ...],      the files categories/<id>.json, the first the default
//    "photoCategory": {"id": "photos", "name": "Our photos", "cardBack": "home", "mostDealt": 154},
//                                         the family's photos (the context's folder) as one
//                                         more category, there when two of them or more
//                                         can be shown; the card back is a listed
//                                         category's (the parent's choice over it), and
//                                         the most pictures a level deals: no more photos
//                                         are read, and a few repeat up to it
//    "icons": [{"name": "PlayIcon", "emoji": "▶️", "background": "#7ED957"}, ...],
//    "sounds": ["match", "applause"],     the sounds the fields may name, each one
//                                         the game can play (the context's soundProblem)
//    "objects": [ root objects ]}
//
// An object: "name" (no '/'; unique among its siblings), "active" (true), "space"
// ("world" or "screen", roots only; children share it), "position" ([x, y] or
// [x, y, z], from the parent), "size" ([w, h]), "portrait" ({"position", "size"}:
// where it goes on a portrait canvas, each part as in landscape where not given;
// an object with none stays as it is there), "components", "comment",
// "onlyWith" (a category id: a root object, or one in "children" or a row, is in
// the scene only when that category is; a click binding takes it too), and its
// children from one of:
//   "children": [ objects ]
//   "row": {"step": [x, y], "children": [ objects ]}
//       the children that are in the scene, centred on the owner step apart,
//       each from its own position; "portrait": {"step": [x, y]} their step on a
//       portrait canvas
//   "board": {"cards": 12, "columns": 4 or "rows": 3, "cardSize": [w, h], "spacing": [x, y]}
//   "board": {"cards": 12, "fit": {"area": [w, h], "largestCard": 2.6, "gap": 0.2}}
//       a level's cards Card0..Card11 in rows from the top, the last row centred;
//       with "fit", square cards as large as the area allows (up to "largestCard"),
//       "gap" times a card's size apart, in the columns that leave the fewest
//       empty places and make a block shaped most like the area;
//       each with a UiButton bound to its own card component's click method (the
//       context's card class and method); "portrait": { the same layout keys }
//       lays the same cards out anew on a portrait canvas;
//   "grid": {"count": 100 or {"picturesOf": id}, "columns": 5, "cellSize": [w, h],
//            "spacing": [x, y], "first": 1, "perPage": 20, "page": { object },
//            "template": { object }}
//       the template once a cell, in rows around the owner (y down on the screen),
//       with "{i}" (0, 1, ...), "{n}" (first + i) and "{p}" (the page, from 1)
//       filled in its texts; the template's position adds to its cell's; with
//       "perPage" the cells go onto copies of the page template; "portrait":
//       {"columns", "cellSize", "spacing"} lays the same pages out on a portrait
//       canvas (each part as in landscape where not given).
//
// Components: {"ClassName": {field: value, ..., "enabled": false}}, in the order
// written. A UiButton also takes "onClick": [{"target": path, "component": class,
// "method": name, "arg": text}], "arg" exactly when the method takes a text.
// Values by the field's kind: numbers, true/false, texts; an object as its path
// (or null); a component as the path of an object with one component that fits,
// or {"object": path, "component": class}; arrays of either, or
// {"childrenOf": path} / {"descendantsOf": path, "component": class}; a picture as
// {"category": id, "picture": name}, {"category": id, "cardBack": true} or
// {"icon": name}; a picture list as {"category": id} (the category's one list
// of the load) or an array of pictures; a sound by its name.
//
// Paths name objects from a root ("Menu/Play"), or from the object that holds
// the reference ("." itself, "./Child", "../Sibling").
class SceneParser {
public:
    SceneParser(std::filesystem::path file, const SceneContext& context);
    ~SceneParser();

    SceneDescription parse();

private:
    struct Pending {
        int object;
        int component;
        const Json* json;
        const ClassInfo* info;
        std::string note;
        std::string place;
    };
    // One field's value being read: where it is written, and on which object.
    struct FieldRead {
        const FieldInfo& field;
        const Json& value;
        const std::string& place;
        int object;
        const std::string& note;
    };
    using FieldReader = void (SceneParser::*)(const FieldRead& read, SceneDescription::FieldSetting& out);
    using Keys = std::vector<std::string>;
    using Target = SceneDescription::ComponentTarget;

    // The one way a fault is reported: the file, the place in it, the problem,
    // and where a template was being filled in.
    [[noreturn]] void fail(const std::string& place, const std::string& problem,
                           const std::string& note = {}) const;
    // Refuses the first key of a JSON object that is not among keys, in the words
    // of unknown ("unknown key", "UiText has no field") and with the nearest key.
    void checkKeys(const Json& json, const std::string& place, const Keys& keys, const std::string& note,
                   const std::string& unknown = "unknown key") const;
    const Json& require(const Json& json, const char* key, const std::string& place, const std::string& what,
                        const std::string& note) const;

    void reserveObjects(const Json& objects);
    long objectsIn(const Json& object) const;
    void readTop(const Json& top);
    void readCategories(const Json& json);
    void readPhotoCategory(const Json& json);
    PictureRef chosenCardBack(const Category& sceneDefault) const;
    // Whether an object or a binding is in the scene: one with "onlyWith" only
    // when the category it names is there.
    bool isPresent(const Json& json, const std::string& place, const std::string& note) const;
    std::vector<int> readChildList(const Json& json, const std::string& where, int parent,
                                   const std::string& note);
    void readRow(const Json& json, const std::string& place, int owner, const std::string& note);
    void readSounds(const Json& json);
    int readObject(const Json& json, const std::string& place, int parent, const std::string& note);
    int addObject(std::string name, const std::string& place, int parent, const std::string& note);
    void readPlacement(const Json& json, const std::string& place, int index, const std::string& note);
    Stretch readStretch(const Json& json, const std::string& place, const std::string& note) const;
    Placement readPortrait(const Json& json, Placement landscape, const std::string& place,
                           const std::string& note) const;
    void offsetChild(int child, Vec3 offset, const std::optional<Vec3>& portraitOffset);
    void readChildren(const Json& json, const std::string& place, int index, const std::string& note);
    void readComponents(const Json& json, const std::string& place, int object, const std::string& note);
    struct CellLayout;
    struct GridPlan;
    void readGrid(const Json& json, const std::string& place, int owner, const std::string& note);
    GridPlan gridPlan(const Json& json, const std::string& place, int owner, const std::string& note) const;
    CellLayout portraitGrid(const Json& json, const GridPlan& plan, const std::string& place,
                            const std::string& note) const;
    void fillGrid(const GridPlan& plan, const std::string& place, int owner, const std::string& note);
    int gridCount(const Json& json, const std::string& place, const std::string& note) const;
    const Json* pageTemplate(const Json& json, const std::string& place, const std::string& note) const;
    void readBoard(const Json& json, const std::string& place, int owner, const std::string& note);
    CellLayout boardLayout(const Json& json, int cards, const std::string& place,
                           const std::string& note) const;
    CellLayout fittedLayout(const Json& json, int cards, const std::string& place,
                            const std::string& note) const;
    double readNumber(const Json& json, bool positive, const std::string& place,
                      const std::string& note) const;
    int boardColumns(const Json& json, int cards, const std::string& place, const std::string& note) const;
    void addCards(const CellLayout& layout, const std::optional<CellLayout>& portrait, int cards, int owner,
                  const std::string& note);
    void checkCardClass(const std::string& place, const std::string& note) const;
    const Json& keep(Json json);

    Vec3 readPosition(const Json& json, const std::string& place, const std::string& note) const;
    Vec2 readPair(const Json& json, const char* what, bool positive, const std::string& place,
                  const std::string& note) const;
    int readCount(const Json& json, int least, const std::string& place, const std::string& note) const;

    void readComponentBody(const Pending& pending);
    void checkBodyKeys(const Pending& pending, bool isButton) const;
    SceneDescription::FieldSetting readField(const FieldInfo& field, const Json& value,
                                             const std::string& place, int object, const std::string& note);
    void checkWithPrototype(const ClassInfo& info, const FieldInfo& field,
                            const SceneDescription::FieldSetting& s, const std::string& place,
                            const std::string& note);
    [[noreturn]] void wrongKind(const FieldRead& read) const;
    void readInt(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readReal(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readBool(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readText(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readSound(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readPictureField(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readPictureList(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readObjectField(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readObjectArray(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readComponentField(const FieldRead& read, SceneDescription::FieldSetting& out);
    void readComponentArray(const FieldRead& read, SceneDescription::FieldSetting& out);
    static FieldReader readerOf(FieldKind kind);

    SceneDescription::Binding readBinding(const Json& json, const std::string& place, int object,
                                          const std::string& note, std::size_t index);
    std::string bindingArg(const Json& json, const MethodInfo& method, const std::string& shownName,
                           const std::string& place, const std::string& note) const;

    int resolvePath(const Json& json, const std::string& place, int from, const std::string& note) const;
    // The child of that name of an object, or the root of that name for -1; -1 when none.
    int childNamed(int parent, const std::string& name) const;
    std::vector<std::string> pathParts(const std::string& written, const std::string& place, int from,
                                       const std::string& note) const;
    [[noreturn]] void noObjectAt(const std::string& written, const std::string& path, const std::string& part,
                                 const std::string& place, const std::string& note) const;
    Target resolveComponent(const FieldInfo& field, const Json& json, const std::string& place, int from,
                            const std::string& note);
    Target componentOn(const FieldInfo& field, int object, const std::string* className,
                       const std::string& place, const std::string& note, bool required);
    std::vector<int> objectsOf(const Json& json, const std::string& place, int from, const std::string& note,
                               bool& descendants);
    PictureRef readPicture(const Json& json, const std::string& place, const std::string& note) const;
    PictureRef readIcon(const Json& json, const std::string& place, const std::string& note) const;
    PictureRef namedPicture(const Json& json, const Category& category, const std::string& place,
                            const std::string& note) const;
    const Category& categoryOf(const Json& json, const std::string& place, const std::string& note) const;
    int categoryIndex(const std::string& id) const;

    Component& prototype(const ClassInfo& info);
    const ClassInfo& classNamed(const std::string& name, const std::string& place,
                                const std::string& note) const;

    std::filesystem::path file_;
    const SceneContext& context_;
    const ComponentRegistry& registry_;
    std::unique_ptr<CategoryLoader> categories_;
    std::string photoCategoryId_; // the photo category's id, whether or not it has photos
    SceneDescription scene_;
    std::vector<int> roots_; // the root objects, in order
    std::vector<Pending> pending_;
    std::deque<Json> kept_; // the expanded copies of templates, which pending_ points into
    std::map<std::string, std::unique_ptr<Component>> prototypes_;
};

} // namespace pap

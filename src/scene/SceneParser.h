#pragma once

#include "scene/FieldReaders.h"
#include "scene/JsonFile.h"
#include "scene/SceneContext.h"
#include "scene/SceneDescription.h"
#include "scene/SceneFile.h"
#include "scene/SceneLayouts.h"
#include "scene/SceneReferences.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pap {

class CategoryLoader;
struct PhotoCategoryPlan;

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
//
// The parser reads the file's top and its objects in tree order; the layouts
// make the children of rows, grids and boards; every component's body is read
// once all objects are there, each field by its kind, its references resolved
// against the whole tree.
class SceneParser final : private ObjectReader {
public:
    SceneParser(std::filesystem::path file, const SceneContext& context);
    ~SceneParser();

    SceneDescription parse();

private:
    // A component whose body waits until every object is there for it to refer to.
    struct Pending {
        int object;
        int component;
        const Json* json;
        const ClassInfo* info;
        std::string note;
        std::string place;
    };

    void readTop(const Json& top);
    void readCategories(const Json& json);
    void readPhotoCategory(const Json& json);
    void readPhotos(const PhotoCategoryPlan& plan, int mostDealt);
    PictureRef chosenCardBack(const Category& sceneDefault) const;
    void readSounds(const Json& json);
    void reserveObjects(const Json& objects);
    // Whether an object or a binding is in the scene: one with "onlyWith" only
    // when the category it names is there.
    bool isPresent(const Json& json, const std::string& place, const std::string& note) const;

    int readObject(const Json& json, const std::string& place, int parent, const std::string& note) override;
    std::vector<int> readChildList(const Json& json, const std::string& where, int parent,
                                   const std::string& note) override;
    int addObject(std::string name, const std::string& place, int parent, const std::string& note) override;
    void readPlacement(const Json& json, const std::string& place, int index, const std::string& note);
    Stretch readStretch(const Json& json, const std::string& place, const std::string& note) const;
    Placement readPortrait(const Json& json, Placement landscape, const std::string& place,
                           const std::string& note) const;
    void readChildren(const Json& json, const std::string& place, int index, const std::string& note);
    void readComponents(const Json& json, const std::string& place, int object, const std::string& note);

    void readComponentBody(const Pending& pending);
    void checkBodyKeys(const Pending& pending, bool isButton) const;
    void readClickBindings(const Json& json, const std::string& place, const Pending& pending,
                           SceneDescription::ComponentDesc& desc) const;

    SceneFile file_;
    const SceneContext& context_;
    std::unique_ptr<CategoryLoader> categories_;
    std::string photoCategoryId_; // the photo category's id, whether or not it has photos
    SceneDescription scene_;
    std::vector<int> roots_; // the root objects, in order
    std::vector<Pending> pending_;
    Json top_; // the file as read, which pending_ points into
    SceneReferences references_;
    FieldReaders fields_;
    SceneLayouts layouts_;
};

} // namespace pap

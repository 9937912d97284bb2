/*
 * Turns a scene's JSON into a SceneDescription in two passes. The first reads the categories,
 * photos and sounds, then walks the objects depth first, entering each in one flat list where
 * parents and children know each other by index; rows, grids and boards go out to the layouts,
 * which call back in to add what they make. Component bodies met on the way are only queued, and
 * the second pass reads their fields and click bindings. Faults go to the scene file's fail with
 * the place in the JSON, and the code after such a call relies on it not returning.
 */
#include "scene/SceneParser.h"

#include "engine/UiButton.h"
#include "platform/Log.h"
#include "scene/CategoryLoader.h"
#include "scene/PhotoCategory.h"

#include <algorithm>
#include <optional>

namespace pap {

namespace fs = std::filesystem;

// A file named without a folder has an empty parent path, so "." stands in as the categories'
// folder. The layouts get this parser as their reader of objects and keep references to the file
// and the scene, so those members are changed in place and never swapped for others.
SceneParser::SceneParser(fs::path file, const SceneContext& context)
    : file_(std::move(file)), context_(context),
      categories_(std::make_unique<CategoryLoader>(
          file_.path().parent_path().empty() ? fs::path(".") : file_.path().parent_path(), context.pictures,
          context.pictureNameProblem)),
      references_(file_, scene_, roots_, context.registry), fields_(file_, scene_, references_),
      layouts_(file_, scene_, context, references_, *this) {}

SceneParser::~SceneParser() = default;

// The steps of reading a scene: the file's top (categories, photos, icons,
// sounds) and its objects in tree order, then the components' bodies, whose
// references may name any object of the tree.
SceneDescription SceneParser::parse() {
    // Assigned in place: the layouts hold a reference to this very member.
    scene_ = {};
    roots_.clear();
    scene_.file = file_.path();
    scene_.assetsDir = file_.path().parent_path();
    std::error_code ec;
    // With an error code, a look-up that fails counts as "not there" and is reported as a scene
    // fault, instead of a filesystem exception leaving from here.
    if (!fs::exists(file_.path(), ec)) file_.fail("", "no such scene file");
    // The JSON is kept in a member because the queued component bodies are pointers into it until
    // the second pass has read them.
    top_ = readJsonFile(file_.path());
    readTop(top_);
    for (const Pending& p : pending_) readComponentBody(p);
    pending_.clear();
    // A member is not moved from on return by itself; without the move the whole description would
    // be copied.
    return std::move(scene_);
}

// ---- the top of the file -------------------------------------------------

// Room for the objects the file makes, counted before they are read, so that
// the list is not moved as it grows. (A grid over a category's pictures counts
// as none: the list then grows as it must.)
void SceneParser::reserveObjects(const Json& objects) {
    long made = 0;
    // The cap is applied after each root, so a huge count written in the file can neither run the
    // sum up nor reserve more places than addObject would let be filled.
    for (const auto& root : objects) made = std::min(made + layouts_.objectsIn(root), mostObjects);
    scene_.objects.reserve(static_cast<std::size_t>(made));
}

void SceneParser::readTop(const Json& top) {
    if (!top.is_object()) file_.fail("", "a scene file is a JSON object with \"objects\"");
    static const SceneFile::Keys keys{"comment", "categories", "photoCategory", "icons", "sounds", "objects"};
    file_.checkKeys(top, "", keys, "");
    // The order matters: the photo category takes its card back from a listed category, and the
    // objects' "onlyWith" is answered from the categories known by then.
    if (const auto it = top.find("categories"); it != top.end()) readCategories(*it);
    if (const auto it = top.find("photoCategory"); it != top.end()) readPhotoCategory(*it);
    if (const auto it = top.find("icons"); it != top.end())
        scene_.icons = categories_->loadIcons(*it, file_.path(), "/icons");
    if (const auto it = top.find("sounds"); it != top.end()) readSounds(*it);
    const auto objects = top.find("objects");
    if (objects == top.end()) file_.fail("", "the key \"objects\" is missing");
    if (!objects->is_array()) file_.fail("/objects", "must be an array of objects");
    reserveObjects(*objects);
    // The place holds the index as written, also after an object that is left out, so a message
    // points to the right entry of the file. Parent -1 marks a root.
    for (std::size_t i = 0; i < objects->size(); ++i)
        if (isPresent((*objects)[i], jsonPlace("/objects", i), ""))
            readObject((*objects)[i], jsonPlace("/objects", i), -1, "");
}

void SceneParser::readCategories(const Json& json) {
    if (!json.is_array()) file_.fail("/categories", "must be an array of category ids");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string place = jsonPlace("/categories", i);
        const Json& id = json[i];
        if (!id.is_string()) file_.fail(place, "a category id is a text, not " + typeName(id));
        const auto& text = id.get_ref<const std::string&>();
        // Checked before the loading, since the id goes into a file's name.
        if (!CategoryLoader::isCategoryId(text))
            file_.fail(place,
                       "\"" + text + "\" cannot name a category file: use letters, digits, '-' and '_'");
        if (scene_.findCategory(text)) file_.fail(place, "the category \"" + text + "\" is listed twice");
        scene_.categories.push_back(categories_->loadCategory(text));
    }
}

void SceneParser::readPhotoCategory(const Json& json) {
    const std::string place = "/photoCategory";
    if (!json.is_object())
        file_.fail(place, "the photo category is a JSON object with \"id\", \"name\" and \"cardBack\"");
    file_.checkKeys(json, place, {"id", "name", "cardBack", "mostDealt"}, "");
    // Reads one required text; an empty one is refused like a missing one, so the id, the name and
    // the card back below are never empty.
    const auto text = [&](const char* key) -> const std::string& {
        const Json& value = file_.require(json, key, place, "the photo category", "");
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            file_.fail(jsonPlace(place, key), "must be a text that is not empty");
        return value.get_ref<const std::string&>();
    };
    PhotoCategoryPlan plan{text("id"), text("name"), nullptr};
    if (!CategoryLoader::isCategoryId(plan.id))
        file_.fail(jsonPlace(place, "id"),
                   "\"" + plan.id + "\" cannot be a category id: use letters, digits, '-' and '_'");
    // The photo category shares its ids with the listed ones: were one used twice, findCategory
    // could not tell the two apart.
    if (scene_.findCategory(plan.id))
        file_.fail(jsonPlace(place, "id"), "the category \"" + plan.id + "\" is listed twice");
    const std::string& back = text("cardBack");
    const Category* backs = scene_.findCategory(back);
    if (!backs)
        file_.fail(jsonPlace(place, "cardBack"),
                   "the card back is a listed category's; the scene lists no category \"" + back + "\"");
    plan.cardBack = chosenCardBack(*backs);
    int mostDealt = 0;
    if (const auto it = json.find("mostDealt"); it != json.end())
        mostDealt = file_.readCount(*it, 0, jsonPlace(place, "mostDealt"), "");
    // Noted before the photos are read and whatever comes of them. With too few photos no category
    // is added, and this id is how isPresent tells "left out this time" from a misspelt id.
    photoCategoryId_ = plan.id;
    scene_.photoCategoryId = plan.id;
    scene_.photosMostDealt = mostDealt;
    readPhotos(plan, mostDealt);
}

// The family's photos, read from the context's folder: a category of the scene
// when two of them or more can be shown.
void SceneParser::readPhotos(const PhotoCategoryPlan& plan, int mostDealt) {
    // Without a source of photos or a log there is no photo category, which is no fault: the
    // objects that are "onlyWith" it are left out.
    if (!context_.photos || !context_.log) return;
    // The lines about the photos go to the log, and are kept for the grown-ups' screen too.
    Log photoLog;
    // The lines are passed on to the context's log below, so this one does not print them itself.
    photoLog.setEchoToStderr(false);
    // The photos are loaded while the arguments are made, so the lines of the loading and of the
    // making end up in the same log. Names are judged by the category loader's own rule.
    std::optional<Category> category = makePhotoCategory(
        plan, context_.photos->load(context_.photosFolder, static_cast<std::size_t>(mostDealt), photoLog),
        [this](const std::string& name) { return categories_->nameProblem(name); }, photoLog);
    for (const std::string& line : photoLog.lines()) context_.log->write(line);
    // Kept before the return below, so the notes are there also when no category came of the
    // photos.
    scene_.photoNotes = photoLog.lines();
    if (!category) return;
    category->file = context_.photosFolder;
    category->dealtAtLeast = mostDealt;
    // Added last, after every listed category.
    scene_.categories.push_back(std::move(*category));
}

// The setting in the context goes before the scene's own choice. A setting that names no category
// is logged and passed over, not refused, since the scene file is not at fault. This runs before
// the photo category is added, so only listed categories can be chosen or appear in the message.
PictureRef SceneParser::chosenCardBack(const Category& sceneDefault) const {
    const std::string& chosen = context_.photosCardBack;
    if (chosen.empty()) return sceneDefault.cardBack;
    if (const Category* category = scene_.findCategory(chosen)) return category->cardBack;
    std::string ids;
    for (const Category& c : scene_.categories) ids += (ids.empty() ? "" : ", ") + c.id;
    if (context_.log)
        context_.log->write("setting photosCardBack: the game has no category \"" + chosen + "\" (" + ids +
                            "); the photos have the card back of " + sceneDefault.id);
    return sceneDefault.cardBack;
}

// Tells whether an object or a click binding is in the scene. Say "animals" is listed and the
// photo category is "family": "onlyWith": "animals" gives true, "family" gives true only when the
// photos made a category, and any other id is a fault. JSON that is not an object counts as
// present, so that its reader gets to refuse it with a better message.
bool SceneParser::isPresent(const Json& json, const std::string& place, const std::string& note) const {
    if (!json.is_object()) return true;
    const auto it = json.find("onlyWith");
    if (it == json.end()) return true;
    const std::string where = jsonPlace(place, "onlyWith");
    if (!it->is_string()) file_.fail(where, "names a category id, as a text", note);
    const std::string& id = it->get_ref<const std::string&>();
    if (scene_.findCategory(id)) return true;
    if (id == photoCategoryId_) return false; // too few photos: the category is not there
    file_.fail(where, "the scene has no category \"" + id + "\"", note);
}

void SceneParser::readSounds(const Json& json) {
    if (!json.is_array()) file_.fail("/sounds", "must be an array of sound names");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& s = json[i];
        const std::string place = jsonPlace("/sounds", i);
        // The type is tested first: asking a JSON value that is not a text for its string would
        // throw an error without a place.
        if (!s.is_string() || s.get_ref<const std::string&>().empty())
            file_.fail(place, "a sound name is a text");
        const auto& name = s.get_ref<const std::string&>();
        if (std::find(scene_.sounds.begin(), scene_.sounds.end(), name) != scene_.sounds.end())
            file_.fail(place, "the sound \"" + name + "\" is listed twice");
        // A field may name only a sound the game can play: one it cannot would be silence.
        if (context_.soundProblem)
            if (const std::string problem = context_.soundProblem(name); !problem.empty())
                file_.fail(place, problem);
        scene_.sounds.push_back(name);
    }
}

// ---- objects ---------------------------------------------------------------

int SceneParser::addObject(std::string name, const std::string& place, int parent, const std::string& note) {
    // Board cards have no place of their own: their board's place stands for them.
    // (Made only for a fault: thousands of cards are added without one.)
    const auto namePlace = [&] {
        // An empty place is the sign of a board's card, and the parent is then the board's owner;
        // so a card must not be added as a root.
        return place.empty() ? jsonPlace(scene_.placeOf(parent), "board") : jsonPlace(place, "name");
    };
    if (name.empty()) file_.fail(namePlace(), "an object needs a name", note);
    // Paths are made by joining names with '/': a name "A/B" would have the same path as a child B
    // of A.
    if (name.find('/') != std::string::npos)
        file_.fail(namePlace(), "an object name may not hold '/', which joins the names of a path", note);
    static const std::string none;
    // A reference into the list of objects, good only until emplace_back below, which may move the
    // list. Everything that needs the parent's path comes before that.
    const std::string& parentPath = parent < 0 ? none : scene_.objects[static_cast<std::size_t>(parent)].path;
    std::string path;
    path.reserve(parentPath.size() + 1 + name.size());
    // "Play" under "Menu" gets "Menu/Play"; a root's path is its name alone.
    if (parent >= 0) path.append(parentPath).append(1, '/');
    path.append(name);
    // The new object's index is the list's size before it is added, so parents always come before
    // their children in the list.
    const int index = static_cast<int>(scene_.objects.size());
    if (index >= mostObjects)
        file_.fail(namePlace(), "the scene makes more than " + std::to_string(mostObjects) + " objects",
                   note);
    // A board's cards are its only children, and named apart: they need no search.
    if (!place.empty() && references_.childNamed(parent, name) >= 0)
        file_.fail(namePlace(),
                   parent < 0 ? "another root object is named \"" + name + "\""
                              : "another child of " + parentPath + " is named \"" + name + "\"",
                   note);
    // A child copies its parent's space here, once. That is enough because readPlacement sets a
    // root's space before any child is added.
    Space space = Space::World;
    if (parent < 0) roots_.push_back(index);
    if (parent >= 0) {
        // Like the parent's path, this reference must be done with before the list grows, hence
        // the block of its own.
        auto& p = scene_.objects[static_cast<std::size_t>(parent)];
        space = p.space;
        p.children.push_back(index);
    }
    auto& desc = scene_.objects.emplace_back();
    desc.name = std::move(name);
    desc.path = std::move(path);
    desc.place = place;
    desc.parent = parent;
    desc.space = space;
    return index;
}

// The object is added first, so that its children have a parent to name. Its placement follows,
// because children copy the space and the layouts are handed an owner already placed. The object
// is passed on as an index, since reading children may move the list.
int SceneParser::readObject(const Json& json, const std::string& place, int parent, const std::string& note) {
    if (!json.is_object()) file_.fail(place, "an object is a JSON object with a \"name\"", note);
    static const SceneFile::Keys keys{"comment", "name",     "active",  "space",      "position",
                                      "size",    "portrait", "stretch", "components", "children",
                                      "row",     "grid",     "board",   "onlyWith"};
    file_.checkKeys(json, place, keys, note);
    const auto name = json.find("name");
    if (name == json.end()) file_.fail(place, "an object needs a \"name\"", note);
    if (!name->is_string()) file_.fail(jsonPlace(place, "name"), "a name is a text", note);
    const int index = addObject(name->get<std::string>(), place, parent, note);
    readPlacement(json, place, index, note);
    if (const auto it = json.find("components"); it != json.end())
        readComponents(*it, jsonPlace(place, "components"), index, note);
    readChildren(json, place, index, note);
    return index;
}

void SceneParser::readPlacement(const Json& json, const std::string& place, int index,
                                const std::string& note) {
    // Held only until the children are read: they add to the list of objects.
    auto& desc = scene_.objects[static_cast<std::size_t>(index)];
    if (const auto it = json.find("active"); it != json.end()) {
        if (!it->is_boolean())
            file_.fail(jsonPlace(place, "active"), "must be true or false, not " + typeName(*it), note);
        desc.active = it->get<bool>();
    }
    if (const auto it = json.find("space"); it != json.end()) {
        const std::string where = jsonPlace(place, "space");
        if (desc.parent >= 0)
            file_.fail(where, "only a root object sets its space; its children share it", note);
        // A value that is not a text equals neither word, so it is refused here too.
        if (*it != "world" && *it != "screen") file_.fail(where, "a space is \"world\" or \"screen\"", note);
        desc.space = *it == "world" ? Space::World : Space::Screen;
    }
    if (const auto it = json.find("position"); it != json.end())
        desc.position = file_.readPosition(*it, jsonPlace(place, "position"), note);
    if (const auto it = json.find("size"); it != json.end())
        desc.size = file_.readPair(*it, "size", false, jsonPlace(place, "size"), note);
    if (const auto it = json.find("stretch"); it != json.end())
        desc.stretch = readStretch(*it, jsonPlace(place, "stretch"), note);
    // Read last: what the portrait does not write is taken from the landscape values read just
    // above.
    if (const auto it = json.find("portrait"); it != json.end())
        desc.portrait =
            readPortrait(*it, {desc.position, desc.size, desc.stretch}, jsonPlace(place, "portrait"), note);
}

// {"move": [x, y], "grow": [x, y]}: parts of the pixels a canvas grew by, a move
// from -1 to 1 (towards the top or left edge is negative), a growth from 0 to 1.
Stretch SceneParser::readStretch(const Json& json, const std::string& place, const std::string& note) const {
    if (!json.is_object()) file_.fail(place, "a stretch is {\"move\": [x, y], \"grow\": [x, y]}", note);
    file_.checkKeys(json, place, {"move", "grow"}, note);
    // Reads one pair within its own lower bound; an absent key gives a default pair. A -0.5 passes
    // for "move", whose least is -1, but is refused for "grow", whose least is 0.
    const auto part = [&](const char* key, float least) {
        const auto it = json.find(key);
        if (it == json.end()) return Vec2{};
        const std::string where = jsonPlace(place, key);
        if (!it->is_array() || it->size() != 2)
            file_.fail(where, std::string("a stretch's ") + key + " is [x, y]", note);
        float v[2];
        for (std::size_t i = 0; i < 2; ++i) {
            const Json& n = (*it)[i];
            // The test for a number comes first, as reading a double from another type would throw
            // without a place.
            if (!n.is_number() || !(n.get<double>() >= least && n.get<double>() <= 1))
                file_.fail(where,
                           std::string("a stretch's ") + key + " holds numbers from " +
                               (least < 0 ? "-1" : "0") + " to 1, not " + n.dump(),
                           note);
            v[i] = n.get<float>();
        }
        return Vec2{v[0], v[1]};
    };
    return {part("move", -1), part("grow", 0)};
}

Placement SceneParser::readPortrait(const Json& json, Placement landscape, const std::string& place,
                                    const std::string& note) const {
    if (!json.is_object())
        file_.fail(place, "a portrait place is {\"position\": [x, y], \"size\": [w, h]}", note);
    file_.checkKeys(json, place, {"position", "size", "stretch"}, note);
    // Starts as a copy of the landscape placement, and each key written replaces its part whole. A
    // portrait with only a "position" keeps the landscape size and stretch; a "stretch" with only
    // "move" does not keep the landscape "grow".
    Placement out = landscape;
    if (const auto it = json.find("stretch"); it != json.end())
        out.stretch = readStretch(*it, jsonPlace(place, "stretch"), note);
    if (const auto it = json.find("position"); it != json.end())
        out.position = file_.readPosition(*it, jsonPlace(place, "position"), note);
    if (const auto it = json.find("size"); it != json.end())
        out.size = file_.readPair(*it, "size", false, jsonPlace(place, "size"), note);
    return out;
}

void SceneParser::readChildren(const Json& json, const std::string& place, int index,
                               const std::string& note) {
    // Counts the keys that are there, whatever their values, so an empty "children" beside a
    // "grid" is refused too. After this check at most one of the four branches below runs.
    const int expansions = int(json.contains("children")) + int(json.contains("row")) +
                           int(json.contains("grid")) + int(json.contains("board"));
    if (expansions > 1)
        file_.fail(place,
                   "an object has its children from one of \"children\", \"row\", \"grid\" and \"board\"",
                   note);
    if (const auto it = json.find("children"); it != json.end())
        readChildList(*it, jsonPlace(place, "children"), index, note);
    if (const auto it = json.find("row"); it != json.end())
        layouts_.readRow(*it, jsonPlace(place, "row"), index, note);
    if (const auto it = json.find("grid"); it != json.end())
        layouts_.readGrid(*it, jsonPlace(place, "grid"), index, note);
    if (const auto it = json.find("board"); it != json.end())
        layouts_.readBoard(*it, jsonPlace(place, "board"), index, note);
}

// Also called by the layouts. The result holds only the objects that are in the scene, so it may
// be shorter than the JSON list: of three entries with the middle one left out, two indexes come
// back, for the places 0 and 2.
std::vector<int> SceneParser::readChildList(const Json& json, const std::string& where, int parent,
                                            const std::string& note) {
    if (!json.is_array()) file_.fail(where, "must be an array of objects", note);
    std::vector<int> read;
    read.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string place = jsonPlace(where, i);
        if (isPresent(json[i], place, note)) read.push_back(readObject(json[i], place, parent, note));
    }
    return read;
}

// Enters each component by class name and puts its body off to the second pass. An unknown class,
// or a body that is not an object, is refused already here, and checkBodyKeys relies on the
// latter.
void SceneParser::readComponents(const Json& json, const std::string& place, int object,
                                 const std::string& note) {
    if (!json.is_object())
        file_.fail(place, "components are a JSON object of class names and their fields", note);
    for (const auto& [className, body] : json.items()) {
        const std::string where = jsonPlace(place, className);
        const ClassInfo& info = references_.classNamed(className, where, note);
        if (!body.is_object()) file_.fail(where, "a component is a JSON object of its fields' values", note);
        auto& components = scene_.objects[static_cast<std::size_t>(object)].components;
        // Enabled, with no fields or bindings, until its body is read.
        components.push_back({className, true, {}, {}});
        // The object and the component are queued as indexes, because both lists may still grow
        // and move. The body is queued as a pointer, so the JSON it lies in must outlive the first
        // pass: the file's own is held in top_, the filled-in copies in the layouts.
        pending_.push_back({object, static_cast<int>(components.size()) - 1, &body, &info, note, where});
    }
}

// ---- component bodies --------------------------------------------------------

void SceneParser::readComponentBody(const Pending& pending) {
    auto& desc = scene_.objects[static_cast<std::size_t>(pending.object)]
                     .components[static_cast<std::size_t>(pending.component)];
    const ClassInfo& info = *pending.info;
    // Asked of the class's prototype, not of its name, so a class derived from UiButton takes
    // "onClick" as well.
    const bool isButton = dynamic_cast<UiButton*>(&references_.prototype(info)) != nullptr;
    // Must come before the loop, which follows the result of findField without testing it.
    checkBodyKeys(pending, isButton);
    for (const auto& [key, value] : pending.json->items()) {
        const std::string place = jsonPlace(pending.place, key);
        if (key == "enabled") {
            if (!value.is_boolean()) file_.fail(place, "must be true or false", pending.note);
            desc.enabled = value.get<bool>();
        } else if (key == "onClick") {
            readClickBindings(value, place, pending, desc);
        } else {
            const FieldInfo& field = *info.findField(key);
            desc.fields.push_back(fields_.readField(field, value, place, pending.object, pending.note));
            // Tried on the prototype as soon as it is read, so a value that is refused is reported
            // at its own place in the file.
            fields_.checkWithPrototype(info, field, desc.fields.back(), place, pending.note);
        }
    }
}

// The bindings of a button that are in the scene, each keeping its index as written.
void SceneParser::readClickBindings(const Json& json, const std::string& place, const Pending& pending,
                                    SceneDescription::ComponentDesc& desc) const {
    if (!json.is_array()) file_.fail(place, "the click bindings are an array", pending.note);
    // The index handed on is the one in the file, not in the list made: of bindings 0, 1 and 2
    // with 1 left out, the two kept are read with 0 and 2.
    for (std::size_t i = 0; i < json.size(); ++i)
        if (isPresent(json[i], jsonPlace(place, i), pending.note))
            desc.onClick.push_back(
                references_.readBinding(json[i], jsonPlace(place, i), pending.object, pending.note, i));
}

// The keys of a component body: its class's fields, "enabled", and a button's
// "onClick". The list for the message is made only for a body that has another.
void SceneParser::checkBodyKeys(const Pending& pending, bool isButton) const {
    const ClassInfo& info = *pending.info;
    const auto known = [&](const std::string& key) {
        return key == "enabled" || (isButton && key == "onClick") || info.findField(key);
    };
    // Goes through the underlying map directly; the cast holds because readComponents queues only
    // objects.
    const auto& body = pending.json->get_ref<const Json::object_t&>();
    if (std::all_of(body.begin(), body.end(), [&](const auto& item) { return known(item.first); })) return;
    // Reached only with an unknown key. The list has the fields in the class's order, then
    // "onClick" for a button, then "enabled", and checkKeys reports the fault from it.
    SceneFile::Keys keys;
    for (const auto& f : info.fields) keys.push_back(f.name);
    if (isButton) keys.push_back("onClick");
    keys.push_back("enabled");
    file_.checkKeys(*pending.json, pending.place, keys, pending.note, info.name + " has no field");
}

} // namespace pap

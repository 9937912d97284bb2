#include "scene/SceneParser.h"

#include "engine/UiButton.h"
#include "platform/Log.h"
#include "scene/CategoryLoader.h"
#include "scene/PhotoCategory.h"
#include "scene/SceneError.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>
#include <tuple>

namespace pap {

namespace fs = std::filesystem;

namespace {

using FieldSetting = SceneDescription::FieldSetting;

// The cards of a board: a button each, bound to the card's own click action.
constexpr const char* buttonClass = "UiButton";
// Some twenty times what the game's own scene makes: a bound for grids within grids.
constexpr long mostObjects = 100000;

std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// " (did you mean "X"?)" for a near miss among the names a place allows.
template <class Names> std::string suggestion(const std::string& written, const Names& names) {
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(2, written.size() / 4) + 1;
    for (const auto& name : names) {
        const std::size_t d = editDistance(written, name);
        if (d < bestDistance) bestDistance = d, best = name;
    }
    return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
}

// Pictures of one name share their seen flag and may stand side by side, but a
// reference by that name could mean any of them.
std::string ambiguousName(const std::string& holder, int count, const std::string& name) {
    return holder + " holds " + std::to_string(count) + " pictures named \"" + name +
           "\", and a reference by name cannot tell which one is meant";
}

// A value as a message names it: 9.5, true, the text "nine", an array.
std::string typeName(const Json& json) {
    if (json.is_array()) return "an array";
    if (json.is_object()) return "an object";
    std::string shown = json.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return json.is_string() ? "the text " + shown : shown;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Whether a field's value stands in FieldSetting::scalar, rather than referring
// to objects, components or a category's list.
bool holdsScalar(FieldKind kind) {
    switch (kind) {
    case FieldKind::Object:
    case FieldKind::ObjectArray:
    case FieldKind::Component:
    case FieldKind::ComponentArray:
    case FieldKind::PictureList:
        return false;
    default:
        return true;
    }
}

std::string kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int:
        return "a whole number";
    case FieldKind::Float:
    case FieldKind::Double:
        return "a number";
    case FieldKind::Bool:
        return "true or false";
    case FieldKind::Text:
        return "a text";
    case FieldKind::Object:
        return "the path of an object";
    case FieldKind::ObjectArray:
        return "an array of object paths";
    case FieldKind::Component:
        return "a component: an object path or {\"object\": path, \"component\": class}";
    case FieldKind::ComponentArray:
        return "an array of components";
    case FieldKind::Picture:
        return "a picture: {\"category\": id, \"picture\": name} or {\"icon\": name}";
    case FieldKind::PictureList:
        return "a picture list: {\"category\": id} or an array of pictures";
    case FieldKind::Sound:
        return "the name of a sound";
    }
    return "a value";
}

} // namespace

SceneParser::SceneParser(fs::path file, const SceneContext& context)
    : file_(std::move(file)), context_(context), registry_(context.registry),
      categories_(
          std::make_unique<CategoryLoader>(file_.parent_path().empty() ? fs::path(".") : file_.parent_path(),
                                           context.pictures, context.pictureNameProblem)) {}

SceneParser::~SceneParser() = default;

void SceneParser::fail(const std::string& place, const std::string& problem, const std::string& note) const {
    throw SceneError(file_, place, note.empty() ? problem : problem + " " + note);
}

void SceneParser::checkKeys(const Json& json, const std::string& place, const Keys& keys,
                            const std::string& note, const std::string& unknown) const {
    for (const auto& item : json.items())
        if (std::find(keys.begin(), keys.end(), item.key()) == keys.end())
            fail(jsonPlace(place, item.key()),
                 unknown + " \"" + item.key() + "\"" + suggestion(item.key(), keys), note);
}

const Json& SceneParser::require(const Json& json, const char* key, const std::string& place,
                                 const std::string& what, const std::string& note) const {
    const auto it = json.find(key);
    if (it == json.end()) fail(place, what + " needs \"" + key + "\"", note);
    return *it;
}

const Json& SceneParser::keep(Json json) {
    return kept_.emplace_back(std::move(json));
}

SceneDescription SceneParser::parse() {
    scene_ = {};
    roots_.clear();
    scene_.file = file_;
    scene_.assetsDir = file_.parent_path();
    std::error_code ec;
    if (!fs::exists(file_, ec)) throw SceneError(file_, "", "no such scene file");
    const Json& top = keep(readJsonFile(file_));
    readTop(top);
    for (const Pending& p : pending_) readComponentBody(p);
    pending_.clear();
    return std::move(scene_);
}

// ---- the top of the file -------------------------------------------------

// Room for the objects the file makes, counted before they are read, so that
// the list is not moved as it grows. (A grid over a category's pictures counts
// as none: the list then grows as it must.)
void SceneParser::reserveObjects(const Json& objects) {
    long made = 0;
    for (const auto& root : objects) made = std::min(made + objectsIn(root), mostObjects);
    scene_.objects.reserve(static_cast<std::size_t>(made));
}

// The most objects one object of the file makes, with all its children, rows,
// cards, and grid cells and pages; a count that is not right counts as none,
// as the reading refuses it.
long SceneParser::objectsIn(const Json& object) const {
    if (!object.is_object()) return 0;
    long made = 1;
    const auto add = [&](long n) { made = std::min(made + n, mostObjects); };
    const auto count = [&](const Json& json, const char* key) -> long {
        const auto it = json.find(key);
        if (it == json.end()) return 0;
        if (it->is_number_integer()) return std::clamp<long>(it->get<long>(), 0, mostObjects);
        const auto of = it->is_object() ? it->find("picturesOf") : it->end();
        const Category* category = of != it->end() && of->is_string() ? scene_.findCategory(*of) : nullptr;
        return category ? static_cast<long>(category->pictures.size()) : 0;
    };
    const auto addEach = [&](const Json& list) {
        if (list.is_array())
            for (const auto& child : list) add(objectsIn(child));
    };
    if (const auto it = object.find("children"); it != object.end()) addEach(*it);
    if (const auto it = object.find("row"); it != object.end() && it->is_object())
        if (const auto children = it->find("children"); children != it->end()) addEach(*children);
    if (const auto it = object.find("board"); it != object.end() && it->is_object()) add(count(*it, "cards"));
    const auto grid = object.find("grid");
    if (grid == object.end() || !grid->is_object()) return made;
    const long cells = count(*grid, "count");
    if (const auto cell = grid->find("template"); cell != grid->end())
        add(std::min(cells * objectsIn(*cell), mostObjects));
    if (grid->contains("page")) add(cells / std::max(1L, count(*grid, "perPage")) + 1);
    return made;
}

void SceneParser::readTop(const Json& top) {
    if (!top.is_object()) fail("", "a scene file is a JSON object with \"objects\"");
    static const Keys keys{"comment", "categories", "photoCategory", "icons", "sounds", "objects"};
    checkKeys(top, "", keys, "");
    if (const auto it = top.find("categories"); it != top.end()) readCategories(*it);
    if (const auto it = top.find("photoCategory"); it != top.end()) readPhotoCategory(*it);
    if (const auto it = top.find("icons"); it != top.end())
        scene_.icons = categories_->loadIcons(*it, file_, "/icons");
    if (const auto it = top.find("sounds"); it != top.end()) readSounds(*it);
    const auto objects = top.find("objects");
    if (objects == top.end()) fail("", "the key \"objects\" is missing");
    if (!objects->is_array()) fail("/objects", "must be an array of objects");
    reserveObjects(*objects);
    for (std::size_t i = 0; i < objects->size(); ++i)
        if (isPresent((*objects)[i], jsonPlace("/objects", i), ""))
            readObject((*objects)[i], jsonPlace("/objects", i), -1, "");
}

void SceneParser::readCategories(const Json& json) {
    if (!json.is_array()) fail("/categories", "must be an array of category ids");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string place = jsonPlace("/categories", i);
        const Json& id = json[i];
        if (!id.is_string()) fail(place, "a category id is a text, not " + typeName(id));
        const auto& text = id.get_ref<const std::string&>();
        if (!CategoryLoader::isCategoryId(text))
            fail(place, "\"" + text + "\" cannot name a category file: use letters, digits, '-' and '_'");
        if (scene_.findCategory(text)) fail(place, "the category \"" + text + "\" is listed twice");
        scene_.categories.push_back(categories_->loadCategory(text));
    }
}

void SceneParser::readPhotoCategory(const Json& json) {
    const std::string place = "/photoCategory";
    if (!json.is_object())
        fail(place, "the photo category is a JSON object with \"id\", \"name\" and \"cardBack\"");
    checkKeys(json, place, {"id", "name", "cardBack", "mostDealt"}, "");
    const auto text = [&](const char* key) -> const std::string& {
        const Json& value = require(json, key, place, "the photo category", "");
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            fail(jsonPlace(place, key), "must be a text that is not empty");
        return value.get_ref<const std::string&>();
    };
    PhotoCategoryPlan plan{text("id"), text("name"), nullptr};
    if (!CategoryLoader::isCategoryId(plan.id))
        fail(jsonPlace(place, "id"),
             "\"" + plan.id + "\" cannot be a category id: use letters, digits, '-' and '_'");
    if (scene_.findCategory(plan.id))
        fail(jsonPlace(place, "id"), "the category \"" + plan.id + "\" is listed twice");
    const std::string& back = text("cardBack");
    const Category* backs = scene_.findCategory(back);
    if (!backs)
        fail(jsonPlace(place, "cardBack"),
             "the card back is a listed category's; the scene lists no category \"" + back + "\"");
    plan.cardBack = chosenCardBack(*backs);
    int mostDealt = 0;
    if (const auto it = json.find("mostDealt"); it != json.end())
        mostDealt = readCount(*it, 0, jsonPlace(place, "mostDealt"), "");
    photoCategoryId_ = plan.id;
    scene_.photoCategoryId = plan.id;
    scene_.photosMostDealt = mostDealt;
    if (!context_.photos || !context_.log) return;
    // The lines about the photos go to the log, and are kept for the grown-ups' screen too.
    Log photoLog;
    photoLog.setEchoToStderr(false);
    std::optional<Category> category = makePhotoCategory(
        plan, context_.photos->load(context_.photosFolder, static_cast<std::size_t>(mostDealt), photoLog),
        [this](const std::string& name) { return categories_->nameProblem(name); }, photoLog);
    for (const std::string& line : photoLog.lines()) context_.log->write(line);
    scene_.photoNotes = photoLog.lines();
    if (!category) return;
    category->file = context_.photosFolder;
    category->dealtAtLeast = mostDealt;
    scene_.categories.push_back(std::move(*category));
}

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

bool SceneParser::isPresent(const Json& json, const std::string& place, const std::string& note) const {
    if (!json.is_object()) return true;
    const auto it = json.find("onlyWith");
    if (it == json.end()) return true;
    const std::string where = jsonPlace(place, "onlyWith");
    if (!it->is_string()) fail(where, "names a category id, as a text", note);
    const std::string& id = it->get_ref<const std::string&>();
    if (scene_.findCategory(id)) return true;
    if (id == photoCategoryId_) return false; // too few photos: the category is not there
    fail(where, "the scene has no category \"" + id + "\"", note);
}

void SceneParser::readSounds(const Json& json) {
    if (!json.is_array()) fail("/sounds", "must be an array of sound names");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& s = json[i];
        const std::string place = jsonPlace("/sounds", i);
        if (!s.is_string() || s.get_ref<const std::string&>().empty()) fail(place, "a sound name is a text");
        const auto& name = s.get_ref<const std::string&>();
        if (std::find(scene_.sounds.begin(), scene_.sounds.end(), name) != scene_.sounds.end())
            fail(place, "the sound \"" + name + "\" is listed twice");
        // A field may name only a sound the game can play: one it cannot would be silence.
        if (context_.soundProblem)
            if (const std::string problem = context_.soundProblem(name); !problem.empty())
                fail(place, problem);
        scene_.sounds.push_back(name);
    }
}

// ---- objects ---------------------------------------------------------------

Vec3 SceneParser::readPosition(const Json& json, const std::string& place, const std::string& note) const {
    if (!json.is_array() || json.size() < 2 || json.size() > 3)
        fail(place, "a position is [x, y] or [x, y, z]", note);
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>()))
            fail(place, "a position holds numbers only", note);
        v[i] = json[i].get<float>();
    }
    return {v[0], v[1], v[2]};
}

Vec2 SceneParser::readPair(const Json& json, const char* what, bool positive, const std::string& place,
                           const std::string& note) const {
    const std::string a = std::string("a ") + what;
    if (!json.is_array() || json.size() != 2) fail(place, a + " is [width, height]", note);
    float v[2];
    for (std::size_t i = 0; i < 2; ++i) {
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>()))
            fail(place, a + " holds numbers only", note);
        v[i] = json[i].get<float>();
        if (positive ? !(v[i] > 0) : v[i] < 0)
            fail(place, a + (positive ? " must be greater than 0" : " may not be negative"), note);
    }
    return {v[0], v[1]};
}

int SceneParser::readCount(const Json& json, int least, const std::string& place,
                           const std::string& note) const {
    if (!json.is_number_integer()) fail(place, "must be a whole number", note);
    const auto value = json.get<long long>();
    if (value < least || value > 100000)
        fail(place, "must be a whole number from " + std::to_string(least), note);
    return static_cast<int>(value);
}

int SceneParser::addObject(std::string name, const std::string& place, int parent, const std::string& note) {
    // Board cards have no place of their own: their board's place stands for them.
    // (Made only for a fault: thousands of cards are added without one.)
    const auto namePlace = [&] {
        return place.empty() ? jsonPlace(scene_.placeOf(parent), "board") : jsonPlace(place, "name");
    };
    if (name.empty()) fail(namePlace(), "an object needs a name", note);
    if (name.find('/') != std::string::npos)
        fail(namePlace(), "an object name may not hold '/', which joins the names of a path", note);
    static const std::string none;
    const std::string& parentPath = parent < 0 ? none : scene_.objects[static_cast<std::size_t>(parent)].path;
    std::string path;
    path.reserve(parentPath.size() + 1 + name.size());
    if (parent >= 0) path.append(parentPath).append(1, '/');
    path.append(name);
    const int index = static_cast<int>(scene_.objects.size());
    if (index >= mostObjects)
        fail(namePlace(), "the scene makes more than " + std::to_string(mostObjects) + " objects", note);
    // A board's cards are its only children, and named apart: they need no search.
    if (!place.empty() && childNamed(parent, name) >= 0)
        fail(namePlace(),
             parent < 0 ? "another root object is named \"" + name + "\""
                        : "another child of " + parentPath + " is named \"" + name + "\"",
             note);
    Space space = Space::World;
    if (parent < 0) roots_.push_back(index);
    if (parent >= 0) {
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

int SceneParser::readObject(const Json& json, const std::string& place, int parent, const std::string& note) {
    if (!json.is_object()) fail(place, "an object is a JSON object with a \"name\"", note);
    static const Keys keys{"comment", "name",       "active",   "space", "position", "size",  "portrait",
                           "stretch", "components", "children", "row",   "grid",     "board", "onlyWith"};
    checkKeys(json, place, keys, note);
    const auto name = json.find("name");
    if (name == json.end()) fail(place, "an object needs a \"name\"", note);
    if (!name->is_string()) fail(jsonPlace(place, "name"), "a name is a text", note);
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
            fail(jsonPlace(place, "active"), "must be true or false, not " + typeName(*it), note);
        desc.active = it->get<bool>();
    }
    if (const auto it = json.find("space"); it != json.end()) {
        const std::string where = jsonPlace(place, "space");
        if (desc.parent >= 0) fail(where, "only a root object sets its space; its children share it", note);
        if (*it != "world" && *it != "screen") fail(where, "a space is \"world\" or \"screen\"", note);
        desc.space = *it == "world" ? Space::World : Space::Screen;
    }
    if (const auto it = json.find("position"); it != json.end())
        desc.position = readPosition(*it, jsonPlace(place, "position"), note);
    if (const auto it = json.find("size"); it != json.end())
        desc.size = readPair(*it, "size", false, jsonPlace(place, "size"), note);
    if (const auto it = json.find("stretch"); it != json.end())
        desc.stretch = readStretch(*it, jsonPlace(place, "stretch"), note);
    if (const auto it = json.find("portrait"); it != json.end())
        desc.portrait =
            readPortrait(*it, {desc.position, desc.size, desc.stretch}, jsonPlace(place, "portrait"), note);
}

// {"move": [x, y], "grow": [x, y]}: parts of the pixels a canvas grew by, a move
// from -1 to 1 (towards the top or left edge is negative), a growth from 0 to 1.
Stretch SceneParser::readStretch(const Json& json, const std::string& place, const std::string& note) const {
    if (!json.is_object()) fail(place, "a stretch is {\"move\": [x, y], \"grow\": [x, y]}", note);
    checkKeys(json, place, {"move", "grow"}, note);
    const auto part = [&](const char* key, float least) {
        const auto it = json.find(key);
        if (it == json.end()) return Vec2{};
        const std::string where = jsonPlace(place, key);
        if (!it->is_array() || it->size() != 2)
            fail(where, std::string("a stretch's ") + key + " is [x, y]", note);
        float v[2];
        for (std::size_t i = 0; i < 2; ++i) {
            const Json& n = (*it)[i];
            if (!n.is_number() || !(n.get<double>() >= least && n.get<double>() <= 1))
                fail(where,
                     std::string("a stretch's ") + key + " holds numbers from " + (least < 0 ? "-1" : "0") +
                         " to 1, not " + n.dump(),
                     note);
            v[i] = n.get<float>();
        }
        return Vec2{v[0], v[1]};
    };
    return {part("move", -1), part("grow", 0)};
}

Placement SceneParser::readPortrait(const Json& json, Placement landscape, const std::string& place,
                                    const std::string& note) const {
    if (!json.is_object()) fail(place, "a portrait place is {\"position\": [x, y], \"size\": [w, h]}", note);
    checkKeys(json, place, {"position", "size", "stretch"}, note);
    Placement out = landscape;
    if (const auto it = json.find("stretch"); it != json.end())
        out.stretch = readStretch(*it, jsonPlace(place, "stretch"), note);
    if (const auto it = json.find("position"); it != json.end())
        out.position = readPosition(*it, jsonPlace(place, "position"), note);
    if (const auto it = json.find("size"); it != json.end())
        out.size = readPair(*it, "size", false, jsonPlace(place, "size"), note);
    return out;
}

// Moves a child of a row, a grid or a board by its offset in each shape: in
// portrait by the owner's portrait offset, from where the child itself goes in
// portrait. A child that neither it nor its owner places in portrait stays put there.
void SceneParser::offsetChild(int child, Vec3 offset, const std::optional<Vec3>& portraitOffset) {
    auto& desc = scene_.objects[static_cast<std::size_t>(child)];
    if (portraitOffset || desc.portrait) {
        Placement tall = desc.portrait.value_or(Placement{desc.position, desc.size, desc.stretch});
        tall.position = tall.position + portraitOffset.value_or(offset);
        desc.portrait = tall;
    }
    desc.position = desc.position + offset;
}

void SceneParser::readChildren(const Json& json, const std::string& place, int index,
                               const std::string& note) {
    const int expansions = int(json.contains("children")) + int(json.contains("row")) +
                           int(json.contains("grid")) + int(json.contains("board"));
    if (expansions > 1)
        fail(place, "an object has its children from one of \"children\", \"row\", \"grid\" and \"board\"",
             note);
    if (const auto it = json.find("children"); it != json.end())
        readChildList(*it, jsonPlace(place, "children"), index, note);
    if (const auto it = json.find("row"); it != json.end())
        readRow(*it, jsonPlace(place, "row"), index, note);
    if (const auto it = json.find("grid"); it != json.end())
        readGrid(*it, jsonPlace(place, "grid"), index, note);
    if (const auto it = json.find("board"); it != json.end())
        readBoard(*it, jsonPlace(place, "board"), index, note);
}

std::vector<int> SceneParser::readChildList(const Json& json, const std::string& where, int parent,
                                            const std::string& note) {
    if (!json.is_array()) fail(where, "must be an array of objects", note);
    std::vector<int> read;
    read.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string place = jsonPlace(where, i);
        if (isPresent(json[i], place, note)) read.push_back(readObject(json[i], place, parent, note));
    }
    return read;
}

void SceneParser::readRow(const Json& json, const std::string& place, int owner, const std::string& note) {
    if (!json.is_object()) fail(place, "a row is {\"step\": [x, y], \"children\": [objects]}", note);
    checkKeys(json, place, {"step", "children", "portrait"}, note);
    const Vec2 step =
        readPair(require(json, "step", place, "a row", note), "step", false, jsonPlace(place, "step"), note);
    std::optional<Vec2> portraitStep;
    if (const auto it = json.find("portrait"); it != json.end()) {
        const std::string where = jsonPlace(place, "portrait");
        if (!it->is_object()) fail(where, "a row's portrait layout is {\"step\": [x, y]}", note);
        checkKeys(*it, where, {"step"}, note);
        portraitStep = readPair(require(*it, "step", where, "a row's portrait layout", note), "step", false,
                                jsonPlace(where, "step"), note);
    }
    const std::vector<int> children = readChildList(require(json, "children", place, "a row", note),
                                                    jsonPlace(place, "children"), owner, note);
    // Centred on the children the scene has: an object left out leaves no gap.
    const float middle = (static_cast<float>(children.size()) - 1) / 2;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float along = static_cast<float>(i) - middle;
        std::optional<Vec3> tall;
        if (portraitStep) tall = Vec3{along * portraitStep->x, along * portraitStep->y, 0};
        offsetChild(children[i], {along * step.x, along * step.y, 0}, tall);
    }
}

const ClassInfo& SceneParser::classNamed(const std::string& name, const std::string& place,
                                         const std::string& note) const {
    if (const ClassInfo* info = registry_.find(name)) return *info;
    fail(place, "unknown component class \"" + name + "\"" + suggestion(name, registry_.names()), note);
}

void SceneParser::readComponents(const Json& json, const std::string& place, int object,
                                 const std::string& note) {
    if (!json.is_object()) fail(place, "components are a JSON object of class names and their fields", note);
    for (const auto& [className, body] : json.items()) {
        const std::string where = jsonPlace(place, className);
        const ClassInfo& info = classNamed(className, where, note);
        if (!body.is_object()) fail(where, "a component is a JSON object of its fields' values", note);
        auto& components = scene_.objects[static_cast<std::size_t>(object)].components;
        components.push_back({className, true, {}, {}});
        pending_.push_back({object, static_cast<int>(components.size()) - 1, &body, &info, note, where});
    }
}

// ---- grids, pages and boards -------------------------------------------------

namespace {} // namespace

// How cells are laid out in rows around their owner's origin: a grid's cells, a
// board's cards. The one place that knows where cell k of a block goes.
struct SceneParser::CellLayout {
    int columns = 1;
    int rows = 1;
    Vec2 cell{1, 1};
    Vec2 spacing{0, 0};
    bool centreLastRow = false;
    bool yDown = false;

    Vec3 centre(int k, int cellsInBlock) const {
        const int row = k / columns;
        const int column = k % columns;
        const float stepX = cell.x + spacing.x;
        const float stepY = cell.y + spacing.y;
        const float width = columns * cell.x + (columns - 1) * spacing.x;
        const float height = rows * cell.y + (rows - 1) * spacing.y;
        float x = -width / 2 + cell.x / 2 + column * stepX;
        const int inThisRow = std::min(columns, cellsInBlock - row * columns);
        if (centreLastRow && inThisRow < columns) x += (columns - inThisRow) * stepX / 2;
        const float fromTop = height / 2 - cell.y / 2 - row * stepY;
        return {x, yDown ? -fromTop : fromTop, 0};
    }
};

namespace {

// The columns and the size of the largest square cards that fit an area, with
// gaps of a part of a card's size between them; among equal sizes the fewest
// empty places in the last row, then the block shaped most like the area. No
// row is left empty. Sizes are in hundredths, rounded down.
struct BoardFit {
    int columns = 1;
    double cardSize = 0;
};

BoardFit bestFit(int cards, double width, double height, double largest, double gap) {
    std::optional<std::tuple<double, int, double>> bestKey;
    BoardFit best;
    for (int columns = 1; columns <= cards; ++columns) {
        const int rows = (cards + columns - 1) / columns;
        if ((rows - 1) * columns >= cards) continue;
        const double across = columns + (columns - 1) * gap;
        const double down = rows + (rows - 1) * gap;
        const double size = std::floor(std::min({width / across, height / down, largest}) * 100) / 100;
        const double shape = std::abs(std::log((across / down) / (width / height)));
        const std::tuple<double, int, double> key{size, -(rows * columns - cards), -shape};
        if (!bestKey || key > *bestKey) bestKey = key, best = {columns, size};
    }
    return best;
}

using Vars = std::vector<std::pair<std::string, std::string>>;

// Fills the numbers into one copy of a template, in place: only its texts that
// hold a '{' are written anew.
void fillIn(Json& json, const Vars& vars) {
    if (json.is_string()) {
        auto& text = json.get_ref<std::string&>();
        if (text.find('{') == std::string::npos) return;
        for (const auto& [from, to] : vars) text = replaceAll(std::move(text), from, to);
        return;
    }
    if (json.is_array())
        for (auto& v : json) fillIn(v, vars);
    if (!json.is_object()) return;
    // A grid within the template fills its own numbers in its own cells.
    for (auto& [key, value] : json.get_ref<Json::object_t&>())
        if (key != "grid") fillIn(value, vars);
}

Json substitute(const Json& json, const Vars& vars) {
    Json out = json;
    fillIn(out, vars);
    return out;
}

long cappedCount(const Json& json, const char* key) {
    return std::clamp<long>(json[key].get<long>(), 0, mostObjects + 1);
}

// How many objects a template makes at least, to refuse a grid of grids that
// would make too many before it makes any. Saturates past the bound.
long objectsMadeBy(const Json& object) {
    if (!object.is_object()) return 1;
    long made = 1;
    const auto add = [&](long n) { made = std::min(made + n, mostObjects + 1); };
    if (const auto it = object.find("children"); it != object.end() && it->is_array())
        for (const auto& child : *it) add(objectsMadeBy(child));
    if (const auto it = object.find("board");
        it != object.end() && it->is_object() && it->contains("cards") && (*it)["cards"].is_number_integer())
        add(cappedCount(*it, "cards"));
    if (const auto it = object.find("grid"); it != object.end() && it->is_object() && it->contains("count") &&
                                             (*it)["count"].is_number_integer() && it->contains("template")) {
        const long count = cappedCount(*it, "count");
        const long each = objectsMadeBy((*it)["template"]);
        add(count == 0 ? 0 : std::min(count * std::min(each, mostObjects + 1), mostObjects + 1));
    }
    return made;
}

std::string withNote(std::string text, const std::string& note) {
    return note.empty() ? text : text + " " + note;
}

} // namespace

int SceneParser::gridCount(const Json& json, const std::string& place, const std::string& note) const {
    const Json& count = require(json, "count", place, "a grid", note);
    const std::string where = jsonPlace(place, "count");
    if (!count.is_object()) return readCount(count, 0, where, note);
    if (count.size() != 1 || !count.contains("picturesOf"))
        fail(where, "a count is a number or {\"picturesOf\": category id}", note);
    const Json& id = count["picturesOf"];
    const std::string idPlace = jsonPlace(where, "picturesOf");
    if (!id.is_string()) fail(idPlace, "a category id is a text", note);
    const Category* category = scene_.findCategory(id.get<std::string>());
    if (!category) fail(idPlace, "the scene lists no category \"" + id.get<std::string>() + "\"", note);
    return static_cast<int>(category->pictures.size());
}

const Json* SceneParser::pageTemplate(const Json& json, const std::string& place,
                                      const std::string& note) const {
    const bool paged = json.contains("perPage");
    if (paged != json.contains("page"))
        fail(place, "a grid on pages needs both \"perPage\" and \"page\"", note);
    if (!paged) return nullptr;
    const Json& page = json["page"];
    const std::string where = jsonPlace(place, "page");
    if (!page.is_object()) fail(where, "a page template is an object", note);
    for (const char* key : {"children", "grid", "board"})
        if (page.contains(key))
            fail(jsonPlace(where, key), "the grid fills its pages; a page holds no children", note);
    return &page;
}

// A grid as read: its cells, their layout and templates.
struct SceneParser::GridPlan {
    int count = 0;
    long first = 1;
    CellLayout layout;
    const Json* cellTemplate = nullptr;
    const Json* page = nullptr; // with pages: the page template
    int perPage = 0;
    std::optional<CellLayout> portrait; // the cells on a portrait canvas, on the same pages
};

SceneParser::GridPlan SceneParser::gridPlan(const Json& json, const std::string& place, int owner,
                                            const std::string& note) const {
    GridPlan plan;
    plan.count = gridCount(json, place, note);
    CellLayout& layout = plan.layout;
    layout.columns =
        readCount(require(json, "columns", place, "a grid", note), 1, jsonPlace(place, "columns"), note);
    layout.cell = readPair(require(json, "cellSize", place, "a grid", note), "cell size", true,
                           jsonPlace(place, "cellSize"), note);
    if (const auto it = json.find("spacing"); it != json.end())
        layout.spacing = readPair(*it, "spacing", false, jsonPlace(place, "spacing"), note);
    if (json.contains("first")) plan.first = readCount(json["first"], 0, jsonPlace(place, "first"), note);
    plan.cellTemplate = &require(json, "template", place, "a grid", note);
    if (!plan.cellTemplate->is_object()) fail(jsonPlace(place, "template"), "a template is an object", note);
    layout.yDown = scene_.objects[static_cast<std::size_t>(owner)].space == Space::Screen;
    plan.page = pageTemplate(json, place, note);
    plan.perPage = plan.page ? readCount(json["perPage"], 1, jsonPlace(place, "perPage"), note) : plan.count;
    layout.rows = std::max(1, (std::max(plan.perPage, 1) + layout.columns - 1) / layout.columns);
    if (const auto it = json.find("portrait"); it != json.end())
        plan.portrait = portraitGrid(*it, plan, jsonPlace(place, "portrait"), note);
    return plan;
}

// A grid's layout on a portrait canvas: its own columns, cell size and spacing,
// each the landscape one where not given; the pages hold as many cells as before.
SceneParser::CellLayout SceneParser::portraitGrid(const Json& json, const GridPlan& plan,
                                                  const std::string& place, const std::string& note) const {
    if (!json.is_object())
        fail(place, "a grid's portrait layout is {\"columns\": n, \"cellSize\": [w, h], \"spacing\": [x, y]}",
             note);
    checkKeys(json, place, {"columns", "cellSize", "spacing"}, note);
    CellLayout layout = plan.layout;
    if (const auto it = json.find("columns"); it != json.end())
        layout.columns = readCount(*it, 1, jsonPlace(place, "columns"), note);
    if (const auto it = json.find("cellSize"); it != json.end())
        layout.cell = readPair(*it, "cell size", true, jsonPlace(place, "cellSize"), note);
    if (const auto it = json.find("spacing"); it != json.end())
        layout.spacing = readPair(*it, "spacing", false, jsonPlace(place, "spacing"), note);
    layout.rows = std::max(1, (std::max(plan.perPage, 1) + layout.columns - 1) / layout.columns);
    return layout;
}

void SceneParser::readGrid(const Json& json, const std::string& place, int owner, const std::string& note) {
    if (!json.is_object()) fail(place, "a grid is a JSON object", note);
    static const Keys keys{"count",   "columns", "cellSize", "spacing", "first",
                           "perPage", "page",    "template", "portrait"};
    checkKeys(json, place, keys, note);
    const GridPlan plan = gridPlan(json, place, owner, note);
    const long made =
        static_cast<long>(scene_.objects.size()) +
        std::min(static_cast<long>(plan.count) * objectsMadeBy(*plan.cellTemplate), mostObjects + 1);
    if (made > mostObjects)
        fail(place,
             "the grid would make more than the " + std::to_string(mostObjects) + " objects a scene may have",
             note);
    fillGrid(plan, place, owner, note);
}

void SceneParser::fillGrid(const GridPlan& plan, const std::string& place, int owner,
                           const std::string& note) {
    int container = owner;
    int page = 0;
    for (int i = 0; i < plan.count; ++i) {
        const int k = plan.page ? i % plan.perPage : i;
        if (plan.page && k == 0) {
            const std::string pageNote =
                withNote("(in page " + std::to_string(++page) + " of the grid)", note);
            const Json& pageJson = keep(substitute(*plan.page, {{"{p}", std::to_string(page)}}));
            container = readObject(pageJson, jsonPlace(place, "page"), owner, pageNote);
        }
        const long n = plan.first + i;
        const std::string cellNote =
            withNote("(in cell " + std::to_string(i) + " of the grid, n = " + std::to_string(n) + ")", note);
        const Json& cellJson = keep(substitute(
            *plan.cellTemplate,
            {{"{i}", std::to_string(i)}, {"{n}", std::to_string(n)}, {"{p}", std::to_string(page)}}));
        const int cell = readObject(cellJson, jsonPlace(place, "template"), container, cellNote);
        const int inBlock =
            plan.page ? std::min(plan.perPage, plan.count - (page - 1) * plan.perPage) : plan.count;
        std::optional<Vec3> tall;
        if (plan.portrait) tall = plan.portrait->centre(k, inBlock);
        offsetChild(cell, plan.layout.centre(k, inBlock), tall);
        auto& desc = scene_.objects[static_cast<std::size_t>(cell)];
        if (cellJson.contains("size")) continue;
        desc.size = plan.layout.cell;
        const auto written = cellJson.find("portrait");
        const bool tallSizeWritten = written != cellJson.end() && written->contains("size");
        if (desc.portrait && !tallSizeWritten) desc.portrait->size = plan.portrait.value_or(plan.layout).cell;
    }
}

int SceneParser::boardColumns(const Json& json, int cards, const std::string& place,
                              const std::string& note) const {
    if (json.contains("columns") == json.contains("rows"))
        fail(place, "a board gives either \"columns\" or \"rows\"", note);
    if (json.contains("columns"))
        return std::min(cards, readCount(json["columns"], 1, jsonPlace(place, "columns"), note));
    const int rows = readCount(json["rows"], 1, jsonPlace(place, "rows"), note);
    return (cards + rows - 1) / rows;
}

double SceneParser::readNumber(const Json& json, bool positive, const std::string& place,
                               const std::string& note) const {
    if (!json.is_number() || !std::isfinite(json.get<double>())) fail(place, "must be a number", note);
    const double value = json.get<double>();
    if (positive ? !(value > 0) : value < 0)
        fail(place, positive ? "must be greater than 0" : "may not be negative", note);
    return value;
}

SceneParser::CellLayout SceneParser::fittedLayout(const Json& json, int cards, const std::string& place,
                                                  const std::string& note) const {
    if (!json.is_object())
        fail(place, "a fit is {\"area\": [width, height], \"largestCard\": size, \"gap\": part}", note);
    static const Keys keys{"area", "largestCard", "gap"};
    checkKeys(json, place, keys, note);
    const Json& area = require(json, "area", place, "a fit", note);
    const std::string areaPlace = jsonPlace(place, "area");
    if (!area.is_array() || area.size() != 2) fail(areaPlace, "an area is [width, height]", note);
    const double width = readNumber(area[0], true, jsonPlace(areaPlace, 0), note);
    const double height = readNumber(area[1], true, jsonPlace(areaPlace, 1), note);
    const double largest = json.contains("largestCard")
                               ? readNumber(json["largestCard"], true, jsonPlace(place, "largestCard"), note)
                               : std::max(width, height);
    const double gap =
        json.contains("gap") ? readNumber(json["gap"], false, jsonPlace(place, "gap"), note) : 0;
    const BoardFit fit = bestFit(cards, width, height, largest, gap);
    if (!(fit.cardSize > 0))
        fail(place, "the area is too small for " + std::to_string(cards) + " cards", note);
    const double spacing = std::round(fit.cardSize * gap * 100) / 100;
    CellLayout layout;
    layout.columns = fit.columns;
    layout.cell = {static_cast<float>(fit.cardSize), static_cast<float>(fit.cardSize)};
    layout.spacing = {static_cast<float>(spacing), static_cast<float>(spacing)};
    return layout;
}

SceneParser::CellLayout SceneParser::boardLayout(const Json& json, int cards, const std::string& place,
                                                 const std::string& note) const {
    if (json.contains("fit")) {
        for (const char* key : {"columns", "rows", "cardSize", "spacing"})
            if (json.contains(key))
                fail(jsonPlace(place, key), "a board fitted to an area sets no \"" + std::string(key) + "\"",
                     note);
        return fittedLayout(json["fit"], cards, jsonPlace(place, "fit"), note);
    }
    CellLayout layout;
    layout.columns = boardColumns(json, cards, place, note);
    layout.cell = readPair(require(json, "cardSize", place, "a board", note), "card size", true,
                           jsonPlace(place, "cardSize"), note);
    if (json.contains("spacing"))
        layout.spacing = readPair(json["spacing"], "spacing", false, jsonPlace(place, "spacing"), note);
    return layout;
}

void SceneParser::checkCardClass(const std::string& place, const std::string& note) const {
    const std::string& cardClass = context_.cardClass;
    const std::string& cardClick = context_.cardClick;
    if (cardClass.empty()) fail(place, "this program deals no boards", note);
    classNamed(buttonClass, place, note);
    const MethodInfo* click = classNamed(cardClass, place, note).findMethod(cardClick);
    if (!click || click->takesText)
        fail(place, "a board's cards need the method " + cardClass + "." + cardClick, note);
}

void SceneParser::readBoard(const Json& json, const std::string& place, int owner, const std::string& note) {
    if (!json.is_object()) fail(place, "a board is a JSON object", note);
    static const Keys keys{"cards", "columns", "rows", "cardSize", "spacing", "fit", "portrait"};
    checkKeys(json, place, keys, note);
    const int cards =
        readCount(require(json, "cards", place, "a board", note), 2, jsonPlace(place, "cards"), note);
    if (cards % 2 != 0)
        fail(jsonPlace(place, "cards"),
             "a board holds its cards in pairs: " + std::to_string(cards) + " is odd", note);
    const bool yDown = scene_.objects[static_cast<std::size_t>(owner)].space == Space::Screen;
    const auto finish = [&](CellLayout layout) {
        layout.rows = (cards + layout.columns - 1) / layout.columns;
        layout.centreLastRow = true;
        layout.yDown = yDown;
        return layout;
    };
    const CellLayout layout = finish(boardLayout(json, cards, place, note));
    std::optional<CellLayout> tall;
    if (const auto it = json.find("portrait"); it != json.end()) {
        const std::string where = jsonPlace(place, "portrait");
        if (!it->is_object()) fail(where, "a board's portrait layout is an object, as a board is", note);
        checkKeys(*it, where, {"columns", "rows", "cardSize", "spacing", "fit"}, note);
        tall = finish(boardLayout(*it, cards, where, note));
    }
    checkCardClass(place, note);
    addCards(layout, tall, cards, owner, note);
}

void SceneParser::addCards(const CellLayout& layout, const std::optional<CellLayout>& portrait, int cards,
                           int owner, const std::string& note) {
    // Thousands of cards: their places are left empty and stand for the board's.
    scene_.objects[static_cast<std::size_t>(owner)].children.reserve(static_cast<std::size_t>(cards));
    for (int i = 0; i < cards; ++i) {
        const int index = addObject("Card" + std::to_string(i), "", owner, note);
        auto& desc = scene_.objects[static_cast<std::size_t>(index)];
        desc.size = layout.cell;
        desc.position = layout.centre(i, cards);
        if (portrait) desc.portrait = Placement{portrait->centre(i, cards), portrait->cell};
        desc.components.reserve(2);
        desc.components.push_back({buttonClass, true, {}, {{{index, 1}, context_.cardClick, "", 0}}});
        desc.components.push_back({context_.cardClass, true, {}, {}});
    }
}

// ---- component bodies --------------------------------------------------------

Component& SceneParser::prototype(const ClassInfo& info) {
    auto& slot = prototypes_[info.name];
    if (!slot) slot = info.create();
    return *slot;
}

void SceneParser::readComponentBody(const Pending& pending) {
    auto& desc = scene_.objects[static_cast<std::size_t>(pending.object)]
                     .components[static_cast<std::size_t>(pending.component)];
    const ClassInfo& info = *pending.info;
    const bool isButton = dynamic_cast<UiButton*>(&prototype(info)) != nullptr;
    checkBodyKeys(pending, isButton);
    for (const auto& [key, value] : pending.json->items()) {
        const std::string place = jsonPlace(pending.place, key);
        if (key == "enabled") {
            if (!value.is_boolean()) fail(place, "must be true or false", pending.note);
            desc.enabled = value.get<bool>();
        } else if (key == "onClick") {
            if (!value.is_array()) fail(place, "the click bindings are an array", pending.note);
            for (std::size_t i = 0; i < value.size(); ++i)
                if (isPresent(value[i], jsonPlace(place, i), pending.note))
                    desc.onClick.push_back(
                        readBinding(value[i], jsonPlace(place, i), pending.object, pending.note, i));
        } else {
            const FieldInfo& field = *info.findField(key);
            desc.fields.push_back(readField(field, value, place, pending.object, pending.note));
            checkWithPrototype(info, field, desc.fields.back(), place, pending.note);
        }
    }
}

// The keys of a component body: its class's fields, "enabled", and a button's
// "onClick". The list for the message is made only for a body that has another.
void SceneParser::checkBodyKeys(const Pending& pending, bool isButton) const {
    const ClassInfo& info = *pending.info;
    const auto known = [&](const std::string& key) {
        return key == "enabled" || (isButton && key == "onClick") || info.findField(key);
    };
    const auto& body = pending.json->get_ref<const Json::object_t&>();
    if (std::all_of(body.begin(), body.end(), [&](const auto& item) { return known(item.first); })) return;
    Keys keys;
    for (const auto& f : info.fields) keys.push_back(f.name);
    if (isButton) keys.push_back("onClick");
    keys.push_back("enabled");
    checkKeys(*pending.json, pending.place, keys, pending.note, info.name + " has no field");
}

void SceneParser::checkWithPrototype(const ClassInfo& info, const FieldInfo& field, const FieldSetting& s,
                                     const std::string& place, const std::string& note) {
    // References are checked when they are resolved; the class's own setter may
    // refuse a plain value of the right kind ("#12" as a colour).
    if (!holdsScalar(s.kind)) return;
    try {
        field.set(prototype(info), s.scalar);
    } catch (const std::exception& e) {
        fail(place, e.what(), note);
    }
}

// ---- field values, one reader for each kind ------------------------------------

SceneParser::FieldReader SceneParser::readerOf(FieldKind kind) {
    static const std::pair<FieldKind, FieldReader> readers[] = {
        {FieldKind::Int, &SceneParser::readInt},
        {FieldKind::Float, &SceneParser::readReal},
        {FieldKind::Double, &SceneParser::readReal},
        {FieldKind::Bool, &SceneParser::readBool},
        {FieldKind::Text, &SceneParser::readText},
        {FieldKind::Sound, &SceneParser::readSound},
        {FieldKind::Picture, &SceneParser::readPictureField},
        {FieldKind::PictureList, &SceneParser::readPictureList},
        {FieldKind::Object, &SceneParser::readObjectField},
        {FieldKind::ObjectArray, &SceneParser::readObjectArray},
        {FieldKind::Component, &SceneParser::readComponentField},
        {FieldKind::ComponentArray, &SceneParser::readComponentArray},
    };
    for (const auto& [k, reader] : readers)
        if (k == kind) return reader;
    throw std::logic_error("the scene has no reader for a kind of field");
}

FieldSetting SceneParser::readField(const FieldInfo& field, const Json& value, const std::string& place,
                                    int object, const std::string& note) {
    FieldSetting s;
    s.field = field.name;
    s.kind = field.kind;
    (this->*readerOf(field.kind))(FieldRead{field, value, place, object, note}, s);
    return s;
}

void SceneParser::wrongKind(const FieldRead& r) const {
    fail(r.place, "must be " + kindName(r.field.kind) + ", not " + typeName(r.value), r.note);
}

void SceneParser::readInt(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_number_integer()) wrongKind(r);
    const bool fits = r.value.is_number_unsigned()
                          ? r.value.get<unsigned long long>() <= INT_MAX
                          : r.value.get<long long>() >= INT_MIN && r.value.get<long long>() <= INT_MAX;
    if (!fits) fail(r.place, "the number does not fit a 32-bit whole number", r.note);
    out.scalar = r.value.get<int>();
}

void SceneParser::readReal(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_number()) wrongKind(r);
    const double d = r.value.get<double>();
    const bool isFloat = r.field.kind == FieldKind::Float;
    if (!std::isfinite(d) || (isFloat && std::abs(d) > FLT_MAX))
        fail(r.place, "the number is out of range", r.note);
    if (isFloat)
        out.scalar = static_cast<float>(d);
    else
        out.scalar = d;
}

void SceneParser::readBool(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_boolean()) wrongKind(r);
    out.scalar = r.value.get<bool>();
}

void SceneParser::readText(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_string()) wrongKind(r);
    out.scalar = r.value.get<std::string>();
}

void SceneParser::readSound(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_string()) wrongKind(r);
    const auto& name = r.value.get_ref<const std::string&>();
    if (std::find(scene_.sounds.begin(), scene_.sounds.end(), name) == scene_.sounds.end())
        fail(r.place,
             "the scene lists no sound \"" + name + "\" in \"sounds\"" + suggestion(name, scene_.sounds),
             r.note);
    out.scalar = Sound{name};
}

void SceneParser::readPictureField(const FieldRead& r, FieldSetting& out) {
    out.scalar = r.value.is_null() ? PictureRef{} : readPicture(r.value, r.place, r.note);
}

void SceneParser::readPictureList(const FieldRead& r, FieldSetting& out) {
    if (r.value.is_object()) {
        if (r.value.size() != 1 || !r.value.contains("category"))
            fail(r.place, "a category's pictures are written {\"category\": id}", r.note);
        out.category = categoryIndex(categoryOf(r.value, r.place, r.note).id);
        return;
    }
    if (!r.value.is_array()) wrongKind(r);
    for (std::size_t i = 0; i < r.value.size(); ++i) {
        const std::string place = jsonPlace(r.place, i);
        if (r.value[i].is_null()) fail(place, "a picture list holds pictures, not null", r.note);
        out.pictures.push_back(readPicture(r.value[i], place, r.note));
    }
}

void SceneParser::readObjectField(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_null() && !r.value.is_string()) wrongKind(r);
    out.objects.push_back(r.value.is_null() ? -1 : resolvePath(r.value, r.place, r.object, r.note));
}

void SceneParser::readObjectArray(const FieldRead& r, FieldSetting& out) {
    if (r.value.is_object()) {
        bool descendants = false;
        out.objects = objectsOf(r.value, r.place, r.object, r.note, descendants);
        if (r.value.contains("component"))
            fail(jsonPlace(r.place, "component"), "an array of objects names no component", r.note);
        return;
    }
    if (!r.value.is_array()) wrongKind(r);
    for (std::size_t i = 0; i < r.value.size(); ++i) {
        const std::string place = jsonPlace(r.place, i);
        if (!r.value[i].is_string()) fail(place, "must be the path of an object", r.note);
        out.objects.push_back(resolvePath(r.value[i], place, r.object, r.note));
    }
}

void SceneParser::readComponentField(const FieldRead& r, FieldSetting& out) {
    out.components.push_back(
        r.value.is_null() ? Target{} : resolveComponent(r.field, r.value, r.place, r.object, r.note));
}

void SceneParser::readComponentArray(const FieldRead& r, FieldSetting& out) {
    if (r.value.is_array()) {
        for (std::size_t i = 0; i < r.value.size(); ++i)
            out.components.push_back(
                resolveComponent(r.field, r.value[i], jsonPlace(r.place, i), r.object, r.note));
        return;
    }
    if (!r.value.is_object()) wrongKind(r);
    bool descendants = false;
    const std::vector<int> objects = objectsOf(r.value, r.place, r.object, r.note, descendants);
    std::string className;
    if (const auto it = r.value.find("component"); it != r.value.end()) {
        const std::string where = jsonPlace(r.place, "component");
        if (!it->is_string()) fail(where, "a class name is a text", r.note);
        className = it->get<std::string>();
        classNamed(className, where, r.note);
    }
    for (int o : objects) {
        const Target t =
            componentOn(r.field, o, className.empty() ? nullptr : &className, r.place, r.note, !descendants);
        if (t.object >= 0) out.components.push_back(t);
    }
}

// ---- references ---------------------------------------------------------------

std::vector<std::string> SceneParser::pathParts(const std::string& written, const std::string& place,
                                                int from, const std::string& note) const {
    const auto split = [](const std::string& path, std::vector<std::string>& parts) {
        for (std::size_t start = 0, slash; start <= path.size(); start = slash + 1) {
            slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            parts.push_back(path.substr(start, slash - start));
        }
    };
    const bool relative =
        written == "." || written == ".." || written.rfind("./", 0) == 0 || written.rfind("../", 0) == 0;
    std::vector<std::string> parts, writtenParts;
    if (relative) split(scene_.objects[static_cast<std::size_t>(from)].path, parts);
    split(written, writtenParts);
    for (const std::string& part : writtenParts) {
        if (relative && part == ".") continue;
        if (relative && part == "..") {
            if (parts.size() <= 1) fail(place, "\"" + written + "\" goes above the root of the scene", note);
            parts.pop_back();
            continue;
        }
        if (part.empty()) fail(place, "\"" + written + "\" has an empty name in it", note);
        parts.push_back(part);
    }
    return parts;
}

void SceneParser::noObjectAt(const std::string& written, const std::string& path, const std::string& part,
                             const std::string& place, const std::string& note) const {
    std::vector<std::string> siblings;
    for (const auto& o : scene_.objects) {
        const bool sibling =
            path.empty() ? o.parent < 0
                         : o.parent >= 0 && scene_.objects[static_cast<std::size_t>(o.parent)].path == path;
        if (sibling) siblings.push_back(o.name);
    }
    fail(place,
         "no object at \"" + written + "\": " + (path.empty() ? "no root" : path + " has no child") +
             " named \"" + part + "\"" + suggestion(part, siblings),
         note);
}

int SceneParser::childNamed(int parent, const std::string& name) const {
    const auto& list = parent < 0 ? roots_ : scene_.objects[static_cast<std::size_t>(parent)].children;
    for (const int i : list)
        if (scene_.objects[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

int SceneParser::resolvePath(const Json& json, const std::string& place, int from,
                             const std::string& note) const {
    if (!json.is_string()) fail(place, "must be the path of an object, not " + typeName(json), note);
    const auto& written = json.get_ref<const std::string&>();
    if (written.empty()) fail(place, "an empty path names no object", note);
    // Walk the names, to say which one is missing.
    int at = -1;
    for (const auto& part : pathParts(written, place, from, note)) {
        const int next = childNamed(at, part);
        if (next < 0)
            noObjectAt(written, at < 0 ? "" : scene_.objects[static_cast<std::size_t>(at)].path, part, place,
                       note);
        at = next;
    }
    return at;
}

SceneParser::Target SceneParser::componentOn(const FieldInfo& field, int object, const std::string* className,
                                             const std::string& place, const std::string& note,
                                             bool required) {
    const auto& desc = scene_.objects[static_cast<std::size_t>(object)];
    Target found;
    int matches = 0;
    for (std::size_t c = 0; c < desc.components.size(); ++c) {
        const auto& comp = desc.components[c];
        if (className && comp.className != *className) continue;
        const ClassInfo* info = registry_.find(comp.className);
        if (!info || (field.accepts && !field.accepts(prototype(*info)))) continue;
        if (matches++ == 0) found = {object, static_cast<int>(c)};
    }
    if (matches == 1) return found;
    if (matches == 0 && !required) return {};
    if (className && matches == 0) {
        const bool present = std::any_of(desc.components.begin(), desc.components.end(),
                                         [&](const auto& comp) { return comp.className == *className; });
        fail(place,
             present ? *className + " on " + desc.path + " does not fit the field " + field.name
                     : desc.path + " has no component " + *className,
             note);
    }
    if (matches == 0) fail(place, desc.path + " has no component that fits the field " + field.name, note);
    fail(place,
         desc.path + " has several components that fit the field " + field.name +
             "; name one: {\"object\": path, \"component\": class}",
         note);
}

SceneParser::Target SceneParser::resolveComponent(const FieldInfo& field, const Json& json,
                                                  const std::string& place, int from,
                                                  const std::string& note) {
    if (json.is_string())
        return componentOn(field, resolvePath(json, place, from, note), nullptr, place, note, true);
    if (!json.is_object()) fail(place, "must be " + kindName(field.kind) + ", not " + typeName(json), note);
    static const Keys keys{"object", "component"};
    checkKeys(json, place, keys, note);
    const Json& object = require(json, "object", place, "a component reference", note);
    const int o = resolvePath(object, jsonPlace(place, "object"), from, note);
    const auto component = json.find("component");
    if (component == json.end()) return componentOn(field, o, nullptr, place, note, true);
    const std::string where = jsonPlace(place, "component");
    if (!component->is_string()) fail(where, "a class name is a text", note);
    const std::string className = component->get<std::string>();
    classNamed(className, where, note);
    return componentOn(field, o, &className, where, note, true);
}

std::vector<int> SceneParser::objectsOf(const Json& json, const std::string& place, int from,
                                        const std::string& note, bool& descendants) {
    const bool children = json.contains("childrenOf");
    descendants = json.contains("descendantsOf");
    if (children == descendants)
        fail(place, "a list of objects is an array, {\"childrenOf\": path} or {\"descendantsOf\": path}",
             note);
    static const Keys keys{"childrenOf", "descendantsOf", "component"};
    checkKeys(json, place, keys, note);
    const char* key = children ? "childrenOf" : "descendantsOf";
    const int root = resolvePath(json[key], jsonPlace(place, key), from, note);
    if (children) return scene_.objects[static_cast<std::size_t>(root)].children;
    // Tree order lists an object's descendants right after it.
    std::vector<int> out;
    const std::string prefix = scene_.objects[static_cast<std::size_t>(root)].path + "/";
    for (std::size_t i = static_cast<std::size_t>(root) + 1;
         i < scene_.objects.size() && scene_.objects[i].path.rfind(prefix, 0) == 0; ++i)
        out.push_back(static_cast<int>(i));
    return out;
}

// ---- pictures -----------------------------------------------------------------

int SceneParser::categoryIndex(const std::string& id) const {
    for (std::size_t i = 0; i < scene_.categories.size(); ++i)
        if (scene_.categories[i].id == id) return static_cast<int>(i);
    return -1;
}

const Category& SceneParser::categoryOf(const Json& json, const std::string& place,
                                        const std::string& note) const {
    const Json& id = json["category"];
    const std::string where = jsonPlace(place, "category");
    if (!id.is_string()) fail(where, "a category id is a text", note);
    const auto& text = id.get_ref<const std::string&>();
    const Category* category = scene_.findCategory(text);
    if (!category) {
        std::vector<std::string> ids;
        for (const auto& c : scene_.categories) ids.push_back(c.id);
        fail(where, "the scene lists no category \"" + text + "\" in \"categories\"" + suggestion(text, ids),
             note);
    }
    return *category;
}

PictureRef SceneParser::readIcon(const Json& json, const std::string& place, const std::string& note) const {
    if (json.size() != 1) fail(place, "an icon is written {\"icon\": name} alone", note);
    const Json& name = json["icon"];
    const std::string where = jsonPlace(place, "icon");
    if (!name.is_string()) fail(where, "an icon's name is a text", note);
    const auto& text = name.get_ref<const std::string&>();
    if (const int n = scene_.icons.countNamed(text); n > 1)
        fail(where, ambiguousName("the scene's \"icons\"", n, text), note);
    if (PictureRef p = scene_.icons.find(text)) return p;
    std::vector<std::string> names;
    for (const auto& p : scene_.icons.pictures) names.push_back(p->name());
    fail(where, "the scene has no icon \"" + text + "\"" + suggestion(text, names), note);
}

PictureRef SceneParser::namedPicture(const Json& json, const Category& category, const std::string& place,
                                     const std::string& note) const {
    if (!json.contains("picture")) fail(place, "a picture needs its \"picture\" name", note);
    const Json& name = json["picture"];
    const std::string where = jsonPlace(place, "picture");
    if (!name.is_string()) fail(where, "a picture's name is a text", note);
    const auto& text = name.get_ref<const std::string&>();
    if (const int n = category.countNamed(text); n > 1)
        fail(where, ambiguousName(category.file.string(), n, text), note);
    if (PictureRef p = category.find(text)) return p;
    std::vector<std::string> names;
    for (const auto& p : category.pictures) names.push_back(p->name());
    fail(where, category.file.string() + " has no picture \"" + text + "\"" + suggestion(text, names), note);
}

PictureRef SceneParser::readPicture(const Json& json, const std::string& place,
                                    const std::string& note) const {
    if (!json.is_object())
        fail(place, "must be " + kindName(FieldKind::Picture) + ", not " + typeName(json), note);
    if (json.contains("icon")) return readIcon(json, place, note);
    if (!json.contains("category"))
        fail(place,
             "a picture is {\"category\": id, \"picture\": name}, {\"category\": id, \"cardBack\": true}, "
             "{\"category\": id, \"first\": true} or {\"icon\": name}",
             note);
    const Category& category = categoryOf(json, place, note);
    static const Keys keys{"category", "picture", "cardBack", "first"};
    checkKeys(json, place, keys, note);
    if (json.contains("first")) {
        if (json.contains("picture") || json.contains("cardBack"))
            fail(place, "a picture is the category's first, a named picture or the card back, only one",
                 note);
        if (json["first"] != true) fail(jsonPlace(place, "first"), "is written \"first\": true", note);
        if (category.pictures.empty()) fail(place, category.file.string() + " has no picture", note);
        return category.pictures.front();
    }
    if (!json.contains("cardBack")) return namedPicture(json, category, place, note);
    if (json.contains("picture"))
        fail(place, "a picture is a named picture or the card back, not both", note);
    if (json["cardBack"] != true) fail(jsonPlace(place, "cardBack"), "is written \"cardBack\": true", note);
    return category.cardBack;
}

// ---- bindings -------------------------------------------------------------------

std::string SceneParser::bindingArg(const Json& json, const MethodInfo& method, const std::string& shownName,
                                    const std::string& place, const std::string& note) const {
    const auto it = json.find("arg");
    if (!method.takesText) {
        if (it != json.end()) fail(jsonPlace(place, "arg"), shownName + " takes no argument", note);
        return {};
    }
    if (it == json.end()) fail(place, shownName + " takes a text: give it as \"arg\"", note);
    if (!it->is_string()) fail(jsonPlace(place, "arg"), "the argument is a text", note);
    return it->get<std::string>();
}

SceneDescription::Binding SceneParser::readBinding(const Json& json, const std::string& place, int object,
                                                   const std::string& note, std::size_t index) {
    if (!json.is_object())
        fail(place, "a click binding is {\"target\": path, \"component\": class, \"method\": name}", note);
    static const Keys keys{"target", "component", "method", "arg", "onlyWith"};
    checkKeys(json, place, keys, note);
    for (const char* key : {"target", "component", "method"})
        require(json, key, place, "a click binding", note);
    const int target = resolvePath(json["target"], jsonPlace(place, "target"), object, note);
    const Json& component = json["component"];
    const std::string componentPlace = jsonPlace(place, "component");
    if (!component.is_string()) fail(componentPlace, "a class name is a text", note);
    const std::string className = component.get<std::string>();
    const ClassInfo& info = classNamed(className, componentPlace, note);
    const std::string& targetPath = scene_.objects[static_cast<std::size_t>(target)].path;
    const int c = scene_.findComponent(target, className);
    if (c < 0) fail(componentPlace, targetPath + " has no component " + className, note);
    const Json& method = json["method"];
    if (!method.is_string()) fail(jsonPlace(place, "method"), "a method name is a text", note);
    const std::string methodName = method.get<std::string>();
    const MethodInfo* m = info.findMethod(methodName);
    if (!m) {
        std::vector<std::string> names;
        for (const auto& mi : info.methods) names.push_back(mi.name);
        fail(jsonPlace(place, "method"),
             className + " has no method \"" + methodName + "\" that a click can call" +
                 suggestion(methodName, names),
             note);
    }
    std::string arg = bindingArg(json, *m, className + "." + methodName, place, note);
    return SceneDescription::Binding{{target, c}, methodName, std::move(arg), static_cast<int>(index)};
}

} // namespace pap

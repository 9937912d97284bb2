#include "scene/SceneParser.h"

#include "platform/UiButton.h"
#include "scene/CategoryLoader.h"
#include "scene/SceneError.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <set>

namespace pap {

namespace fs = std::filesystem;

namespace {

using FieldSetting = SceneDescription::FieldSetting;

// The cards of a board: a button each, bound to the card's own click action.
constexpr const char* cardClass = "CustomButton";
constexpr const char* cardClick = "SendInputMainScript";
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

SceneParser::SceneParser(fs::path file, const ComponentRegistry& registry, fs::path fontFile)
    : file_(std::move(file)), registry_(registry),
      categories_(std::make_unique<CategoryLoader>(
          file_.parent_path().empty() ? fs::path(".") : file_.parent_path(), std::move(fontFile))) {}

SceneParser::~SceneParser() = default;

void SceneParser::fail(const std::string& place, const std::string& problem, const std::string& note) const {
    throw SceneError(file_, place, note.empty() ? problem : problem + " " + note);
}

const Json& SceneParser::keep(Json json) {
    return kept_.emplace_back(std::move(json));
}

SceneDescription SceneParser::parse() {
    scene_ = {};
    scene_.file = file_;
    scene_.assetsDir = file_.parent_path();
    byPath_.reserve(8192);
    std::error_code ec;
    if (!fs::exists(file_, ec)) throw SceneError(file_, "", "no such scene file");
    const Json& top = keep(readJsonFile(file_));
    readTop(top);
    for (const Pending& p : pending_) readComponentBody(p);
    pending_.clear();
    return std::move(scene_);
}

// ---- the top of the file -------------------------------------------------

void SceneParser::readTop(const Json& top) {
    if (!top.is_object()) fail("", "a scene file is a JSON object with \"objects\"");
    static const std::set<std::string> keys{"comment", "categories", "icons", "sounds", "objects"};
    for (const auto& [key, value] : top.items())
        if (!keys.count(key)) fail(jsonPlace("", key), "unknown key \"" + key + "\"" + suggestion(key, keys));

    if (const auto it = top.find("categories"); it != top.end()) {
        if (!it->is_array()) fail("/categories", "must be an array of category ids");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string place = jsonPlace("/categories", i);
            const Json& id = (*it)[i];
            if (!id.is_string()) fail(place, "a category id is a text, not " + typeName(id));
            const auto& text = id.get_ref<const std::string&>();
            if (!CategoryLoader::isCategoryId(text))
                fail(place, "\"" + text + "\" cannot name a category file: use letters, digits, '-' and '_'");
            if (scene_.findCategory(text)) fail(place, "the category \"" + text + "\" is listed twice");
            scene_.categories.push_back(categories_->loadCategory(text));
        }
    }
    if (const auto it = top.find("icons"); it != top.end())
        scene_.icons = categories_->loadIcons(*it, file_, "/icons");
    if (const auto it = top.find("sounds"); it != top.end()) {
        if (!it->is_array()) fail("/sounds", "must be an array of sound names");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& s = (*it)[i];
            const std::string place = jsonPlace("/sounds", i);
            if (!s.is_string() || s.get_ref<const std::string&>().empty())
                fail(place, "a sound name is a text");
            const auto& name = s.get_ref<const std::string&>();
            if (std::find(scene_.sounds.begin(), scene_.sounds.end(), name) != scene_.sounds.end())
                fail(place, "the sound \"" + name + "\" is listed twice");
            scene_.sounds.push_back(name);
        }
    }
    const auto objects = top.find("objects");
    if (objects == top.end()) fail("", "the key \"objects\" is missing");
    if (!objects->is_array()) fail("/objects", "must be an array of objects");
    for (std::size_t i = 0; i < objects->size(); ++i)
        readObject((*objects)[i], jsonPlace("/objects", i), -1, "");
}

// ---- objects ---------------------------------------------------------------

namespace {

Vec3 readPosition(const Json& json, const std::function<void(const std::string&)>& bad) {
    if (!json.is_array() || json.size() < 2 || json.size() > 3) bad("a position is [x, y] or [x, y, z]");
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>()))
            bad("a position holds numbers only");
        v[i] = json[i].get<float>();
    }
    return {v[0], v[1], v[2]};
}

Vec2 readPair(const Json& json, const char* what, bool positive,
              const std::function<void(const std::string&)>& bad) {
    if (!json.is_array() || json.size() != 2) bad(std::string("a ") + what + " is [width, height]");
    float v[2];
    for (std::size_t i = 0; i < 2; ++i) {
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>()))
            bad(std::string("a ") + what + " holds numbers only");
        v[i] = json[i].get<float>();
        if (positive ? !(v[i] > 0) : v[i] < 0)
            bad(std::string("a ") + what + (positive ? " must be greater than 0" : " may not be negative"));
    }
    return {v[0], v[1]};
}

} // namespace

int SceneParser::addObject(std::string name, const std::string& place, int parent, const std::string& note) {
    // Board cards have no place of their own: their board's place stands for them.
    auto namePlace = [&] {
        return place.empty() ? jsonPlace(scene_.placeOf(parent), "board") : jsonPlace(place, "name");
    };
    if (name.empty()) fail(namePlace(), "an object needs a name", note);
    if (name.find('/') != std::string::npos)
        fail(namePlace(), "an object name may not hold '/', which joins the names of a path", note);
    const std::string path =
        parent < 0 ? name : scene_.objects[static_cast<std::size_t>(parent)].path + "/" + name;
    const int index = static_cast<int>(scene_.objects.size());
    if (index >= mostObjects)
        fail(namePlace(), "the scene makes more than " + std::to_string(mostObjects) + " objects", note);
    if (!byPath_.emplace(path, index).second)
        fail(namePlace(),
             parent < 0 ? "another root object is named \"" + name + "\""
                        : "another child of " + scene_.objects[static_cast<std::size_t>(parent)].path +
                              " is named \"" + name + "\"",
             note);
    SceneDescription::ObjectDesc desc;
    desc.name = std::move(name);
    desc.path = path;
    desc.place = place;
    desc.parent = parent;
    if (parent >= 0) {
        auto& p = scene_.objects[static_cast<std::size_t>(parent)];
        desc.space = p.space;
        p.children.push_back(index);
    }
    scene_.objects.push_back(std::move(desc));
    return index;
}

int SceneParser::readObject(const Json& json, const std::string& place, int parent, const std::string& note) {
    if (!json.is_object()) fail(place, "an object is a JSON object with a \"name\"", note);
    static const std::set<std::string> keys{"comment", "name",       "active",   "space", "position",
                                            "size",    "components", "children", "grid",  "board"};
    for (const auto& [key, value] : json.items())
        if (!keys.count(key))
            fail(jsonPlace(place, key), "unknown key \"" + key + "\"" + suggestion(key, keys), note);

    const auto name = json.find("name");
    if (name == json.end()) fail(place, "an object needs a \"name\"", note);
    if (!name->is_string()) fail(jsonPlace(place, "name"), "a name is a text", note);
    const int index = addObject(name->get<std::string>(), place, parent, note);
    auto bad = [&](const std::string& key) {
        return [this, &place, &note, key](const std::string& problem) {
            fail(jsonPlace(place, key), problem, note);
        };
    };

    // Held only until the children are read: they add to the list of objects.
    auto& desc = scene_.objects[static_cast<std::size_t>(index)];
    if (const auto it = json.find("active"); it != json.end()) {
        if (!it->is_boolean())
            fail(jsonPlace(place, "active"), "must be true or false, not " + typeName(*it), note);
        desc.active = it->get<bool>();
    }
    if (const auto it = json.find("space"); it != json.end()) {
        if (parent >= 0)
            fail(jsonPlace(place, "space"), "only a root object sets its space; its children share it", note);
        if (*it == "world")
            desc.space = Space::World;
        else if (*it == "screen")
            desc.space = Space::Screen;
        else
            fail(jsonPlace(place, "space"), "a space is \"world\" or \"screen\"", note);
    }
    if (const auto it = json.find("position"); it != json.end())
        desc.position = readPosition(*it, bad("position"));
    if (const auto it = json.find("size"); it != json.end())
        desc.size = readPair(*it, "size", false, bad("size"));
    if (const auto it = json.find("components"); it != json.end())
        readComponents(*it, jsonPlace(place, "components"), index, note);

    const int expansions =
        int(json.contains("children")) + int(json.contains("grid")) + int(json.contains("board"));
    if (expansions > 1)
        fail(place, "an object has its children from one of \"children\", \"grid\" and \"board\"", note);
    if (const auto it = json.find("children"); it != json.end()) {
        if (!it->is_array()) fail(jsonPlace(place, "children"), "must be an array of objects", note);
        for (std::size_t i = 0; i < it->size(); ++i)
            readObject((*it)[i], jsonPlace(jsonPlace(place, "children"), i), index, note);
    }
    if (const auto it = json.find("grid"); it != json.end())
        readGrid(*it, jsonPlace(place, "grid"), index, note);
    if (const auto it = json.find("board"); it != json.end())
        readBoard(*it, jsonPlace(place, "board"), index, note);
    return index;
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
        SceneDescription::ComponentDesc desc;
        desc.className = className;
        desc.place = where;
        components.push_back(std::move(desc));
        pending_.push_back({object, static_cast<int>(components.size()) - 1, &body, &info, note});
    }
}

// ---- grids, pages and boards -------------------------------------------------

namespace {

// The centre of cell k of a block of cells laid out in rows around the origin.
Vec3 cellCentre(int k, int cellsInBlock, int columns, int rows, Vec2 cell, Vec2 spacing, bool centreLastRow,
                bool yDown) {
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

Json substitute(const Json& json, const std::vector<std::pair<std::string, std::string>>& vars) {
    if (json.is_string()) {
        std::string text = json.get<std::string>();
        if (text.find('{') == std::string::npos) return json;
        for (const auto& [from, to] : vars) text = replaceAll(std::move(text), from, to);
        return text;
    }
    if (json.is_array()) {
        Json out = Json::array();
        for (const auto& v : json) out.push_back(substitute(v, vars));
        return out;
    }
    if (json.is_object()) {
        // A grid within the template fills its own numbers in its own cells.
        Json out = Json::object();
        for (const auto& [key, value] : json.items())
            out[key] = key == "grid" ? value : substitute(value, vars);
        return out;
    }
    return json;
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
        add(std::clamp<long>((*it)["cards"].get<long>(), 0, mostObjects + 1));
    if (const auto it = object.find("grid"); it != object.end() && it->is_object() && it->contains("count") &&
                                             (*it)["count"].is_number_integer() && it->contains("template")) {
        const long count = std::clamp<long>((*it)["count"].get<long>(), 0, mostObjects + 1);
        const long each = objectsMadeBy((*it)["template"]);
        add(count == 0 ? 0 : std::min(count * std::min(each, mostObjects + 1), mostObjects + 1));
    }
    return made;
}

int readCount(const Json& json, const std::string& place, const std::function<void(const std::string&)>& bad,
              int least) {
    (void)place;
    if (!json.is_number_integer()) bad("must be a whole number");
    const auto value = json.get<long long>();
    if (value < least || value > 100000) bad("must be a whole number from " + std::to_string(least));
    return static_cast<int>(value);
}

} // namespace

void SceneParser::readGrid(const Json& json, const std::string& place, int owner, const std::string& note) {
    if (!json.is_object()) fail(place, "a grid is a JSON object", note);
    static const std::set<std::string> keys{"count", "columns", "cellSize", "spacing",
                                            "first", "perPage", "page",     "template"};
    for (const auto& [key, value] : json.items())
        if (!keys.count(key))
            fail(jsonPlace(place, key), "unknown key \"" + key + "\"" + suggestion(key, keys), note);
    auto bad = [&](const std::string& key) {
        return [this, &place, &note, key](const std::string& problem) {
            fail(jsonPlace(place, key), problem, note);
        };
    };
    auto require = [&](const char* key) -> const Json& {
        const auto it = json.find(key);
        if (it == json.end()) fail(place, std::string("a grid needs \"") + key + "\"", note);
        return *it;
    };

    const Json& countJson = require("count");
    int count = 0;
    if (countJson.is_object()) {
        if (countJson.size() != 1 || !countJson.contains("picturesOf"))
            fail(jsonPlace(place, "count"), "a count is a number or {\"picturesOf\": category id}", note);
        const Json& id = countJson["picturesOf"];
        const std::string idPlace = jsonPlace(jsonPlace(place, "count"), "picturesOf");
        if (!id.is_string()) fail(idPlace, "a category id is a text", note);
        const Category* category = scene_.findCategory(id.get<std::string>());
        if (!category) fail(idPlace, "the scene lists no category \"" + id.get<std::string>() + "\"", note);
        count = static_cast<int>(category->pictures.size());
    } else {
        count = readCount(countJson, place, bad("count"), 0);
    }
    CellLayout layout;
    layout.columns = readCount(require("columns"), place, bad("columns"), 1);
    layout.cell = readPair(require("cellSize"), "cell size", true, bad("cellSize"));
    if (const auto it = json.find("spacing"); it != json.end())
        layout.spacing = readPair(*it, "spacing", false, bad("spacing"));
    const long first = json.contains("first") ? readCount(json["first"], place, bad("first"), 0) : 1;
    const Json& cellTemplate = require("template");
    if (!cellTemplate.is_object()) fail(jsonPlace(place, "template"), "a template is an object", note);
    layout.yDown = scene_.objects[static_cast<std::size_t>(owner)].space == Space::Screen;

    const bool paged = json.contains("perPage");
    if (paged != json.contains("page"))
        fail(place, "a grid on pages needs both \"perPage\" and \"page\"", note);
    const int perPage = paged ? readCount(json["perPage"], place, bad("perPage"), 1) : count;
    const Json* pageTemplate = paged ? &json["page"] : nullptr;
    if (pageTemplate) {
        if (!pageTemplate->is_object()) fail(jsonPlace(place, "page"), "a page template is an object", note);
        for (const char* key : {"children", "grid", "board"})
            if (pageTemplate->contains(key))
                fail(jsonPlace(jsonPlace(place, "page"), key),
                     "the grid fills its pages; a page holds no children", note);
    }
    layout.rows = std::max(1, (std::max(perPage, 1) + layout.columns - 1) / layout.columns);

    const long made = static_cast<long>(scene_.objects.size()) +
                      std::min(static_cast<long>(count) * objectsMadeBy(cellTemplate), mostObjects + 1);
    if (made > mostObjects)
        fail(place,
             "the grid would make more than the " + std::to_string(mostObjects) + " objects a scene may have",
             note);
    const std::string templatePlace = jsonPlace(place, "template");
    int container = owner;
    int page = 0;
    for (int i = 0; i < count; ++i) {
        const int k = paged ? i % perPage : i;
        if (paged && k == 0) {
            ++page;
            const std::string pageNote =
                "(in page " + std::to_string(page) + " of the grid)" + (note.empty() ? "" : " " + note);
            const Json& pageJson = keep(substitute(*pageTemplate, {{"{p}", std::to_string(page)}}));
            container = readObject(pageJson, jsonPlace(place, "page"), owner, pageNote);
        }
        const long n = first + i;
        const std::string cellNote = "(in cell " + std::to_string(i) +
                                     " of the grid, n = " + std::to_string(n) + ")" +
                                     (note.empty() ? "" : " " + note);
        const Json& cellJson = keep(substitute(
            cellTemplate,
            {{"{i}", std::to_string(i)}, {"{n}", std::to_string(n)}, {"{p}", std::to_string(page)}}));
        const int cell = readObject(cellJson, templatePlace, container, cellNote);
        auto& desc = scene_.objects[static_cast<std::size_t>(cell)];
        const int inBlock = paged ? std::min(perPage, count - (page - 1) * perPage) : count;
        desc.position = desc.position + cellCentre(k, inBlock, layout.columns, layout.rows, layout.cell,
                                                   layout.spacing, false, layout.yDown);
        if (!cellJson.contains("size")) desc.size = layout.cell;
    }
}

void SceneParser::readBoard(const Json& json, const std::string& place, int owner, const std::string& note) {
    if (!json.is_object()) fail(place, "a board is a JSON object", note);
    static const std::set<std::string> keys{"cards", "columns", "rows", "cardSize", "spacing"};
    for (const auto& [key, value] : json.items())
        if (!keys.count(key))
            fail(jsonPlace(place, key), "unknown key \"" + key + "\"" + suggestion(key, keys), note);
    auto bad = [&](const std::string& key) {
        return [this, &place, &note, key](const std::string& problem) {
            fail(jsonPlace(place, key), problem, note);
        };
    };
    const auto cardsIt = json.find("cards");
    if (cardsIt == json.end()) fail(place, "a board needs its number of \"cards\"", note);
    const int cards = readCount(*cardsIt, place, bad("cards"), 2);
    if (cards % 2 != 0)
        fail(jsonPlace(place, "cards"),
             "a board holds its cards in pairs: " + std::to_string(cards) + " is odd", note);
    if (json.contains("columns") == json.contains("rows"))
        fail(place, "a board gives either \"columns\" or \"rows\"", note);
    int columns = 0;
    if (json.contains("columns")) {
        columns = std::min(cards, readCount(json["columns"], place, bad("columns"), 1));
    } else {
        const int rows = readCount(json["rows"], place, bad("rows"), 1);
        columns = (cards + rows - 1) / rows;
    }
    const auto sizeIt = json.find("cardSize");
    if (sizeIt == json.end()) fail(place, "a board needs its \"cardSize\"", note);
    const Vec2 cardSize = readPair(*sizeIt, "card size", true, bad("cardSize"));
    const Vec2 spacing =
        json.contains("spacing") ? readPair(json["spacing"], "spacing", false, bad("spacing")) : Vec2{};
    const int rows = (cards + columns - 1) / columns;

    const ClassInfo& button = classNamed(buttonClass, place, note);
    const ClassInfo& card = classNamed(cardClass, place, note);
    const MethodInfo* click = card.findMethod(cardClick);
    if (!click || click->takesText)
        fail(place, std::string("a board's cards need the method ") + cardClass + "." + cardClick, note);
    (void)button;

    const bool yDown = scene_.objects[static_cast<std::size_t>(owner)].space == Space::Screen;
    // Thousands of cards: their places are left empty and stand for the board's.
    for (int i = 0; i < cards; ++i) {
        const int index = addObject("Card" + std::to_string(i), "", owner, note);
        auto& desc = scene_.objects[static_cast<std::size_t>(index)];
        desc.size = cardSize;
        desc.position = cellCentre(i, cards, columns, rows, cardSize, spacing, true, yDown);
        desc.components.resize(2);
        auto& uiButton = desc.components[0];
        uiButton.className = buttonClass;
        auto& binding = uiButton.onClick.emplace_back();
        binding.target = {index, 1};
        binding.shown = ClickBinding{desc.path, cardClass, cardClick, ""};
        desc.components[1].className = cardClass;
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
    for (const auto& [key, value] : pending.json->items()) {
        const std::string place = jsonPlace(desc.place, key);
        if (key == "enabled") {
            if (!value.is_boolean()) fail(place, "must be true or false", pending.note);
            desc.enabled = value.get<bool>();
            continue;
        }
        if (key == "onClick" && isButton) {
            if (!value.is_array()) fail(place, "the click bindings are an array", pending.note);
            for (std::size_t i = 0; i < value.size(); ++i)
                desc.onClick.push_back(
                    readBinding(value[i], jsonPlace(place, i), pending.object, pending.note));
            continue;
        }
        const FieldInfo* field = info.findField(key);
        if (!field) {
            std::vector<std::string> names;
            for (const auto& f : info.fields) names.push_back(f.name);
            if (isButton) names.push_back("onClick");
            names.push_back("enabled");
            fail(place, info.name + " has no field \"" + key + "\"" + suggestion(key, names), pending.note);
        }
        desc.fields.push_back(readField(*field, value, place, pending.object, pending.note));
        checkWithPrototype(info, *field, desc.fields.back(), pending.note);
    }
}

void SceneParser::checkWithPrototype(const ClassInfo& info, const FieldInfo& field, const FieldSetting& s,
                                     const std::string& note) {
    switch (s.kind) {
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Double:
    case FieldKind::Bool:
    case FieldKind::Text:
    case FieldKind::Picture:
    case FieldKind::Sound:
        break;
    default:
        return; // references are checked when they are resolved
    }
    // The class's own setter may refuse a value of the right kind ("#12" as a colour).
    try {
        field.set(prototype(info), s.scalar);
    } catch (const std::exception& e) {
        fail(s.place, e.what(), note);
    }
}

FieldSetting SceneParser::readField(const FieldInfo& field, const Json& value, const std::string& place,
                                    int object, const std::string& note) {
    FieldSetting s;
    s.field = field.name;
    s.kind = field.kind;
    s.place = place;
    auto wrong = [&]() { fail(place, "must be " + kindName(field.kind) + ", not " + typeName(value), note); };
    switch (field.kind) {
    case FieldKind::Int: {
        if (!value.is_number_integer()) wrong();
        const bool fits = value.is_number_unsigned()
                              ? value.get<unsigned long long>() <= INT_MAX
                              : value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX;
        if (!fits) fail(place, "the number does not fit a 32-bit whole number", note);
        s.scalar = value.get<int>();
        break;
    }
    case FieldKind::Float:
    case FieldKind::Double: {
        if (!value.is_number()) wrong();
        const double d = value.get<double>();
        if (!std::isfinite(d) || (field.kind == FieldKind::Float && std::abs(d) > FLT_MAX))
            fail(place, "the number is out of range", note);
        if (field.kind == FieldKind::Float)
            s.scalar = static_cast<float>(d);
        else
            s.scalar = d;
        break;
    }
    case FieldKind::Bool:
        if (!value.is_boolean()) wrong();
        s.scalar = value.get<bool>();
        break;
    case FieldKind::Text:
        if (!value.is_string()) wrong();
        s.scalar = value.get<std::string>();
        break;
    case FieldKind::Sound: {
        if (!value.is_string()) wrong();
        const auto& name = value.get_ref<const std::string&>();
        if (std::find(scene_.sounds.begin(), scene_.sounds.end(), name) == scene_.sounds.end())
            fail(place,
                 "the scene lists no sound \"" + name + "\" in \"sounds\"" + suggestion(name, scene_.sounds),
                 note);
        s.scalar = Sound{name};
        break;
    }
    case FieldKind::Picture:
        s.scalar = value.is_null() ? PictureRef{} : readPicture(value, place, note);
        break;
    case FieldKind::PictureList:
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i].is_null())
                    fail(jsonPlace(place, i), "a picture list holds pictures, not null", note);
                s.pictures.push_back(readPicture(value[i], jsonPlace(place, i), note));
            }
        } else if (value.is_object()) {
            if (value.size() != 1 || !value.contains("category"))
                fail(place, "a category's pictures are written {\"category\": id}", note);
            s.category = categoryIndex(categoryOf(value, place, note).id);
        } else {
            wrong();
        }
        break;
    case FieldKind::Object:
        if (!value.is_null() && !value.is_string()) wrong();
        s.objects.push_back(value.is_null() ? -1 : resolvePath(value, place, object, note));
        break;
    case FieldKind::ObjectArray: {
        bool descendants = false;
        if (value.is_object()) {
            s.objects = objectsOf(value, place, object, note, descendants);
            if (value.contains("component"))
                fail(jsonPlace(place, "component"), "an array of objects names no component", note);
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string()) fail(jsonPlace(place, i), "must be the path of an object", note);
                s.objects.push_back(resolvePath(value[i], jsonPlace(place, i), object, note));
            }
        } else {
            wrong();
        }
        break;
    }
    case FieldKind::Component:
        if (value.is_null())
            s.components.push_back({});
        else
            s.components.push_back(resolveComponent(field, value, place, object, note));
        break;
    case FieldKind::ComponentArray: {
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                s.components.push_back(resolveComponent(field, value[i], jsonPlace(place, i), object, note));
        } else if (value.is_object()) {
            bool descendants = false;
            const std::vector<int> objects = objectsOf(value, place, object, note, descendants);
            std::string className;
            if (const auto it = value.find("component"); it != value.end()) {
                if (!it->is_string()) fail(jsonPlace(place, "component"), "a class name is a text", note);
                className = it->get<std::string>();
                classNamed(className, jsonPlace(place, "component"), note);
            }
            for (int o : objects) {
                const Target t = componentOn(field, o, className.empty() ? nullptr : &className, place, note,
                                             !descendants);
                if (t.object >= 0) s.components.push_back(t);
            }
        } else {
            wrong();
        }
        break;
    }
    }
    return s;
}

// ---- references ---------------------------------------------------------------

int SceneParser::resolvePath(const Json& json, const std::string& place, int from,
                             const std::string& note) const {
    if (!json.is_string()) fail(place, "must be the path of an object, not " + typeName(json), note);
    const auto& written = json.get_ref<const std::string&>();
    if (written.empty()) fail(place, "an empty path names no object", note);

    std::vector<std::string> parts;
    const bool relative =
        written == "." || written == ".." || written.rfind("./", 0) == 0 || written.rfind("../", 0) == 0;
    if (relative) {
        const std::string& base = scene_.objects[static_cast<std::size_t>(from)].path;
        for (std::size_t start = 0, slash; start <= base.size(); start = slash + 1) {
            slash = base.find('/', start);
            if (slash == std::string::npos) slash = base.size();
            parts.push_back(base.substr(start, slash - start));
        }
    }
    for (std::size_t start = 0, slash; start <= written.size(); start = slash + 1) {
        slash = written.find('/', start);
        if (slash == std::string::npos) slash = written.size();
        const std::string part = written.substr(start, slash - start);
        if (relative && part == ".") continue;
        if (relative && part == "..") {
            if (parts.size() <= 1) fail(place, "\"" + written + "\" goes above the root of the scene", note);
            parts.pop_back();
            continue;
        }
        if (part.empty()) fail(place, "\"" + written + "\" has an empty name in it", note);
        parts.push_back(part);
    }
    // Walk the names, to say which one is missing.
    std::string path;
    for (const auto& part : parts) {
        const std::string next = path.empty() ? part : path + "/" + part;
        if (!byPath_.count(next)) {
            std::vector<std::string> siblings;
            for (const auto& o : scene_.objects)
                if ((path.empty() && o.parent < 0) ||
                    (!path.empty() && o.parent >= 0 &&
                     scene_.objects[static_cast<std::size_t>(o.parent)].path == path))
                    siblings.push_back(o.name);
            fail(place,
                 "no object at \"" + written + "\": " + (path.empty() ? "no root" : path + " has no child") +
                     " named \"" + part + "\"" + suggestion(part, siblings),
                 note);
        }
        path = next;
    }
    return byPath_.at(path);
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
    for (const auto& [key, value] : json.items())
        if (key != "object" && key != "component")
            fail(jsonPlace(place, key), "a component reference holds \"object\" and \"component\"", note);
    const auto object = json.find("object");
    if (object == json.end()) fail(place, "a component reference needs its \"object\"", note);
    const int o = resolvePath(*object, jsonPlace(place, "object"), from, note);
    const auto component = json.find("component");
    if (component == json.end()) return componentOn(field, o, nullptr, place, note, true);
    if (!component->is_string()) fail(jsonPlace(place, "component"), "a class name is a text", note);
    const std::string className = component->get<std::string>();
    classNamed(className, jsonPlace(place, "component"), note);
    return componentOn(field, o, &className, jsonPlace(place, "component"), note, true);
}

std::vector<int> SceneParser::objectsOf(const Json& json, const std::string& place, int from,
                                        const std::string& note, bool& descendants) {
    const bool children = json.contains("childrenOf");
    descendants = json.contains("descendantsOf");
    if (children == descendants)
        fail(place, "a list of objects is an array, {\"childrenOf\": path} or {\"descendantsOf\": path}",
             note);
    for (const auto& [key, value] : json.items())
        if (key != "childrenOf" && key != "descendantsOf" && key != "component")
            fail(jsonPlace(place, key), "unknown key \"" + key + "\"", note);
    const char* key = children ? "childrenOf" : "descendantsOf";
    const int root = resolvePath(json[key], jsonPlace(place, key), from, note);
    std::vector<int> out;
    if (children) {
        out = scene_.objects[static_cast<std::size_t>(root)].children;
        return out;
    }
    // Tree order lists an object's descendants right after it.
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

PictureRef SceneParser::readPicture(const Json& json, const std::string& place,
                                    const std::string& note) const {
    if (!json.is_object())
        fail(place, "must be " + kindName(FieldKind::Picture) + ", not " + typeName(json), note);
    if (json.contains("icon")) {
        if (json.size() != 1) fail(place, "an icon is written {\"icon\": name} alone", note);
        const Json& name = json["icon"];
        if (!name.is_string()) fail(jsonPlace(place, "icon"), "an icon's name is a text", note);
        if (const int n = scene_.icons.countNamed(name.get<std::string>()); n > 1)
            fail(jsonPlace(place, "icon"), ambiguousName("the scene's \"icons\"", n, name.get<std::string>()),
                 note);
        if (PictureRef p = scene_.icons.find(name.get<std::string>())) return p;
        std::vector<std::string> names;
        for (const auto& p : scene_.icons.pictures) names.push_back(p->name());
        fail(jsonPlace(place, "icon"),
             "the scene has no icon \"" + name.get<std::string>() + "\"" +
                 suggestion(name.get<std::string>(), names),
             note);
    }
    if (!json.contains("category"))
        fail(place,
             "a picture is {\"category\": id, \"picture\": name}, {\"category\": id, \"cardBack\": true} or "
             "{\"icon\": name}",
             note);
    const Category& category = categoryOf(json, place, note);
    for (const auto& [key, value] : json.items())
        if (key != "category" && key != "picture" && key != "cardBack")
            fail(jsonPlace(place, key), "unknown key \"" + key + "\" in a picture", note);
    if (json.contains("cardBack")) {
        if (json.contains("picture"))
            fail(place, "a picture is a named picture or the card back, not both", note);
        if (json["cardBack"] != true)
            fail(jsonPlace(place, "cardBack"), "is written \"cardBack\": true", note);
        return category.cardBack;
    }
    if (!json.contains("picture")) fail(place, "a picture needs its \"picture\" name", note);
    const Json& name = json["picture"];
    if (!name.is_string()) fail(jsonPlace(place, "picture"), "a picture's name is a text", note);
    if (const int n = category.countNamed(name.get<std::string>()); n > 1)
        fail(jsonPlace(place, "picture"), ambiguousName(category.file.string(), n, name.get<std::string>()),
             note);
    if (PictureRef p = category.find(name.get<std::string>())) return p;
    std::vector<std::string> names;
    for (const auto& p : category.pictures) names.push_back(p->name());
    fail(jsonPlace(place, "picture"),
         category.file.string() + " has no picture \"" + name.get<std::string>() + "\"" +
             suggestion(name.get<std::string>(), names),
         note);
}

// ---- bindings -------------------------------------------------------------------

SceneDescription::Binding SceneParser::readBinding(const Json& json, const std::string& place, int object,
                                                   const std::string& note) {
    if (!json.is_object())
        fail(place, "a click binding is {\"target\": path, \"component\": class, \"method\": name}", note);
    static const std::set<std::string> keys{"target", "component", "method", "arg"};
    for (const auto& [key, value] : json.items())
        if (!keys.count(key))
            fail(jsonPlace(place, key), "unknown key \"" + key + "\"" + suggestion(key, keys), note);
    for (const char* key : {"target", "component", "method"})
        if (!json.contains(key)) fail(place, std::string("a click binding needs its \"") + key + "\"", note);

    SceneDescription::Binding b;
    b.place = place;
    const int target = resolvePath(json["target"], jsonPlace(place, "target"), object, note);
    const Json& component = json["component"];
    if (!component.is_string()) fail(jsonPlace(place, "component"), "a class name is a text", note);
    const std::string className = component.get<std::string>();
    const ClassInfo& info = classNamed(className, jsonPlace(place, "component"), note);
    const int c = scene_.findComponent(target, className);
    if (c < 0)
        fail(jsonPlace(place, "component"),
             scene_.objects[static_cast<std::size_t>(target)].path + " has no component " + className, note);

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
    std::string arg;
    if (m->takesText) {
        const auto it = json.find("arg");
        if (it == json.end())
            fail(place, className + "." + methodName + " takes a text: give it as \"arg\"", note);
        if (!it->is_string()) fail(jsonPlace(place, "arg"), "the argument is a text", note);
        arg = it->get<std::string>();
    } else if (json.contains("arg")) {
        fail(jsonPlace(place, "arg"), className + "." + methodName + " takes no argument", note);
    }
    b.target = {target, c};
    b.shown = ClickBinding{scene_.objects[static_cast<std::size_t>(target)].path, className, methodName, arg};
    return b;
}

} // namespace pap

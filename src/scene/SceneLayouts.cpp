/*
 * Works out where the children of rows, grids and boards go, and makes the objects that grids and
 * boards call for. Rows and grids hand their JSON to the object reader, get back indexes into the
 * scene's object list, and then shift those objects by an offset from the owner's centre; boards
 * add their cards directly. A portrait layout is computed beside the landscape one and stored as a
 * second placement on the same object. Layout values are checked before the objects they place are
 * made, and the owner must already be in the list with its space set, since that decides which way
 * y runs.
 */
#include "scene/SceneLayouts.h"

#include "scene/SceneFile.h"
#include "scene/SceneReferences.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace pap {

namespace {

using Keys = SceneFile::Keys;

// The cards of a board: a button each, bound to the card's own click action.
constexpr const char* buttonClass = "UiButton";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, so a replacement is not itself searched. The
    // text looked for must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

using Vars = std::vector<std::pair<std::string, std::string>>;

// Fills the numbers into one copy of a template, in place: only its texts that
// hold a '{' are written anew.
void fillIn(Json& json, const Vars& vars) {
    if (json.is_string()) {
        auto& text = json.get_ref<std::string&>();
        // Most work is saved here: a text without a brace cannot hold a marker.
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

// Works on a copy, because the same template is filled again with other numbers for the next cell
// or page.
Json substitute(const Json& json, const Vars& vars) {
    Json out = json;
    fillIn(out, vars);
    return out;
}

// The value must be present and an integer. One past the bound is enough to mean "too many".
long cappedCount(const Json& json, const char* key) {
    return std::clamp<long>(json[key].get<long>(), 0, mostObjects + 1);
}

// How many objects a template makes at least, to refuse a grid of grids that
// would make too many before it makes any. Saturates past the bound.
long objectsMadeBy(const Json& object) {
    // Counts the object itself, its children, its cards and its grid's cells with all they hold. A
    // template with two children makes 3, so a grid of 3 such cells adds 9 and its owner counts
    // 10. A nested count written as "picturesOf" adds nothing here, which is one reason the result
    // is a lower bound.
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

// Gives the centre of cell k, counted along the rows, relative to the middle of the whole block.
// Three columns of 100 with spacing 10 are 320 wide, so the columns lie at -110, 0 and 110. The
// rows must be set beforehand, since the height comes from them and not from the cells present: a
// part-filled last page therefore starts at the same top as a full one.
Vec3 CellLayout::centre(int k, int cellsInBlock) const {
    const int row = k / columns;
    const int column = k % columns;
    const float stepX = cell.x + spacing.x;
    const float stepY = cell.y + spacing.y;
    const float width = columns * cell.x + (columns - 1) * spacing.x;
    const float height = rows * cell.y + (rows - 1) * spacing.y;
    float x = -width / 2 + cell.x / 2 + column * stepX;
    const int inThisRow = std::min(columns, cellsInBlock - row * columns);
    // Each empty place moves a short row by half a step. Five cards in three columns leave two in
    // the last row, which shifts by 55 with the sizes above and puts them at -55 and 55.
    if (centreLastRow && inThisRow < columns) x += (columns - inThisRow) * stepX / 2;
    const float fromTop = height / 2 - cell.y / 2 - row * stepY;
    // Row 0 is at the top in both spaces; where y grows downwards that means a negative y.
    return {x, yDown ? -fromTop : fromTop, 0};
}

// Tries every column count from 1 to cards and keeps the best by three measures in turn: largest
// card, fewest empty places, then proportions nearest to the area's. With 4 cards in 400 by 400, a
// largest size of 100 and no gap, one, two and four columns all give size 100 and no empty place,
// and two columns win by shape. The gap is a fraction of the card size, so widths are counted in
// cards.
BoardFit bestFit(int cards, double width, double height, double largest, double gap) {
    std::optional<std::tuple<double, int, double>> bestKey;
    BoardFit best;
    for (int columns = 1; columns <= cards; ++columns) {
        const int rows = (cards + columns - 1) / columns;
        if ((rows - 1) * columns >= cards) continue;
        const double across = columns + (columns - 1) * gap;
        const double down = rows + (rows - 1) * gap;
        // Rounded down to hundredths so that the cards still fit, and so that sizes differing by
        // less than that can tie and leave the choice to the next measure.
        const double size = std::floor(std::min({width / across, height / down, largest}) * 100) / 100;
        const double shape = std::abs(std::log((across / down) / (width / height)));
        // Tuples compare from the first entry on and the greater wins, so the measures that should
        // be small are negated. On a full tie the smaller column count, tried first, stays.
        const std::tuple<double, int, double> key{size, -(rows * columns - cards), -shape};
        if (!bestKey || key > *bestKey) bestKey = key, best = {columns, size};
    }
    return best;
}

SceneLayouts::SceneLayouts(const SceneFile& file, SceneDescription& scene, const SceneContext& context,
                           const SceneReferences& references, ObjectReader& objects)
    : file_(file), scene_(scene), context_(context), references_(references), objects_(objects) {}

SceneLayouts::~SceneLayouts() = default;

// Estimates how many objects this JSON makes, itself included, without making or refusing
// anything: a part of the wrong type simply counts for nothing. Unlike objectsMadeBy it follows
// rows, pages and counts taken from a category, so the categories must already be in the scene.
long SceneLayouts::objectsIn(const Json& object) const {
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
    // Adds one page for a remainder: 10 cells at 4 a page give 3, while 12 at 6 give 3 where 2 are
    // needed. The lower limit of 1 avoids dividing by a missing or zero page size.
    if (grid->contains("page")) add(cells / std::max(1L, count(*grid, "perPage")) + 1);
    return made;
}

// Moves a child of a row, a grid or a board by its offset in each shape: in
// portrait by the owner's portrait offset, from where the child itself goes in
// portrait. A child that neither it nor its owner places in portrait stays put there.
void SceneLayouts::offsetChild(int child, Vec3 offset, const std::optional<Vec3>& portraitOffset) {
    // The portrait place is worked out before the landscape position changes, or it would start
    // from an already shifted place. A child at (5, 0) with offset (100, 0) and portrait offset
    // (0, 80) ends at (105, 0) and, in portrait, at (5, 80). With a portrait place of its own but
    // none from the owner, it moves by the landscape offset there too.
    auto& desc = scene_.objects[static_cast<std::size_t>(child)];
    if (portraitOffset || desc.portrait) {
        Placement tall = desc.portrait.value_or(Placement{desc.position, desc.size, desc.stretch});
        tall.position = tall.position + portraitOffset.value_or(offset);
        desc.portrait = tall;
    }
    desc.position = desc.position + offset;
}

// ---- rows ----------------------------------------------------------------------

void SceneLayouts::readRow(const Json& json, const std::string& place, int owner, const std::string& note) {
    if (!json.is_object()) file_.fail(place, "a row is {\"step\": [x, y], \"children\": [objects]}", note);
    file_.checkKeys(json, place, {"step", "children", "portrait"}, note);
    // A step may be 0 in one direction, which makes a plain horizontal or vertical row, but not
    // negative.
    const Vec2 step = file_.readPair(file_.require(json, "step", place, "a row", note), "step", false,
                                     jsonPlace(place, "step"), note);
    std::optional<Vec2> portraitStep;
    if (const auto it = json.find("portrait"); it != json.end()) {
        const std::string where = jsonPlace(place, "portrait");
        if (!it->is_object()) file_.fail(where, "a row's portrait layout is {\"step\": [x, y]}", note);
        file_.checkKeys(*it, where, {"step"}, note);
        portraitStep = file_.readPair(file_.require(*it, "step", where, "a row's portrait layout", note),
                                      "step", false, jsonPlace(where, "step"), note);
    }
    const std::vector<int> children = objects_.readChildList(
        file_.require(json, "children", place, "a row", note), jsonPlace(place, "children"), owner, note);
    // Centred on the children the scene has: an object left out leaves no gap.
    const float middle = (static_cast<float>(children.size()) - 1) / 2;
    // Three children stand at -1, 0 and 1 steps and four at -1.5, -0.5, 0.5 and 1.5, which is why
    // the children are read before any is placed. An empty list places nothing.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float along = static_cast<float>(i) - middle;
        std::optional<Vec3> tall;
        if (portraitStep) tall = Vec3{along * portraitStep->x, along * portraitStep->y, 0};
        offsetChild(children[i], {along * step.x, along * step.y, 0}, tall);
    }
}

// ---- grids and their pages -----------------------------------------------------

// A grid as read: its cells, their layout and templates.
struct SceneLayouts::GridPlan {
    // All the cells, over all pages; 0 is allowed and then neither cells nor pages are made.
    int count = 0;
    // The number that "{n}" gets in the first cell; later cells count up from it.
    long first = 1;
    CellLayout layout;
    // Points into the scene's JSON, as page does, and owns nothing, so the JSON must outlive the
    // plan.
    const Json* cellTemplate = nullptr;
    const Json* page = nullptr; // with pages: the page template
    // Equals count when there are no pages, so that the whole grid is one block.
    int perPage = 0;
    std::optional<CellLayout> portrait; // the cells on a portrait canvas, on the same pages
};

int SceneLayouts::gridCount(const Json& json, const std::string& place, const std::string& note) const {
    const Json& count = file_.require(json, "count", place, "a grid", note);
    const std::string where = jsonPlace(place, "count");
    if (!count.is_object()) return file_.readCount(count, 0, where, note);
    // Exactly one key is accepted, so a misspelt or extra key beside "picturesOf" is not passed
    // over.
    if (count.size() != 1 || !count.contains("picturesOf"))
        file_.fail(where, "a count is a number or {\"picturesOf\": category id}", note);
    const Json& id = count["picturesOf"];
    const std::string idPlace = jsonPlace(where, "picturesOf");
    if (!id.is_string()) file_.fail(idPlace, "a category id is a text", note);
    const Category* category = scene_.findCategory(id.get<std::string>());
    if (!category) file_.fail(idPlace, "the scene lists no category \"" + id.get<std::string>() + "\"", note);
    return static_cast<int>(category->pictures.size());
}

const Json* SceneLayouts::pageTemplate(const Json& json, const std::string& place,
                                       const std::string& note) const {
    const bool paged = json.contains("perPage");
    // Either key without the other is refused; with neither, the null result tells the callers
    // that the grid has no pages.
    if (paged != json.contains("page"))
        file_.fail(place, "a grid on pages needs both \"perPage\" and \"page\"", note);
    if (!paged) return nullptr;
    const Json& page = json["page"];
    const std::string where = jsonPlace(place, "page");
    if (!page.is_object()) file_.fail(where, "a page template is an object", note);
    for (const char* key : {"children", "grid", "board"})
        if (page.contains(key))
            file_.fail(jsonPlace(where, key), "the grid fills its pages; a page holds no children", note);
    return &page;
}

SceneLayouts::GridPlan SceneLayouts::gridPlan(const Json& json, const std::string& place, int owner,
                                              const std::string& note) const {
    GridPlan plan;
    plan.count = gridCount(json, place, note);
    CellLayout& layout = plan.layout;
    layout.columns = file_.readCount(file_.require(json, "columns", place, "a grid", note), 1,
                                     jsonPlace(place, "columns"), note);
    layout.cell = file_.readPair(file_.require(json, "cellSize", place, "a grid", note), "cell size", true,
                                 jsonPlace(place, "cellSize"), note);
    if (const auto it = json.find("spacing"); it != json.end())
        layout.spacing = file_.readPair(*it, "spacing", false, jsonPlace(place, "spacing"), note);
    if (json.contains("first"))
        plan.first = file_.readCount(json["first"], 0, jsonPlace(place, "first"), note);
    plan.cellTemplate = &file_.require(json, "template", place, "a grid", note);
    if (!plan.cellTemplate->is_object())
        file_.fail(jsonPlace(place, "template"), "a template is an object", note);
    // The cells lie in the owner's space, so the owner's direction of y applies even when pages
    // stand between them.
    layout.yDown = scene_.objects[static_cast<std::size_t>(owner)].space == Space::Screen;
    plan.page = pageTemplate(json, place, note);
    plan.perPage =
        plan.page ? file_.readCount(json["perPage"], 1, jsonPlace(place, "perPage"), note) : plan.count;
    // Rounded up, for one page: 10 cells in 4 columns take 3 rows. The inner limit keeps an empty
    // grid at one row.
    layout.rows = std::max(1, (std::max(plan.perPage, 1) + layout.columns - 1) / layout.columns);
    // Comes last because it starts from the finished landscape layout and needs the page size.
    if (const auto it = json.find("portrait"); it != json.end())
        plan.portrait = portraitGrid(*it, plan, jsonPlace(place, "portrait"), note);
    return plan;
}

// A grid's layout on a portrait canvas: its own columns, cell size and spacing,
// each the landscape one where not given; the pages hold as many cells as before.
CellLayout SceneLayouts::portraitGrid(const Json& json, const GridPlan& plan, const std::string& place,
                                      const std::string& note) const {
    if (!json.is_object())
        file_.fail(place,
                   "a grid's portrait layout is {\"columns\": n, \"cellSize\": [w, h], \"spacing\": [x, y]}",
                   note);
    file_.checkKeys(json, place, {"columns", "cellSize", "spacing"}, note);
    // Starting from a copy carries over the direction of y as well as the values not given.
    CellLayout layout = plan.layout;
    if (const auto it = json.find("columns"); it != json.end())
        layout.columns = file_.readCount(*it, 1, jsonPlace(place, "columns"), note);
    if (const auto it = json.find("cellSize"); it != json.end())
        layout.cell = file_.readPair(*it, "cell size", true, jsonPlace(place, "cellSize"), note);
    if (const auto it = json.find("spacing"); it != json.end())
        layout.spacing = file_.readPair(*it, "spacing", false, jsonPlace(place, "spacing"), note);
    // Counted anew, as the columns may differ: 12 cells a page are 3 rows of 4 but 4 rows of 3.
    layout.rows = std::max(1, (std::max(plan.perPage, 1) + layout.columns - 1) / layout.columns);
    return layout;
}

void SceneLayouts::readGrid(const Json& json, const std::string& place, int owner, const std::string& note) {
    if (!json.is_object()) file_.fail(place, "a grid is a JSON object", note);
    static const Keys keys{"count",   "columns", "cellSize", "spacing", "first",
                           "perPage", "page",    "template", "portrait"};
    file_.checkKeys(json, place, keys, note);
    const GridPlan plan = gridPlan(json, place, owner, note);
    // Adds the objects already in the scene to what the cells will make, before any cell is made.
    // In an empty scene, 2000 cells of 60 objects would be 120000 and are refused.
    const long made =
        static_cast<long>(scene_.objects.size()) +
        std::min(static_cast<long>(plan.count) * objectsMadeBy(*plan.cellTemplate), mostObjects + 1);
    if (made > mostObjects)
        file_.fail(place,
                   "the grid would make more than the " + std::to_string(mostObjects) +
                       " objects a scene may have",
                   note);
    fillGrid(plan, place, owner, note);
}

// Holds on to a filled copy and returns a reference to it. Reading a cell may fill a further grid
// and add more copies before the caller is done with its own, so growing filled_ must not move
// what it already holds.
const Json& SceneLayouts::keep(Json json) {
    return filled_.emplace_back(std::move(json));
}

void SceneLayouts::fillGrid(const GridPlan& plan, const std::string& place, int owner,
                            const std::string& note) {
    int container = owner;
    int page = 0;
    for (int i = 0; i < plan.count; ++i) {
        // The place within the page, starting again at 0 on each; that 0 is what opens a new page.
        // The page object is read before its cells, which need its index as their parent and so
        // follow it in tree order.
        const int k = plan.page ? i % plan.perPage : i;
        if (plan.page && k == 0) {
            const std::string pageNote =
                withNote("(in page " + std::to_string(++page) + " of the grid)", note);
            const Json& pageJson = keep(substitute(*plan.page, {{"{p}", std::to_string(page)}}));
            container = objects_.readObject(pageJson, jsonPlace(place, "page"), owner, pageNote);
        }
        const long n = plan.first + i;
        const std::string cellNote =
            withNote("(in cell " + std::to_string(i) + " of the grid, n = " + std::to_string(n) + ")", note);
        // Pages count from 1, while a grid without pages fills "{p}" with 0. "{i}" runs on across
        // pages and does not restart.
        const Json& cellJson = keep(substitute(
            *plan.cellTemplate,
            {{"{i}", std::to_string(i)}, {"{n}", std::to_string(n)}, {"{p}", std::to_string(page)}}));
        const int cell = objects_.readObject(cellJson, jsonPlace(place, "template"), container, cellNote);
        // The cells really on this page: of 10 cells at 4 a page, the third page has min(4, 10 -
        // 8) = 2.
        const int inBlock =
            plan.page ? std::min(plan.perPage, plan.count - (page - 1) * plan.perPage) : plan.count;
        std::optional<Vec3> tall;
        if (plan.portrait) tall = plan.portrait->centre(k, inBlock);
        // Must come before sizeCell. It may create the portrait placement, copying the cell's size
        // as it is then, and sizeCell corrects that size; the other way round the portrait cell
        // would get the landscape size.
        offsetChild(cell, plan.layout.centre(k, inBlock), tall);
        sizeCell(plan, cell, cellJson);
    }
}

// A cell that sets no size of its own takes its grid's cell size, in each shape.
void SceneLayouts::sizeCell(const GridPlan& plan, int cell, const Json& cellJson) {
    auto& desc = scene_.objects[static_cast<std::size_t>(cell)];
    // The JSON is asked because the object's size has a default and cannot show whether one was
    // written. A written size holds in both shapes unless the cell's own portrait part gives
    // another.
    if (cellJson.contains("size")) return;
    desc.size = plan.layout.cell;
    const auto written = cellJson.find("portrait");
    const bool tallSizeWritten = written != cellJson.end() && written->contains("size");
    if (desc.portrait && !tallSizeWritten) desc.portrait->size = plan.portrait.value_or(plan.layout).cell;
}

// ---- boards --------------------------------------------------------------------

int SceneLayouts::boardColumns(const Json& json, int cards, const std::string& place,
                               const std::string& note) const {
    // Equal answers mean both keys or neither, and both cases are refused.
    if (json.contains("columns") == json.contains("rows"))
        file_.fail(place, "a board gives either \"columns\" or \"rows\"", note);
    // More columns than cards would only widen the block with empty places.
    if (json.contains("columns"))
        return std::min(cards, file_.readCount(json["columns"], 1, jsonPlace(place, "columns"), note));
    const int rows = file_.readCount(json["rows"], 1, jsonPlace(place, "rows"), note);
    // "rows" is therefore an upper limit: 12 cards in 5 rows give 3 columns, which fill 4 rows.
    return (cards + rows - 1) / rows;
}

CellLayout SceneLayouts::fittedLayout(const Json& json, int cards, const std::string& place,
                                      const std::string& note) const {
    if (!json.is_object())
        file_.fail(place, "a fit is {\"area\": [width, height], \"largestCard\": size, \"gap\": part}", note);
    static const Keys keys{"area", "largestCard", "gap"};
    file_.checkKeys(json, place, keys, note);
    const Json& area = file_.require(json, "area", place, "a fit", note);
    const std::string areaPlace = jsonPlace(place, "area");
    if (!area.is_array() || area.size() != 2) file_.fail(areaPlace, "an area is [width, height]", note);
    const double width = file_.readNumber(area[0], true, jsonPlace(areaPlace, 0), note);
    const double height = file_.readNumber(area[1], true, jsonPlace(areaPlace, 1), note);
    // Without "largestCard" the longer side of the area is used, a limit no card that fits can
    // exceed.
    const double largest =
        json.contains("largestCard")
            ? file_.readNumber(json["largestCard"], true, jsonPlace(place, "largestCard"), note)
            : std::max(width, height);
    const double gap =
        json.contains("gap") ? file_.readNumber(json["gap"], false, jsonPlace(place, "gap"), note) : 0;
    const BoardFit fit = bestFit(cards, width, height, largest, gap);
    // An area far too small ends at 0 after the rounding down to hundredths in bestFit.
    if (!(fit.cardSize > 0))
        file_.fail(place, "the area is too small for " + std::to_string(cards) + " cards", note);
    // The gap becomes a length here: cards of 80 with a gap of 0.1 lie 8 apart. Rows are left for
    // readBoard to set.
    const double spacing = std::round(fit.cardSize * gap * 100) / 100;
    CellLayout layout;
    layout.columns = fit.columns;
    layout.cell = {static_cast<float>(fit.cardSize), static_cast<float>(fit.cardSize)};
    layout.spacing = {static_cast<float>(spacing), static_cast<float>(spacing)};
    return layout;
}

CellLayout SceneLayouts::boardLayout(const Json& json, int cards, const std::string& place,
                                     const std::string& note) const {
    if (json.contains("fit")) {
        // The fit decides all four of these, so one written beside it is refused instead of being
        // ignored.
        for (const char* key : {"columns", "rows", "cardSize", "spacing"})
            if (json.contains(key))
                file_.fail(jsonPlace(place, key),
                           "a board fitted to an area sets no \"" + std::string(key) + "\"", note);
        return fittedLayout(json["fit"], cards, jsonPlace(place, "fit"), note);
    }
    CellLayout layout;
    layout.columns = boardColumns(json, cards, place, note);
    layout.cell = file_.readPair(file_.require(json, "cardSize", place, "a board", note), "card size", true,
                                 jsonPlace(place, "cardSize"), note);
    if (json.contains("spacing"))
        layout.spacing = file_.readPair(json["spacing"], "spacing", false, jsonPlace(place, "spacing"), note);
    return layout;
}

void SceneLayouts::checkCardClass(const std::string& place, const std::string& note) const {
    const std::string& cardClass = context_.cardClass;
    const std::string& cardClick = context_.cardClick;
    if (cardClass.empty()) file_.fail(place, "this program deals no boards", note);
    references_.classNamed(buttonClass, place, note);
    const MethodInfo* click = references_.classNamed(cardClass, place, note).findMethod(cardClick);
    // A click method that takes a text is refused, because addCards binds it with an empty
    // argument.
    if (!click || click->takesText)
        file_.fail(place, "a board's cards need the method " + cardClass + "." + cardClick, note);
}

void SceneLayouts::readBoard(const Json& json, const std::string& place, int owner, const std::string& note) {
    if (!json.is_object()) file_.fail(place, "a board is a JSON object", note);
    static const Keys keys{"cards", "columns", "rows", "cardSize", "spacing", "fit", "portrait"};
    file_.checkKeys(json, place, keys, note);
    const int cards = file_.readCount(file_.require(json, "cards", place, "a board", note), 2,
                                      jsonPlace(place, "cards"), note);
    if (cards % 2 != 0)
        file_.fail(jsonPlace(place, "cards"),
                   "a board holds its cards in pairs: " + std::to_string(cards) + " is odd", note);
    const bool yDown = scene_.objects[static_cast<std::size_t>(owner)].space == Space::Screen;
    // Completes either shape's layout. The rows follow from that shape's own columns, so they can
    // differ between the two.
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
        if (!it->is_object())
            file_.fail(where, "a board's portrait layout is an object, as a board is", note);
        // The number of cards cannot be given again, as both shapes place the same cards. Unlike a
        // grid's, this layout takes nothing from the landscape one and must state its own card
        // size or fit.
        file_.checkKeys(*it, where, {"columns", "rows", "cardSize", "spacing", "fit"}, note);
        tall = finish(boardLayout(*it, cards, where, note));
    }
    checkCardClass(place, note);
    addCards(layout, tall, cards, owner, note);
}

void SceneLayouts::addCards(const CellLayout& layout, const std::optional<CellLayout>& portrait, int cards,
                            int owner, const std::string& note) {
    // Thousands of cards: their places are left empty and stand for the board's.
    scene_.objects[static_cast<std::size_t>(owner)].children.reserve(static_cast<std::size_t>(cards));
    for (int i = 0; i < cards; ++i) {
        const int index = objects_.addObject("Card" + std::to_string(i), "", owner, note);
        // Taken anew for every card, since adding an object can move the list and leave an older
        // reference dangling.
        auto& desc = scene_.objects[static_cast<std::size_t>(index)];
        desc.size = layout.cell;
        desc.position = layout.centre(i, cards);
        if (portrait) desc.portrait = Placement{portrait->centre(i, cards), portrait->cell};
        desc.components.reserve(2);
        // The click goes to component 1 of the same object, which is the card class added on the
        // next line. The button must stay first and the card second, or the binding would point at
        // the wrong component.
        desc.components.push_back({buttonClass, true, {}, {{{index, 1}, context_.cardClick, "", 0}}});
        desc.components.push_back({context_.cardClass, true, {}, {}});
    }
}

} // namespace pap

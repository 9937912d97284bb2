#pragma once

#include "platform/Math.h"
#include "scene/JsonFile.h"
#include "scene/SceneContext.h"
#include "scene/SceneDescription.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pap {

class SceneFile;
class SceneReferences;

// How cells are laid out in rows around their owner's origin: a grid's cells, a
// board's cards. The one place that knows where cell k of a block goes.
struct CellLayout {
    int columns = 1;
    int rows = 1;
    Vec2 cell{1, 1};
    Vec2 spacing{0, 0};
    bool centreLastRow = false;
    bool yDown = false;

    // The centre of cell k of a block of cellsInBlock cells.
    Vec3 centre(int k, int cellsInBlock) const;
};

// The columns and the size of the largest square cards that fit an area, with
// gaps of a part of a card's size between them; among equal sizes the fewest
// empty places in the last row, then the block shaped most like the area. No
// row is left empty. Sizes are in hundredths, rounded down.
struct BoardFit {
    int columns = 1;
    double cardSize = 0;
};

BoardFit bestFit(int cards, double width, double height, double largest, double gap);

// What the layouts ask of the reader of objects: the objects a row, a grid's
// pages and its cells are written as, and the objects a board makes of its own.
class ObjectReader {
public:
    virtual int readObject(const Json& json, const std::string& place, int parent,
                           const std::string& note) = 0;
    // The objects of the list that are in the scene ("onlyWith"), in order.
    virtual std::vector<int> readChildList(const Json& json, const std::string& where, int parent,
                                           const std::string& note) = 0;
    virtual int addObject(std::string name, const std::string& place, int parent,
                          const std::string& note) = 0;

protected:
    ~ObjectReader() = default;
};

// The children an object has from a "row", a "grid" or a "board", laid out in
// landscape and, where the file says so, anew in portrait:
//   a row: the children that are in the scene, centred on the owner a step apart;
//   a grid: its template once a cell, with "{i}", "{n}" and "{p}" filled in its
//     texts, in rows around the owner (y down on the screen), on copies of its
//     page template when it has one;
//   a board: a level's cards Card0, Card1, ... in rows from the top, the last
//     row centred, in the columns written or fitted to an area, each a button
//     bound to its own card's click.
class SceneLayouts {
public:
    // The scene is the parser's, which the layouts add to through objects.
    SceneLayouts(const SceneFile& file, SceneDescription& scene, const SceneContext& context,
                 const SceneReferences& references, ObjectReader& objects);
    ~SceneLayouts();

    void readRow(const Json& json, const std::string& place, int owner, const std::string& note);
    void readGrid(const Json& json, const std::string& place, int owner, const std::string& note);
    void readBoard(const Json& json, const std::string& place, int owner, const std::string& note);

    // The most objects one object of the file makes, with all its children, rows,
    // cards, and grid cells and pages; a count that is not right counts as none,
    // as the reading refuses it.
    long objectsIn(const Json& object) const;

private:
    struct GridPlan;

    void offsetChild(int child, Vec3 offset, const std::optional<Vec3>& portraitOffset);

    GridPlan gridPlan(const Json& json, const std::string& place, int owner, const std::string& note) const;
    CellLayout portraitGrid(const Json& json, const GridPlan& plan, const std::string& place,
                            const std::string& note) const;
    int gridCount(const Json& json, const std::string& place, const std::string& note) const;
    const Json* pageTemplate(const Json& json, const std::string& place, const std::string& note) const;
    void fillGrid(const GridPlan& plan, const std::string& place, int owner, const std::string& note);
    void sizeCell(const GridPlan& plan, int cell, const Json& cellJson);
    const Json& keep(Json json);

    CellLayout boardLayout(const Json& json, int cards, const std::string& place,
                           const std::string& note) const;
    CellLayout fittedLayout(const Json& json, int cards, const std::string& place,
                            const std::string& note) const;
    int boardColumns(const Json& json, int cards, const std::string& place, const std::string& note) const;
    void checkCardClass(const std::string& place, const std::string& note) const;
    void addCards(const CellLayout& layout, const std::optional<CellLayout>& portrait, int cards, int owner,
                  const std::string& note);

    const SceneFile& file_;
    SceneDescription& scene_;
    const SceneContext& context_;
    const SceneReferences& references_;
    ObjectReader& objects_;
    std::deque<Json> filled_; // the filled-in copies of templates, which the components read later point into
};

} // namespace pap

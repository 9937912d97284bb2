// The layouts' own arithmetic, without a scene file: the board fitted to an
// area, and where each cell of a block goes. Each expected figure is worked out
// by hand from the rules the layouts keep.

#include "scene/SceneLayouts.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

struct FitCase {
    const char* why;
    int cards;
    double width, height, largest, gap;
    int columns;
    double cardSize;
};

TEST(BoardFit, TheLargestCardsFirstThenTheFewestEmptyPlacesThenTheShapeOfTheArea) {
    const FitCase cases[] = {
        // 4 and 5 columns both give 2.147..., rounded down to 2.14.
        {"among equal sizes, no place left empty", 12, 14.4, 7.3, 2.6, 0.2, 4, 2.14},
        {"larger cards with a place left empty, before 7 columns of 1.75 with none", 14, 14.4, 7.3, 2.6, 0.2,
         5, 2.14},
        // Every count gives the largest card; 4 columns (ratio 4:3) would fit the 5:4 area best, but leave 2
        // empty.
        {"among capped cards, no place empty before the shape", 10, 100, 80, 1, 0, 5, 1},
        {"among capped cards with none empty, the block shaped like the area", 2, 100, 50, 2.6, 0, 2, 2.6},
    };
    for (const FitCase& c : cases) {
        const BoardFit fit = bestFit(c.cards, c.width, c.height, c.largest, c.gap);
        EXPECT_EQ(fit.columns, c.columns) << c.why;
        EXPECT_DOUBLE_EQ(fit.cardSize, c.cardSize) << c.why;
    }
}

struct CellCase {
    const char* why;
    bool centreLastRow, yDown;
    int k, cellsInBlock;
    Vec3 centre;
};

TEST(CellLayout, CellsGoInRowsFromTheTopAroundTheOriginAndABoardCentresItsLastRow) {
    // Three columns of 2 x 2 cells, 1 apart: a block 8 wide and 5 high.
    const CellCase cases[] = {
        {"the first cell, top left", true, false, 0, 5, {-3, 1.5, 0}},
        {"the end of the first row", true, false, 2, 5, {3, 1.5, 0}},
        {"a last row of two, centred", true, false, 3, 5, {-1.5, -1.5, 0}},
        {"its second cell", true, false, 4, 5, {1.5, -1.5, 0}},
        {"a full last row stays put", true, false, 3, 6, {-3, -1.5, 0}},
        {"a grid's last row starts at the left", false, false, 3, 5, {-3, -1.5, 0}},
        {"on the screen, rows run down", true, true, 0, 5, {-3, -1.5, 0}},
        {"on the screen, the last row below", true, true, 3, 5, {-1.5, 1.5, 0}},
    };
    for (const CellCase& c : cases) {
        CellLayout layout;
        layout.columns = 3;
        layout.rows = 2;
        layout.cell = {2, 2};
        layout.spacing = {1, 1};
        layout.centreLastRow = c.centreLastRow;
        layout.yDown = c.yDown;
        const Vec3 at = layout.centre(c.k, c.cellsInBlock);
        EXPECT_EQ(at.x, c.centre.x) << c.why;
        EXPECT_EQ(at.y, c.centre.y) << c.why;
        EXPECT_EQ(at.z, 0) << c.why;
    }
}

} // namespace
} // namespace pap::test

#include "maze/booklet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double Tolerance = 1e-6;
constexpr double PointsPerMm = 72 / 25.4;

using maze::PageRect;

bool Inside(const PageRect& inner, const PageRect& outer) {
    return inner.left >= outer.left - Tolerance && inner.top >= outer.top - Tolerance &&
           inner.left + inner.width <= outer.left + outer.width + Tolerance &&
           inner.top + inner.height <= outer.top + outer.height + Tolerance;
}

// Values within the tolerance count as one.
std::size_t DistinctCount(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i == 0 || values[i] - values[i - 1] > Tolerance) ++n;
    }
    return n;
}

TEST(BookletLayoutTest, PapersAndGridsByName) {
    ASSERT_TRUE(maze::FindPaper("a4"));
    EXPECT_NEAR(maze::FindPaper("a4")->width, 210 * PointsPerMm, Tolerance);
    EXPECT_NEAR(maze::FindPaper("a4")->height, 297 * PointsPerMm, Tolerance);
    ASSERT_TRUE(maze::FindPaper("letter"));
    EXPECT_EQ(maze::FindPaper("letter")->width, 612);
    EXPECT_EQ(maze::FindPaper("letter")->height, 792);
    EXPECT_EQ(maze::Papers().front().name, "a4") << "the default paper";
    EXPECT_FALSE(maze::FindPaper("A4"));
    EXPECT_FALSE(maze::FindPaper("legal"));

    const struct {
        int perPage;
        int columns;
        int rows;
    } grids[] = {{1, 1, 1}, {2, 1, 2}, {4, 2, 2}, {6, 2, 3}};
    ASSERT_EQ(maze::SlotGrids().size(), std::size(grids));
    for (const auto& expected : grids) {
        SCOPED_TRACE(expected.perPage);
        const auto grid = maze::FindSlotGrid(expected.perPage);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->columns, expected.columns);
        EXPECT_EQ(grid->rows, expected.rows);
    }
    for (const int none : {0, 3, 5, 8}) EXPECT_FALSE(maze::FindSlotGrid(none)) << none;
}

// The captions of a full page stand in columns x rows, numbered across and
// then down; each maze is inside its slot, above its caption, and slots do
// not overlap.
TEST(BookletLayoutTest, CaptionsFormTheGridOfEachLayout) {
    for (const maze::Paper& paper : maze::Papers()) {
        for (const maze::SlotGrid& grid : maze::SlotGrids()) {
            SCOPED_TRACE(std::string(paper.name) + ", " + std::to_string(grid.perPage) + " a page");
            std::vector<double> xs, ys;
            std::vector<maze::SlotPlacement> placed;
            for (int slot = 0; slot < grid.perPage; ++slot) {
                placed.push_back(maze::PlaceInSlot(paper, grid, slot, 25, 35, 2));
                xs.push_back(placed.back().captionCentreX);
                ys.push_back(placed.back().captionBaseline);
            }
            EXPECT_EQ(DistinctCount(xs), static_cast<std::size_t>(grid.columns)) << "columns of captions";
            EXPECT_EQ(DistinctCount(ys), static_cast<std::size_t>(grid.rows)) << "rows of captions";
            const PageRect page{0, 0, paper.width, paper.height};
            for (int slot = 0; slot < grid.perPage; ++slot) {
                SCOPED_TRACE("slot " + std::to_string(slot));
                const maze::SlotPlacement& p = placed[static_cast<std::size_t>(slot)];
                EXPECT_TRUE(Inside(p.slot, page));
                EXPECT_TRUE(Inside(p.maze, p.slot));
                EXPECT_GT(p.captionBaseline, p.maze.top + p.maze.height) << "the caption is under its maze";
                EXPECT_LE(p.captionBaseline, p.slot.top + p.slot.height + Tolerance);
                EXPECT_NEAR(p.captionCentreX, p.slot.left + p.slot.width / 2, Tolerance);
                if (slot > 0) {
                    const maze::SlotPlacement& before = placed[static_cast<std::size_t>(slot - 1)];
                    if (slot % grid.columns != 0) {
                        EXPECT_GT(p.slot.left, before.slot.left + before.slot.width) << "across";
                        EXPECT_NEAR(p.slot.top, before.slot.top, Tolerance);
                    } else {
                        EXPECT_GT(p.slot.top, before.slot.top + before.slot.height) << "then down";
                    }
                }
            }
            // The printable area: 15 mm in from every edge, filled by the slots.
            const double margin = maze::BookletMarginMm * PointsPerMm;
            EXPECT_NEAR(placed.front().slot.left, margin, Tolerance);
            EXPECT_NEAR(placed.front().slot.top, margin, Tolerance);
            const PageRect& last = placed.back().slot;
            EXPECT_NEAR(last.left + last.width, paper.width - margin, Tolerance);
            EXPECT_NEAR(last.top + last.height, paper.height - margin, Tolerance);
        }
    }
}

// The maze keeps its proportions and fills its slot in one direction; its
// picture's outline lands on the rectangle through the origin and scale.
TEST(BookletLayoutTest, MazeScaledToFillItsSlotKeepingItsProportions) {
    const maze::Paper a4 = *maze::FindPaper("a4");
    const struct {
        int rows;
        int columns;
        int wall;
        int perPage;
    } cases[] = {{10, 10, 1, 1}, {35, 25, 1, 1}, {10, 200, 3, 2}, {300, 12, 7, 4}, {40, 40, 2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + ", " + std::to_string(c.perPage));
        const maze::SlotPlacement p = maze::PlaceInSlot(a4, *maze::FindSlotGrid(c.perPage), 0, c.rows, c.columns, c.wall);
        const double unitsWide = (c.columns - 2) * 15.0 + c.wall;
        const double unitsHigh = (c.rows - 2) * 15.0 + c.wall;
        EXPECT_NEAR(p.maze.width / p.maze.height, unitsWide / unitsHigh, 1e-9);
        EXPECT_NEAR(p.maze.width, p.scale * unitsWide, Tolerance);
        const double roomHigh = p.slot.height - maze::CaptionGapPoints - maze::CaptionPoints;
        const bool fillsWidth = std::abs(p.maze.width - p.slot.width) < Tolerance;
        const bool fillsHeight = std::abs(p.maze.height - roomHigh) < Tolerance;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        EXPECT_LE(p.maze.height, roomHigh + Tolerance);
        // The outline's top left corner, one cell in, less half a wall.
        EXPECT_NEAR(p.originX + p.scale * (15 - c.wall / 2.0), p.maze.left, Tolerance);
        EXPECT_NEAR(p.originY + p.scale * (15 - c.wall / 2.0), p.maze.top, Tolerance);
        EXPECT_NEAR(p.maze.left + p.maze.width / 2, p.slot.left + p.slot.width / 2, Tolerance) << "centred across";
        EXPECT_NEAR(p.captionBaseline, p.maze.top + p.maze.height + maze::CaptionGapPoints + maze::CaptionPoints,
                    Tolerance);
    }
}

}  // namespace

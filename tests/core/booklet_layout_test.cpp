#include "maze/booklet_layout.h"

#include "maze/drawing.h"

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
    const struct {
        const char* name;
        double widthMm;
        double heightMm;
    } papers[] = {{"a4", 210, 297},         {"a3", 297, 420},        {"a5", 148, 210},          {"b4", 257, 364},
                  {"b5", 182, 257},         {"letter", 215.9, 279.4}, {"legal", 215.9, 355.6}};
    ASSERT_EQ(maze::Papers().size(), std::size(papers));
    for (const auto& expected : papers) {
        SCOPED_TRACE(expected.name);
        const auto paper = maze::FindPaper(expected.name);
        ASSERT_TRUE(paper);
        EXPECT_NEAR(paper->width, expected.widthMm * PointsPerMm, Tolerance);
        EXPECT_NEAR(paper->height, expected.heightMm * PointsPerMm, Tolerance);
        const maze::Paper side = maze::Landscape(*paper);
        EXPECT_EQ(side.name, paper->name);
        EXPECT_EQ(side.width, paper->height);
        EXPECT_EQ(side.height, paper->width);
    }
    EXPECT_EQ(maze::Papers().front().name, "a4") << "the default paper";
    EXPECT_FALSE(maze::FindPaper("A4"));
    EXPECT_FALSE(maze::FindPaper("b6"));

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
    for (const int none : {0, 3, 5, 8, 9}) EXPECT_FALSE(maze::FindSlotGrid(none)) << none;
    // Answer pages take the same grids and 3 x 3 besides.
    ASSERT_EQ(maze::AnswerSlotGrids().size(), std::size(grids) + 1);
    for (const auto& expected : grids) EXPECT_EQ(maze::FindAnswerSlotGrid(expected.perPage)->rows, expected.rows);
    ASSERT_TRUE(maze::FindAnswerSlotGrid(9));
    EXPECT_EQ(maze::FindAnswerSlotGrid(9)->columns, 3);
    EXPECT_EQ(maze::FindAnswerSlotGrid(9)->rows, 3);
    EXPECT_FALSE(maze::FindAnswerSlotGrid(3));
}

// The captions of a full page stand in columns x rows, numbered across and
// then down; each maze is inside its slot, above its caption, and slots do
// not overlap.
TEST(BookletLayoutTest, CaptionsFormTheGridOfEachLayout) {
    for (const maze::Paper& paper : maze::Papers()) {
        for (const maze::SlotGrid& grid : maze::AnswerSlotGrids()) {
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
// picture's outline lands on the rectangle through the origin and scale. A
// maze of many cells keeps walls that print (10 x 200 and 300 x 12 here).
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
        EXPECT_NEAR(p.scale * p.wallUnits, std::max(p.scale * c.wall, maze::MinPrintedWallMm * PointsPerMm), Tolerance);
        const double unitsWide = (c.columns - 2) * 15.0 + p.wallUnits;
        const double unitsHigh = (c.rows - 2) * 15.0 + p.wallUnits;
        EXPECT_NEAR(p.maze.width / p.maze.height, unitsWide / unitsHigh, 1e-9);
        EXPECT_NEAR(p.maze.width, p.scale * unitsWide, Tolerance);
        const double roomHigh = p.slot.height - maze::CaptionGapPoints - maze::CaptionPoints;
        const bool fillsWidth = std::abs(p.maze.width - p.slot.width) < Tolerance;
        const bool fillsHeight = std::abs(p.maze.height - roomHigh) < Tolerance;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        EXPECT_LE(p.maze.height, roomHigh + Tolerance);
        // The outline's top left corner, one cell in, less half a wall.
        EXPECT_NEAR(p.originX + p.scale * (15 - p.wallUnits / 2.0), p.maze.left, Tolerance);
        EXPECT_NEAR(p.originY + p.scale * (15 - p.wallUnits / 2.0), p.maze.top, Tolerance);
        EXPECT_NEAR(p.maze.left + p.maze.width / 2, p.slot.left + p.slot.width / 2, Tolerance) << "centred across";
        EXPECT_NEAR(p.captionBaseline, p.maze.top + p.maze.height + maze::CaptionGapPoints + maze::CaptionPoints,
                    Tolerance);
    }
}

// Doorways that face up and down (the triangles' grid) get the arrows' room
// above and below the maze: each arrow stays inside its slot and above its
// caption, on every grid of a paper laid on its side, however small the cells.
TEST(BookletLayoutTest, ArrowsAboveAndBelowStayInTheirSlotAboveTheCaption) {
    const maze::Paper paper = maze::Landscape(*maze::FindPaper("a4"));
    for (const int perPage : {1, 2, 4, 6})
        for (const maze::PictureSize picture : {maze::PictureSize{120, 190}, maze::PictureSize{1200, 1900}}) {
            SCOPED_TRACE(std::to_string(perPage) + " a page, " + std::to_string(picture.width) + " units wide");
            maze::SlotOptions options;
            options.marks = true;
            options.marksUpright = true;
            const maze::SlotPlacement p = maze::PlaceInSlot(paper, *maze::FindSlotGrid(perPage), 0, picture, 1, options);
            // From the doorway on the outline, a gap and then the arrow.
            const double reach = p.scale * (maze::MarkGap + maze::MarkLength * p.markStretch - p.wallUnits / 2);
            EXPECT_GE(p.maze.top - reach, p.slot.top - Tolerance);
            EXPECT_LE(p.maze.top + p.maze.height + reach, p.captionBaseline - maze::CaptionPoints + Tolerance);
            EXPECT_GE(p.scale * maze::MarkLength * p.markStretch, maze::MinArrowMm * PointsPerMm - Tolerance);
        }
}

// The heading takes its height off the top of the printable area; the
// bottom margin stays.
TEST(BookletLayoutTest, HeadingMovesTheSlotsDown) {
    EXPECT_EQ(maze::HeadingPoints(false, false), 0);
    EXPECT_NEAR(maze::HeadingPoints(true, false), maze::TitlePoints + maze::HeadingGapPoints, Tolerance);
    EXPECT_NEAR(maze::HeadingPoints(true, true),
                maze::TitlePoints + maze::HeadingGapPoints + maze::NameLinePoints + maze::NameLineGapPoints,
                Tolerance);
    const maze::Paper b4 = maze::Landscape(*maze::FindPaper("b4"));
    const maze::SlotGrid grid = *maze::FindSlotGrid(4);
    maze::SlotOptions options;
    options.headingPoints = maze::HeadingPoints(true, true);
    const double margin = maze::BookletMarginMm * PointsPerMm;
    const maze::SlotPlacement first = maze::PlaceInSlot(b4, grid, 0, 20, 20, 1, options);
    const maze::SlotPlacement last = maze::PlaceInSlot(b4, grid, 3, 20, 20, 1, options);
    EXPECT_NEAR(first.slot.top, margin + options.headingPoints, Tolerance);
    EXPECT_NEAR(last.slot.top + last.slot.height, b4.height - margin, Tolerance);
    EXPECT_LT(first.slot.height, maze::PlaceInSlot(b4, grid, 0, 20, 20, 1).slot.height);
}

// The name line's rule, drawn on the baseline under the title as the
// booklet and the page draw it, stands at least 4 mm above the walls of the
// mazes of the first row, on every paper and grid, upright or on its side,
// for mazes that fill their slot's height: a rule closer looks like the
// maze's edge.
TEST(BookletLayoutTest, NameLineStandsClearOfTheMazes) {
    const double margin = maze::BookletMarginMm * PointsPerMm;
    const double baseline = margin + maze::TitlePoints + maze::HeadingGapPoints + maze::NameLinePoints;
    maze::SlotOptions options;
    options.headingPoints = maze::HeadingPoints(true, true);
    options.marks = true;
    for (const maze::Paper& upright : maze::Papers()) {
        for (const maze::Paper& paper : {upright, maze::Landscape(upright)}) {
            const maze::NameLinePlaces line = maze::PlaceNameLine(
                paper.width, baseline, maze::BookletNameLineWords(maze::Language::Japanese),
                [](const std::string& text) { return 12.0 * static_cast<double>(text.size()) / 3; });
            const double ruleBottom = line.under + maze::NameRulePoints / 2;
            for (const maze::SlotGrid& grid : maze::SlotGrids()) {
                // Tall mazes, so that each fills its slot from its top.
                const maze::SlotPlacement place = maze::PlaceInSlot(paper, grid, 0, 60, 10, 1, options);
                SCOPED_TRACE(std::string(paper.name) + " " + std::to_string(grid.perPage) + (paper.width > paper.height ? " landscape" : ""));
                EXPECT_NEAR(place.maze.top, place.slot.top, 1) << "the maze fills its slot from the top";
                EXPECT_GE(place.maze.top - ruleBottom, 4 * PointsPerMm);
            }
        }
    }
}

// Fixed cells and walls: the maze is centred in its slot at that size, and
// it fits exactly up to the largest cells the layout names.
TEST(BookletLayoutTest, FixedCellsAndWallsInPoints) {
    const maze::Paper a4 = *maze::FindPaper("a4");
    const struct {
        int rows;
        int columns;
        int perPage;
        double cellMm;
        double wallMm;
    } cases[] = {{12, 22, 1, 5, 0.5}, {30, 20, 4, 3, 0}, {52, 10, 6, 1.5, 0.3}, {10, 10, 2, 10, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        const maze::SlotGrid grid = *maze::FindSlotGrid(c.perPage);
        maze::SlotOptions options;
        options.cellPoints = c.cellMm * PointsPerMm;
        options.wallPoints = c.wallMm * PointsPerMm;
        const maze::SlotPlacement p = maze::PlaceInSlot(a4, grid, 0, c.rows, c.columns, 2, options);
        EXPECT_TRUE(p.fits);
        EXPECT_NEAR(p.scale * maze::CellSize, options.cellPoints, Tolerance);
        const double wall = c.wallMm > 0 ? options.wallPoints : p.scale * 2;
        EXPECT_NEAR(p.scale * p.wallUnits, wall, Tolerance);
        EXPECT_NEAR(p.maze.width, (c.columns - 2) * options.cellPoints + wall, Tolerance);
        EXPECT_NEAR(p.maze.left + p.maze.width / 2, p.slot.left + p.slot.width / 2, Tolerance);
        const double roomHigh = p.slot.height - maze::CaptionGapPoints - maze::CaptionPoints;
        EXPECT_NEAR(p.maze.top + p.maze.height / 2, p.slot.top + roomHigh / 2, Tolerance);

        // The largest cells fit, a hundredth of a millimetre more does not.
        options.cellPoints = 0;
        const double largest = maze::LargestCellPoints(a4, grid, c.rows, c.columns, 2, options);
        EXPECT_NEAR(largest, maze::PlaceInSlot(a4, grid, 0, c.rows, c.columns, 2, options).scale * maze::CellSize,
                    Tolerance);
        options.cellPoints = largest;
        EXPECT_TRUE(maze::PlaceInSlot(a4, grid, 0, c.rows, c.columns, 2, options).fits);
        options.cellPoints = largest + 0.01 * PointsPerMm;
        EXPECT_FALSE(maze::PlaceInSlot(a4, grid, 0, c.rows, c.columns, 2, options).fits);
    }
}

// The largest maze with cells of at least 1 mm: its cells are 1 mm or more,
// one more column or row brings them below.
TEST(BookletLayoutTest, LargestMazeWithMillimetreCells) {
    const double mm = maze::MinCellMm * PointsPerMm;
    for (const maze::Paper& paper : {*maze::FindPaper("a4"), maze::Landscape(*maze::FindPaper("b5"))}) {
        for (const maze::SlotGrid& grid : maze::AnswerSlotGrids()) {
            for (const double wallPoints : {0.0, 0.5}) {
                SCOPED_TRACE(std::string(paper.name) + " " + std::to_string(grid.perPage) + " " +
                             std::to_string(wallPoints));
                maze::SlotOptions options;
                options.wallPoints = wallPoints;
                // The arrows' cells beside the maze take room too.
                options.marks = wallPoints > 0;
                const maze::MazeSide side = maze::LargestMazeWithCells(paper, grid, mm, 3, options);
                EXPECT_GE(maze::LargestCellPoints(paper, grid, side.rows, side.columns, 3, options), mm - 1e-9);
                EXPECT_LT(maze::LargestCellPoints(paper, grid, side.rows, side.columns + 1, 3, options), mm - 1e-9);
                EXPECT_LT(maze::LargestCellPoints(paper, grid, side.rows + 1, side.columns, 3, options), mm - 1e-9);
            }
        }
    }
    // A4 at one a page: 180 mm by 267 mm less the caption, cells and half a
    // wall of 3 units at each side.
    const maze::MazeSide a4 = maze::LargestMazeWithCells(*maze::FindPaper("a4"), *maze::FindSlotGrid(1), mm, 3);
    EXPECT_EQ(a4.columns, 179 + 2);
    maze::SlotOptions marks;
    marks.marks = true;
    // Arrows 4 mm long and their gaps beside the outline: 8.27 mm of the 180.
    EXPECT_EQ(maze::LargestMazeWithCells(*maze::FindPaper("a4"), *maze::FindSlotGrid(1), mm, 3, marks).columns,
              171 + 2);
    const maze::SlotPlacement p = maze::PlaceInSlot(*maze::FindPaper("a4"), *maze::FindSlotGrid(1), 0, 12, 12, 1, marks);
    EXPECT_NEAR(p.maze.left - p.scale * 15, p.slot.left, Tolerance) << "the entrance's arrow at the slot's edge";
}

// On a paper on its side the slots lie across: 2 a page side by side, 6 in
// 3 columns of 2, read from where the captions stand; upright papers keep
// 1 x 2 and 2 x 3. 1, 4 and 9 are square grids either way.
TEST(BookletLayoutTest, LandscapeLaysTheSlotsAcross) {
    const struct {
        int perPage;
        int uprightColumns, uprightRows;
        int sideColumns, sideRows;
    } cases[] = {{1, 1, 1, 1, 1}, {2, 1, 2, 2, 1}, {4, 2, 2, 2, 2}, {6, 2, 3, 3, 2}, {9, 3, 3, 3, 3}};
    for (const maze::Paper& upright : maze::Papers()) {
        for (const auto& c : cases) {
            for (const bool side : {false, true}) {
                const maze::Paper paper = side ? maze::Landscape(upright) : upright;
                SCOPED_TRACE(std::string(paper.name) + (side ? " on its side, " : ", ") + std::to_string(c.perPage));
                const maze::SlotGrid grid = *maze::FindAnswerSlotGrid(c.perPage);
                std::vector<double> xs, ys;
                for (int slot = 0; slot < c.perPage; ++slot) {
                    const maze::SlotPlacement p = maze::PlaceInSlot(paper, grid, slot, 20, 30, 1);
                    xs.push_back(p.captionCentreX);
                    ys.push_back(p.captionBaseline);
                    if (slot == 1 && side && c.perPage == 2) {
                        EXPECT_GT(p.slot.left, paper.width / 2) << "the second beside the first";
                    }
                }
                EXPECT_EQ(DistinctCount(xs), static_cast<std::size_t>(side ? c.sideColumns : c.uprightColumns));
                EXPECT_EQ(DistinctCount(ys), static_cast<std::size_t>(side ? c.sideRows : c.uprightRows));
                const maze::SlotGrid laid = maze::GridOnPaper(paper, grid);
                EXPECT_EQ(laid.columns, side ? c.sideColumns : c.uprightColumns);
                EXPECT_EQ(laid.perPage, c.perPage);
            }
        }
    }
}

// Lines that print, whatever the cells: walls of at least 0.2 mm and an
// answer of at least 0.4 mm and 1.5 times the walls; walls asked thinner
// (--wall-mm) as asked, their answer twice as wide; arrows at least 4 mm
// long where the cells are small, as long as ever where they are not.
TEST(BookletLayoutTest, LinesThatPrintAtEveryCellSize) {
    const maze::Paper a4 = *maze::FindPaper("a4");
    const struct {
        double cellMm, wallMm;
        int wallUnits;
    } cases[] = {{1, 0, 1}, {1, 0, 7}, {1.5, 0, 2}, {3, 0, 1}, {8, 0, 1}, {20, 0, 3}, {1, 0.1, 1}, {1, 0.15, 1},
                 {2, 0.3, 1}, {1, 0.5, 1}};
    for (const auto& c : cases) {
        for (const bool dashed : {false, true}) {
            SCOPED_TRACE(std::to_string(c.cellMm) + " mm cells, walls " + std::to_string(c.wallMm) + " mm or " +
                         std::to_string(c.wallUnits) + (dashed ? " units, dashed" : " units"));
            maze::SlotOptions options;
            options.cellPoints = c.cellMm * PointsPerMm;
            options.wallPoints = c.wallMm * PointsPerMm;
            options.marks = true;
            options.answerStyle = dashed ? maze::AnswerStyle::Dashed : maze::AnswerStyle::Solid;
            const maze::SlotPlacement p = maze::PlaceInSlot(a4, *maze::FindSlotGrid(1), 0, 12, 12, c.wallUnits, options);
            const double wallMm = p.scale * p.wallUnits / PointsPerMm;
            const double answerMm = p.scale * p.answer.width / PointsPerMm;
            if (c.wallMm > 0) {
                EXPECT_NEAR(wallMm, c.wallMm, 1e-9);
                // As wide as the corridor allows with a twentieth of a cell to spare on either side.
                EXPECT_NEAR(answerMm,
                            std::min(std::max(1.5 * c.wallMm, std::min(0.4, 2 * c.wallMm)), 0.9 * c.cellMm - c.wallMm),
                            1e-9);
            } else {
                EXPECT_NEAR(wallMm, std::max(maze::MinPrintedWallMm, c.cellMm * c.wallUnits / 15), 1e-9);
                EXPECT_GE(answerMm, maze::MinPrintedAnswerMm - 1e-9);
            }
            // Where 1.5 times the walls would fill the corridor, dashes tell the answer.
            if (answerMm < 1.5 * wallMm - 1e-9) {
                EXPECT_TRUE(p.answer.dashed);
            }
            EXPECT_EQ(p.answer.dashed, dashed || 2.5 * wallMm > c.cellMm * 0.9 + 1e-9);
            EXPECT_LE(answerMm + wallMm, c.cellMm + 1e-9) << "the answer clear of the walls";
            const double arrowMm = p.scale * p.markStretch * maze::MarkLength / PointsPerMm;
            EXPECT_GE(arrowMm, maze::MinArrowMm - 1e-9);
            EXPECT_NEAR(p.markStretch, std::max(1.0, maze::MinArrowMm / (c.cellMm * 11 / 15)), 1e-9);
        }
    }
}

}  // namespace

// The address that opens a code's maze to play keeps the page's own query
// and fragment; the line names it for one maze, the page for several, and
// is left out without an address or a code.
TEST(BookletLayoutTest, PlayAddressAndLine) {
    const struct {
        const char* url;
        const char* address;
    } addresses[] = {
        {"https://example.org/", "https://example.org/?code=AB12&play"},
        {"https://example.org/mm/index.html?lang=en", "https://example.org/mm/index.html?lang=en&code=AB12&play"},
        {"https://example.org/?", "https://example.org/?code=AB12&play"},
        {"https://example.org/?lang=en&", "https://example.org/?lang=en&code=AB12&play"},
        {"file:///home/teacher/mazemaker.html#top", "file:///home/teacher/mazemaker.html?code=AB12&play#top"},
    };
    for (const auto& a : addresses) EXPECT_EQ(maze::PlayAddress(a.url, "AB12"), a.address) << a.url;

    using Codes = std::vector<std::pair<int, std::string>>;
    const Codes one{{3, "AB12"}};
    const Codes two{{3, "AB12"}, {4, "CD34"}};
    EXPECT_EQ(maze::BookletPlayLine("https://x.jp/", one, maze::Language::Japanese),
              "この迷路は https://x.jp/?code=AB12&play で遊べます");
    EXPECT_EQ(maze::BookletPlayLine("https://x.jp/", one, maze::Language::English),
              "Play this maze at https://x.jp/?code=AB12&play");
    EXPECT_EQ(maze::BookletPlayLine("https://x.jp/", two, maze::Language::Japanese),
              "これらの迷路は https://x.jp/ でコードを入れて遊べます");
    EXPECT_EQ(maze::BookletPlayLine("https://x.jp/", two, maze::Language::English),
              "Play these mazes at https://x.jp/ with their codes");
    EXPECT_EQ(maze::BookletPlayLine("", one, maze::Language::Japanese), "");
    EXPECT_EQ(maze::BookletPlayLine("https://x.jp/", Codes{{1, ""}}, maze::Language::Japanese), "");
}

// The drawing every writer reads: the rounding of physical sizes, the
// operations and wall runs of a maze's walls, and the answer path with its
// polyline, checked against a breadth-first search of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/random.h"
#include "maze_walls.h"
#include "random_maze.h"

namespace {

using test::RandomMaze;
using maze::DrawOp;
using maze::GridCell;
using maze::PicturePoint;
using maze::TMaze;
using test::Edge;
using test::Point;

// Whether the wall between two side-by-side interior cells is open, read
// from the bits alone: a cell holds its top and right walls.
bool Open(const TMaze& grid, GridCell a, GridCell b) {
    if (a.row == b.row && b.column == a.column + 1) return (grid[a.row][a.column] & maze::WallRight) == 0;
    if (a.row == b.row && b.column == a.column - 1) return (grid[b.row][b.column] & maze::WallRight) == 0;
    if (a.column == b.column && b.row == a.row - 1) return (grid[a.row][a.column] & maze::WallTop) == 0;
    if (a.column == b.column && b.row == a.row + 1) return (grid[b.row][b.column] & maze::WallTop) == 0;
    return false;
}

bool Interior(const TMaze& grid, GridCell c) {
    return c.row >= 1 && c.row <= grid.Rows() - 2 && c.column >= 1 && c.column <= grid.Columns() - 2;
}

// The shortest way from the entrance cell to the exit cell by a
// breadth-first search; in a perfect maze it is the only one.
std::vector<GridCell> OraclePath(const TMaze& grid) {
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    const auto index = [cols](GridCell c) { return static_cast<std::size_t>(c.row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c.column); };
    std::vector<int> from(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), -1);
    const GridCell start{1, 1};
    const GridCell goal{rows - 2, cols - 2};
    std::deque<GridCell> queue{start};
    from[index(start)] = static_cast<int>(index(start));
    while (!queue.empty()) {
        const GridCell c = queue.front();
        queue.pop_front();
        for (const GridCell n : {GridCell{c.row, c.column + 1}, GridCell{c.row + 1, c.column},
                                 GridCell{c.row, c.column - 1}, GridCell{c.row - 1, c.column}}) {
            if (!Interior(grid, n) || from[index(n)] >= 0 || !Open(grid, c, n)) continue;
            from[index(n)] = static_cast<int>(index(c));
            queue.push_back(n);
        }
    }
    std::vector<GridCell> path;
    if (from[index(goal)] < 0) return path;
    for (GridCell c = goal;;) {
        path.insert(path.begin(), c);
        if (c == start) break;
        const int previous = from[index(c)];
        c = {previous / cols, previous % cols};
    }
    return path;
}

// The path's own properties, whatever found it.
testing::AssertionResult IsAnswer(const TMaze& grid, const std::vector<GridCell>& path) {
    if (path.empty()) return testing::AssertionFailure() << "empty path";
    if (path.front() != (GridCell{1, 1})) return testing::AssertionFailure() << "does not start at the entrance cell";
    if (path.back() != (GridCell{grid.Rows() - 2, grid.Columns() - 2}))
        return testing::AssertionFailure() << "does not end at the exit cell";
    std::vector<bool> seen(static_cast<std::size_t>(grid.Rows()) * static_cast<std::size_t>(grid.Columns()));
    for (std::size_t i = 0; i < path.size(); ++i) {
        const GridCell c = path[i];
        if (!Interior(grid, c)) return testing::AssertionFailure() << "step " << i << " leaves the interior";
        const auto at = static_cast<std::size_t>(c.row) * static_cast<std::size_t>(grid.Columns()) + static_cast<std::size_t>(c.column);
        if (seen[at]) return testing::AssertionFailure() << "cell (" << c.row << ", " << c.column << ") visited twice";
        seen[at] = true;
        if (i > 0 && !Open(grid, path[i - 1], c))
            return testing::AssertionFailure() << "step " << i << " to (" << c.row << ", " << c.column
                                               << ") goes through a wall or jumps";
    }
    return testing::AssertionSuccess();
}

struct SizeCase {
    const char* name;
    int rows;
    int cols;
    int seeds;
};

class AnswerPathTest : public testing::TestWithParam<SizeCase> {};

TEST_P(AnswerPathTest, IsTheOnlyWayFromEntranceToExit) {
    const SizeCase& c = GetParam();
    for (int seed = 1; seed <= c.seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TMaze grid = RandomMaze(c.rows, c.cols, static_cast<std::uint64_t>(seed));
        const std::vector<GridCell> path = maze::FindAnswerPath(grid);
        ASSERT_TRUE(IsAnswer(grid, path));
        const std::vector<GridCell> oracle = OraclePath(grid);
        ASSERT_EQ(path.size(), oracle.size());
        EXPECT_TRUE(path == oracle);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnswerPathTest,
                         testing::Values(SizeCase{"ThreeByThree", 3, 3, 3}, SizeCase{"CorridorAcross", 3, 60, 5},
                                         SizeCase{"CorridorDown", 60, 3, 5}, SizeCase{"HundredByHundred", 100, 100, 10},
                                         SizeCase{"Tall", 400, 12, 5}, SizeCase{"Wide", 12, 400, 5},
                                         SizeCase{"TwoThousand", 2000, 2000, 1}),
                         [](const testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.name); });

// A grid drawn by hand: every interior wall closed but those the open
// function names.
template <class OpenWall>
TMaze HandMadeMaze(int rows, int cols, OpenWall open) {
    TMaze grid = RandomMaze(rows, cols, 1);
    for (int r = 1; r <= rows - 2; ++r)
        for (int c = 1; c <= cols - 2; ++c) grid[r][c] = maze::ClosedCell;
    for (int r = 1; r <= rows - 2; ++r) {
        for (int c = 1; c <= cols - 2; ++c) {
            if (c < cols - 2 && open(GridCell{r, c}, GridCell{r, c + 1})) grid[r][c] &= static_cast<std::uint8_t>(~maze::WallRight);
            if (r < rows - 2 && open(GridCell{r, c}, GridCell{r + 1, c})) grid[r + 1][c] &= static_cast<std::uint8_t>(~maze::WallTop);
        }
    }
    grid[rows - 2][cols - 2] &= static_cast<std::uint8_t>(~maze::WallRight);  // the exit
    return grid;
}

// The longest answer there is: a serpentine through every cell, right along
// the odd rows and back along the even ones. A recursive search would go
// a million calls deep here.
TEST(AnswerPathTest, SerpentineThroughEveryCellOfNearlyAMillion) {
    constexpr int side = 1001;  // 999 interior rows: an odd number, so the last one runs right to the exit
    const TMaze grid = HandMadeMaze(side, side, [](GridCell a, GridCell b) {
        if (a.row == b.row) return true;  // along a row
        // down at the right end of odd rows and the left end of even rows
        return a.row % 2 == 1 ? a.column == side - 2 : a.column == 1;
    });
    const std::vector<GridCell> path = maze::FindAnswerPath(grid);
    EXPECT_EQ(path.size(), 999u * 999u);
    EXPECT_TRUE(IsAnswer(grid, path));
}

TEST(AnswerPathTest, WallsWithoutAWayThroughAreAnError) {
    // Every wall closed: the entrance cell is shut in.
    const TMaze closed = HandMadeMaze(6, 7, [](GridCell, GridCell) { return false; });
    EXPECT_THROW(maze::FindAnswerPath(closed), std::logic_error);
    // A ring of four cells at the entrance and no way on: the search must
    // stop rather than walk round the ring for ever.
    const TMaze ring = HandMadeMaze(6, 7, [](GridCell a, GridCell b) {
        return a.row <= 2 && a.column <= 2 && b.row <= 2 && b.column <= 2;
    });
    EXPECT_THROW(maze::FindAnswerPath(ring), std::logic_error);
}

// ---------------------------------------------------------------- polyline

// The polyline walked unit by unit along its segments, as the cell centres
// it passes through, between its first and last point.
testing::AssertionResult PolylineFollows(const TMaze& grid, const std::vector<PicturePoint>& points,
                                         const std::vector<GridCell>& path) {
    constexpr double s = maze::CellSize;
    if (points.size() < 2) return testing::AssertionFailure() << "fewer than two points";
    if (points.front() != (PicturePoint{s, 1.5 * s}))
        return testing::AssertionFailure() << "starts at (" << points.front().x << ", " << points.front().y << ")";
    if (points.back() != (PicturePoint{(grid.Columns() - 1) * s, (grid.Rows() - 1.5) * s}))
        return testing::AssertionFailure() << "ends at (" << points.back().x << ", " << points.back().y << ")";
    std::vector<GridCell> centres;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PicturePoint a = points[i - 1];
        const PicturePoint b = points[i];
        if (a.x != b.x && a.y != b.y) return testing::AssertionFailure() << "slanted segment " << i;
        if (a == b) return testing::AssertionFailure() << "segment " << i << " of length zero";
        if (i > 1) {
            const PicturePoint z = points[i - 2];
            if ((z.x == a.x && a.x == b.x) || (z.y == a.y && a.y == b.y))
                return testing::AssertionFailure() << "point " << i - 1 << " is no corner";
        }
        // Every half unit along the segment; centres lie at (k + 0.5) * 15.
        const double length = std::abs(b.x - a.x) + std::abs(b.y - a.y);
        for (double t = 0; t <= length * 2; ++t) {
            const double x = a.x + (b.x - a.x) * t / (length * 2);
            const double y = a.y + (b.y - a.y) * t / (length * 2);
            const double cx = x / s - 0.5;
            const double cy = y / s - 0.5;
            if (cx == std::floor(cx) && cy == std::floor(cy)) {
                const GridCell c{static_cast<int>(cy), static_cast<int>(cx)};
                if (centres.empty() || centres.back() != c) centres.push_back(c);
            }
        }
    }
    if (centres != path) return testing::AssertionFailure() << "passes " << centres.size() << " centres, the path has " << path.size();
    return testing::AssertionSuccess();
}

TEST(AnswerPolylineTest, RunsFromEntranceThroughTheCentresToExit) {
    for (const auto& [rows, cols] : {std::pair{3, 3}, std::pair{3, 20}, std::pair{20, 3}, std::pair{10, 10},
                                     std::pair{37, 23}, std::pair{100, 100}}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols) + ", seed " + std::to_string(seed));
            const TMaze grid = RandomMaze(rows, cols, seed);
            const std::vector<GridCell> path = OraclePath(grid);
            EXPECT_TRUE(PolylineFollows(grid, maze::AnswerPolyline(grid, path), path));
        }
    }
}

TEST(AnswerPolylineTest, ThreeByThreeIsOneStraightLine) {
    const TMaze grid = RandomMaze(3, 3, 1);
    const std::vector<PicturePoint> expected = {{15, 22.5}, {30, 22.5}};
    EXPECT_EQ(maze::AnswerPolyline(grid, maze::FindAnswerPath(grid)), expected);
}

// ---------------------------------------------------------------- scaling and drawing

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, m, d, expected;
    };
    for (const Case c : {
             Case{3969, 96, 2540, 150},          // 150.0094
             Case{180, 38100, 1440, 4763},       // 4,762.5
             Case{225, 50800, 1920, 5953},       // 5,953.125
             Case{1, 1, 2, 1},                   // 0.5
             Case{3, 1, 2, 2},                   // 1.5
             Case{5, 1, 2, 3},                   // 2.5
             Case{1, 1, 3, 0},                   // 0.33
             Case{2, 1, 3, 1},                   // 0.67
             Case{-1, 1, 2, -1},                 // -0.5
             Case{-5, 1, 2, -3},                 // -2.5
             Case{5, -1, 2, -3},                 // -2.5
             Case{5, 1, -2, -3},                 // -2.5
             Case{-5, 1, -2, 3},                 // 2.5
             Case{-2, 1, 3, -1},                 // -0.67
             Case{0, 7, 3, 0},
             Case{7, 5, 0, -1},                  // no quotient
             Case{2147483647, 2147483647, 2147483647, 2147483647},  // the product needs 64 bits
             Case{2000000000, 3, 4, 1500000000},
             Case{2147483647, 2, 1, -1},         // beyond 32 bits
         }) {
        SCOPED_TRACE(std::to_string(c.a) + " * " + std::to_string(c.m) + " / " + std::to_string(c.d));
        EXPECT_EQ(maze::MulDiv(c.a, c.m, c.d), c.expected);
    }
}

TEST(DrawMazeTest, ThreeByThreeOperationByOperation) {
    TMaze grid;
    maze::TRandom random(1);
    maze::MakeMazeWith(grid, 3, 3, random);
    const std::vector<DrawOp> expected = {
        {false, 0, 0},   {false, 15, 15}, {true, 30, 15}, {false, 30, 30},
        {false, 15, 30}, {true, 15, 30},  {true, 30, 30},
    };
    EXPECT_EQ(maze::DrawMaze(grid), expected);
}

TEST(DrawMazeTest, TenByTenCountsOperations) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto ops = maze::DrawMaze(RandomMaze(10, 10, seed));
        EXPECT_EQ(ops.size(), 196u);
        EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const DrawOp& op) { return op.line; }), 66);
    }
}

// The runs hold every wall of the maze once and nothing else, across the
// 64-cell words they are found in too.
TEST(WallRunsTest, EveryWallOnceInStraightRuns) {
    for (const auto& [rows, cols] : {std::pair{3, 3}, std::pair{3, 64}, std::pair{64, 3}, std::pair{10, 66},
                                     std::pair{65, 130}, std::pair{200, 200}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
        const TMaze grid = RandomMaze(rows, cols, 12);
        std::vector<std::pair<Point, Point>> runs;
        const int calls = maze::ForEachWallRun(grid, 0, [&runs](int n, int x0, int y0, int x1, int y1) {
            runs.emplace_back(Point{x0 * 15, y0 * 15}, Point{x1 * 15, y1 * 15});
            return n + 1;
        });
        EXPECT_EQ(static_cast<std::size_t>(calls), runs.size()) << "the state passes from run to run";
        EXPECT_LE(runs.size(), maze::MaxWallRuns(grid));
        std::set<Edge> walls;
        ASSERT_TRUE(test::CutIntoEdges(runs, walls));
        EXPECT_TRUE(walls == test::WallsOfGrid(grid));
        for (const auto& [a, b] : runs) ASSERT_NE(a, b) << "a run of no wall";
    }
}

// The arrows: whole units, pointing right, each inside its blank border
// cell (left of the entrance, right of the exit), the same shape in both,
// and clear of the ink of the widest walls (7 units): the square caps of
// the walls that meet at the corners of the cell's side on the maze.
TEST(MarksTest, ArrowsLieInTheBlankCellsBesideTheEntranceAndTheExit) {
    constexpr int S = maze::CellSize;
    constexpr double HalfWidestWall = 3.5;
    for (const auto& [rows, cols] : {std::pair{3, 3}, std::pair{10, 10}, std::pair{7, 40}, std::pair{2184, 5}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
        const TMaze grid = RandomMaze(rows, cols, 2);
        const auto marks = maze::EntranceExitMarks(grid);
        const std::pair<int, int> cells[] = {{1, 0}, {rows - 2, cols - 1}};  // row, column
        for (std::size_t m = 0; m < 2; ++m) {
            SCOPED_TRACE(m == 0 ? "entrance" : "exit");
            const double left = cells[m].second * S;
            const double top = cells[m].first * S;
            // The maze's side of the cell: right of the entrance's, left of the exit's.
            const double side = m == 0 ? left + S : left;
            const auto inked = [&](double x, double y) {
                return std::abs(x - side) <= HalfWidestWall &&
                       (std::abs(y - top) <= HalfWidestWall || std::abs(y - top - S) <= HalfWidestWall);
            };
            const std::size_t n = marks[m].size();
            for (std::size_t i = 0; i < n; ++i) {
                const PicturePoint p = marks[m][i];
                EXPECT_EQ(p.x, std::floor(p.x));
                EXPECT_EQ(p.y, std::floor(p.y));
                EXPECT_EQ(p.x - left, marks[0][i].x) << "the same arrow";
                EXPECT_EQ(p.y - top, marks[0][i].y - S) << "the same arrow";
                const PicturePoint q = marks[m][(i + 1) % n];
                for (int k = 0; k <= 20; ++k) {
                    const double x = p.x + (q.x - p.x) * k / 20;
                    const double y = p.y + (q.y - p.y) * k / 20;
                    EXPECT_TRUE(x > left && x < left + S && y > top && y < top + S) << x << ", " << y;
                    EXPECT_FALSE(inked(x, y)) << x << ", " << y;
                }
            }
            // The tip on the right: the two points furthest right, symmetric
            // about the cell's middle.
            for (const PicturePoint& p : marks[m]) EXPECT_LE(p.x, marks[m][3].x);
            EXPECT_EQ(marks[m][4].x, marks[m][3].x);
            EXPECT_EQ(marks[m][3].y + marks[m][4].y, 2 * top + S);
        }
    }
}

}  // namespace

// Stretched, an arrow keeps its end nearest the maze where it was (the
// entrance's tip, the exit's tail), grows away from the maze and keeps its
// shape about the row's middle.
TEST(MarksTest, StretchedArrowsGrowAwayFromTheMaze) {
    const TMaze grid = RandomMaze(10, 12, 2);
    const auto plain = maze::EntranceExitMarks(grid);
    for (const double stretch : {1.0, 2.5, 5.45}) {
        SCOPED_TRACE(stretch);
        const auto marks = maze::EntranceExitMarks(grid, stretch);
        const auto extent = [](const maze::MarkPolygon& m) {
            double lo = m[0].x, hi = m[0].x;
            for (const PicturePoint& p : m) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
            return std::pair{lo, hi};
        };
        const auto [inLeft, inRight] = extent(marks[0]);
        const auto [outLeft, outRight] = extent(marks[1]);
        EXPECT_DOUBLE_EQ(inRight, maze::CellSize - maze::MarkGap) << "the entrance's tip stays";
        EXPECT_DOUBLE_EQ(outLeft, (grid.Columns() - 1) * maze::CellSize + maze::MarkGap) << "the exit's tail stays";
        EXPECT_DOUBLE_EQ(inRight - inLeft, maze::MarkLength * stretch);
        EXPECT_DOUBLE_EQ(outRight - outLeft, maze::MarkLength * stretch);
        for (std::size_t i = 0; i < plain[0].size(); ++i) {
            EXPECT_DOUBLE_EQ(marks[0][i].y - 22.5, (plain[0][i].y - 22.5) * stretch);
        }
    }
}

// WCAG's contrast: black on white 21:1, red on black 5.25:1, a colour with
// itself 1:1; the answer refused over walls of less than 3:1, with both
// colours and the ratio, cut to two decimals, in its message.
TEST(ContrastTest, RatiosAndTheAnswersRefusal) {
    EXPECT_NEAR(maze::ContrastRatio(0x000000, 0xFFFFFF), 21, 1e-9);
    EXPECT_NEAR(maze::ContrastRatio(0x0000FF, 0x000000), 5.252, 1e-3);
    EXPECT_NEAR(maze::ContrastRatio(0x123456, 0x123456), 1, 1e-12);
    EXPECT_DOUBLE_EQ(maze::ContrastRatio(0x0000FF, 0x000000), maze::ContrastRatio(0x000000, 0x0000FF));
    EXPECT_FALSE(maze::AnswerContrastRefusal(0x000000, 0x0000FF)) << "the defaults";
    const maze::Message why = maze::AnswerContrastRefusal(0x00FF0000, 0x000000FF);  // 0000ff walls, ff0000 answer
    ASSERT_TRUE(why);
    EXPECT_EQ(why.Arguments(), (std::vector<std::string>{"0000ff", "ff0000", "2.14", "3"}));
    // Just under 3:1 is refused, and does not show as 3.
    EXPECT_FALSE(maze::AnswerContrastRefusal(0x000000, 0x005A5A5A)) << "3.04:1";
    const maze::Message under = maze::AnswerContrastRefusal(0x000000, 0x00595959);
    ASSERT_TRUE(under);
    EXPECT_EQ(under.Arguments()[2], "2.99");
}

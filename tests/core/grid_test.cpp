// The grid and its carving: the worked examples draw for draw, the small
// grids whose shape no draw can change, resizing, rejection of grids without
// an interior, and the properties of every finished maze.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "maze/grid.h"
#include "maze/random.h"
#include "perfect_maze.h"

namespace {

using maze::BorderCell;
using maze::TMaze;
using maze::TRandom;
using maze::Visited;
using maze::WallRight;
using maze::WallTop;

using CellTable = std::vector<std::vector<int>>;

// Thrown when the carving wants more draws than a test gave it; it ends the
// carving, which would otherwise spin on a fixed fallback value.
struct DrawsExhausted {};

// Feeds the carving an exact sequence of draws. Asking for one more than
// given fails the test.
class DrawSequence {
public:
    // Takes the draws by value and moves them in, so a test can pass a braced list; an empty list
    // means that no draw at all is allowed.
    explicit DrawSequence(std::vector<unsigned> draws) : draws_(std::move(draws)) {}

    // The count goes up only after the check, so a refused draw is not counted. ADD_FAILURE
    // records the failure without leaving the function, which is why the throw has to follow it.
    unsigned Draw() {
        if (used_ == draws_.size()) {
            ADD_FAILURE() << "the carving asked for draw " << used_ + 1 << " but only " << draws_.size()
                          << " were given";
            throw DrawsExhausted{};
        }
        return draws_[used_++];
    }

    // Tests compare this with the length of their list: too many draws fail in Draw() itself, but
    // too few would pass unnoticed without this count.
    std::size_t Used() const { return used_; }

private:
    std::vector<unsigned> draws_;
    std::size_t used_ = 0;
};

// Hides any DrawAmong of the wrapped source, so the carving falls back to
// single draws; counts them.
template <class Source>
class SingleDraws {
public:
    // Keeps a reference, so the wrapped source must outlive this object, and its state moves on
    // with each draw. A test can therefore look at the source's state after the carving.
    explicit SingleDraws(Source& source) : source_(source) {}
    unsigned Draw() {
        ++count_;
        return static_cast<unsigned>(source_.Draw());
    }
    std::size_t Count() const { return count_; }

private:
    Source& source_;
    std::size_t count_ = 0;
};

// A given prefix of draws, then draws from a seeded generator.
class PrefixThenRandom {
public:
    PrefixThenRandom(std::vector<unsigned> prefix, std::uint64_t seed) : prefix_(std::move(prefix)), random_(seed) {}
    // The generator is not touched while the prefix lasts, so its first draw comes right after the
    // prefix's last one.
    unsigned Draw() { return next_ < prefix_.size() ? prefix_[next_++] : random_.Draw(); }

private:
    std::vector<unsigned> prefix_;
    std::size_t next_ = 0;
    TRandom random_;
};

// Copies the cells out row by row, so that a result can still be compared after the same grid has
// been carved again.
std::vector<std::uint8_t> CellsOf(const TMaze& grid) { return {grid.Cells().begin(), grid.Cells().end()}; }

// The table must have at least one row, since its first row gives the width. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectCells(const TMaze& grid, const CellTable& expected) {
    ASSERT_EQ(grid.Rows(), static_cast<int>(expected.size()));
    ASSERT_EQ(grid.Columns(), static_cast<int>(expected[0].size()));
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Columns(); ++c) {
            EXPECT_EQ(grid[r][c], expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << "cell (" << r << ", " << c << ")";
        }
    }
}

// The carving exactly as the algorithm states it, recursive, on a plain
// vector of rows: the oracle for the order of visits and draws.
using PlainGrid = std::vector<std::vector<std::uint8_t>>;

// Works on interior cells only. Border cells carry the Visited bit from the start, so the walk
// never enters them and row - 1 or col - 1 cannot run below zero.
template <class Source>
void RecursiveCarve(PlainGrid& g, std::size_t row, std::size_t col, Source& source) {
    g[row][col] |= Visited;
    const auto visited = [&g](std::size_t r, std::size_t c) { return (g[r][c] & Visited) != 0; };
    // The test comes before the draw, so a cell whose four neighbours are all visited takes none.
    // After a return from a deeper call it is made again, which is how a cell gets further
    // branches.
    while (!visited(row, col + 1) || !visited(row + 1, col) || !visited(row, col - 1) || !visited(row - 1, col)) {
        switch (source.Draw()) {
            case 0:
                // A draw towards a visited cell is used up and changes nothing: break leaves the
                // switch and the loop draws again. The carving must consume these discarded draws
                // too, or every later draw would shift.
                if (visited(row, col + 1)) break;
                g[row][col] &= static_cast<std::uint8_t>(~WallRight);
                RecursiveCarve(g, row, col + 1, source);
                break;
            case 1:
                if (visited(row + 1, col)) break;
                // A cell holds only its top and right walls, so a step south clears the top wall
                // of the cell below, and a step west clears the right wall of the cell to the
                // left. Steps east and north clear a wall of the cell itself.
                g[row + 1][col] &= static_cast<std::uint8_t>(~WallTop);
                RecursiveCarve(g, row + 1, col, source);
                break;
            case 2:
                if (visited(row, col - 1)) break;
                g[row][col - 1] &= static_cast<std::uint8_t>(~WallRight);
                RecursiveCarve(g, row, col - 1, source);
                break;
            case 3:
                if (visited(row - 1, col)) break;
                g[row][col] &= static_cast<std::uint8_t>(~WallTop);
                RecursiveCarve(g, row - 1, col, source);
                break;
            default:
                ADD_FAILURE() << "draw out of range";
                return;
        }
    }
}

template <class Source>
std::vector<std::uint8_t> RecursiveMaze(int rows, int columns, Source& source) {
    const auto h = static_cast<std::size_t>(rows);
    const auto w = static_cast<std::size_t>(columns);
    // 3 is both walls standing and not yet visited. A visited cell with both walls is 7, without
    // the right wall 5, without the top wall 6, and without either 4.
    PlainGrid g(h, std::vector<std::uint8_t>(w, 3));
    for (std::size_t r = 0; r < h; ++r) {
        for (std::size_t c = 0; c < w; ++c) {
            if (r == 0 || c == 0 || r == h - 1 || c == w - 1) g[r][c] = BorderCell;
        }
    }
    // The walk starts at the bottom right interior cell, so rows and columns must be at least 3
    // for that cell to lie inside the border.
    RecursiveCarve(g, h - 2, w - 2, source);
    // Opens the exit. It takes no draw and comes after the carving, as no step east from this cell
    // is possible: its neighbour there is a border cell.
    g[h - 2][w - 2] &= static_cast<std::uint8_t>(~WallRight);
    std::vector<std::uint8_t> cells;
    for (const auto& line : g) cells.insert(cells.end(), line.begin(), line.end());
    return cells;
}

// The longest way through the open walls from the start cell, in steps: the
// deepest the carving's path got.
std::size_t DeepestPath(const TMaze& grid) {
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    const auto w = static_cast<std::size_t>(columns);
    // UINT32_MAX marks a cell not reached yet. A breadth-first search sets each depth once; in a
    // perfect maze there is only one way to a cell, so that depth is also the length of the
    // carving's path to it.
    std::vector<std::uint32_t> depth(grid.Cells().size(), UINT32_MAX);
    std::queue<std::size_t> queue;
    const std::size_t start = static_cast<std::size_t>(rows - 2) * w + static_cast<std::size_t>(columns - 2);
    depth[start] = 0;
    queue.push(start);
    std::uint32_t deepest = 0;
    const std::uint8_t* cells = grid.Cells().data();
    while (!queue.empty()) {
        const std::size_t here = queue.front();
        queue.pop();
        deepest = std::max(deepest, depth[here]);
        const std::size_t r = here / w;
        const std::size_t c = here % w;
        std::size_t next[4];
        int count = 0;
        // The bounds keep the search among interior cells: with r >= 2 the cell above is at least
        // in row 1.
        if (r >= 2 && (cells[here] & WallTop) == 0) next[count++] = here - w;
        if (r + 2 < static_cast<std::size_t>(rows) && (cells[here + w] & WallTop) == 0) next[count++] = here + w;
        // This bound also keeps the search from leaving through the exit, since the start cell's
        // right wall is open and a border cell lies behind it.
        if (c + 2 < w && (cells[here] & WallRight) == 0) next[count++] = here + 1;
        if (c >= 2 && (cells[here - 1] & WallRight) == 0) next[count++] = here - 1;
        for (int k = 0; k < count; ++k) {
            if (depth[next[k]] == UINT32_MAX) {
                depth[next[k]] = depth[here] + 1;
                queue.push(next[k]);
            }
        }
    }
    return deepest;
}

TEST(MakeMazeTest, WorkedExampleFourByFour) {
    TMaze grid;
    // From (2, 2), 0 points at the border and is thrown away, 2 goes west to (2, 1), 3 north to
    // (1, 1) and 0 east to (1, 2). There all neighbours are visited, so the walk goes back without
    // a draw and the exit turns the start cell from 7 into 5.
    DrawSequence draws({0, 2, 3, 0});
    maze::MakeMazeWith(grid, 4, 4, draws);
    ExpectCells(grid, {{15, 15, 15, 15}, {15, 5, 7, 15}, {15, 4, 5, 15}, {15, 15, 15, 15}});
    EXPECT_EQ(draws.Used(), 4u);
}

TEST(MakeMazeTest, WorkedExampleFiveWideFourHigh) {
    TMaze grid;
    // From (2, 3), 0 is thrown away, then 2, 3 and 0 lead through (2, 2) and (1, 2) to the dead
    // end (1, 3). The walk backs up to (1, 2), where 2 opens the way to (1, 1) and 1 goes down to
    // (2, 1). This is the smallest example here that branches after backtracking.
    DrawSequence draws({0, 2, 3, 0, 2, 1});
    maze::MakeMazeWith(grid, 4, 5, draws);
    ExpectCells(grid, {{15, 15, 15, 15, 15}, {15, 5, 5, 7, 15}, {15, 6, 4, 5, 15}, {15, 15, 15, 15, 15}});
    EXPECT_EQ(draws.Used(), 6u);
}

TEST(MakeMazeTest, ThreeByThreeMakesNoDraw) {
    TMaze grid;
    // The only interior cell has nothing but border around it, so the loop ends before its first
    // draw and only the exit is opened, which makes 7 into 5.
    DrawSequence none({});
    maze::MakeMazeWith(grid, 3, 3, none);
    ExpectCells(grid, {{15, 15, 15}, {15, 5, 15}, {15, 15, 15}});
}

// One interior row is a straight corridor whatever the draws.
TEST(MakeMazeTest, ThreeRowsMakeACorridor) {
    TMaze grid;
    for (const int columns : {3, 4, 5, 10, 100, 1000}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE("columns " + std::to_string(columns) + ", seed " + std::to_string(seed));
            TRandom random(seed);
            maze::MakeMazeWith(grid, 3, columns, random);
            CellTable expected(3, std::vector<int>(static_cast<std::size_t>(columns), 15));
            // Each interior cell is 5: it keeps its top wall and loses its right one, either to
            // the step west from its neighbour or, for the last cell, to the exit.
            for (std::size_t c = 1; c + 1 < static_cast<std::size_t>(columns); ++c) expected[1][c] = 5;
            ExpectCells(grid, expected);
        }
    }
}

// One interior column: a shaft from the top cell down to the exit.
TEST(MakeMazeTest, ThreeColumnsMakeAShaft) {
    TMaze grid;
    // Starts at 4 rows because with 3 the top cell and the exit cell would be the same one, and
    // its value 5 fits neither of the two set below.
    for (const int rows : {4, 5, 10, 100, 1000}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE("rows " + std::to_string(rows) + ", seed " + std::to_string(seed));
            TRandom random(seed);
            maze::MakeMazeWith(grid, rows, 3, random);
            const auto h = static_cast<std::size_t>(rows);
            CellTable expected(h, std::vector<int>(3, 15));
            expected[1][1] = 7;
            // The cells between lost their top wall to the step north and keep the right one, so
            // they are 6. The bottom cell loses its right wall to the exit as well and is 4.
            for (std::size_t r = 2; r + 2 < h; ++r) expected[r][1] = 6;
            expected[h - 2][1] = 4;
            ExpectCells(grid, expected);
        }
    }
}

TEST(MakeMazeTest, HeightComesBeforeWidth) {
    TMaze grid;
    // At the start cell east and south are border cells, so 0 and 1 are
    // thrown away and 3 opens its top wall.
    PrefixThenRandom draws({0, 1, 3}, 7);
    maze::MakeMazeWith(grid, 10, 100, draws);
    EXPECT_EQ(grid.Rows(), 10);
    EXPECT_EQ(grid.Columns(), 100);
    EXPECT_TRUE(test::IsPerfectMaze(grid));
    EXPECT_EQ(grid[8][98], Visited) << "start cell (8, 98): top wall opened by the first kept draw, exit opened";
}

TEST(MakeMazeTest, MatchesTheRecursiveWalkDrawForDraw) {
    struct Size {
        int rows, columns;
    };
    TMaze grid;
    // The oracle recurses at most once per interior cell, 58 × 78 = 4524 calls deep for the
    // largest size here, so much larger sizes do not belong in this list.
    for (const Size size : {Size{3, 3}, Size{4, 4}, Size{4, 5}, Size{10, 10}, Size{10, 100}, Size{100, 10},
                            Size{12, 15}, Size{37, 53}, Size{60, 80}}) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns) + ", seed " +
                         std::to_string(seed));
            // Three generators start from the same seed: one for the oracle, one for the carving
            // by single draws and one for the carving with direct access to the generator.
            TRandom forOracle(seed);
            SingleDraws oracleDraws(forOracle);
            const auto expected = RecursiveMaze(size.rows, size.columns, oracleDraws);

            TRandom forCarving(seed);
            SingleDraws carvingDraws(forCarving);
            maze::MakeMazeWith(grid, size.rows, size.columns, carvingDraws);
            EXPECT_EQ(CellsOf(grid), expected);
            // Equal cells alone would not show a surplus draw after the last step, so the counts
            // are compared as well.
            EXPECT_EQ(carvingDraws.Count(), oracleDraws.Count()) << "draws consumed";

            // The generator itself, with whatever shortcut it offers for
            // discarded draws, must give the same maze and leave the same
            // state behind.
            TRandom direct(seed);
            maze::MakeMazeWith(grid, size.rows, size.columns, direct);
            EXPECT_EQ(CellsOf(grid), expected) << "generator used directly";
            // Next64 advances both generators, so this comparison has to come after both carvings.
            // It holds only if the direct carving consumed exactly as much as the single draws
            // did.
            EXPECT_EQ(direct.Next64(), forCarving.Next64()) << "generator state after the maze";
        }
    }
}

TEST(MakeMazeTest, UsesTheProcessGenerator) {
    TMaze viaProcess;
    TMaze viaOwn;
    // Sets the state shared by the whole process. It is seeded once, before the loop, so that the
    // second and third mazes show the sequence carrying on.
    maze::ProcessRandom().Seed(2024);
    TRandom own(2024);
    // Successive mazes take successive draws of one sequence.
    for (int i = 0; i < 3; ++i) {
        maze::MakeMaze(viaProcess, 20, 30);
        maze::MakeMazeWith(viaOwn, 20, 30, own);
        EXPECT_EQ(CellsOf(viaProcess), CellsOf(viaOwn)) << "maze " << i + 1;
    }
}

TEST(MakeMazeTest, ReusedGridEqualsFreshGrid) {
    struct Case {
        int fromRows, fromColumns, rows, columns;
    };
    // In turn the grid shrinks, grows, changes shape with the same 1000 cells, and keeps its size.
    // In the last two a check of the cell count alone would see no change, and marks left from the
    // earlier maze would stop the walk early.
    for (const Case c : {Case{100, 100, 10, 10}, Case{10, 10, 100, 100}, Case{10, 100, 100, 10}, Case{5, 7, 5, 7}}) {
        SCOPED_TRACE(std::to_string(c.fromRows) + " x " + std::to_string(c.fromColumns) + " reused for " +
                     std::to_string(c.rows) + " x " + std::to_string(c.columns));
        TMaze reused;
        TRandom earlier(99);
        maze::MakeMazeWith(reused, c.fromRows, c.fromColumns, earlier);
        TRandom first(5);
        maze::MakeMazeWith(reused, c.rows, c.columns, first);

        TMaze fresh;
        TRandom second(5);
        maze::MakeMazeWith(fresh, c.rows, c.columns, second);

        EXPECT_EQ(reused.Rows(), c.rows);
        EXPECT_EQ(reused.Columns(), c.columns);
        EXPECT_EQ(CellsOf(reused), CellsOf(fresh));
    }
}

// Repeats the four by four example on a grid that held a larger maze. A Visited bit left over
// would change which draws are thrown away, and so both the cells and the count.
TEST(MakeMazeTest, ReusedGridTakesTheSameDraws) {
    TMaze grid;
    TRandom earlier(3);
    maze::MakeMazeWith(grid, 100, 100, earlier);
    DrawSequence draws({0, 2, 3, 0});
    maze::MakeMazeWith(grid, 4, 4, draws);
    ExpectCells(grid, {{15, 15, 15, 15}, {15, 5, 7, 15}, {15, 4, 5, 15}, {15, 15, 15, 15}});
    EXPECT_EQ(draws.Used(), 4u);
}

TEST(MakeMazeTest, RejectsGridsWithoutInteriorBeforeTouchingTheGrid) {
    struct Case {
        int rows, columns;
    };
    TMaze earlier;
    TRandom random(11);
    maze::MakeMazeWith(earlier, 5, 7, random);
    const auto before = CellsOf(earlier);
    // The last case has an interior but too many cells: 65536 × 65537 is 4295032832, which in 32
    // bits would wrap round to a harmless looking 65536.
    for (const Case c : {Case{2, 10}, Case{10, 2}, Case{2, 2}, Case{0, 0}, Case{1, 3}, Case{3, 1}, Case{-1, 5},
                         Case{5, -3}, Case{65536, 65537}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        // A new copy for each case, so that damage done by one rejected size cannot show up in the
        // next. The empty draw list also makes a draw before the rejection fail the test.
        TMaze grid = earlier;
        DrawSequence none({});
        EXPECT_THROW(maze::MakeMazeWith(grid, c.rows, c.columns, none), maze::InvalidMazeSize);
        EXPECT_EQ(grid.Rows(), 5);
        EXPECT_EQ(grid.Columns(), 7);
        EXPECT_EQ(CellsOf(grid), before);

        // The same sizes through the process generator, on a grid that never held a maze: it must
        // stay empty, not be left with a size or cells.
        TMaze empty;
        EXPECT_THROW(maze::MakeMaze(empty, c.rows, c.columns), maze::InvalidMazeSize);
        EXPECT_TRUE(empty.Empty());
        EXPECT_EQ(empty.Cells().size(), 0u);
    }
}

// A size and how many seeds to try on it; the seeds run from 1 up to and including that number.
struct MazeSize {
    int rows;
    int columns;
    std::uint64_t seeds;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so it must
// stay in the namespace of MazeSize.
void PrintTo(const MazeSize& size, std::ostream* out) {
    *out << size.rows << " x " << size.columns << ", " << size.seeds << " seeds";
}

// GoogleTest needs unique names of letters, digits and underscores. The seed count is not part of
// the name, so a size may be listed only once.
std::string SizeName(const testing::TestParamInfo<MazeSize>& info) {
    return std::to_string(info.param.rows) + "x" + std::to_string(info.param.columns);
}

class FinishedMazeTest : public testing::TestWithParam<MazeSize> {};

TEST_P(FinishedMazeTest, IsAPerfectMazeForEverySeed) {
    const MazeSize size = GetParam();
    TMaze grid;  // one grid for all seeds, as a run holds it
    for (std::uint64_t seed = 1; seed <= size.seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The product wraps modulo 2^64. As the factor is odd, different seeds stay different,
        // while neighbouring ones end up far apart.
        TRandom random(seed * 0x9E3779B97F4A7C15ull);
        maze::MakeMazeWith(grid, size.rows, size.columns, random);
        ASSERT_EQ(grid.Rows(), size.rows);
        ASSERT_EQ(grid.Columns(), size.columns);
        // ASSERT ends the test at the first bad seed, which the trace names, instead of repeating
        // the failure for each one after it.
        ASSERT_TRUE(test::IsPerfectMaze(grid));
    }
}

TEST_P(FinishedMazeTest, EqualSeedsGiveEqualMazes) {
    const MazeSize size = GetParam();
    TMaze a;
    TMaze b;
    TRandom first(42);
    TRandom second(1);
    second.Draw();
    second.Seed(42);  // a used generator, seeded again, starts over
    maze::MakeMazeWith(a, size.rows, size.columns, first);
    maze::MakeMazeWith(b, size.rows, size.columns, second);
    EXPECT_EQ(CellsOf(a), CellsOf(b));
}

// Small sizes get many seeds and large ones few, to limit the running time: 2000 x 2000 alone has
// 1998 × 1998 = 3992004 interior cells.
INSTANTIATE_TEST_SUITE_P(Sizes, FinishedMazeTest,
                         testing::Values(MazeSize{3, 3, 3}, MazeSize{3, 17, 10}, MazeSize{17, 3, 10},
                                         MazeSize{4, 4, 50}, MazeSize{4, 5, 50}, MazeSize{5, 4, 50},
                                         MazeSize{10, 10, 200}, MazeSize{12, 15, 100}, MazeSize{10, 100, 30},
                                         MazeSize{100, 10, 30}, MazeSize{37, 53, 30}, MazeSize{100, 100, 20},
                                         MazeSize{2000, 2000, 1}),
                         SizeName);

// Both seeds are fixed, so the result is the same on each run. Different seeds need not differ in
// general: on a 3 x 3 grid they give the same maze.
TEST(MakeMazeTest, DifferentSeedsGiveDifferentMazes) {
    TMaze a;
    TMaze b;
    TRandom first(1);
    TRandom second(2);
    maze::MakeMazeWith(a, 10, 10, first);
    maze::MakeMazeWith(b, 10, 10, second);
    EXPECT_NE(CellsOf(a), CellsOf(b));
}

// A recursive walk would need a stack frame per step of this path.
TEST(MakeMazeTest, CarvesFarDeeperThanACallStackWould) {
    TMaze grid;
    TRandom random(2000);
    maze::MakeMazeWith(grid, 2000, 2000, random);
    // Has to hold before the depth is measured, since only in a maze without loops is the search's
    // distance the length of the carving's own path.
    ASSERT_TRUE(test::IsPerfectMaze(grid));
    EXPECT_GT(DeepestPath(grid), 100000u);
}

}  // namespace

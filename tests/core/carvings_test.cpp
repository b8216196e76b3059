// The carvings: each makes a perfect maze at every size, from its draws
// alone; the uniform ones make every spanning tree equally often; the others
// keep their known shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "maze/answer_path.h"
#include "maze/carvings.h"
#include "maze/grid.h"
#include "maze/random.h"
#include "perfect_maze.h"

namespace {

using maze::Algorithm;
using maze::Carving;
using maze::TMaze;
using maze::TRandom;

TMaze Carve(Algorithm algorithm, int rows, int columns, std::uint64_t seed) {
    TMaze grid;
    TRandom random(seed);
    maze::MakeMazeWith(grid, rows, columns, Carving{algorithm}, random);
    return grid;
}

std::string Name(Algorithm a) { return std::string(maze::AlgorithmName(a)); }

struct Size {
    int rows;
    int columns;
};

class EveryCarving : public testing::TestWithParam<Algorithm> {};

TEST_P(EveryCarving, MakesAPerfectMazeAtEverySize) {
    const Size sizes[] = {{3, 3}, {40, 5}, {5, 40}, {10, 10}, {100, 100}, {5, 2184}, {3, 9}, {9, 3}, {4, 4}};
    for (const Size& s : sizes) {
        for (const std::uint64_t seed : {1u, 2u, 20261218u}) {
            SCOPED_TRACE(std::to_string(s.rows) + " rows, " + std::to_string(s.columns) + " columns, seed " +
                         std::to_string(seed));
            EXPECT_TRUE(test::IsPerfectMaze(Carve(GetParam(), s.rows, s.columns, seed)));
        }
    }
}

TEST_P(EveryCarving, SameSeedSameMazeAndAReusedGridForgetsTheLastOne) {
    TMaze reused = Carve(GetParam(), 60, 45, 9);
    TRandom random(4);
    maze::MakeMazeWith(reused, 12, 17, Carving{GetParam()}, random);
    const TMaze fresh = Carve(GetParam(), 12, 17, 4);
    EXPECT_TRUE(std::equal(fresh.Cells().begin(), fresh.Cells().end(), reused.Cells().begin(), reused.Cells().end()));
    // Another seed gives another maze (a 12 x 17 grid has far too many to meet twice).
    const TMaze other = Carve(GetParam(), 12, 17, 5);
    EXPECT_FALSE(std::equal(fresh.Cells().begin(), fresh.Cells().end(), other.Cells().begin(), other.Cells().end()));
}

INSTANTIATE_TEST_SUITE_P(Algorithms, EveryCarving, testing::ValuesIn(maze::Algorithms),
                         [](const testing::TestParamInfo<Algorithm>& param) {
                             std::string name;
                             for (const char c : Name(param.param))
                                 if (c != '-') name += c;
                             return name;
                         });

// The most cells in one straight line on any cell's way to the exit's cell,
// where the carvings start, corner cells included: from a search of the
// cells from that cell, each line the one of its parent carried on or a new
// one of two cells.
int LongestLineToTheExit(const TMaze& g) {
    const int rows = g.Rows();
    const int cols = g.Columns();
    const auto at = [cols](int r, int c) { return static_cast<std::size_t>(r * cols + c); };
    std::vector<int> line(at(rows, 0), 0), heading(at(rows, 0), -1);
    std::vector<std::pair<int, int>> queue{{rows - 2, cols - 2}};
    line[at(rows - 2, cols - 2)] = 1;
    int longest = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const auto [r, c] = queue[head];
        const bool open[4] = {c < cols - 2 && !(g[r][c] & maze::WallRight), r < rows - 2 && !(g[r + 1][c] & maze::WallTop),
                              c > 1 && !(g[r][c - 1] & maze::WallRight), r > 1 && !(g[r][c] & maze::WallTop)};
        const int dr[] = {0, 1, 0, -1};
        const int dc[] = {1, 0, -1, 0};
        for (int d = 0; d < 4; ++d) {
            const std::size_t n = at(r + dr[d], c + dc[d]);
            if (!open[d] || line[n] != 0) continue;
            line[n] = heading[at(r, c)] == d ? line[at(r, c)] + 1 : 2;
            heading[n] = d;
            longest = std::max(longest, line[n]);
            queue.push_back({r + dr[d], c + dc[d]});
        }
    }
    return longest;
}

// Prim's and the growing tree with their lines capped (prim's also from a
// short way drawn first) still make perfect mazes, the same for the same
// seed, and at the ratings' cap keep every way to the exit's cell (the
// answer among them) within it; the cap is what changes them.
TEST(CappedLinesTest, PrimAndTheGrowingTreeKeepEveryWayToTheExitWithinTheCap) {
    const Carving carvings[] = {{Algorithm::Prim, 32, 10},        {Algorithm::GrowingTree, 0, 10},
                                {Algorithm::GrowingTree, 40, 10}, {Algorithm::GrowingTree, 64, 10},
                                {Algorithm::GrowingTree, 64, 3},  {Algorithm::Prim, 32, 2},
                                {Algorithm::Prim, 32, 10, true},  {Algorithm::Prim, 32, 3, true}};
    const Size sizes[] = {{3, 3}, {4, 30}, {30, 4}, {12, 12}, {40, 25}, {100, 100}};
    for (const Carving& carving : carvings) {
        int beyond = 0;
        int capped = 0;  // mazes the same seed carves with a longer line uncapped
        for (const Size& s : sizes) {
            for (const std::uint64_t seed : {1u, 2u, 3u, 20261218u}) {
                SCOPED_TRACE(Name(carving.algorithm) + " " + std::to_string(carving.newestIn64) + ", cap " +
                             std::to_string(carving.longestStraight) + ", " + std::to_string(s.rows) + " x " +
                             std::to_string(s.columns) + ", seed " + std::to_string(seed));
                TMaze g, again, free;
                TRandom random(seed), same(seed), other(seed);
                maze::MakeMazeWith(g, s.rows, s.columns, carving, random);
                EXPECT_TRUE(test::IsPerfectMaze(g));
                maze::MakeMazeWith(again, s.rows, s.columns, carving, same);
                EXPECT_TRUE(std::equal(g.Cells().begin(), g.Cells().end(), again.Cells().begin(), again.Cells().end()));
                const int longest = LongestLineToTheExit(g);
                beyond += longest > static_cast<int>(carving.longestStraight);
                maze::MakeMazeWith(free, s.rows, s.columns, Carving{carving.algorithm, carving.newestIn64}, other);
                if (LongestLineToTheExit(free) > static_cast<int>(carving.longestStraight)) {
                    ++capped;
                    EXPECT_FALSE(std::equal(g.Cells().begin(), g.Cells().end(), free.Cells().begin(), free.Cells().end()));
                }
            }
        }
        // Caps of two and three cells leave cells that can join only by a
        // longer line (still a perfect maze); ten, the ratings' cap, none.
        if (carving.longestStraight >= 10) {
            EXPECT_EQ(beyond, 0) << Name(carving.algorithm) << " " << carving.newestIn64;
        }
        EXPECT_GT(capped, 0) << "the cap never mattered";
    }
}

// Prim's from a short way drawn first: a perfect maze whose answer is that
// way, as short as can be where nothing caps its lines (the shortest way
// across, down and right), off the outer ring but for its first two and
// last two cells from 5 x 5 up.
TEST(ShortWayTest, PrimFromAShortWayHasTheShortestAnswerOffTheRing) {
    const Size sizes[] = {{5, 5}, {5, 2184}, {2184, 5}, {12, 12}, {40, 25}, {100, 100}, {3, 9}, {4, 4}};
    for (const Size& s : sizes) {
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(s.rows) + " x " + std::to_string(s.columns) + ", seed " + std::to_string(seed));
            TMaze g;
            TRandom random(seed);
            maze::MakeMazeWith(g, s.rows, s.columns, Carving{Algorithm::Prim, 32, 0, true}, random);
            EXPECT_TRUE(test::IsPerfectMaze(g));
            const std::vector<maze::GridCell> answer = maze::FindAnswerPath(g);
            EXPECT_EQ(static_cast<int>(answer.size()), s.rows + s.columns - 5);
            if (s.rows < 5 || s.columns < 5) continue;
            int ring = 0;
            for (const maze::GridCell& c : answer)
                ring += c.row == 1 || c.column == 1 || c.row == s.rows - 2 || c.column == s.columns - 2;
            EXPECT_EQ(ring, 4);
        }
    }
}

TEST(CarvingNamesTest, EveryNameFindsItsAlgorithm) {
    ASSERT_EQ(maze::AlgorithmNames().size(), std::size(maze::Algorithms));
    for (const Algorithm a : maze::Algorithms) EXPECT_EQ(maze::AlgorithmByName(maze::AlgorithmName(a)), a);
    EXPECT_EQ(maze::AlgorithmByName("Prim"), std::nullopt);
    EXPECT_EQ(maze::AlgorithmName(Algorithm::AldousBroder), "aldous-broder");
}

// The backtracker through the table of carvings, the general depth-first
// walk over the grid description, and the growing tree that always takes
// its newest cell are all MakeMaze's own walk: the same grid from the same
// draws, and the same draws taken.
TEST(DepthFirstTest, EveryRouteToTheWalkCarvesWhatMakeMazeCarves) {
    const auto general = [](TMaze& g, int rows, int cols, TRandom& r) {
        maze::detail::CheckMazeSize(rows, cols);
        g.Resize(rows, cols);
        maze::detail::FillGrid(g[0], rows, cols);
        maze::RectGrid grid(g);
        maze::carve::Backtracker(grid, r);
        g[rows - 2][cols - 2] &= static_cast<std::uint8_t>(~maze::WallRight);
    };
    const auto table = [](TMaze& g, int rows, int cols, TRandom& r) {
        maze::MakeMazeWith(g, rows, cols, Carving{Algorithm::Backtracker}, r);
    };
    const auto newest = [](TMaze& g, int rows, int cols, TRandom& r) {
        maze::MakeMazeWith(g, rows, cols, Carving{Algorithm::GrowingTree, 64}, r);
    };
    const struct {
        const char* name;
        void (*carve)(TMaze&, int, int, TRandom&);
    } routes[] = {{"general walk", general}, {"carving table", table}, {"growing tree, newest always", newest}};
    for (const auto& route : routes) {
        for (const Size s : {Size{3, 3}, Size{4, 5}, Size{10, 10}, Size{37, 12}, Size{100, 100}}) {
            SCOPED_TRACE(std::string(route.name) + ", " + std::to_string(s.rows) + " x " + std::to_string(s.columns));
            const auto seed = static_cast<std::uint64_t>(s.rows * 1000 + s.columns);
            TRandom expectedDraws(seed);
            TRandom draws(seed);
            TMaze expected;
            TMaze grid;
            maze::MakeMazeWith(expected, s.rows, s.columns, expectedDraws);
            route.carve(grid, s.rows, s.columns, draws);
            EXPECT_TRUE(std::equal(expected.Cells().begin(), expected.Cells().end(), grid.Cells().begin(),
                                   grid.Cells().end()));
            EXPECT_EQ(draws.Next64(), expectedDraws.Next64());
            EXPECT_EQ(draws.Draw(), expectedDraws.Draw());
        }
    }
}

// The open walls of a 5 x 5 maze's 3 x 3 cells as a 12-bit key: which of the
// spanning trees of that grid (there are 192) it is.
unsigned TreeKey(const TMaze& g) {
    unsigned key = 0;
    int bit = 0;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            if (r > 1) key |= static_cast<unsigned>(!(g[r][c] & maze::WallTop)) << bit++;
            if (c < 3) key |= static_cast<unsigned>(!(g[r][c] & maze::WallRight)) << bit++;
        }
    return key;
}

// Pearson's statistic of the mazes' trees against all 192 equally likely.
double ChiSquare(Algorithm a, int perTree, std::size_t& treesSeen) {
    std::map<unsigned, int> counts;
    TRandom random(20261218);
    TMaze grid;
    for (int i = 0; i < 192 * perTree; ++i) {
        maze::MakeMazeWith(grid, 5, 5, Carving{a}, random);
        ++counts[TreeKey(grid)];
    }
    treesSeen = counts.size();
    double chi = 0;
    for (const auto& [key, n] : counts) chi += double(n - perTree) * double(n - perTree) / perTree;
    chi += double(192 - counts.size()) * perTree;  // trees never made
    return chi;
}

// With 191 degrees of freedom the statistic exceeds 260 with a probability
// below 0.1 %. The depth-first walk, which favours long corridors, shows
// that the test tells a biased carving.
TEST(UniformityTest, WilsonAndAldousBroderMakeEverySpanningTreeEquallyOften) {
    constexpr double Critical = 260;
    for (const Algorithm a : {Algorithm::Wilson, Algorithm::AldousBroder}) {
        SCOPED_TRACE(Name(a));
        std::size_t trees = 0;
        EXPECT_LT(ChiSquare(a, 100, trees), Critical);
        EXPECT_EQ(trees, 192u);
    }
    std::size_t trees = 0;
    EXPECT_GT(ChiSquare(Algorithm::Backtracker, 100, trees), Critical);
}

TEST(ShapeTest, BinaryTreeAndSidewinderLeaveTheTopRowOneCorridor) {
    for (const Algorithm a : {Algorithm::BinaryTree, Algorithm::Sidewinder}) {
        for (const Size s : {Size{10, 10}, Size{30, 7}, Size{7, 30}}) {
            for (const std::uint64_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(Name(a) + ", seed " + std::to_string(seed));
                const TMaze g = Carve(a, s.rows, s.columns, seed);
                for (int c = 1; c < s.columns - 2; ++c) EXPECT_FALSE(g[1][c] & maze::WallRight) << "column " << c;
                if (a != Algorithm::BinaryTree) continue;
                // The right column too: every cell below the top opens north.
                for (int r = 2; r < s.rows - 1; ++r) EXPECT_FALSE(g[r][s.columns - 2] & maze::WallTop) << "row " << r;
            }
        }
    }
}

// A cell with one opening, the entrance and the exit counted as openings.
int DeadEnds(const TMaze& g) {
    int count = 0;
    for (int r = 1; r < g.Rows() - 1; ++r)
        for (int c = 1; c < g.Columns() - 1; ++c) {
            const int open = !(g[r][c] & maze::WallRight) + !(g[r][c] & maze::WallTop) +
                             (c > 1 ? !(g[r][c - 1] & maze::WallRight) : r == 1) +
                             (r < g.Rows() - 2 && !(g[r + 1][c] & maze::WallTop));
            count += open == 1;
        }
    return count;
}

TEST(ShapeTest, DeadEndSharesAtFiftyByFiftyAreThoseTheLiteratureGives) {
    const struct {
        Algorithm algorithm;
        double low, high;
    } cases[] = {
        {Algorithm::Backtracker, 0.08, 0.12}, {Algorithm::Prim, 0.33, 0.38},   {Algorithm::Kruskal, 0.28, 0.32},
        {Algorithm::Wilson, 0.27, 0.31},      {Algorithm::AldousBroder, 0.27, 0.31}, {Algorithm::Eller, 0.27, 0.31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.algorithm));
        TRandom random(50);
        TMaze grid;
        double share = 0;
        constexpr int Mazes = 20;
        for (int i = 0; i < Mazes; ++i) {
            maze::MakeMazeWith(grid, 50, 50, Carving{c.algorithm}, random);
            share += DeadEnds(grid) / (48.0 * 48.0) / Mazes;
        }
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
    }
}

TEST(RandomTest, BelowGivesEveryValueOfItsRangeAlike) {
    TRandom random(3);
    for (const std::uint32_t n : {1u, 3u, 7u, 1000u}) {
        SCOPED_TRACE(n);
        std::vector<int> counts(n);
        const int perValue = n == 1000 ? 50 : 2000;
        for (std::uint32_t i = 0; i < n * static_cast<std::uint32_t>(perValue); ++i) {
            const std::uint32_t v = random.Below(n);
            ASSERT_LT(v, n);
            ++counts[v];
        }
        for (const int c : counts) EXPECT_NEAR(c, perValue, 6 * std::sqrt(perValue));
    }
}

// Kruskal's order on grids of three walls a cell: each index below the
// bounds once, the bounds covering the indices asked for with less than a
// row of the low part to spare, and another draw another order.
TEST(ShuffleTest, EveryIndexOnceAndTheDrawsDecideTheOrder) {
    for (const std::uint64_t n : {1ull, 2ull, 81ull, 1000ull, 30011ull}) {
        SCOPED_TRACE(n);
        const maze::carve::Shuffle::Bounds b = maze::carve::Shuffle::BoundsFor(n);
        const std::uint64_t all = static_cast<std::uint64_t>(b.high) * b.low;
        EXPECT_GE(all, n);
        EXPECT_LT(all - n, b.low);
        std::vector<std::uint32_t> tables(maze::carve::Shuffle::TableEntries(b));
        TRandom random(11);
        const maze::carve::Shuffle one(b, random, tables.data());
        std::vector<std::uint64_t> order;
        std::vector<bool> seen(static_cast<std::size_t>(all), false);
        for (std::uint32_t high = 0; high < b.high; ++high)
            for (std::uint32_t low = 0; low < b.low; ++low) {
                const std::uint64_t w = one(high, low);
                ASSERT_LT(w, all);
                EXPECT_FALSE(seen[static_cast<std::size_t>(w)]) << w;
                seen[static_cast<std::size_t>(w)] = true;
                order.push_back(w);
            }
        if (n < 81) continue;
        std::vector<std::uint32_t> otherTables(tables.size());
        const maze::carve::Shuffle two(b, random, otherTables.data());
        std::size_t same = 0;
        for (std::uint32_t high = 0; high < b.high; ++high)
            for (std::uint32_t low = 0; low < b.low; ++low) same += two(high, low) == order[high * b.low + low];
        EXPECT_LT(same, all / 10);
    }
}

}  // namespace

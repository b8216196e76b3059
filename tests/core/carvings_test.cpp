// The carvings: each makes a perfect maze at every size, from its draws
// alone; the uniform ones make every spanning tree equally often; the others
// keep their known shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

}  // namespace

// The measures of a maze against hand counts and the test's own search, the
// rating's scale, and mazes made to a rating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "maze/carvings.h"
#include "maze/booklet_layout.h"
#include "maze/measures.h"
#include "maze/random.h"
#include "thrown_text.h"

namespace {

using maze::Algorithm;
using maze::MazeMeasures;
using maze::TMaze;

// A finished grid from its interior cells, row by row; the border holds 15.
TMaze Fixture(int rows, int columns, const std::vector<std::uint8_t>& interior) {
    TMaze g;
    g.Resize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) g[r][c] = maze::BorderCell;
    std::size_t i = 0;
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < columns - 1; ++c) g[r][c] = interior.at(i++);
    return g;
}

void ExpectMeasures(const MazeMeasures& got, const MazeMeasures& want) {
    EXPECT_EQ(got.cells, want.cells);
    EXPECT_EQ(got.answerLength, want.answerLength);
    EXPECT_DOUBLE_EQ(got.answerShare, double(want.answerLength) / want.cells);
    EXPECT_EQ(got.deadEnds, want.deadEnds);
    EXPECT_DOUBLE_EQ(got.deadEndShare, double(want.deadEnds) / want.cells);
    EXPECT_EQ(got.decisionPoints, want.decisionPoints);
    EXPECT_EQ(got.turns, want.turns);
    EXPECT_EQ(got.longestDeadEnd, want.longestDeadEnd);
    EXPECT_DOUBLE_EQ(got.ringShare, want.ringShare);
    EXPECT_EQ(got.longestStraight, want.longestStraight);
}

TEST(MeasuresTest, HandCountedFixtures) {
    const struct {
        const char* name;
        int rows, columns;
        std::vector<std::uint8_t> cells;
        MazeMeasures want;  // the answer's and the dead ends' shares follow from the counts
    } cases[] = {
        // One cell: in from the left, out to the right.
        {"one cell", 3, 3, {5}, {1, 1, 0, 0, 0, 0, 0, 0, 1, 1}},
        // One row: a straight corridor. Every cell of these but the
        // serpentine's middle one lies on the outer ring.
        {"corridor", 3, 7, {5, 5, 5, 5, 5}, {5, 5, 0, 0, 0, 0, 0, 0, 1, 5}},
        // Down from the first cell, then right to the exit; the cell right
        // of the first is a dead end, and the first cell a decision point.
        {"two by two", 4, 4, {5, 7, 4, 5}, {4, 3, 0, 1, 0, 1, 2, 1, 1, 2}},
        // Along the top, down the right side; a branch of four cells hangs
        // from the first cell, down, down, right and up into a dead end.
        {"hook", 5, 5, {5, 5, 7, 6, 7, 6, 4, 6, 4}, {9, 5, 0, 1, 0, 1, 2, 4, 1, 3}},
        // A serpentine through every cell: no dead end, every bend a turn.
        {"serpentine", 5, 5, {5, 5, 7, 5, 5, 6, 4, 5, 5}, {9, 9, 0, 0, 0, 0, 4, 0, 8.0 / 9, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectMeasures(maze::MeasureMaze(Fixture(c.rows, c.columns, c.cells)), c.want);
    }
}

// The test's own search: a breadth-first tree from the entrance cell, the
// path read back from the exit, each cell's branch depth as the steps from
// it up the tree to the first cell of the path.
MazeMeasures Oracle(const TMaze& g) {
    const int rows = g.Rows();
    const int cols = g.Columns();
    const auto at = [cols](int r, int c) { return static_cast<std::size_t>(r * cols + c); };
    const auto openTo = [&](int r, int c, int d) {
        switch (d) {
            case 0: return !(g[r][c] & maze::WallRight) && c < cols - 2;
            case 1: return r < rows - 2 && !(g[r + 1][c] & maze::WallTop);
            case 2: return c > 1 && !(g[r][c - 1] & maze::WallRight);
            default: return r > 1 && !(g[r][c] & maze::WallTop);
        }
    };
    const int dr[] = {0, 1, 0, -1};
    const int dc[] = {1, 0, -1, 0};
    std::vector<int> parent(at(rows, 0), -1), depth(at(rows, 0), -1);
    std::vector<std::pair<int, int>> queue{{1, 1}};
    depth[at(1, 1)] = 0;
    MazeMeasures m;
    m.cells = (rows - 2) * (cols - 2);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const auto [r, c] = queue[head];
        int open = 0;
        for (int d = 0; d < 4; ++d) {
            if (!openTo(r, c, d)) continue;
            ++open;
            const int nr = r + dr[d], nc = c + dc[d];
            if (depth[at(nr, nc)] >= 0) continue;
            depth[at(nr, nc)] = depth[at(r, c)] + 1;
            parent[at(nr, nc)] = static_cast<int>(at(r, c));
            queue.push_back({nr, nc});
        }
        open += (r == 1 && c == 1) + (r == rows - 2 && c == cols - 2);
        m.deadEnds += open == 1;
    }
    std::vector<char> onPath(at(rows, 0), 0);
    std::vector<std::pair<int, int>> path;
    for (int i = static_cast<int>(at(rows - 2, cols - 2)); i >= 0; i = parent[static_cast<std::size_t>(i)]) {
        onPath[static_cast<std::size_t>(i)] = 1;
        path.insert(path.begin(), {i / cols, i % cols});
    }
    m.answerLength = static_cast<int>(path.size());
    int ring = 0;
    int straight = 1;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto [r, c] = path[i];
        int open = (r == 1 && c == 1) + (r == rows - 2 && c == cols - 2);
        for (int d = 0; d < 4; ++d) open += openTo(r, c, d);
        m.decisionPoints += open >= 3;
        const auto heading = [&](std::size_t k) {
            if (k == 0 || k >= path.size()) return std::pair{0, 1};  // moving east, in and out
            return std::pair{path[k].first - path[k - 1].first, path[k].second - path[k - 1].second};
        };
        m.turns += heading(i) != heading(i + 1);
        ring += r == 1 || c == 1 || r == rows - 2 || c == cols - 2;
        // The cells from the last turn (or the first cell) up to this one.
        if (i > 0) straight = i > 1 && heading(i) == heading(i - 1) ? straight + 1 : 2;
        m.longestStraight = std::max(m.longestStraight, straight);
    }
    m.ringShare = double(ring) / static_cast<double>(path.size());
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < cols - 1; ++c) {
            int i = static_cast<int>(at(r, c));
            int up = 0;
            while (!onPath[static_cast<std::size_t>(i)]) {
                i = parent[static_cast<std::size_t>(i)];
                ++up;
            }
            m.longestDeadEnd = std::max(m.longestDeadEnd, up);
        }
    m.answerShare = double(m.answerLength) / m.cells;
    m.deadEndShare = double(m.deadEnds) / m.cells;
    return m;
}

TEST(MeasuresTest, RandomMazesOfEveryCarvingAgreeWithTheTestsOwnSearch) {
    for (const Algorithm a : maze::Algorithms) {
        maze::TRandom random(77);
        TMaze g;
        for (const auto& [rows, cols] : {std::pair{12, 12}, std::pair{30, 17}, std::pair{4, 40}}) {
            SCOPED_TRACE(std::string(maze::AlgorithmName(a)) + " " + std::to_string(rows) + "x" + std::to_string(cols));
            maze::MakeMazeWith(g, rows, cols, maze::Carving{a}, random);
            const MazeMeasures oracle = Oracle(g);
            ExpectMeasures(maze::MeasureMaze(g), oracle);
            // The answer's own measures alone, the dead ends' left at 0.
            MazeMeasures answer = oracle;
            answer.deadEnds = answer.longestDeadEnd = 0;
            ExpectMeasures(maze::MeasureAnswer(g), answer);
        }
    }
}

TEST(RatingTest, ScoreRunsFromTheShortestWayToOneThroughEveryCell) {
    const auto score = [](int rows, int cols, const std::vector<std::uint8_t>& cells) {
        return maze::DifficultyScore(maze::MeasureMaze(Fixture(rows, cols, cells)), rows, cols);
    };
    EXPECT_DOUBLE_EQ(score(5, 5, {5, 5, 7, 6, 7, 6, 4, 6, 4}), 0);  // the hook goes straight across
    EXPECT_DOUBLE_EQ(score(5, 5, {5, 5, 7, 5, 5, 6, 4, 5, 5}), 1);  // the serpentine through all nine
    EXPECT_DOUBLE_EQ(score(3, 7, {5, 5, 5, 5, 5}), 0);              // a corridor has no other way
    // Seven of nine cells: a share of the way on the log scale.
    MazeMeasures seven;
    seven.cells = 9;
    seven.answerLength = 7;
    EXPECT_NEAR(maze::DifficultyScore(seven, 5, 5), std::log(7.0 / 5) / std::log(9.0 / 5), 1e-12);
}

TEST(RatingTest, BoundsCutTheScoreIntoFiveRatings) {
    const struct {
        double score;
        int rating;
    } cases[] = {{0, 1},    {0.0499, 1}, {0.05, 2}, {0.1499, 2}, {0.15, 3},
                 {0.2999, 3}, {0.30, 4},  {0.4499, 4}, {0.45, 5}, {1, 5}};
    for (const auto& c : cases) EXPECT_EQ(maze::RateScore(c.score), c.rating) << c.score;
}

TEST(RatingTest, StarsAndCaption) {
    EXPECT_EQ(maze::RatingStars(1), "★☆☆☆☆");
    EXPECT_EQ(maze::RatingStars(5), "★★★★★");
    EXPECT_EQ(maze::BookletCaption(3, 3, "20240203160506", "", false, maze::Language::Japanese),
              "No. 3  むずかしさ ★★★☆☆");
    EXPECT_EQ(maze::BookletCaption(3, 1, "20240203160506", "", true, maze::Language::English),
              "No. 3 Answer  Difficulty ★☆☆☆☆  20240203160506");
}

// Mazes made 1.1.0's way to each rating at the sizes the rating promises:
// each measured as asked, the answer's share rising with the rating, the
// same draws giving the same mazes, and few carvings on average.
TEST(RatedMazeTest, LengthOnlyEveryRatingAtTenThirtyAndAHundred) {
    for (const int side : {10, 30, 100}) {
        double lastShare = 0;
        for (int rating = maze::MinRating; rating <= maze::MaxRating; ++rating) {
            SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + ", rating " + std::to_string(rating));
            maze::TRandom random(static_cast<std::uint64_t>(side * 10 + rating));
            maze::TRandom again(static_cast<std::uint64_t>(side * 10 + rating));
            TMaze grid;
            TMaze copy;
            const int mazes = side == 100 ? 10 : 40;
            double share = 0;
            int carvings = 0;
            for (int i = 0; i < mazes; ++i) {
                const maze::RatedMaze made =
                    maze::MakeRatedMaze(grid, side, side, rating, random, maze::RatingScheme::LengthOnly);
                const MazeMeasures measured = Oracle(grid);
                EXPECT_EQ(maze::RateMaze(measured, side, side), rating);
                EXPECT_EQ(made.rating, rating);
                EXPECT_EQ(made.measures.answerLength, measured.answerLength);
                maze::MakeRatedMaze(copy, side, side, rating, again, maze::RatingScheme::LengthOnly);
                EXPECT_TRUE(std::equal(grid.Cells().begin(), grid.Cells().end(), copy.Cells().begin(), copy.Cells().end()));
                share += measured.answerShare / mazes;
                carvings += made.carvings;
            }
            EXPECT_GT(share, lastShare);
            lastShare = share;
            EXPECT_LE(double(carvings) / mazes, 20);
        }
    }
}

// Hundreds of mazes made this version's way to each rating, at sizes from
// 10 x 10 to 100 x 100, each measured by the test's own search: each rates
// as asked, its answer on the outer ring for at most half its cells and in
// no straight line of more than ten; the same draws give the same mazes.
// Per size, the answer's mean share rises with the rating; rating 1 is
// prim's texture of many short dead ends, and rating 3 has clearly more dead
// ends than 5, whose ways are long and winding.
TEST(RatedMazeTest, EveryRatingIsAPuzzleFromTenByTenToAHundredByAHundred) {
    const struct {
        int rows, columns, mazes;
    } sizes[] = {{10, 10, 60}, {11, 14, 40}, {16, 16, 40}, {23, 57, 20}, {30, 30, 30}, {50, 20, 20},
                 {10, 120, 12}, {150, 12, 10}, {100, 100, 8}};
    for (const auto& size : sizes) {
        double lastShare = 0;
        double deadEnds[maze::MaxRating + 1] = {};
        double longestDeadEnd[maze::MaxRating + 1] = {};
        for (int rating = maze::MinRating; rating <= maze::MaxRating; ++rating) {
            SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows) + ", rating " +
                         std::to_string(rating));
            const auto seed = static_cast<std::uint64_t>(size.rows * 1000 + size.columns * 10 + rating);
            maze::TRandom random(seed);
            maze::TRandom again(seed);
            TMaze grid;
            TMaze copy;
            double share = 0;
            int carvings = 0;
            for (int i = 0; i < size.mazes; ++i) {
                const maze::RatedMaze made = maze::MakeRatedMaze(grid, size.rows, size.columns, rating, random);
                const MazeMeasures measured = Oracle(grid);
                EXPECT_EQ(maze::RateMaze(measured, size.rows, size.columns), rating);
                EXPECT_LE(measured.ringShare, 0.5) << "maze " << i;
                EXPECT_LE(measured.longestStraight, 10) << "maze " << i;
                EXPECT_EQ(made.rating, rating);
                EXPECT_EQ(made.measures.answerLength, measured.answerLength);
                if (i < 5) {
                    maze::MakeRatedMaze(copy, size.rows, size.columns, rating, again);
                    EXPECT_TRUE(
                        std::equal(grid.Cells().begin(), grid.Cells().end(), copy.Cells().begin(), copy.Cells().end()));
                }
                share += measured.answerShare / size.mazes;
                deadEnds[rating] += measured.deadEndShare / size.mazes;
                longestDeadEnd[rating] += double(measured.longestDeadEnd) / size.mazes;
                carvings += made.carvings;
            }
            EXPECT_GT(share, lastShare);
            lastShare = share;
            EXPECT_LE(double(carvings) / size.mazes, 20);
        }
        SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
        EXPECT_GE(deadEnds[1], 0.3);
        EXPECT_LT(longestDeadEnd[1], longestDeadEnd[5]);
        EXPECT_GT(deadEnds[3], 1.4 * deadEnds[5]);
    }
}

TEST(RatedMazeTest, RatingsAboveOneNeedTenByTen) {
    const struct {
        int rating, rows, columns;
        bool possible;
    } cases[] = {{1, 3, 3, true},  {1, 9, 50, true},   {2, 9, 10, false}, {5, 10, 9, false},
                 {5, 10, 10, true}, {3, 2184, 10, true}, {0, 10, 10, false}, {6, 10, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rating) + " at " + std::to_string(c.rows) + " x " + std::to_string(c.columns));
        EXPECT_EQ(maze::RatingPossible(c.rating, c.rows, c.columns), c.possible);
    }
    TMaze grid;
    maze::TRandom random(1);
    EXPECT_EQ(test::ThrownText<std::invalid_argument>([&] { maze::MakeRatedMaze(grid, 9, 9, 4, random); }),
              "rating 4 is not to be had at this size");
    // Rating 1 at the smallest grid, whose one cell is the way across, and
    // at narrow ones below 10, whose way goes straight across.
    EXPECT_EQ(maze::MakeRatedMaze(grid, 3, 3, 1, random).carvings, 1);
    for (const auto& [rows, columns] : {std::pair{5, 2184}, std::pair{2184, 9}, std::pair{3, 300}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
        const maze::RatedMaze made = maze::MakeRatedMaze(grid, rows, columns, 1, random);
        EXPECT_EQ(made.measures.answerLength, rows + columns - 5);
    }
}

}  // namespace

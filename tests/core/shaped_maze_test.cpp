// The grids of other shapes: their cells and neighbours as their geometry
// has them, every walk over neighbours a perfect maze on each, the answer
// the one way, the uniform carvings uniform on a small hexagonal grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "maze/carvings.h"
#include "maze/grids/circle_grid.h"
#include "maze/grids/hex_grid.h"
#include "maze/grids/triangle_grid.h"
#include "maze/grids/shaped_maze.h"
#include "maze/grids/square_mask.h"
#include "maze/random.h"

namespace {

using maze::Algorithm;
using maze::CellId;
using maze::NoCell;
using maze::Shape;
using maze::ShapedMaze;

struct Case {
    Shape shape;
    int width;
    int height;
};

const Case Cases[] = {
    {Shape::Hex, 3, 3},      {Shape::Hex, 7, 4},       {Shape::Hex, 40, 25},   {Shape::Triangle, 3, 3},
    {Shape::Triangle, 8, 5}, {Shape::Triangle, 31, 20}, {Shape::Circle, 3, 3}, {Shape::Circle, 10, 8},
    {Shape::Circle, 6, 30},
};

std::string Name(const Case& c) {
    return std::string(maze::ShapeName(c.shape)) + " " + std::to_string(c.width) + " x " + std::to_string(c.height);
}

// The slot of the neighbour that leads back to the cell.
unsigned SlotBack(const ShapedMaze& m, CellId from, CellId to) {
    for (unsigned s = 0; s < m.Slots(); ++s)
        if (m.Neighbour(to, s) == from) return s;
    ADD_FAILURE() << "cell " << to << " does not lead back to " << from;
    return 0;
}

// Passages among neighbours, cells - 1 of them, every cell reached from the
// first; each wall reads the same from both sides.
void ExpectSpanningTree(const ShapedMaze& m) {
    const CellId cells = m.Cells();
    std::size_t passages = 0;
    std::vector<CellId> reached{0};
    std::vector<bool> seen(cells, false);
    seen[0] = true;
    for (CellId c = 0; c < cells; ++c)
        for (unsigned s = 0; s < m.Slots(); ++s) {
            const CellId n = m.Neighbour(c, s);
            if (n == NoCell) {
                EXPECT_FALSE(m.Open(c, s));
                continue;
            }
            EXPECT_EQ(m.Open(c, s), m.Open(n, SlotBack(m, c, n)));
            passages += m.Open(c, s);
        }
    EXPECT_EQ(passages, 2 * (static_cast<std::size_t>(cells) - 1));
    for (std::size_t k = 0; k < reached.size(); ++k)
        for (unsigned s = 0; s < m.Slots(); ++s)
            if (m.Open(reached[k], s) && !seen[m.Neighbour(reached[k], s)]) {
                seen[m.Neighbour(reached[k], s)] = true;
                reached.push_back(m.Neighbour(reached[k], s));
            }
    EXPECT_EQ(reached.size(), cells);
}

TEST(ShapedGrids, CellsAndNeighboursAsTheGeometryHasThem) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(Name(c));
        const auto m = maze::MakeShapedGrid(c.shape, c.width, c.height);
        std::size_t expected = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
        if (c.shape == Shape::Circle) {
            expected = 0;
            for (const CellId n : maze::CircleRingCells(c.width, c.height)) expected += n;
        }
        ASSERT_EQ(m->Cells(), expected);
        const double side = c.shape == Shape::Hex ? std::sqrt(3.0) * maze::HexRadius
                            : c.shape == Shape::Triangle ? maze::TriangleSide / std::sqrt(3.0)
                                                         : 0;
        for (CellId cell = 0; cell < m->Cells(); ++cell) {
            unsigned neighbours = 0;
            for (unsigned s = 0; s < m->Slots(); ++s) {
                const CellId n = m->Neighbour(cell, s);
                if (n == NoCell) continue;
                ++neighbours;
                SlotBack(*m, cell, n);
                // Neighbours' centres lie a corridor's width apart.
                const maze::PicturePoint a = m->Centre(cell);
                const maze::PicturePoint b = m->Centre(n);
                if (side != 0) {
                    EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), side, 1e-9);
                }
            }
            if (c.shape == Shape::Hex) {
                const int r = static_cast<int>(cell) / c.width;
                const int k = static_cast<int>(cell) % c.width;
                if (r > 0 && r < c.height - 1 && k > 0 && k < c.width - 1) {
                    EXPECT_EQ(neighbours, 6u);
                }
                EXPECT_GE(neighbours, 2u);
            } else if (c.shape == Shape::Triangle) {
                EXPECT_LE(neighbours, 3u);
                EXPECT_GE(neighbours, 1u);
            } else {
                EXPECT_GE(neighbours, 3u);
                EXPECT_LE(neighbours, 5u);
            }
            const maze::PicturePoint p = m->Centre(cell);
            const maze::PictureSize size = m->Size();
            EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < size.width && p.y < size.height);
        }
    }
}

TEST(ShapedGrids, ACircleRingDoublesWhereItsCellsWouldBeTooWide) {
    for (const int innermost : {3, 6, 10, 40}) {
        const std::vector<CellId> rings = maze::CircleRingCells(innermost, 60);
        ASSERT_EQ(rings.front(), static_cast<CellId>(innermost));
        const double inner = maze::RingDepth * std::max(1.0, innermost / (2 * std::numbers::pi) - 0.5);
        for (std::size_t r = 1; r < rings.size(); ++r) {
            const double wide =
                2 * std::numbers::pi * (inner + (static_cast<double>(r) + 0.5) * maze::RingDepth) / rings[r - 1];
            EXPECT_EQ(rings[r], wide > 1.5 * maze::RingDepth ? 2 * rings[r - 1] : rings[r - 1]);
            // Once a ring's cells are no wider than 1.5 times their depth,
            // the next one's are not either (a small innermost ring takes
            // a few rings to get there, doubling once a ring).
            const double before =
                2 * std::numbers::pi * (inner + (static_cast<double>(r) - 0.5) * maze::RingDepth) / rings[r - 1];
            if (before <= 1.5 * maze::RingDepth) {
                EXPECT_LE(2 * std::numbers::pi * (inner + (static_cast<double>(r) + 0.5) * maze::RingDepth) / rings[r],
                      1.5 * maze::RingDepth);
            }
        }
    }
}

const Algorithm Walks[] = {Algorithm::Backtracker, Algorithm::Prim,       Algorithm::Kruskal,
                           Algorithm::Wilson,      Algorithm::AldousBroder, Algorithm::HuntAndKill,
                           Algorithm::GrowingTree};

TEST(ShapedGrids, EveryWalkCarvesAPerfectMazeAndItsAnswerIsTheOneWay) {
    for (const Case& c : Cases)
        for (const Algorithm a : Walks)
            for (const std::uint64_t seed : {1u, 77u}) {
                SCOPED_TRACE(Name(c) + ", " + std::string(maze::AlgorithmName(a)) + ", seed " + std::to_string(seed));
                maze::TRandom random(seed);
                const auto m = maze::MakeShapedMaze(c.shape, c.width, c.height, maze::Carving{a}, random);
                ExpectSpanningTree(*m);
                const std::vector<CellId> path = maze::FindShapedAnswer(*m);
                ASSERT_FALSE(path.empty());
                EXPECT_EQ(path.front(), m->Entrance().cell);
                EXPECT_EQ(path.back(), m->Exit().cell);
                std::set<CellId> distinct(path.begin(), path.end());
                EXPECT_EQ(distinct.size(), path.size());
                for (std::size_t k = 1; k < path.size(); ++k) {
                    bool joined = false;
                    for (unsigned s = 0; s < m->Slots(); ++s)
                        joined |= m->Neighbour(path[k - 1], s) == path[k] && m->Open(path[k - 1], s);
                    EXPECT_TRUE(joined) << "step " << k;
                }
            }
}

// Points along a stroke about a unit apart, its ends included.
std::vector<maze::PicturePoint> Along(const maze::Stroke& s) {
    std::vector<maze::PicturePoint> points;
    double a0 = 0, a1 = 0, length = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
    if (s.arc) {
        a0 = std::atan2(s.from.y - s.centre.y, s.from.x - s.centre.x);
        a1 = std::atan2(s.to.y - s.centre.y, s.to.x - s.centre.x);
        if (s.clockwise && a1 < a0) a1 += 2 * std::numbers::pi;
        if (!s.clockwise && a1 > a0) a1 -= 2 * std::numbers::pi;
        length = std::fabs(a1 - a0) * s.radius;
    }
    const int n = std::max(1, static_cast<int>(std::ceil(length)));
    for (int k = 0; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        if (!s.arc) {
            points.push_back({s.from.x + t * (s.to.x - s.from.x), s.from.y + t * (s.to.y - s.from.y)});
        } else {
            const double a = a0 + t * (a1 - a0);
            points.push_back({s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a)});
        }
    }
    return points;
}

// Points along a drawing's strokes, binned by the square of 4 units they
// fall in, to tell whether another point lies on them.
class Drawn {
public:
    void Add(const maze::Stroke& s) {
        for (const maze::PicturePoint& p : Along(s)) bins_[Bin(p)].push_back(p);
    }
    // Whether a point of the strokes lies within 0.6 units (half a unit
    // apart along them): on a stroke, not beside it.
    bool Has(const maze::PicturePoint& p) const {
        const auto [bx, by] = Bin(p);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (const auto at = bins_.find({bx + dx, by + dy}); at != bins_.end())
                    for (const maze::PicturePoint& q : at->second)
                        if (std::hypot(p.x - q.x, p.y - q.y) < 0.6) return true;
        return false;
    }

private:
    static std::pair<int, int> Bin(const maze::PicturePoint& p) {
        return {static_cast<int>(std::floor(p.x / 4)), static_cast<int>(std::floor(p.y / 4))};
    }
    std::map<std::pair<int, int>, std::vector<maze::PicturePoint>> bins_;
};

// A grid's chains of walls as strokes, each chain's pieces checked: it
// starts with a move, an arc stays on its circle and turns less than half
// a circle.
std::vector<maze::Stroke> ChainStrokes(const maze::GridGeometry& grid, std::size_t& chains) {
    struct Collect : maze::ChainSink {
        const maze::WallLattice lattice;
        std::vector<maze::Stroke> strokes;
        std::size_t points = 0;
        std::size_t chains = 0;
        maze::ChainPoint at{};
        explicit Collect(maze::WallLattice l) : lattice(std::move(l)) {}
        void Add(std::span<const maze::ChainPoint> batch) override {
            EXPECT_FALSE(batch.empty());
            if (!batch.empty()) {
                EXPECT_EQ(batch.front().kind, maze::ChainPoint::Move);
            }
            for (const maze::ChainPoint& p : batch) {
                ++points;
                chains += p.kind == maze::ChainPoint::Move;
                if (p.kind != maze::ChainPoint::Move) {
                    maze::Stroke s;
                    s.from = lattice.At(at.i, at.j);
                    s.to = lattice.At(p.i, p.j);
                    if (p.kind != maze::ChainPoint::Line) {
                        EXPECT_TRUE(lattice.polar);
                        EXPECT_EQ(p.j, at.j);
                        const double turn = lattice.xs[p.i] - lattice.xs[at.i];
                        EXPECT_LT(std::fabs(turn), std::numbers::pi);
                        EXPECT_EQ(turn > 0, p.kind == maze::ChainPoint::Clockwise);
                        s.arc = true;
                        s.centre = lattice.centre;
                        s.radius = lattice.ys[p.j];
                        s.clockwise = p.kind == maze::ChainPoint::Clockwise;
                    }
                    strokes.push_back(s);
                }
                at = p;
            }
        }
    } collect(grid.Lattice());
    grid.WallChains(collect);
    EXPECT_LE(collect.points, grid.MaxChainPoints());
    chains = collect.chains;
    return collect.strokes;
}

// The chains draw every wall the strokes do and nothing else: every point
// along either lies on the other, so neither covers a doorway or an open
// side that the other leaves out. Joined, fewer chains than strokes.
void ExpectChainsDrawTheWalls(const maze::GridGeometry& grid, bool joined) {
    struct Collect : maze::StrokeSink {
        std::vector<maze::Stroke> strokes;
        void Add(const maze::Stroke& s) override { strokes.push_back(s); }
    } walls;
    grid.Walls(walls);
    std::size_t count = 0;
    const std::vector<maze::Stroke> chains = ChainStrokes(grid, count);
    if (joined) {
        EXPECT_LT(count, walls.strokes.size());
    } else {
        EXPECT_EQ(count, walls.strokes.size());
    }
    Drawn byWalls, byChains;
    for (const maze::Stroke& s : walls.strokes) byWalls.Add(s);
    for (const maze::Stroke& s : chains) byChains.Add(s);
    int missing = 0, extra = 0;
    for (const maze::Stroke& s : walls.strokes)
        for (const maze::PicturePoint& p : Along(s)) missing += !byChains.Has(p);
    for (const maze::Stroke& s : chains)
        for (const maze::PicturePoint& p : Along(s)) extra += !byWalls.Has(p);
    EXPECT_EQ(missing, 0) << "points of walls the chains leave out";
    EXPECT_EQ(extra, 0) << "points of the chains on no wall";
}

TEST(ShapedGrids, TheWallChainsDrawTheWallsAndNothingElse) {
    for (const Case& c : Cases)
        for (const Algorithm a : {Algorithm::Backtracker, Algorithm::Kruskal}) {
            SCOPED_TRACE(Name(c) + ", " + std::string(maze::AlgorithmName(a)));
            maze::TRandom random(3);
            const auto m = maze::MakeShapedMaze(c.shape, c.width, c.height, maze::Carving{a}, random);
            ExpectChainsDrawTheWalls(*m, true);
        }
    // A mask's, with a hole and a ragged edge.
    maze::CellMask mask{7, 5, {0, 1, 1, 1, 1, 1, 0,  //
                               1, 1, 0, 0, 1, 1, 1,  //
                               1, 1, 0, 1, 1, 0, 1,  //
                               0, 1, 1, 1, 1, 1, 1,  //
                               0, 0, 1, 1, 0, 1, 1}};
    const auto m = maze::MakeMaskedMaze(mask);
    maze::TRandom random(4);
    m->Carve(maze::Carving{Algorithm::Prim}, random);
    ExpectChainsDrawTheWalls(*m, false);
    // A geometry that gives strokes alone: its chains by default, an arc
    // in short straight pieces.
    struct Strokes : maze::GridGeometry {
        maze::PictureSize Size() const override { return {100, 100}; }
        double CorridorWidth() const override { return 10; }
        CellId Cells() const override { return 0; }
        maze::PicturePoint Centre(CellId) const override { return {}; }
        void Walls(maze::StrokeSink& sink) const override {
            sink.Add({false, {10, 50}, {30, 50}});
            sink.Add({true, {30, 50}, {50, 30}, {50, 50}, 20, true});
            sink.Add({false, {80, 10}, {80, 90}});
        }
        std::size_t MaxWalls() const override { return 3; }
        maze::Doorway Entrance() const override { return {}; }
        maze::Doorway Exit() const override { return {}; }
    } strokes;
    ExpectChainsDrawTheWalls(strokes, true);
}

TEST(ShapedGrids, CarvingsByRowsAreNoFormOfAnotherShape) {
    for (const Shape shape : {Shape::Hex, Shape::Triangle, Shape::Circle})
        for (const Algorithm a : {Algorithm::BinaryTree, Algorithm::Sidewinder, Algorithm::Eller}) {
            EXPECT_FALSE(maze::CarvesShape(a, shape));
            maze::TRandom random(3);
            EXPECT_THROW(maze::MakeShapedMaze(shape, 5, 5, maze::Carving{a}, random), std::invalid_argument);
        }
    EXPECT_TRUE(maze::CarvesShape(Algorithm::Eller, Shape::Square));
}

TEST(ShapedGrids, TheSameSeedTheSameMaze) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(Name(c));
        maze::TRandom a(5), b(5), other(6);
        const auto one = maze::MakeShapedMaze(c.shape, c.width, c.height, maze::Carving{Algorithm::Wilson}, a);
        const auto two = maze::MakeShapedMaze(c.shape, c.width, c.height, maze::Carving{Algorithm::Wilson}, b);
        const auto three = maze::MakeShapedMaze(c.shape, c.width, c.height, maze::Carving{Algorithm::Wilson}, other);
        bool same = true, differs = false;
        for (CellId cell = 0; cell < one->Cells(); ++cell)
            for (unsigned s = 0; s < one->Slots(); ++s) {
                same &= one->Open(cell, s) == two->Open(cell, s);
                differs |= one->Open(cell, s) != three->Open(cell, s);
            }
        EXPECT_TRUE(same);
        // A 3 x 3 grid of triangles has only a few spanning trees.
        if (one->Cells() > 9) {
            EXPECT_TRUE(differs);
        }
    }
}

// The number of spanning trees of the grid's graph, by the matrix-tree
// theorem: the determinant of the Laplacian with one row and column taken.
double SpanningTrees(const ShapedMaze& m) {
    const std::size_t n = m.Cells() - 1;
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0));
    for (CellId c = 1; c < m.Cells(); ++c)
        for (unsigned s = 0; s < m.Slots(); ++s) {
            const CellId k = m.Neighbour(c, s);
            if (k == NoCell) continue;
            a[c - 1][c - 1] += 1;
            if (k != 0) a[c - 1][k - 1] -= 1;
        }
    double det = 1;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t pivot = i;
        for (std::size_t r = i + 1; r < n; ++r)
            if (std::fabs(a[r][i]) > std::fabs(a[pivot][i])) pivot = r;
        std::swap(a[i], a[pivot]);
        if (pivot != i) det = -det;
        det *= a[i][i];
        for (std::size_t r = i + 1; r < n; ++r) {
            const double f = a[r][i] / a[i][i];
            for (std::size_t k = i; k < n; ++k) a[r][k] -= f * a[i][k];
        }
    }
    return std::round(det);
}

// Pearson's chi-square of the trees carved, over every spanning tree of the
// 3 x 3 hexagonal grid, against the same count of each.
double TreesChiSquare(Algorithm algorithm, int samples, double& degrees) {
    auto m = maze::MakeShapedGrid(Shape::Hex, 3, 3);
    const double trees = SpanningTrees(*m);
    std::map<std::uint64_t, int> seen;
    maze::TRandom random(2027);
    for (int i = 0; i < samples; ++i) {
        m->Carve(maze::Carving{algorithm}, random);
        std::uint64_t key = 0;
        int bit = 0;
        for (CellId c = 0; c < m->Cells(); ++c)
            for (unsigned s = 0; s < 3; ++s)
                if (m->Neighbour(c, s) != NoCell) key |= static_cast<std::uint64_t>(m->Open(c, s)) << bit++;
        ++seen[key];
    }
    EXPECT_LE(static_cast<double>(seen.size()), trees);
    const double expected = samples / trees;
    double chi = (trees - static_cast<double>(seen.size())) * expected;  // the trees never carved
    for (const auto& [key, count] : seen) chi += (count - expected) * (count - expected) / expected;
    degrees = trees - 1;
    return chi;
}

TEST(ShapedGrids, WilsonAndAldousBroderCarveEverySpanningTreeOfAHexGridEquallyOften) {
    // Well above the chi-square's mean plus six standard deviations for a
    // carving that fails, well below it for a uniform one.
    const int samples = 400000;
    for (const Algorithm a : {Algorithm::Wilson, Algorithm::AldousBroder}) {
        SCOPED_TRACE(std::string(maze::AlgorithmName(a)));
        double degrees = 0;
        const double chi = TreesChiSquare(a, samples, degrees);
        EXPECT_LT(chi, degrees + 6 * std::sqrt(2 * degrees));
    }
    double degrees = 0;
    const double chi = TreesChiSquare(Algorithm::Backtracker, samples, degrees);
    EXPECT_GT(chi, degrees + 6 * std::sqrt(2 * degrees));
}

TEST(ShapedGrids, MeasuresAndARatedMazeOnHexagons) {
    auto m = maze::MakeShapedGrid(Shape::Hex, 20, 20);
    maze::TRandom random(8);
    for (int rating = maze::MinRating; rating <= maze::MaxRating; ++rating) {
        SCOPED_TRACE(rating);
        const maze::RatedMaze rated = maze::MakeRatedShapedMaze(*m, rating, random);
        EXPECT_EQ(rated.rating, rating);
        const maze::MazeMeasures measures = maze::MeasureShapedMaze(*m);
        EXPECT_EQ(maze::RateScore(maze::ShapedDifficultyScore(*m, measures)), rating);
        EXPECT_EQ(measures.answerLength, static_cast<int>(maze::FindShapedAnswer(*m).size()));
        EXPECT_EQ(measures.cells, 400);
        EXPECT_GE(measures.answerLength, maze::ShortestWay(*m));
        EXPECT_GT(measures.deadEnds, 0);
        // Remade from the source as it was, the same maze.
        maze::TRandom again = rated.carvedFrom;
        auto copy = maze::MakeShapedMaze(Shape::Hex, 20, 20, rated.carving, again);
        EXPECT_EQ(maze::FindShapedAnswer(*copy), maze::FindShapedAnswer(*m));
    }
    // From the top left hexagon to the bottom right of 20 x 20: 19 rows
    // down, which carry the way 9.5 columns right, and 9.5 more along: 29
    // steps, 30 cells.
    EXPECT_EQ(maze::ShortestWay(*m), 30);
}

}  // namespace

/*
 * Turns a shape and two numbers into a grid, and works out the way through a carved maze, its
 * measures and its difficulty, whichever shape it has. The searches see a maze just through its
 * slots: Open tells whether a side can be crossed, Neighbour where it leads, and the two doorways
 * where to start and stop. The measures build on the way from entrance to exit, the score on the
 * measures and on the shortest way the bare grid allows, and the rated maker carves again and
 * again until that score gives the rating asked for. Geometries without a lattice of their own get
 * one here, with its chains, from the strokes that Walls sends.
 */
#include "maze/grids/shaped_maze.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/grids/circle_grid.h"
#include "maze/grids/hex_grid.h"
#include "maze/grids/triangle_grid.h"

namespace maze {

namespace {

// The order is tied to Shape and Shapes: ShapeName indexes this array by the enum's value, and
// ShapeByName pairs entry i with Shapes[i]. A new shape has to take the same place in all three.
constexpr std::array<std::string_view, 4> Names = {"square", "hex", "triangle", "circle"};

}  // namespace

std::span<const std::string_view> ShapeNames() { return Names; }

std::string_view ShapeName(Shape shape) { return Names[static_cast<std::size_t>(shape)]; }

std::optional<Shape> ShapeByName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return Shapes[i];
    return std::nullopt;
}

bool CarvesShape(Algorithm algorithm, Shape shape) {
    return shape == Shape::Square ||
           (algorithm != Algorithm::BinaryTree && algorithm != Algorithm::Sidewinder && algorithm != Algorithm::Eller);
}

// For a circle, width is the number of cells in the innermost ring and height the number of rings.
// The square ends in the exception, as it has no ShapedMaze.
std::unique_ptr<ShapedMaze> MakeShapedGrid(Shape shape, int width, int height) {
    switch (shape) {
        case Shape::Hex: return MakeHexMaze(width, height);
        case Shape::Triangle: return MakeTriangleMaze(width, height);
        case Shape::Circle: return MakeCircleMaze(width, height);
        case Shape::Square: break;
    }
    throw std::invalid_argument("the square grid is a TMaze");
}

// Gives the size from the numbers alone, with no grid built; unlike MakeShapedGrid it answers for
// the square too.
PictureSize ShapedPictureSize(Shape shape, int width, int height) {
    switch (shape) {
        case Shape::Hex: return HexPictureSize(width, height);
        case Shape::Triangle: return TrianglePictureSize(width, height);
        case Shape::Circle: return CirclePictureSize(width, height);
        case Shape::Square: break;
    }
    return {width * CellSize, height * CellSize};
}

std::unique_ptr<ShapedMaze> MakeShapedMaze(Shape shape, int width, int height, const Carving& carving,
                                           TRandom& source) {
    // Checked before the grid is built, so a refused pairing allocates no cells and draws nothing
    // from source.
    if (!CarvesShape(carving.algorithm, shape))
        throw std::invalid_argument(std::string(AlgorithmName(carving.algorithm)) + " has no form for the " +
                                    std::string(ShapeName(shape)));
    std::unique_ptr<ShapedMaze> maze = MakeShapedGrid(shape, width, height);
    maze->Carve(carving, source);
    return maze;
}

// On a polar lattice i picks an angle in radians and j a distance from the centre; otherwise they
// pick x and y separately.
PicturePoint WallLattice::At(std::uint32_t i, std::uint32_t j) const {
    if (!polar) return {xs[i], ys[j]};
    return {centre.x + ys[j] * std::cos(xs[i]), centre.y + ys[j] * std::sin(xs[i])};
}

namespace {

// The points of a geometry's strokes in turn, as its default chains have
// them: point(x, y, move), a move where a stroke starts away from the end
// of the one before.
template <class Point>
void ForEachStrokePoint(const GridGeometry& geometry, const Point& point) {
    struct Points : StrokeSink {
        const Point& point;
        // Holds the end of the last stroke and has no meaning until fresh is false, which is why
        // fresh is tested first.
        PicturePoint at;
        bool fresh = true;
        explicit Points(const Point& p) : point(p) {}
        void Add(const Stroke& s) override {
            if (fresh || s.from != at) point(s.from.x, s.from.y, true);
            if (s.arc) {
                const double a0 = std::atan2(s.from.y - s.centre.y, s.from.x - s.centre.x);
                double a1 = std::atan2(s.to.y - s.centre.y, s.to.x - s.centre.x);
                // atan2 jumps from pi to -pi, so an arc over that seam needs a whole turn added to
                // go the right way round. Clockwise from 3.0 to -3.0, a1 becomes about 3.283 and
                // the sweep 0.283, not -6. With y pointing down, clockwise is the growing angle.
                if (s.clockwise && a1 < a0) a1 += 2 * std::numbers::pi;
                if (!s.clockwise && a1 > a0) a1 -= 2 * std::numbers::pi;
                // Each piece turns at most 5 degrees: a sweep of 0.283 is 3.24 such steps, so 4
                // pieces with 3 points between the ends.
                const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(a1 - a0) / (std::numbers::pi / 36))));
                for (int k = 1; k < pieces; ++k) {
                    const double a = a0 + (a1 - a0) * k / pieces;
                    point(s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a), false);
                }
            }
            // The end is passed on as given, not computed from the angle, so that it meets the
            // start of a joining stroke exactly.
            point(s.to.x, s.to.y, false);
            at = s.to;
            fresh = false;
        }
    } points(point);
    geometry.Walls(points);
}

}  // namespace

// Nothing is shared between points: point k has its own xs[k] and ys[k]. WallChains names it (k,
// k), so Walls must send the same strokes in the same order on each call.
WallLattice GridGeometry::Lattice() const {
    WallLattice lattice;
    ForEachStrokePoint(*this, [&lattice](double x, double y, bool) {
        lattice.xs.push_back(x);
        lattice.ys.push_back(y);
    });
    return lattice;
}

void GridGeometry::WallChains(ChainSink& sink) const {
    ChainBatch batch(sink);
    std::uint32_t k = 0;
    ForEachStrokePoint(*this, [&](double, double, bool move) {
        if (move) {
            batch.Move(k, k);
        } else {
            batch.Line(k, k);
        }
        // Moves count as well as lines, since Lattice stores an entry for both. Two joined
        // straight strokes give a move to 0 and lines to 1 and 2.
        ++k;
    });
    batch.Finish();
}

std::size_t GridGeometry::MaxChainPoints() const {
    std::size_t points = 0;
    ForEachStrokePoint(*this, [&points](double, double, bool) { ++points; });
    return points;
}

// A way of n cells gives n + 1 strokes: in from the entrance, n - 1 between centres, and out to
// the exit. An empty way gives none, not a line from door to door.
std::vector<Stroke> GridGeometry::AnswerStrokes(std::span<const CellId> path) const {
    std::vector<Stroke> strokes;
    if (path.empty()) return strokes;
    strokes.reserve(path.size() + 1);
    PicturePoint at = Entrance().point;
    for (const CellId cell : path) {
        const PicturePoint next = Centre(cell);
        strokes.push_back({false, at, next});
        at = next;
    }
    strokes.push_back({false, at, Exit().point});
    return strokes;
}

// Returns the cells from entrance to exit, both included. In a tree this is the only way; were
// there loops, the depth-first walk would find some way, not necessarily the shortest.
std::vector<CellId> FindShapedAnswer(const ShapedMaze& maze) {
    const CellId cells = maze.Cells();
    const CellId from = maze.Entrance().cell;
    const CellId to = maze.Exit().cell;
    // A walk of the tree from the entrance's cell, each cell's parent kept,
    // until the exit's cell is reached; then back up its parents.
    std::vector<CellId> parent(cells, NoCell);
    std::vector<CellId> stack;
    stack.reserve(cells);
    stack.push_back(from);
    // A parent other than NoCell also marks a cell as reached, so the start needs one; being its
    // own parent keeps the walk from entering it again.
    parent[from] = from;
    while (!stack.empty() && parent[to] == NoCell) {
        const CellId c = stack.back();
        stack.pop_back();
        for (unsigned s = 0; s < maze.Slots(); ++s) {
            if (!maze.Open(c, s)) continue;
            // Used as an index unchecked, so Open must be false wherever a slot has no neighbour.
            const CellId n = maze.Neighbour(c, s);
            if (parent[n] != NoCell) continue;
            parent[n] = c;
            stack.push_back(n);
        }
    }
    if (parent[to] == NoCell) throw std::logic_error("no way from the entrance to the exit");
    std::vector<CellId> path;
    for (CellId c = to; c != from; c = parent[c]) path.push_back(c);
    path.push_back(from);
    std::reverse(path.begin(), path.end());
    return path;
}

namespace {

// The slot that leads from one cell to the next, as a direction: a circle's
// two outward slots are one.
unsigned StepDirection(const ShapedMaze& maze, CellId from, CellId to) {
    // Slot 4 is folded into 1 for the circle alone; on a hex grid it is a direction of its own.
    for (unsigned s = 0; s < maze.Slots(); ++s)
        if (maze.Neighbour(from, s) == to) return maze.Kind() == Shape::Circle && s == 4 ? 1 : s;
    throw std::logic_error("the way's cells are no neighbours");
}

}  // namespace

std::unique_ptr<ShapedMaze> ShapedMaze::Blank() const { return MakeShapedGrid(Kind(), Width(), Height()); }

bool ShapedMaze::OnOutline(CellId cell) const {
    switch (Kind()) {
        // The outermost ring's cells have the highest numbers: with 100 cells and 24 in that ring,
        // the outline is 76 to 99. The innermost ring does not count.
        case Shape::Circle: return cell >= Cells() - CircleRingCells(Width(), Height()).back();
        default: {
            // Relies on cells numbered row by row: at width 5, cell 9 is row 1, column 4, and so
            // on the outline.
            const int w = Width();
            const int r = static_cast<int>(cell) / w;
            const int c = static_cast<int>(cell) % w;
            return r == 0 || c == 0 || r == Height() - 1 || c == w - 1;
        }
    }
}

MazeMeasures MeasureShapedMaze(const ShapedMaze& maze) {
    const CellId cells = maze.Cells();
    const std::vector<CellId> path = FindShapedAnswer(maze);
    MazeMeasures m;
    m.cells = static_cast<int>(cells);
    m.answerLength = static_cast<int>(path.size());
    m.answerShare = static_cast<double>(m.answerLength) / cells;
    const CellId entrance = maze.Entrance().cell;
    const CellId exit = maze.Exit().cell;
    // A doorway counts as an opening, so an entrance cell with a single passage has two and is no
    // dead end.
    const auto openings = [&](CellId c) {
        int n = (c == entrance) + (c == exit);
        for (unsigned s = 0; s < maze.Slots(); ++s) n += maze.Open(c, s);
        return n;
    };
    for (CellId c = 0; c < cells; ++c) m.deadEnds += openings(c) == 1;
    m.deadEndShare = static_cast<double>(m.deadEnds) / cells;
    int outline = 0;
    for (const CellId c : path) {
        m.decisionPoints += openings(c) >= 3;
        outline += maze.OnOutline(c);
    }
    m.ringShare = static_cast<double>(outline) / static_cast<double>(path.size());
    int straight = 1;
    m.longestStraight = 1;
    for (std::size_t k = 1; k < path.size(); ++k) {
        const unsigned d = StepDirection(maze, path[k - 1], path[k]);
        if (k >= 2 && d != StepDirection(maze, path[k - 2], path[k - 1])) {
            ++m.turns;
            straight = 1;
        }
        // Counts cells, not steps, and the cell at a turn belongs to both runs. Steps in
        // directions 0, 0, 2 give runs of 3 and 2 cells, one turn and a longest of 3.
        m.longestStraight = std::max(m.longestStraight, ++straight);
    }
    // The branches: every cell's distance from the answer through the tree.
    std::vector<int> depth(cells, -1);
    std::vector<CellId> queue;
    queue.reserve(cells);
    for (const CellId c : path) {
        depth[c] = 0;
        queue.push_back(c);
    }
    // Breadth first from all the answer's cells at once, the queue growing as it is read; a cell
    // three steps off the answer gets depth 3.
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const CellId c = queue[k];
        for (unsigned s = 0; s < maze.Slots(); ++s) {
            if (!maze.Open(c, s)) continue;
            const CellId n = maze.Neighbour(c, s);
            if (depth[n] >= 0) continue;
            depth[n] = depth[c] + 1;
            m.longestDeadEnd = std::max(m.longestDeadEnd, depth[n]);
            queue.push_back(n);
        }
    }
    return m;
}

// Walls are ignored, so the result depends on the grid and not on the carving. Distances start at
// 1 at the entrance, which leaves 0 for unreached cells and makes the result a number of cells, as
// answerLength is.
int ShortestWay(const ShapedMaze& maze) {
    const CellId cells = maze.Cells();
    const CellId from = maze.Entrance().cell;
    const CellId to = maze.Exit().cell;
    std::vector<int> distance(cells, 0);
    std::vector<CellId> queue;
    queue.reserve(cells);
    queue.push_back(from);
    distance[from] = 1;
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const CellId c = queue[k];
        if (c == to) return distance[c];
        for (unsigned s = 0; s < maze.Slots(); ++s) {
            const CellId n = maze.Neighbour(c, s);
            if (n == NoCell || distance[n] != 0) continue;
            distance[n] = distance[c] + 1;
            queue.push_back(n);
        }
    }
    throw std::logic_error("the grid's cells are not joined");
}

namespace {

// Places the answer's length on a logarithmic scale from the shortest way (0) to one through every
// cell (1). With 1000 cells, a shortest way of 10 and an answer of 100, it is log 10 / log 100 =
// 0.5.
double ScoreBetween(const MazeMeasures& measures, double shortest) {
    const double longest = measures.cells;
    // Also keeps the divisor from being log 1, which is 0.
    if (longest <= shortest || measures.answerLength <= shortest) return 0;
    return std::log(measures.answerLength / shortest) / std::log(longest / shortest);
}

}  // namespace

double ShapedDifficultyScore(const ShapedMaze& maze, const MazeMeasures& measures) {
    return ScoreBetween(measures, ShortestWay(maze));
}

RatedMaze MakeRatedShapedMaze(ShapedMaze& maze, int rating, TRandom& source) {
    if (!RatingPossible(rating, maze.Height(), maze.Width()))
        throw std::invalid_argument("rating " + std::to_string(rating) + " is not to be had at this size");
    // One search serves all the rounds, since carving does not change it.
    const double shortest = ShortestWay(maze);
    RatedMaze made;
    made.carving = rating == MinRating ? Carving{Algorithm::Prim}
                                       : Carving{Algorithm::GrowingTree, PuzzleNewestIn64[rating - MinRating]};
    const bool tuned = made.carving.algorithm == Algorithm::GrowingTree && rating != MaxRating;
    for (made.carvings = 1;; ++made.carvings) {
        // Must come before Carve, which draws from source: the result then pairs the state with
        // the carving that used it.
        made.carvedFrom = source;
        maze.Carve(made.carving, source);
        made.measures = MeasureShapedMaze(maze);
        made.rating = RateScore(ScoreBetween(made.measures, shortest));
        if (made.rating == rating) return made;
        // Tested after the rating, so the last permitted carving can still succeed. On failure the
        // maze keeps that last carving.
        if (made.carvings == MaxCarvings) throw ERatingNotFound(maze.Height(), maze.Width(), rating, MaxCarvings);
        if (!tuned) continue;
        // Steers the next round by this one's miss: too easy raises the share, up to 64, too hard
        // lowers it. The value is unsigned, so it is compared with the step before subtracting, or
        // it would wrap round below 0.
        unsigned& newest = made.carving.newestIn64;
        if (made.rating < rating)
            newest = std::min(64u, newest + NewestStep);
        else if (made.rating > rating)
            newest = newest > NewestStep ? newest - NewestStep : 0u;
    }
}

}  // namespace maze

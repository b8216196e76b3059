#include "maze/measures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "maze/answer_path.h"
#include "maze/carvings.h"
#include "maze/errors.h"

namespace maze {

namespace {

// Bit d set when the cell is open towards side d (OpenSides), the entrance
// (west of the first cell) an opening too.
unsigned Openings(const TMaze& grid, int row, int col) {
    return OpenSides(grid[row] + col, grid.Columns()) | (row == 1 && col == 1 ? 4u : 0u);
}

int Direction(const GridCell& from, const GridCell& to) {
    if (to.column > from.column) return 0;
    if (to.row > from.row) return 1;
    if (to.column < from.column) return 2;
    return 3;
}

}  // namespace

namespace {

// The answer's own measures, and its path.
MazeMeasures MeasurePath(const TMaze& grid, const std::vector<GridCell>& path) {
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    MazeMeasures m;
    m.cells = (rows - 2) * (columns - 2);
    m.answerLength = static_cast<int>(path.size());
    m.answerShare = m.cells ? double(m.answerLength) / m.cells : 0;
    int heading = 0;  // entering from the left, moving east
    int ring = 0;
    int straight = 1;  // cells of the current line, the one it started from included
    m.longestStraight = path.empty() ? 0 : 1;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const GridCell& c = path[i];
        if (std::popcount(Openings(grid, c.row, c.column)) >= 3) ++m.decisionPoints;
        ring += c.row == 1 || c.column == 1 || c.row == rows - 2 || c.column == columns - 2;
        const int next = i + 1 < path.size() ? Direction(c, path[i + 1]) : 0;  // leaving east
        if (next != heading) ++m.turns;
        if (i + 1 < path.size()) {
            // The line of the step into this cell goes on, or a new one starts here.
            straight = i > 0 && next == heading ? straight + 1 : 2;
            m.longestStraight = std::max(m.longestStraight, straight);
        }
        heading = next;
    }
    m.ringShare = path.empty() ? 0 : double(ring) / static_cast<double>(path.size());
    return m;
}

}  // namespace

MazeMeasures MeasureAnswer(const TMaze& grid) { return MeasurePath(grid, FindAnswerPath(grid)); }

MazeMeasures MeasureMaze(const TMaze& grid) {
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    const std::vector<GridCell> path = FindAnswerPath(grid);
    MazeMeasures m = MeasurePath(grid, path);
    for (int row = 1; row < rows - 1; ++row)
        for (int col = 1; col < columns - 1; ++col)
            if (std::popcount(Openings(grid, row, col)) == 1) ++m.deadEnds;

    // Breadth first from every cell of the path at once: a cell's distance
    // is its depth in the branch that holds it.
    const auto w = static_cast<std::size_t>(columns);
    std::vector<std::int32_t> depth(static_cast<std::size_t>(rows) * w, -1);
    std::vector<std::uint32_t> queue;
    queue.reserve(static_cast<std::size_t>(m.cells));
    for (const GridCell& c : path) {
        const std::size_t at = static_cast<std::size_t>(c.row) * w + static_cast<std::size_t>(c.column);
        depth[at] = 0;
        queue.push_back(static_cast<std::uint32_t>(at));
    }
    const std::ptrdiff_t step[4] = {1, static_cast<std::ptrdiff_t>(w), -1, -static_cast<std::ptrdiff_t>(w)};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        const int row = static_cast<int>(at / w);
        const int col = static_cast<int>(at % w);
        unsigned open = Openings(grid, row, col);
        // The entrance and the exit lead out of the grid, not into a branch.
        if (row == 1 && col == 1) open &= ~4u;
        if (row == rows - 2 && col == columns - 2) open &= ~1u;
        for (int d = 0; d < 4; ++d) {
            if (!((open >> d) & 1u)) continue;
            const auto n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + step[d]);
            if (depth[n] >= 0) continue;
            depth[n] = depth[at] + 1;
            m.longestDeadEnd = std::max(m.longestDeadEnd, depth[n]);
            queue.push_back(static_cast<std::uint32_t>(n));
        }
    }
    m.deadEndShare = m.cells ? double(m.deadEnds) / m.cells : 0;
    return m;
}

double DifficultyScore(const MazeMeasures& measures, int rows, int columns) {
    // Where the answer's length lies between the shortest way across (down
    // and right, no detour) and a way through every cell, on a log scale,
    // so that the same share of the way means the same at every size.
    const double shortest = rows + columns - 5;
    const double longest = measures.cells;
    if (longest <= shortest || measures.answerLength <= shortest) return 0;
    return std::log(measures.answerLength / shortest) / std::log(longest / shortest);
}

int RateScore(double score) {
    int rating = MinRating;
    for (const double bound : RatingBounds)
        if (score >= bound) ++rating;
    return rating;
}

namespace {

// The first carving of a rating in the scheme at the size.
Carving FirstCarving(int rating, RatingScheme scheme, int rows, int columns) {
    const auto at = static_cast<std::size_t>(rating - MinRating);
    if (scheme == RatingScheme::LengthOnly) {
        // The easiest has a way straight across, which the binary tree
        // always gives; the hardest is the depth-first walk's usual; between
        // them the growing tree, whose share of newest cells lengthens the
        // way.
        return {rating == MinRating   ? Algorithm::BinaryTree
                : rating == MaxRating ? Algorithm::Backtracker
                                      : Algorithm::GrowingTree,
                StartNewestIn64[at]};
    }
    // The easiest is prim's grown from a short way drawn first, off the
    // outer ring and turning in time, among short dead ends; the hardest
    // the growing tree that always takes its newest cell, a depth-first walk
    // of long winding ways; between them the growing tree whose share of
    // newest cells lengthens the way and its branches. Every line capped,
    // so that no way to the exit, the answer's included, runs straight on.
    // Below RatedSide, where no maze need be a puzzle, nothing is capped:
    // a narrow maze's easiest way then goes straight.
    const bool puzzle = rows >= RatedSide && columns >= RatedSide;
    return {rating == MinRating ? Algorithm::Prim : Algorithm::GrowingTree, PuzzleNewestIn64[at],
            puzzle ? static_cast<unsigned>(MaxStraight) : 0u, rating == MinRating};
}

}  // namespace

bool IsPuzzle(const MazeMeasures& measures, int rows, int columns) {
    if (rows < RatedSide || columns < RatedSide) return true;
    return measures.ringShare <= MaxRingShare && measures.longestStraight <= MaxStraight;
}

RatedMaze MakeRatedMaze(TMaze& grid, int rows, int columns, int rating, TRandom& source, RatingScheme scheme) {
    if (!RatingPossible(rating, rows, columns))
        throw std::invalid_argument("rating " + std::to_string(rating) + " is not to be had at this size");
    // The growing tree is tuned after each miss of the length towards the
    // rating asked for; a maze of the right length that is no puzzle is
    // carved again as it was asked.
    RatedMaze made;
    made.carving = FirstCarving(rating, scheme, rows, columns);
    const bool tuned = made.carving.algorithm == Algorithm::GrowingTree && rating != MaxRating;
    for (made.carvings = 1;; ++made.carvings) {
        made.carvedFrom = source;
        MakeMazeWith(grid, rows, columns, made.carving, source);
        made.measures = scheme == RatingScheme::LengthOnly ? MeasureMaze(grid) : MeasureAnswer(grid);
        made.rating = RateMaze(made.measures, rows, columns);
        if (made.rating == rating && (scheme == RatingScheme::LengthOnly || IsPuzzle(made.measures, rows, columns)))
            return made;
        if (made.carvings == MaxCarvings) throw ERatingNotFound(rows, columns, rating, MaxCarvings);
        if (scheme == RatingScheme::LengthOnly ? made.carving.algorithm != Algorithm::GrowingTree : !tuned) continue;
        unsigned& newest = made.carving.newestIn64;
        if (made.rating < rating)
            newest = std::min(64u, newest + NewestStep);
        else if (made.rating > rating)
            newest = newest > NewestStep ? newest - NewestStep : 0u;
    }
}

bool RatingPossible(int rating, int rows, int columns) {
    if (rating < MinRating || rating > MaxRating) return false;
    return rating == MinRating || (rows >= RatedSide && columns >= RatedSide);
}

std::string RatingStars(int rating) {
    std::string stars;
    for (int i = MinRating; i <= MaxRating; ++i) stars += i <= rating ? "★" : "☆";
    return stars;
}


}  // namespace maze

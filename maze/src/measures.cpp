#include "maze/measures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "maze/answer_path.h"
#include "maze/carvings.h"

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

MazeMeasures MeasureMaze(const TMaze& grid) {
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    MazeMeasures m;
    m.cells = (rows - 2) * (columns - 2);
    for (int row = 1; row < rows - 1; ++row)
        for (int col = 1; col < columns - 1; ++col)
            if (std::popcount(Openings(grid, row, col)) == 1) ++m.deadEnds;

    const std::vector<GridCell> path = FindAnswerPath(grid);
    m.answerLength = static_cast<int>(path.size());
    int heading = 0;  // entering from the left, moving east
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (std::popcount(Openings(grid, path[i].row, path[i].column)) >= 3) ++m.decisionPoints;
        const int next = i + 1 < path.size() ? Direction(path[i], path[i + 1]) : 0;  // leaving east
        if (next != heading) ++m.turns;
        heading = next;
    }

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
    m.answerShare = m.cells ? double(m.answerLength) / m.cells : 0;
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

RatedMaze MakeRatedMaze(TMaze& grid, int rows, int columns, int rating, TRandom& source) {
    if (!RatingPossible(rating, rows, columns))
        throw std::invalid_argument("rating " + std::to_string(rating) + " is not to be had at this size");
    // The easiest has a way straight across, which the binary tree always
    // gives; the hardest is the depth-first walk's usual; between them the
    // growing tree, whose share of newest cells lengthens the way, is tuned
    // after each miss towards the rating asked for.
    RatedMaze made;
    made.carving = {rating == MinRating   ? Algorithm::BinaryTree
                    : rating == MaxRating ? Algorithm::Backtracker
                                          : Algorithm::GrowingTree,
                    StartNewestIn64[rating - MinRating]};
    for (made.carvings = 1;; ++made.carvings) {
        made.carvedFrom = source;
        MakeMazeWith(grid, rows, columns, made.carving, source);
        made.measures = MeasureMaze(grid);
        made.rating = RateMaze(made.measures, rows, columns);
        if (made.rating == rating) return made;
        if (made.carvings == MaxCarvings)
            throw std::runtime_error("no maze of " + std::to_string(columns) + " × " + std::to_string(rows) +
                                     " rated " + std::to_string(rating) + " in " + std::to_string(MaxCarvings) +
                                     " carvings");
        if (made.carving.algorithm != Algorithm::GrowingTree) continue;
        unsigned& newest = made.carving.newestIn64;
        if (made.rating < rating)
            newest = std::min(64u, newest + NewestStep);
        else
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

#include "maze/drawing.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace maze {

int MulDiv(int a, int m, int d) {
    if (d == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * m;
    const bool negative = (product < 0) != (d < 0);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t divisor = static_cast<std::uint64_t>(d < 0 ? -static_cast<std::int64_t>(d) : d);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return -1;
    const int result = static_cast<int>(quotient);
    return negative ? -result : result;
}

Frame PictureFrame(int pictureWidth, int pictureHeight, const ReferenceDevice& device) {
    return {MulDiv(pictureWidth, device.horzSizeMm * 100, device.horzRes),
            MulDiv(pictureHeight, device.vertSizeMm * 100, device.vertRes)};
}

std::vector<DrawOp> DrawMaze(const TMaze& grid) {
    std::vector<DrawOp> ops;
    ops.reserve(3 * static_cast<std::size_t>(grid.Rows() - 2) * static_cast<std::size_t>(grid.Columns() - 2) + 4);
    ForEachDrawOp(grid, [&ops](bool line, int x, int y) { ops.push_back({line, x, y}); });
    return ops;
}

std::vector<GridCell> FindAnswerPath(const TMaze& grid) {
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    if (rows < 3 || cols < 3) throw InvalidMazeSize(rows, cols);
    const std::uint8_t* cells = grid[0];
    const std::ptrdiff_t w = cols;
    // Directions as the carving numbers them: east, south, west, north.
    const std::ptrdiff_t step[4] = {1, w, -1, -w};
    // Bit d is set where the wall towards direction d is open. A cell holds
    // its own top and right walls; its bottom is the top of the cell below
    // and its left the right of the cell before. Border cells hold every
    // wall, so the walk never leaves the interior but through the exit,
    // where it stops.
    const auto openings = [cells, w](std::ptrdiff_t i) {
        const std::uint8_t* cell = cells + i;
        const unsigned walls = ((cell[0] & WallRight) >> 1) | ((cell[w] & WallTop) << 1) |
                               ((cell[-1] & WallRight) << 1) | ((cell[0] & WallTop) << 3);
        return ~walls & 0xFu;
    };
    const std::ptrdiff_t start = w + 1;
    const std::ptrdiff_t goal = (rows - 2) * w + (cols - 2);
    const std::size_t interior = static_cast<std::size_t>(rows - 2) * static_cast<std::size_t>(cols - 2);

    // The stack holds the walk's current path from the entrance, and per
    // entry the directions not yet tried from it. A perfect maze is a tree,
    // so leaving out the way back is enough to visit no cell twice; each
    // cell is entered and left at most once.
    std::vector<std::uint32_t> path;
    std::vector<std::uint8_t> untried;
    path.reserve(interior);
    untried.reserve(interior);
    path.push_back(static_cast<std::uint32_t>(start));
    untried.push_back(static_cast<std::uint8_t>(openings(start)));
    while (static_cast<std::ptrdiff_t>(path.back()) != goal) {
        std::uint8_t& left = untried.back();
        if (left == 0) {  // a dead end: back to the cell before
            path.pop_back();
            untried.pop_back();
            if (path.empty()) throw std::logic_error("the maze has no way to its exit");
            continue;
        }
        // East and south first: they lead towards the exit.
        const unsigned d = static_cast<unsigned>(std::countr_zero(left));
        left = static_cast<std::uint8_t>(left & (left - 1));
        const std::ptrdiff_t next = static_cast<std::ptrdiff_t>(path.back()) + step[d];
        if (path.size() == interior) throw std::logic_error("the maze has a loop");
        path.push_back(static_cast<std::uint32_t>(next));
        untried.push_back(static_cast<std::uint8_t>(openings(next) & ~(1u << ((d + 2) & 3u))));
    }

    untried = {};
    std::vector<GridCell> answer;
    answer.reserve(path.size());
    for (const std::uint32_t i : path)
        answer.push_back({static_cast<int>(i / static_cast<std::uint32_t>(cols)),
                          static_cast<int>(i % static_cast<std::uint32_t>(cols))});
    return answer;
}

std::vector<PicturePoint> AnswerPolyline(const TMaze& grid, const std::vector<GridCell>& path) {
    constexpr double s = CellSize;
    const auto centre = [](const GridCell& c) { return PicturePoint{(c.column + 0.5) * s, (c.row + 0.5) * s}; };
    std::vector<PicturePoint> points;
    const auto add = [&points](PicturePoint p) {
        // Every step is along an axis: the last point is a corner only where
        // the way turns there.
        const std::size_t n = points.size();
        if (n >= 2) {
            const PicturePoint& a = points[n - 2];
            const PicturePoint& b = points[n - 1];
            if ((a.x == b.x && b.x == p.x) || (a.y == b.y && b.y == p.y)) points.pop_back();
        }
        points.push_back(p);
    };
    add({s, 1.5 * s});  // the entrance, on the first cell's left side
    for (const GridCell& c : path) add(centre(c));
    add({(grid.Columns() - 1) * s, (grid.Rows() - 1.5) * s});  // the exit, on the last cell's right side
    return points;
}

}  // namespace maze

#include "maze/drawing.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "maze/buffer.h"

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

detail::WallBits::WallBits(const TMaze& grid)
    : rows(grid.Rows()),
      words(static_cast<std::size_t>(grid.Columns() + 63) / 64),
      top(static_cast<std::size_t>(rows) * words),
      right(static_cast<std::size_t>(rows) * words) {
    const int cols = grid.Columns();
    for (int r = 1; r <= rows - 1; ++r) {
        for (std::size_t w = 0; w < words; ++w) {
            const int first = static_cast<int>(64 * w);
            const int count = std::min(64, cols - first);
            const std::uint8_t* cells = grid[r] + first;
            // Cells 1 to cols - 2 only: border cells hold every wall.
            std::uint64_t inside = ~std::uint64_t{0};
            if (w == 0) inside &= ~std::uint64_t{1};
            if (first + count == cols) inside &= ~(std::uint64_t{1} << (count - 1));
            std::uint64_t tops = 0, rights = 0;
            GatherBits(cells, count, tops, rights);
            // The bottom border row's tops are the bottom outline.
            top[Index(r, w)] = tops & inside;
            if (r == rows - 1) continue;
            // The border cell before the row holds the left outline,
            // open beside the first cell: the entrance.
            const std::uint64_t sides = inside | (w == 0 && r != 1 ? 1 : 0);
            right[Index(r, w)] = rights & sides;
        }
    }
}

std::size_t MaxWallRuns(const TMaze& grid) {
    // Every other wall of a row's tops on its own, and every vertical wall.
    const auto rows = static_cast<std::size_t>(grid.Rows());
    const auto cols = static_cast<std::size_t>(grid.Columns());
    return rows * (cols / 2 + 1) + rows * cols;
}

std::vector<DrawOp> DrawMaze(const TMaze& grid) {
    std::vector<DrawOp> ops;
    ops.reserve(3 * static_cast<std::size_t>(grid.Rows() - 2) * static_cast<std::size_t>(grid.Columns() - 2) + 4);
    ForEachDrawOp(grid, [&ops](bool line, int x, int y) { ops.push_back({line, x, y}); });
    return ops;
}

std::vector<PicturePoint> AnswerPolyline(const TMaze& grid, const std::vector<GridCell>& path) {
    constexpr double s = CellSize;
    const auto centre = [](const GridCell& c) { return PicturePoint{(c.column + 0.5) * s, (c.row + 0.5) * s}; };
    // Every cell's centre is written, but kept only where the way turns:
    // turns are random, and a branch on them would be mispredicted half the
    // time.
    std::vector<PicturePoint> points(path.size() + 2);
    std::size_t n = 0;
    points[n++] = {s, 1.5 * s};  // the entrance, on the first cell's left side
    // The way comes in and goes out eastwards.
    GridCell heading{0, 1};
    for (std::size_t i = 1; i < path.size(); ++i) {
        const GridCell next{path[i].row - path[i - 1].row, path[i].column - path[i - 1].column};
        points[n] = centre(path[i - 1]);
        n += static_cast<unsigned>((next.row ^ heading.row) | (next.column ^ heading.column)) != 0;
        heading = next;
    }
    points.resize(n);
    if (!path.empty() && heading != GridCell{0, 1}) points.push_back(centre(path.back()));
    points.push_back({(grid.Columns() - 1) * s, (grid.Rows() - 1.5) * s});  // the exit, on the last cell's right side
    return points;
}

std::array<MarkPolygon, 2> EntranceExitMarks(const TMaze& grid) {
    // In a cell's own units: a shaft three units high from x 2 to 8, a head
    // from 8 to a tip two units wide at 13, symmetric about the middle 7.5,
    // clear of the walls' square caps at the cell's side even at 7 units.
    static constexpr PicturePoint Arrow[8] = {{2, 6}, {8, 6}, {8, 3}, {13, 7}, {13, 8}, {8, 12}, {8, 9}, {2, 9}};
    const auto at = [](int column, int row) {
        MarkPolygon mark;
        for (std::size_t i = 0; i < mark.size(); ++i)
            mark[i] = {column * CellSize + Arrow[i].x, row * CellSize + Arrow[i].y};
        return mark;
    };
    return {at(0, 1), at(grid.Columns() - 1, grid.Rows() - 2)};
}

}  // namespace maze

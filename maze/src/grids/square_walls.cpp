#include "maze/grids/square_walls.h"

#include <algorithm>

namespace maze {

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

}  // namespace maze

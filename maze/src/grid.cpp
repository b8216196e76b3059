#include "maze/grid.h"

#include <cstring>
#include <limits>
#include <string>

#include "maze/random.h"

namespace maze {

InvalidMazeSize::InvalidMazeSize(int rows, int columns)
    : std::invalid_argument("maze of " + std::to_string(rows) + " rows and " + std::to_string(columns) +
                            " columns: needs at least 3 rows and 3 columns and fewer than 2^32 cells") {}

void TMaze::Resize(int rows, int columns) {
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    // The depth-first path never holds more cells than the interior has; the
    // other carvings index it by cell, border included. Pages beyond what a
    // carving touches are never mapped in.
    const std::size_t path = cells;
    // Both blocks are had before anything changes, so that a failure leaves
    // the grid as it was; the resizes below then cannot fail.
    cells_.reserve(cells);
    stack_.reserve(path);
    cells_.resize(cells);
    stack_.resize(path);
    rows_ = rows;
    columns_ = columns;
}

void TMaze::Clear() {
    rows_ = 0;
    columns_ = 0;
    cells_ = {};
    stack_ = {};
    work_ = {};
}

namespace detail {

void CheckMazeSize(int rows, int columns) {
    if (rows < 3 || columns < 3) throw InvalidMazeSize(rows, columns);
    // Cell indices are 32-bit.
    const auto cells = static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns);
    if (cells > std::numeric_limits<std::uint32_t>::max()) throw InvalidMazeSize(rows, columns);
}

void FillGrid(std::uint8_t* cells, int rows, int columns) {
    const auto w = static_cast<std::size_t>(columns);
    std::memset(cells, BorderCell, w);
    for (int row = 1; row < rows - 1; ++row) {
        std::uint8_t* line = cells + static_cast<std::size_t>(row) * w;
        line[0] = BorderCell;
        std::memset(line + 1, ClosedCell, w - 2);
        line[w - 1] = BorderCell;
    }
    std::memset(cells + static_cast<std::size_t>(rows - 1) * w, BorderCell, w);
}

}  // namespace detail

void MakeMaze(TMaze& grid, int rows, int columns) { MakeMazeWith(grid, rows, columns, ProcessRandom()); }

}  // namespace maze

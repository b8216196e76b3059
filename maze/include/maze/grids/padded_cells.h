// The storage of a grid of other shape whose cells lie in rows and columns:
// one byte a cell inside a ring of padding cells, so that no neighbour needs
// a bounds check, and the carvings' scratch beside it.
#pragma once

#include <cstdint>
#include <vector>

#include "maze/grids/description.h"

namespace maze {

// rows + 2 rows of columns + 2 bytes, the padding ring around them.
struct PaddedCells {
    int columns = 0;  // cells a row, without the padding
    int rows = 0;
    std::vector<std::uint8_t> cells;
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> work;

    int Stride() const { return columns + 2; }
    CellId Padded(int row, int column) const { return static_cast<CellId>((row + 1) * Stride() + column + 1); }
};

}  // namespace maze

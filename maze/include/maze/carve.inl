// Carving of a TMaze; included by grid.h.
#pragma once

namespace maze {
namespace detail {

// The grid's cells must be fully written before carving starts.
void FillGrid(std::uint8_t* cells, int rows, int columns);
void CheckMazeSize(int rows, int columns);

inline unsigned UnvisitedNeighbours(const std::uint8_t* cell, std::ptrdiff_t columns) {
    // Bit d is set when the neighbour in direction d (east, south, west,
    // north) has not been entered yet.
    const unsigned east = cell[1];
    const unsigned south = cell[columns];
    const unsigned west = cell[-1];
    const unsigned north = cell[-columns];
    const unsigned visited = ((east & Visited) >> 2) | ((south & Visited) >> 1) | (west & Visited) |
                             ((north & Visited) << 1);
    return ~visited & 0xFu;
}

// The depth-first walk from (row, col), with an explicit stack in place of
// recursion: the entry on top is the current step. The order of visits and
// draws is that of the recursive walk: a cell draws while it has an
// unvisited neighbour, opens the wall to the one drawn and carves from it
// before drawing again.
template <class Source>
void CarveFrom(std::uint8_t* cells, int columns, std::uint32_t* stack, int row, int col, Source& source) {
    const std::ptrdiff_t w = columns;
    // Per direction d: the neighbour's offset, and the wall between the two
    // as the offset of the cell that holds it and the bits that cell keeps.
    const std::ptrdiff_t step[4] = {1, w, -1, -w};
    std::ptrdiff_t wallAt[4];
    std::uint8_t keep[4];
    for (int d = 0; d < 4; ++d) {
        wallAt[d] = SideWallRow[d] * w + SideWallColumn[d];
        keep[d] = static_cast<std::uint8_t>(~SideWallBit[d]);
    }
    const std::uint32_t start = static_cast<std::uint32_t>(row * w + col);
    cells[start] |= Visited;
    std::uint32_t* top = stack;
    *top = start;
    for (;;) {
        const std::uint32_t here = *top;
        std::uint8_t* cell = cells + here;
        const unsigned open = UnvisitedNeighbours(cell, w);
        if (open == 0) {
            if (top == stack) return;
            --top;
            continue;
        }
        // Table look-ups rather than a switch: the direction is random, so
        // a branch on it would be mispredicted most of the time.
        const unsigned d = DrawAmong(source, open);
        cell[wallAt[d]] &= keep[d];
        const std::uint32_t next = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(here) + step[d]);
        cells[next] |= Visited;
        *++top = next;
    }
}

}  // namespace detail

template <class Source>
void MakeMazeWith(TMaze& grid, int rows, int columns, Source& source) {
    detail::CheckMazeSize(rows, columns);
    grid.Resize(rows, columns);
    std::uint8_t* cells = grid.cells_.data();
    detail::FillGrid(cells, rows, columns);
    detail::CarveFrom(cells, columns, grid.stack_.data(), rows - 2, columns - 2, source);
    // The exit: the right side of the cell where the carving started.
    grid[rows - 2][columns - 2] &= static_cast<std::uint8_t>(~WallRight);
}

}  // namespace maze

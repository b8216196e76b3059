// The hexagonal grid: --width columns x --height rows of pointy-topped
// hexagons, each odd row shifted right by half a cell, no blank ring (the
// outline is the grid's own edge). Its cells live one byte each inside a
// ring of padding cells, so that no neighbour needs a bounds check; the
// entrance is the left side of the top left cell, the exit the right side
// of the bottom right one.
#pragma once

#include <cstdint>
#include <vector>

#include "maze/grids/description.h"
#include "maze/grids/padded_cells.h"
#include "maze/grids/shaped_maze.h"

namespace maze {

// The cells' storage: columns hexagons a row.
using HexCells = PaddedCells;

// The hexagonal grid as a grid description. Slots clockwise from the east:
// east 0, south-east 1, south-west 2, west 3, north-west 4, north-east 5,
// the opposite slot three on. A cell holds the walls of its slots 0 to 2.
class HexGrid {
public:
    static constexpr unsigned Slots = 6;
    static constexpr unsigned LaterSlots = 0b000111;
    static constexpr unsigned Opposite(unsigned slot) { return slot < 3 ? slot + 3 : slot - 3; }

    // The cell bits: the three walls, the padding, the carving's marks,
    // whether the cell's row is odd (shifted right), and whether the cell
    // is on the grid's edge (or padding): a cell without it has all six
    // neighbours.
    static constexpr std::uint8_t WallBits = 7;
    static constexpr std::uint8_t Padding = 8;
    static constexpr std::uint8_t VisitedBit = 16;
    static constexpr std::uint8_t QueuedBit = 32;
    static constexpr std::uint8_t OddRow = 64;
    static constexpr std::uint8_t Edge = 128;
    static constexpr unsigned OddShift = 6;

    explicit HexGrid(HexCells& m) : m_(m), cells_(m.cells.data()), stride_(m.Stride()) {
        const std::ptrdiff_t s = stride_;
        const std::ptrdiff_t even[6] = {1, s, s - 1, -1, -s - 1, -s};
        const std::ptrdiff_t odd[6] = {1, s + 1, s, -1, -s, -s + 1};
        for (unsigned k = 0; k < 6; ++k) {
            step_[0][k] = even[k];
            step_[1][k] = odd[k];
            holder_[0][k] = k < 3 ? 0 : even[k];
            holder_[1][k] = k < 3 ? 0 : odd[k];
            keep_[k] = static_cast<std::uint8_t>(~(1u << (k % 3)));
        }
    }

    // Every cell closed and unvisited, the padding marked visited.
    static void Fill(HexCells& m);

    CellId CellLimit() const { return static_cast<CellId>(m_.cells.size()); }
    CellId CellCount() const { return static_cast<CellId>(m_.columns * m_.rows); }
    bool IsCell(CellId c) const { return (cells_[c] & Padding) == 0; }
    CellId Start() const { return m_.Padded(m_.rows - 1, m_.columns - 1); }

    CellId Neighbour(CellId c, unsigned slot) const {
        return static_cast<CellId>(static_cast<std::ptrdiff_t>(c) + step_[Odd(cells_[c])][slot]);
    }
    // Off the edge every slot without looking: the edge is a small share
    // of the cells, so the branch is all but always foreseen.
    unsigned NeighbourSlots(CellId c) const {
        const std::uint8_t cell = cells_[c];
        return (cell & Edge) == 0 ? 63u : ~Gather(c, cell, Padding) & 63u;
    }
    unsigned UnvisitedSlots(CellId c) const { return ~Gather(c, cells_[c], VisitedBit) & 63u; }
    unsigned VisitedSlots(CellId c) const { return Gather(c, cells_[c], VisitedBit) & NeighbourSlots(c); }
    unsigned FreshSlots(CellId c) const { return ~Gather(c, cells_[c], VisitedBit | QueuedBit) & 63u; }
    bool Visited(CellId c) const { return (cells_[c] & VisitedBit) != 0; }
    void Visit(CellId c) { cells_[c] = static_cast<std::uint8_t>((cells_[c] | VisitedBit) & ~QueuedBit); }
    void Queue(CellId c) { cells_[c] |= QueuedBit; }
    void Unqueue(CellId c) { cells_[c] &= static_cast<std::uint8_t>(~QueuedBit); }
    // Looked up in tables: the slot is random, a branch on it mispredicted.
    void Open(CellId c, unsigned slot) {
        cells_[static_cast<std::ptrdiff_t>(c) + holder_[Odd(cells_[c])][slot]] &= keep_[slot];
    }
    void OpenIf(CellId c, unsigned slot, bool open) {
        cells_[static_cast<std::ptrdiff_t>(c) + holder_[Odd(cells_[c])][slot]] &= open ? keep_[slot] : std::uint8_t{0xFF};
    }
    // Fetches the cell's byte, and its entry and the row below's in a
    // scratch of an entry a cell (kruskal's sets), ahead of their use.
    void Prefetch(CellId c, const std::uint32_t* entries) const {
        __builtin_prefetch(cells_ + c);
        __builtin_prefetch(entries + c);
        __builtin_prefetch(entries + c + stride_);
    }
    std::uint32_t* CellScratch() { return m_.stack.data(); }
    std::uint32_t* Scratch(std::size_t n) {
        if (m_.work.size() < n) m_.work.resize(n);
        return m_.work.data();
    }

private:
    static unsigned Odd(std::uint8_t cell) { return (cell >> OddShift) & 1u; }
    // The six neighbours of the cell (its byte given) by arithmetic on its
    // row's parity rather than a table: the row above and the one below
    // start half a cell further right in an odd row.
    unsigned Gather(CellId c, std::uint8_t cell, unsigned bits) const {
        const std::uint8_t* here = cells_ + c;
        const std::ptrdiff_t odd = Odd(cell);
        const std::uint8_t* above = here - stride_ - 1 + odd;
        const std::uint8_t* below = here + stride_ - 1 + odd;
        const auto has = [bits](std::uint8_t n) { return static_cast<unsigned>((n & bits) != 0); };
        return has(here[1]) | has(below[1]) << 1 | has(below[0]) << 2 | has(here[-1]) << 3 | has(above[0]) << 4 |
               has(above[1]) << 5;
    }

    HexCells& m_;
    std::uint8_t* cells_;
    std::ptrdiff_t stride_;
    std::ptrdiff_t step_[2][6];
    std::ptrdiff_t holder_[2][6];
    std::uint8_t keep_[6];
};

static_assert(GridDescription<HexGrid>);

// Picture units from a hexagon's centre to a corner; its width across the
// flats is sqrt(3) times that, the rows 1.5 times that apart.
inline constexpr double HexRadius = 9;

// The hexagonal maze.
std::unique_ptr<ShapedMaze> MakeHexMaze(int columns, int rows);

// Its picture's size, margin included.
PictureSize HexPictureSize(int columns, int rows);

}  // namespace maze

// The hexagonal grid: --width columns x --height rows of pointy-topped
// hexagons, each odd row shifted right by half a cell, no blank ring (the
// outline is the grid's own edge). Its cells live one byte each inside a
// ring of padding cells, so that no neighbour needs a bounds check, each
// row's bytes one further on after an even row than after an odd one, so
// that every neighbour lies at the same offset from any cell; the entrance
// is the left side of the top left cell, the exit the right side of the
// bottom right one.
#pragma once

#include <cstdint>
#include <vector>

#include "maze/grids/description.h"
#include "maze/grids/padded_cells.h"
#include "maze/grids/shaped_maze.h"

namespace maze {

// The cells' storage: columns hexagons a row, padded row r (the grid's
// row r - 1) starting at r x (columns + 2) + floor(r / 2); the bytes between
// rows are padding too.
using HexCells = PaddedCells;

// The hexagonal grid as a grid description. Slots clockwise from the east:
// east 0, south-east 1, south-west 2, west 3, north-west 4, north-east 5,
// the opposite slot three on. A cell holds the walls of its slots 0 to 2.
class HexGrid {
public:
    static constexpr unsigned Slots = 6;
    static constexpr unsigned LaterSlots = 0b000111;
    static constexpr unsigned Opposite(unsigned slot) { return slot < 3 ? slot + 3 : slot - 3; }

    // The cell bits: the three walls, the padding, the carving's marks, and
    // whether the cell is on the grid's edge (or padding): a cell without
    // it has all six neighbours.
    static constexpr std::uint8_t WallBits = 7;
    static constexpr std::uint8_t Padding = 8;
    static constexpr std::uint8_t VisitedBit = 16;
    static constexpr std::uint8_t QueuedBit = 32;
    static constexpr std::uint8_t Edge = 128;

    explicit HexGrid(HexCells& m)
        : m_(m),
          cells_(m.cells.data()),
          stride_(m.Stride()),
          step_{1, stride_ + 1, stride_, -1, -stride_ - 1, -stride_},
          holder_{0, 0, 0, -1, -stride_ - 1, -stride_} {}

    // The byte of the cell in the row and column, and its padding ring as
    // rows and columns -1 and rows and columns.
    static CellId Index(const HexCells& m, int row, int column) {
        const int r = row + 1;
        return static_cast<CellId>(r * m.Stride() + r / 2 + column + 1);
    }
    // The bytes of the storage.
    static std::size_t Bytes(const HexCells& m) { return Index(m, m.rows, m.columns) + 1; }

    // Every cell closed and unvisited, the padding marked visited.
    static void Fill(HexCells& m);

    CellId CellLimit() const { return static_cast<CellId>(m_.cells.size()); }
    CellId CellCount() const { return static_cast<CellId>(m_.columns * m_.rows); }
    bool IsCell(CellId c) const { return (cells_[c] & Padding) == 0; }
    CellId Start() const { return Index(m_, m_.rows - 1, m_.columns - 1); }

    CellId Neighbour(CellId c, unsigned slot) const { return static_cast<CellId>(static_cast<std::ptrdiff_t>(c) + step_[slot]); }
    // Off the edge every slot without looking: the edge is a small share
    // of the cells, so the branch is all but always foreseen.
    unsigned NeighbourSlots(CellId c) const { return (cells_[c] & Edge) == 0 ? 63u : ~Gather(c, Padding) & 63u; }
    unsigned UnvisitedSlots(CellId c) const { return ~Gather(c, VisitedBit) & 63u; }
    unsigned VisitedSlots(CellId c) const { return Gather(c, VisitedBit) & NeighbourSlots(c); }
    unsigned FreshSlots(CellId c) const { return ~Gather(c, VisitedBit | QueuedBit) & 63u; }
    bool Visited(CellId c) const { return (cells_[c] & VisitedBit) != 0; }
    void Visit(CellId c) { cells_[c] = static_cast<std::uint8_t>((cells_[c] | VisitedBit) & ~QueuedBit); }
    void Queue(CellId c) { cells_[c] |= QueuedBit; }
    void Unqueue(CellId c) { cells_[c] &= static_cast<std::uint8_t>(~QueuedBit); }
    // Looked up in tables: the slot is random, a branch on it mispredicted.
    void Open(CellId c, unsigned slot) { cells_[static_cast<std::ptrdiff_t>(c) + holder_[slot]] &= Keep[slot]; }
    void OpenIf(CellId c, unsigned slot, bool open) {
        cells_[static_cast<std::ptrdiff_t>(c) + holder_[slot]] &= open ? Keep[slot] : std::uint8_t{0xFF};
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
    static constexpr std::uint8_t Keep[6] = {static_cast<std::uint8_t>(~1u), static_cast<std::uint8_t>(~2u),
                                             static_cast<std::uint8_t>(~4u), static_cast<std::uint8_t>(~1u),
                                             static_cast<std::uint8_t>(~2u), static_cast<std::uint8_t>(~4u)};
    unsigned Gather(CellId c, unsigned bits) const {
        const std::uint8_t* here = cells_ + c;
        const auto has = [bits](std::uint8_t n) { return static_cast<unsigned>((n & bits) != 0); };
        return has(here[1]) | has(here[stride_ + 1]) << 1 | has(here[stride_]) << 2 | has(here[-1]) << 3 |
               has(here[-stride_ - 1]) << 4 | has(here[-stride_]) << 5;
    }

    HexCells& m_;
    std::uint8_t* cells_;
    std::ptrdiff_t stride_;
    std::ptrdiff_t step_[6];
    std::ptrdiff_t holder_[6];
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

// The triangular grid: --height rows of --width equilateral triangles,
// pointing up and down in turn (the top left one up), each row's sides in
// line with the next. Its cells live one byte each inside a ring of padding
// cells; the entrance is the top side of the top row's first triangle that
// points down, the exit the base of the bottom row's last that points up.
#pragma once

#include <cstdint>
#include <vector>

#include "maze/grids/description.h"
#include "maze/grids/padded_cells.h"
#include "maze/grids/shaped_maze.h"

namespace maze {

// The cells' storage: columns triangles a row.
using TriangleCells = PaddedCells;

// The triangular grid as a grid description, in the square's slots: east
// 0, south 1 (an upward triangle's base), west 2, north 3 (a downward
// triangle's top); a triangle has the three of them its sides meet. A cell
// holds its east wall and, pointing up, its base.
class TriangleGrid {
public:
    static constexpr unsigned Slots = 4;
    static constexpr unsigned LaterSlots = 0b0011;
    static constexpr unsigned Opposite(unsigned slot) { return slot ^ 2u; }

    static constexpr std::uint8_t WallEast = 1;
    static constexpr std::uint8_t WallBase = 2;
    static constexpr std::uint8_t VisitedBit = 4;
    static constexpr std::uint8_t Padding = 8;
    static constexpr std::uint8_t QueuedBit = 16;
    static constexpr std::uint8_t Up = 32;

    explicit TriangleGrid(TriangleCells& m)
        : m_(m), cells_(m.cells.data()), step_{1, m.Stride(), -1, -m.Stride()}, holder_{0, 0, -1, -m.Stride()} {}

    // Every cell closed and unvisited, the padding marked visited.
    static void Fill(TriangleCells& m);

    CellId CellLimit() const { return static_cast<CellId>(m_.cells.size()); }
    CellId CellCount() const { return static_cast<CellId>(m_.columns * m_.rows); }
    bool IsCell(CellId c) const { return (cells_[c] & Padding) == 0; }
    CellId Start() const { return m_.Padded(m_.rows - 1, m_.columns - 1); }

    CellId Neighbour(CellId c, unsigned slot) const { return static_cast<CellId>(static_cast<std::ptrdiff_t>(c) + step_[slot]); }
    unsigned NeighbourSlots(CellId c) const { return ~Gather(c, Padding) & Sides(c); }
    unsigned UnvisitedSlots(CellId c) const { return ~Gather(c, VisitedBit) & Sides(c); }
    unsigned VisitedSlots(CellId c) const { return Gather(c, VisitedBit) & ~Gather(c, Padding) & Sides(c); }
    unsigned FreshSlots(CellId c) const { return ~Gather(c, VisitedBit | QueuedBit) & Sides(c); }
    bool Visited(CellId c) const { return (cells_[c] & VisitedBit) != 0; }
    void Visit(CellId c) { cells_[c] = static_cast<std::uint8_t>((cells_[c] | VisitedBit) & ~QueuedBit); }
    void Queue(CellId c) { cells_[c] |= QueuedBit; }
    void Unqueue(CellId c) { cells_[c] &= static_cast<std::uint8_t>(~QueuedBit); }
    void Open(CellId c, unsigned slot) { cells_[static_cast<std::ptrdiff_t>(c) + holder_[slot]] &= Keep[slot]; }
    void OpenIf(CellId c, unsigned slot, bool open) {
        cells_[static_cast<std::ptrdiff_t>(c) + holder_[slot]] &= open ? Keep[slot] : std::uint8_t{0xFF};
    }
    std::uint32_t* CellScratch() { return m_.stack.data(); }
    std::uint32_t* Scratch(std::size_t n) {
        if (m_.work.size() < n) m_.work.resize(n);
        return m_.work.data();
    }

private:
    static constexpr std::uint8_t Keep[4] = {static_cast<std::uint8_t>(~WallEast), static_cast<std::uint8_t>(~WallBase),
                                             static_cast<std::uint8_t>(~WallEast), static_cast<std::uint8_t>(~WallBase)};
    // East and west always; south pointing up, north pointing down.
    unsigned Sides(CellId c) const { return (cells_[c] & Up) != 0 ? 0b0111u : 0b1101u; }
    unsigned Gather(CellId c, unsigned bits) const {
        const std::uint8_t* cell = cells_ + c;
        const auto has = [bits](std::uint8_t n) { return static_cast<unsigned>((n & bits) != 0); };
        return has(cell[step_[0]]) | has(cell[step_[1]]) << 1 | has(cell[step_[2]]) << 2 | has(cell[step_[3]]) << 3;
    }

    TriangleCells& m_;
    std::uint8_t* cells_;
    std::ptrdiff_t step_[4];
    std::ptrdiff_t holder_[4];
};

static_assert(GridDescription<TriangleGrid>);

// A triangle's side in picture units; its height is sqrt(3) / 2 of that.
inline constexpr double TriangleSide = 18;

std::unique_ptr<ShapedMaze> MakeTriangleMaze(int columns, int rows);

// Its picture's size, margin included.
PictureSize TrianglePictureSize(int columns, int rows);

}  // namespace maze

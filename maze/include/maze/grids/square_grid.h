// The square grid: rows x columns square cells inside a ring of blank
// border cells, one byte a cell in a TMaze (grid.h, with the cells' bits and
// sides). What the grid owns beyond its storage: its cells by row and
// column, its neighbours as the description the general carvings are
// written against (RectGrid), and its geometry in picture units: the cells'
// side, the picture's size, the cells' centres and corners, the entrance
// and the exit. Its walls as drawing primitives are square_walls.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "maze/geometry.h"
#include "maze/grid.h"
#include "maze/grids/description.h"

namespace maze {

// A cell of the grid by row and column.
struct GridCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The square grid as a grid description (GridDescription). Its cells are
// the interior cells, by their offset in the TMaze; each has up to four
// neighbours in the slots east (0), south (1), west (2) and north (3), the
// cells' sides and the draws' directions. The carving's own marks live in
// the cells' bytes: Visited, and Queued for a carving's bookkeeping
// (cleared when the cell is visited).
class RectGrid {
public:
    static constexpr unsigned Slots = 4;
    // The slots whose neighbour comes later in the cells' order: east, south.
    static constexpr unsigned LaterSlots = 0b0011;
    // The slot that leads back: west for east, north for south.
    static constexpr unsigned Opposite(unsigned slot) { return slot ^ 2u; }

    // The grid must be sized and filled (every interior cell closed).
    explicit RectGrid(TMaze& grid)
        : cells_(grid.cells_.data()),
          columns_(grid.columns_),
          rows_(grid.rows_),
          stack_(grid.stack_.data()),
          work_(grid.work_),
          step_{1, columns_, -1, -columns_},
          wallAt_{WallHolder(0), WallHolder(1), WallHolder(2), WallHolder(3)} {}

    CellId CellLimit() const { return static_cast<CellId>(rows_ * columns_); }
    CellId CellCount() const { return static_cast<CellId>((rows_ - 2) * (columns_ - 2)); }
    bool IsCell(CellId c) const { return (cells_[c] & BorderOnly) == 0; }
    // Where the carvings start: the exit's cell, at the bottom right.
    CellId Start() const { return static_cast<CellId>((rows_ - 2) * columns_ + columns_ - 2); }

    CellId Neighbour(CellId c, unsigned slot) const { return static_cast<CellId>(static_cast<std::ptrdiff_t>(c) + Step(slot)); }

    // Bit s set when slot s holds a cell (not the border ring).
    unsigned NeighbourSlots(CellId c) const { return ~Gather(c, BorderOnly) & 0xFu; }
    // ... a cell not visited yet (border cells count as visited).
    unsigned UnvisitedSlots(CellId c) const { return ~Gather(c, maze::Visited) & 0xFu; }
    // ... a cell already visited.
    unsigned VisitedSlots(CellId c) const { return Gather(c, maze::Visited) & ~Gather(c, BorderOnly) & 0xFu; }
    // ... a cell neither visited nor queued.
    unsigned FreshSlots(CellId c) const { return ~Gather(c, maze::Visited | Queued) & 0xFu; }

    bool Visited(CellId c) const { return (cells_[c] & maze::Visited) != 0; }
    void Visit(CellId c) { cells_[c] = static_cast<std::uint8_t>((cells_[c] | maze::Visited) & ~Queued); }
    void Queue(CellId c) { cells_[c] |= Queued; }
    void Unqueue(CellId c) { cells_[c] &= static_cast<std::uint8_t>(~Queued); }

    // Opens the wall between the cell and its neighbour in the slot. East
    // and north are the cell's own walls, south and west the neighbour's;
    // looked up in tables, since the slot is random and a branch on it
    // would be mispredicted half the time.
    void Open(CellId c, unsigned slot) { cells_[static_cast<std::ptrdiff_t>(c) + wallAt_[slot]] &= Keep[slot]; }
    // The same when open is true; otherwise the cells stay as they are.
    void OpenIf(CellId c, unsigned slot, bool open) {
        cells_[static_cast<std::ptrdiff_t>(c) + wallAt_[slot]] &= open ? Keep[slot] : std::uint8_t{0xFF};
    }

    // Scratch of one entry a cell index (the depth-first walk's stack), and
    // of n entries, kept by the grid from one maze to the next.
    std::uint32_t* CellScratch() { return stack_; }
    std::uint32_t* Scratch(std::size_t n) {
        if (work_.size() < n) work_.resize(n);
        return work_.data();
    }

private:
    // Bit 3 is set in border cells alone; Queued is a bit no finished cell
    // holds.
    static constexpr std::uint8_t BorderOnly = 8;
    static constexpr std::uint8_t Queued = 16;

    std::ptrdiff_t Step(unsigned slot) const { return step_[slot]; }
    // Per slot, the cell that records the wall between a cell and that
    // neighbour, as an offset from the cell, and the bits it keeps.
    static constexpr std::uint8_t Keep[4] = {static_cast<std::uint8_t>(~SideWallBit[0]), static_cast<std::uint8_t>(~SideWallBit[1]),
                                             static_cast<std::uint8_t>(~SideWallBit[2]), static_cast<std::uint8_t>(~SideWallBit[3])};
    std::ptrdiff_t WallHolder(unsigned slot) const { return SideWallRow[slot] * columns_ + SideWallColumn[slot]; }
    // Bit s set when the neighbour in slot s holds any of the bits.
    unsigned Gather(CellId c, unsigned bits) const {
        const std::uint8_t* cell = cells_ + c;
        const auto has = [bits](std::uint8_t neighbour) { return static_cast<unsigned>((neighbour & bits) != 0); };
        return has(cell[1]) | has(cell[columns_]) << 1 | has(cell[-1]) << 2 | has(cell[-columns_]) << 3;
    }

    std::uint8_t* cells_;
    std::ptrdiff_t columns_;
    std::ptrdiff_t rows_;
    std::uint32_t* stack_;
    std::vector<std::uint32_t>& work_;
    std::ptrdiff_t step_[4];    // per slot, the neighbour's offset
    std::ptrdiff_t wallAt_[4];  // see Keep
};

static_assert(GridDescription<RectGrid>);

// ---------------------------------------------------------------- geometry

// Picture units per cell side.
inline constexpr int CellSize = 15;

// The whole picture of the grid, its ring of blank border cells included.
inline PictureSize MazePictureSize(const TMaze& grid) {
    return {grid.Columns() * CellSize, grid.Rows() * CellSize};
}

// The cells the way through a maze runs between: the entrance's at the top
// left, the exit's at the bottom right.
inline GridCell EntranceCell() { return {1, 1}; }
inline GridCell ExitCell(const TMaze& grid) { return {grid.Rows() - 2, grid.Columns() - 2}; }

// The blank border cells beside the entrance and the exit, left of the
// entrance's cell and right of the exit's: where the arrows stand.
inline GridCell BeforeEntrance() { return {1, 0}; }
inline GridCell AfterExit(const TMaze& grid) { return {grid.Rows() - 2, grid.Columns() - 1}; }

// A cell's top-left corner and its centre.
inline PicturePoint CellCorner(const GridCell& c) {
    return {static_cast<double>(c.column * CellSize), static_cast<double>(c.row * CellSize)};
}
inline PicturePoint CellCentre(const GridCell& c) { return {(c.column + 0.5) * CellSize, (c.row + 0.5) * CellSize}; }

// Where the way comes in and goes out: the middle of the entrance cell's
// open left side, and of the exit cell's open right side.
inline PicturePoint EntrancePoint() { return {static_cast<double>(CellSize), 1.5 * CellSize}; }
inline PicturePoint ExitPoint(const TMaze& grid) {
    return {(grid.Columns() - 1) * static_cast<double>(CellSize), (grid.Rows() - 1.5) * CellSize};
}

}  // namespace maze

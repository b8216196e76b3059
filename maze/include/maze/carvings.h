// The ways to carve a maze, and the description of a grid the general ones
// are written against.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "maze/grid.h"
#include "maze/random.h"

namespace maze {

enum class Algorithm {
    Backtracker,
    Prim,
    Kruskal,
    Wilson,
    AldousBroder,
    HuntAndKill,
    GrowingTree,
    Sidewinder,
    BinaryTree,
    Eller,
};

// Every algorithm, in the order of AlgorithmNames().
inline constexpr Algorithm Algorithms[] = {
    Algorithm::Backtracker, Algorithm::Prim,       Algorithm::Kruskal,    Algorithm::Wilson, Algorithm::AldousBroder,
    Algorithm::HuntAndKill, Algorithm::GrowingTree, Algorithm::Sidewinder, Algorithm::BinaryTree, Algorithm::Eller,
};

// The console's names: "backtracker", "prim", ..., "eller".
std::span<const std::string_view> AlgorithmNames();
std::string_view AlgorithmName(Algorithm algorithm);
std::optional<Algorithm> AlgorithmByName(std::string_view name);

// A carving with its settings. newestIn64 is the growing tree's: out of 64
// choices, how many take the newest cell of its list rather than a random
// one (32: half and half; 64 carves as the depth-first walk does, 0 much as
// the frontier of prim).
struct Carving {
    Algorithm algorithm = Algorithm::Backtracker;
    unsigned newestIn64 = 32;
    // When not 0 (prim and the growing tree only), the longest straight line
    // of cells, its corner cells included, that any way from a cell to the
    // carving's start may hold: see carve::Lines.
    unsigned longestStraight = 0;
    // Prim's only: first a short way from the entrance's cell to the exit's,
    // off the outer ring but for its ends and within the cap on lines (see
    // ShortWay), then prim's from every cell of it.
    bool shortWayFirst = false;
};

// Sizes, fills and carves the grid as MakeMaze does, with the carving
// given, then opens the exit. Every draw comes from the source. The
// backtracker is MakeMaze's own walk, draw for draw. Throws InvalidMazeSize
// as MakeMaze does.
void MakeMazeWith(TMaze& grid, int rows, int columns, const Carving& carving, TRandom& source);

// The same from the process-wide generator.
void MakeMaze(TMaze& grid, int rows, int columns, const Carving& carving);

// A cell of a grid description: an index below its CellLimit().
using CellId = std::uint32_t;

// The rectangular TMaze as a grid description. Its cells are the interior
// cells, by their offset in the grid; each has up to four neighbours in the
// slots east (0), south (1), west (2) and north (3), the draws' directions.
// The carving's own marks live in the cells' bytes: Visited, and Queued
// for a carving's bookkeeping (cleared when the cell is visited). A second
// grid plugs into the general carvings by offering the same members.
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

}  // namespace maze

#include "maze/carvings.inl"

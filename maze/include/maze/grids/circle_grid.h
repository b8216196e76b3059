// The circular grid: --height rings about a centre, the innermost of
// --width cells; a ring has twice the cells of the one inside it where
// those would be more than 1.5 times wider than deep, else as many. The
// centre inside the innermost ring is closed. The entrance is the outline's
// side of the outer ring's cell at the left (nine o'clock), the exit the
// outline's side of the one opposite it at the right: the way crosses the
// whole circle.
#pragma once

#include <cstdint>
#include <vector>

#include "maze/grids/description.h"
#include "maze/grids/shaped_maze.h"

namespace maze {

// The cells ring by ring from the innermost, each ring's from the angle 0
// (three o'clock less half the outer ring's cell) clockwise; a byte a cell,
// and a cell's ring.
struct CircleCells {
    // A ring's cells, and what its neighbours take arithmetic of: the
    // first cell of the ring inside and of the one outside, the shift from
    // a cell's place in this ring to its place in those (1 where the outer
    // ring doubles), and the slots a cell of the ring has. The innermost
    // ring's inward and the outer ring's outward ways lead back to the cell
    // itself, outside the slots.
    struct Ring {
        CellId start = 0;
        CellId count = 0;
        CellId inStart = 0;
        CellId outStart = 0;
        std::uint8_t inShift = 0;
        std::uint8_t outShift = 0;
        std::uint8_t slots = 0;
    };
    // The fields beyond start and count from the rings' starts and counts.
    static void Link(std::vector<Ring>& rings);
    std::vector<Ring> rings;
    std::vector<std::uint8_t> cells;
    std::vector<std::uint16_t> ring;  // per cell
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> work;
};

// The circular grid as a grid description. Slots: clockwise along the
// ring 0, outwards 1 (the first of two where the ring outside doubles),
// anticlockwise 2, inwards 3, the second outwards 4. A cell holds its
// clockwise wall and its inward wall, and lists each wall once by those
// slots (LaterSlots): two a cell.
class CircleGrid {
public:
    static constexpr unsigned Slots = 5;
    static constexpr unsigned LaterSlots = 0b01001;
    // Back along the ring, or inwards from either outward slot; inwards
    // leads back by the first outward slot, which the cap on straight lines
    // alone reads.
    static constexpr unsigned Opposite(unsigned slot) { return slot == 0 ? 2u : slot == 2 ? 0u : slot == 3 ? 1u : 3u; }

    static constexpr std::uint8_t WallAlong = 1;  // the clockwise side
    static constexpr std::uint8_t WallIn = 2;
    static constexpr std::uint8_t VisitedBit = 4;
    static constexpr std::uint8_t QueuedBit = 8;

    explicit CircleGrid(CircleCells& m) : m_(m), cells_(m.cells.data()) {}

    static void Fill(CircleCells& m);

    CellId CellLimit() const { return static_cast<CellId>(m_.cells.size()); }
    CellId CellCount() const { return CellLimit(); }
    bool IsCell(CellId) const { return true; }
    // The exit's cell: the outer ring's first.
    CellId Start() const { return m_.rings.back().start; }

    CellId Neighbour(CellId c, unsigned slot) const {
        CellId n[6];
        Around(c, n);
        return n[slot];
    }
    unsigned NeighbourSlots(CellId c) const { return m_.rings[m_.ring[c]].slots; }
    unsigned UnvisitedSlots(CellId c) const { return NeighbourSlots(c) & ~Gather(c, VisitedBit); }
    unsigned VisitedSlots(CellId c) const { return Gather(c, VisitedBit); }
    unsigned FreshSlots(CellId c) const { return NeighbourSlots(c) & ~Gather(c, VisitedBit | QueuedBit); }
    bool Visited(CellId c) const { return (cells_[c] & VisitedBit) != 0; }
    void Visit(CellId c) { cells_[c] = static_cast<std::uint8_t>((cells_[c] | VisitedBit) & ~QueuedBit); }
    void Queue(CellId c) { cells_[c] |= QueuedBit; }
    void Unqueue(CellId c) { cells_[c] &= static_cast<std::uint8_t>(~QueuedBit); }
    // The cell that holds the wall, and the bit, looked up by slot: the
    // slot is random, a branch on it mispredicted.
    void Open(CellId c, unsigned slot) {
        CellId n[6];
        Around(c, n);
        cells_[n[Holder[slot]]] &= Keep[slot];
    }
    void OpenIf(CellId c, unsigned slot, bool open) {
        CellId n[6];
        Around(c, n);
        cells_[n[Holder[slot]]] &= open ? Keep[slot] : std::uint8_t{0xFF};
    }
    // Fetches the cell's byte, its ring's number and its entry in a scratch
    // of an entry a cell (kruskal's sets), ahead of their use.
    void Prefetch(CellId c, const std::uint32_t* entries) const {
        __builtin_prefetch(cells_ + c);
        __builtin_prefetch(m_.ring.data() + c);
        __builtin_prefetch(entries + c);
    }
    std::uint32_t* CellScratch() { return m_.stack.data(); }
    std::uint32_t* Scratch(std::size_t n) {
        if (m_.work.size() < n) m_.work.resize(n);
        return m_.work.data();
    }

private:
    // Per slot, the entry of Around's list that holds the wall (5: the cell
    // itself) and the bits it keeps.
    static constexpr std::uint8_t Holder[5] = {5, 1, 2, 5, 4};
    static constexpr std::uint8_t Keep[5] = {static_cast<std::uint8_t>(~WallAlong), static_cast<std::uint8_t>(~WallIn),
                                             static_cast<std::uint8_t>(~WallAlong), static_cast<std::uint8_t>(~WallIn),
                                             static_cast<std::uint8_t>(~WallIn)};

    // The neighbour in each slot, by arithmetic without a branch on the
    // slot, and the cell itself last. Slots the cell lacks give a cell of
    // the grid all the same.
    void Around(CellId c, CellId n[6]) const {
        const CircleCells::Ring& ring = m_.rings[m_.ring[c]];
        const CellId i = c - ring.start;
        n[0] = i + 1 == ring.count ? ring.start : c + 1;
        n[1] = ring.outStart + (i << ring.outShift);
        n[2] = i == 0 ? ring.start + ring.count - 1 : c - 1;
        n[3] = ring.inStart + (i >> ring.inShift);
        n[4] = n[1] + ring.outShift;
        n[5] = c;
    }
    // Bit s set when the neighbour in slot s holds any of the bits; 0 for
    // slots without a neighbour.
    unsigned Gather(CellId c, unsigned bits) const {
        CellId n[6];
        Around(c, n);
        const auto has = [this, bits](CellId k) { return static_cast<unsigned>((cells_[k] & bits) != 0); };
        const unsigned mask = has(n[0]) | has(n[1]) << 1 | has(n[2]) << 2 | has(n[3]) << 3 | has(n[4]) << 4;
        return mask & m_.rings[m_.ring[c]].slots;
    }

    CircleCells& m_;
    std::uint8_t* cells_;
};

static_assert(GridDescription<CircleGrid>);

// A ring's depth in picture units.
inline constexpr double RingDepth = 15;

// The cells of each ring from the innermost, for a circle of so many rings
// with so many cells in the innermost.
std::vector<CellId> CircleRingCells(int innermost, int rings);

std::unique_ptr<ShapedMaze> MakeCircleMaze(int innermost, int rings);

// The radius inside the innermost ring, and the picture's size, margin
// included.
double CircleInnerRadius(int innermost);
PictureSize CirclePictureSize(int innermost, int rings);

}  // namespace maze

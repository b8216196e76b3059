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
    struct Ring {
        CellId start = 0;
        CellId count = 0;
    };
    std::vector<Ring> rings;
    std::vector<std::uint8_t> cells;
    std::vector<std::uint16_t> ring;  // per cell
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> work;
};

// The circular grid as a grid description. Slots: clockwise along the
// ring 0, outwards 1 (the first of two where the ring outside doubles),
// anticlockwise 2, inwards 3, the second outwards 4. A cell holds its
// clockwise wall and its inward wall.
class CircleGrid {
public:
    static constexpr unsigned Slots = 5;
    static constexpr unsigned LaterSlots = 0b10011;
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
        const unsigned r = m_.ring[c];
        const CircleCells::Ring ring = m_.rings[r];
        const CellId i = c - ring.start;
        switch (slot) {
            case 0: return ring.start + (i + 1 == ring.count ? 0 : i + 1);
            case 2: return ring.start + (i == 0 ? ring.count - 1 : i - 1);
            case 3: {
                const CircleCells::Ring in = m_.rings[r - 1];
                return in.start + (ring.count > in.count ? i / 2 : i);
            }
            default: {
                const CircleCells::Ring out = m_.rings[r + 1];
                return out.start + (out.count > ring.count ? 2 * i + (slot == 4 ? 1 : 0) : i);
            }
        }
    }
    unsigned NeighbourSlots(CellId c) const {
        const unsigned r = m_.ring[c];
        unsigned slots = 0b00101u | (r > 0 ? 0b01000u : 0u);
        if (r + 1 < m_.rings.size()) slots |= m_.rings[r + 1].count > m_.rings[r].count ? 0b10010u : 0b00010u;
        return slots;
    }
    unsigned UnvisitedSlots(CellId c) const { return NeighbourSlots(c) & ~Gather(c, VisitedBit); }
    unsigned VisitedSlots(CellId c) const { return Gather(c, VisitedBit); }
    unsigned FreshSlots(CellId c) const { return NeighbourSlots(c) & ~Gather(c, VisitedBit | QueuedBit); }
    bool Visited(CellId c) const { return (cells_[c] & VisitedBit) != 0; }
    void Visit(CellId c) { cells_[c] = static_cast<std::uint8_t>((cells_[c] | VisitedBit) & ~QueuedBit); }
    void Queue(CellId c) { cells_[c] |= QueuedBit; }
    void Unqueue(CellId c) { cells_[c] &= static_cast<std::uint8_t>(~QueuedBit); }
    void Open(CellId c, unsigned slot) {
        switch (slot) {
            case 0: cells_[c] &= static_cast<std::uint8_t>(~WallAlong); return;
            case 3: cells_[c] &= static_cast<std::uint8_t>(~WallIn); return;
            case 2: cells_[Neighbour(c, 2)] &= static_cast<std::uint8_t>(~WallAlong); return;
            default: cells_[Neighbour(c, slot)] &= static_cast<std::uint8_t>(~WallIn); return;
        }
    }
    void OpenIf(CellId c, unsigned slot, bool open) {
        if (open) Open(c, slot);
    }
    std::uint32_t* CellScratch() { return m_.stack.data(); }
    std::uint32_t* Scratch(std::size_t n) {
        if (m_.work.size() < n) m_.work.resize(n);
        return m_.work.data();
    }

private:
    // Bit s set when the neighbour in slot s holds any of the bits; 0 for
    // slots without a neighbour.
    unsigned Gather(CellId c, unsigned bits) const {
        unsigned mask = 0;
        for (unsigned m = NeighbourSlots(c); m != 0; m &= m - 1) {
            const unsigned s = static_cast<unsigned>(__builtin_ctz(m));
            mask |= static_cast<unsigned>((cells_[Neighbour(c, s)] & bits) != 0) << s;
        }
        return mask;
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

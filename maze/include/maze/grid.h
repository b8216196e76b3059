// The grid of one maze and its carving.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace maze {

// Cell bits. A cell records only its top and right walls; the left and bottom
// outer walls follow from the grid's size.
inline constexpr std::uint8_t WallTop = 1;
inline constexpr std::uint8_t WallRight = 2;
inline constexpr std::uint8_t Visited = 4;
// Border cells hold all four low bits; only Visited is ever read of them.
inline constexpr std::uint8_t BorderCell = 15;
inline constexpr std::uint8_t ClosedCell = WallTop | WallRight;

// The sides of a cell as the carvings number them, clockwise on the
// picture (y runs down): east 0, south 1, west 2, north 3. The wall on side
// d is held as SideWallBit[d] by the cell itself (east, north), by the cell
// below (south, its top) or by the cell before (west, its right): the
// holder's offset from the cell is SideWallRow[d] rows and
// SideWallColumn[d] columns.
inline constexpr std::uint8_t SideWallBit[4] = {WallRight, WallTop, WallRight, WallTop};
inline constexpr int SideWallRow[4] = {0, 1, 0, 0};
inline constexpr int SideWallColumn[4] = {0, 0, -1, 0};

// Bit d set when side d of the cell is open, read from the cell's bits and
// its neighbours' in a grid of this many columns. Border cells hold every
// wall, so of the outline only the exit (opened in the last cell's right
// side) reads open; the entrance, which no cell records, reads closed.
inline unsigned OpenSides(const std::uint8_t* cell, std::ptrdiff_t columns) {
    static_assert(WallTop == 1 && WallRight == 2);
    const auto closed = static_cast<unsigned>(((cell[0] & WallRight) >> 1) | ((cell[columns] & WallTop) << 1) |
                                              ((cell[-1] & WallRight) << 1) | ((cell[0] & WallTop) << 3));
    return ~closed & 0xFu;
}

// Rows of one-byte cells addressed grid[row][column], with a ring of border
// cells around the interior. The cells live in one block, row after row.
class TMaze {
public:
    TMaze() = default;

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    bool Empty() const { return rows_ == 0; }

    std::uint8_t* operator[](int row) { return cells_.data() + Offset(row); }
    const std::uint8_t* operator[](int row) const { return cells_.data() + Offset(row); }

    std::span<const std::uint8_t> Cells() const { return {cells_.data(), CellCount()}; }

    // Gives the grid rows x columns cells, reusing storage where it can. The
    // cells' contents are unspecified until written. Also sizes the carving's
    // stack, so that the depth-first walk never allocates (the other carvings'
    // bookkeeping grows on their first use of a grid). When the memory cannot
    // be had (std::bad_alloc) the grid stays as it was.
    void Resize(int rows, int columns);

    // Releases all storage; the grid is empty afterwards.
    void Clear();

private:
    template <class Source>
    friend void MakeMazeWith(TMaze& grid, int rows, int columns, Source& source);
    friend class RectGrid;

    std::size_t Offset(int row) const { return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_); }
    std::size_t CellCount() const { return static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_); }

    int rows_ = 0;
    int columns_ = 0;
    std::vector<std::uint8_t> cells_;
    std::vector<std::uint32_t> stack_;  // cell indices of the carving's open path, one entry a cell
    std::vector<std::uint32_t> work_;   // the other carvings' bookkeeping, sized by each as it needs
};

// A source of draws: Draw() returns 0, 1, 2 or 3, each equally likely.
template <class S>
concept DrawSource = requires(S s) {
    { s.Draw() } -> std::convertible_to<unsigned>;
};

// A source may also offer DrawAmong(mask): make draws until one lies in the
// non-empty 4-bit mask, and return it. It must consume exactly the draws that
// repeated Draw() calls would, including the discarded ones.
template <class S>
concept MaskedDrawSource = DrawSource<S> && requires(S s, unsigned mask) {
    { s.DrawAmong(mask) } -> std::convertible_to<unsigned>;
};

template <DrawSource S>
unsigned DrawAmong(S& source, unsigned mask) {
    if constexpr (MaskedDrawSource<S>) {
        return source.DrawAmong(mask);
    } else {
        for (;;) {
            const unsigned d = static_cast<unsigned>(source.Draw()) & 3u;
            if ((mask >> d) & 1u) return d;
        }
    }
}

// Thrown for a grid smaller than 3 x 3, which has no interior cell to carve.
class InvalidMazeSize : public std::invalid_argument {
public:
    InvalidMazeSize(int rows, int columns);
};

// Sizes the grid to rows x columns, closes every interior cell inside the
// ring of border cells, carves a perfect maze by a randomised depth-first walk
// from the bottom-right interior cell, and opens the exit there. Draws come
// from the process-wide generator.
void MakeMaze(TMaze& grid, int rows, int columns);

// The same with draws taken from the given source.
template <class Source>
void MakeMazeWith(TMaze& grid, int rows, int columns, Source& source);

}  // namespace maze

#include "maze/carve.inl"

// The walls of a maze joined into straight runs, found 64 cells at a time
// in words of wall bits; included by square_walls.h.
#pragma once

#include <bit>
#include <cstring>
#include <utility>

namespace maze {
namespace detail {

// Both wall bits of up to 64 cells of a row, bit k of each word for cell k:
// WallTop into top, WallRight into right, eight cells a load.
inline void GatherBits(const std::uint8_t* cells, int count, std::uint64_t& top, std::uint64_t& right) {
    top = 0;
    right = 0;
    int k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; k + 8 <= count; k += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, cells + k, 8);
            // Bit 0 of each byte i gathered into bit i of the top byte.
            constexpr std::uint64_t lows = 0x0101010101010101ull;
            constexpr std::uint64_t gather = 0x0102040810204080ull;
            top |= (((eight & lows) * gather) >> 56) << k;
            right |= ((((eight >> 1) & lows) * gather) >> 56) << k;
        }
    }
    for (; k < count; ++k) {
        top |= static_cast<std::uint64_t>(cells[k] & 1u) << k;
        right |= static_cast<std::uint64_t>((cells[k] >> 1) & 1u) << k;
    }
}

// The wall bits of every row, a row as words of 64 cells: the horizontal
// walls on each row's top side and the vertical walls on each cell's right
// side, with the outline the grid does not hold added and the border's
// walls taken out.
struct WallBits {
    int rows = 0;
    std::size_t words = 0;             // words a row
    std::vector<std::uint64_t> top;    // rows 1 to rows - 1; bit c: the top of cell c
    std::vector<std::uint64_t> right;  // rows 1 to rows - 2; bit c: the right side of cell c

    explicit WallBits(const TMaze& grid);

    std::size_t Index(int row, std::size_t word) const { return static_cast<std::size_t>(row) * words + word; }
};

// Starts of runs of set bits in a word, given the bit before it.
inline std::uint64_t RunStarts(std::uint64_t bits, std::uint64_t before) { return bits & ~(bits << 1 | before); }

// state = run(state, first, last) for each run of set bits in a row's
// words; returns the last state.
template <class State, class Run>
State ForEachRunInRow(const std::uint64_t* words, std::size_t count, State state, Run&& run) {
    int start = -1;
    for (std::size_t w = 0; w < count; ++w) {
        const std::uint64_t bits = words[w];
        const std::uint64_t before = w == 0 ? 0 : words[w - 1] >> 63;
        const std::uint64_t after = w + 1 == count ? 0 : words[w + 1] & 1u;
        std::uint64_t starts = RunStarts(bits, before);
        std::uint64_t ends = bits & ~(bits >> 1 | after << 63);
        const int base = static_cast<int>(64 * w);
        // Starts and ends alternate; a run of one bit starts and ends there.
        while ((starts | ends) != 0) {
            if (start < 0) {
                start = base + std::countr_zero(starts);
                starts &= starts - 1;
            } else {
                state = run(state, start, base + std::countr_zero(ends));
                ends &= ends - 1;
                start = -1;
            }
        }
    }
    return state;
}

}  // namespace detail

// ForEachWallRun with its memory had beforehand, for a writer that must hold
// all it needs before its file is opened: the grid's wall bits (two bits a
// cell) and a row's run starts. The grid must not change meanwhile; each
// ForEach walks all the runs again.
class WallRuns {
public:
    explicit WallRuns(const TMaze& grid);
    template <class State, class Run>
    State ForEach(State state, Run&& run);

private:
    detail::WallBits bits_;
    std::vector<int> runStart_;
};

inline WallRuns::WallRuns(const TMaze& grid)
    : bits_(grid), runStart_(64 * bits_.words, 0) {}

template <class State, class Run>
State WallRuns::ForEach(State state, Run&& run) {
    const detail::WallBits& bits = bits_;
    const int rows = bits.rows;
    const std::size_t words = bits.words;
    std::vector<int>& runStart = runStart_;  // per column, the first row of its open vertical run
    for (int r = 1; r <= rows - 1; ++r) {
        state = detail::ForEachRunInRow(&bits.top[bits.Index(r, 0)], words, state,
                                        [&run, r](State s, int first, int last) { return run(s, first, r, last + 1, r); });
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t above = r == 1 ? 0 : bits.right[bits.Index(r - 1, w)];
            const std::uint64_t here = r <= rows - 2 ? bits.right[bits.Index(r, w)] : 0;
            // The right side of cell c is the line x = c + 1.
            for (std::uint64_t ended = above & ~here; ended != 0; ended &= ended - 1) {
                const int c = static_cast<int>(64 * w) + std::countr_zero(ended);
                state = run(state, c + 1, runStart[static_cast<std::size_t>(c)], c + 1, r);
            }
            for (std::uint64_t started = here & ~above; started != 0; started &= started - 1)
                runStart[64 * w + static_cast<std::size_t>(std::countr_zero(started))] = r;
        }
    }
    return state;
}

template <class State, class Run>
State ForEachWallRun(const TMaze& grid, State state, Run&& run) {
    return WallRuns(grid).ForEach(state, std::forward<Run>(run));
}

}  // namespace maze

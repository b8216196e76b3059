// The carving as it is commonly first written, kept only to measure MakeMaze
// against: a vector per row, recursion, and a fresh std::mt19937 draw through
// std::uniform_int_distribution for every step. The draw semantics are those
// of MakeMaze: a draw among all four directions, discarded when it names a
// visited neighbour.
#pragma once

#include <cstdint>
#include <vector>

#include "maze/grid.h"

namespace bench {

using BaselineGrid = std::vector<std::vector<std::uint8_t>>;

template <class Draw>
void BaselineCarveFrom(BaselineGrid& g, int row, int col, Draw& draw) {
    using maze::Visited;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    g[r][c] |= Visited;
    while (!(g[r][c + 1] & Visited) || !(g[r + 1][c] & Visited) || !(g[r][c - 1] & Visited) ||
           !(g[r - 1][c] & Visited)) {
        switch (draw()) {
            case 0:
                if (!(g[r][c + 1] & Visited)) {
                    g[r][c] &= static_cast<std::uint8_t>(~maze::WallRight);
                    BaselineCarveFrom(g, row, col + 1, draw);
                }
                break;
            case 1:
                if (!(g[r + 1][c] & Visited)) {
                    g[r + 1][c] &= static_cast<std::uint8_t>(~maze::WallTop);
                    BaselineCarveFrom(g, row + 1, col, draw);
                }
                break;
            case 2:
                if (!(g[r][c - 1] & Visited)) {
                    g[r][c - 1] &= static_cast<std::uint8_t>(~maze::WallRight);
                    BaselineCarveFrom(g, row, col - 1, draw);
                }
                break;
            default:
                if (!(g[r - 1][c] & Visited)) {
                    g[r][c] &= static_cast<std::uint8_t>(~maze::WallTop);
                    BaselineCarveFrom(g, row - 1, col, draw);
                }
                break;
        }
    }
}

// Sizes, fills and carves the grid; rows and their storage are reused.
template <class Draw>
void BaselineMakeMaze(BaselineGrid& g, int rows, int columns, Draw& draw) {
    g.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        auto& line = g[static_cast<std::size_t>(row)];
        const bool border = row == 0 || row == rows - 1;
        line.assign(static_cast<std::size_t>(columns), border ? maze::BorderCell : maze::ClosedCell);
        line.front() = maze::BorderCell;
        line.back() = maze::BorderCell;
    }
    BaselineCarveFrom(g, rows - 2, columns - 2, draw);
    g[static_cast<std::size_t>(rows - 2)][static_cast<std::size_t>(columns - 2)] &=
        static_cast<std::uint8_t>(~maze::WallRight);
}

}  // namespace bench

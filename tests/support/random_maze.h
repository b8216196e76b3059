// A maze carved from a seed of its own, the same for the same seed.
#pragma once

#include <cstdint>

#include "maze/grid.h"
#include "maze/random.h"

namespace test {

inline maze::TMaze RandomMaze(int rows, int columns, std::uint64_t seed) {
    maze::TMaze grid;
    maze::TRandom random(seed);
    maze::MakeMazeWith(grid, rows, columns, random);
    return grid;
}

}  // namespace test

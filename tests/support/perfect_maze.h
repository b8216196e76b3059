// The perfect-maze oracle: a square maze is perfect when its outline is
// closed but for the entrance beside the first cell and the exit beside the
// last, and its openings join every cell with exactly one way between any
// two (cells - 1 openings, no loop). One definition for the carved grid and
// for the walls a file draws.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "maze/grid.h"
#include "maze_walls.h"

namespace test {

enum class Side { Top, Right, Bottom, Left };

// Whether a side of the interior cell (row, column) is a wall. Rows and
// columns count the blank ring, as the grid does: the interior cells are
// rows 1 to rows - 2 and columns 1 to columns - 2.
using WallAt = std::function<bool(int row, int column, Side side)>;

testing::AssertionResult IsPerfectMaze(int rows, int columns, const WallAt& wallAt);

// A maze over some of the interior cells alone (a mask): the cells where
// inMaze holds, one tree through their openings, every side towards a cell
// outside closed but the left of the first cell and the right of the last
// (column by column, each top down: the topmost of the leftmost column, the
// bottommost of the rightmost), the entrance and the exit. wallAt is asked
// of maze cells.
using InMaze = std::function<bool(int row, int column)>;
testing::AssertionResult IsPerfectMaze(int rows, int columns, const WallAt& wallAt, const InMaze& inMaze);

// A carved grid: its ring cells closed, its interior values plain walls (no
// flag left set), and the maze its walls make perfect. The grid holds no
// left outline; the drawing opens it beside the first cell only.
testing::AssertionResult IsPerfectMaze(const maze::TMaze& grid);

// The walls a picture draws, cut into cell sides (CutIntoEdges), for a grid
// of the given size.
testing::AssertionResult IsPerfectMaze(const std::set<Edge>& walls, int rows, int columns);

}  // namespace test

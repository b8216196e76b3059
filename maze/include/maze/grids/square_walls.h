// The square grid's walls as drawing primitives: the operations of its
// drawing cell by cell (moves and lines), and its walls joined into straight
// runs. Each writer draws the walls from one of them, or from a fast path
// of its own that a test holds against them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "maze/grid.h"
#include "maze/grids/square_grid.h"

namespace maze {

// One operation of the drawing in picture units: a move makes (x, y) the
// current position, a line draws to it from there.
struct DrawOp {
    bool line = false;
    int x = 0;
    int y = 0;
    friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

// Calls op(line, x, y) for each operation of the maze's drawing in order:
// a move to the origin, then per interior cell its top and right walls
// (each drawn only where it stands), then the left and bottom outer walls.
template <class Op>
void ForEachDrawOp(const TMaze& grid, Op&& op) {
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    op(false, 0, 0);
    for (int i = 1; i <= rows - 2; ++i) {
        const std::uint8_t* row = grid[i];
        const int top = i * CellSize;
        for (int j = 1; j <= cols - 2; ++j) {
            const int left = j * CellSize;
            const int right = left + CellSize;
            op(false, left, top);
            op((row[j] & WallTop) != 0, right, top);
            op((row[j] & WallRight) != 0, right, top + CellSize);
        }
    }
    // The entrance stays open: the left wall starts below the first cell.
    op(false, CellSize, 2 * CellSize);
    op(true, CellSize, (rows - 1) * CellSize);
    op(true, (cols - 1) * CellSize, (rows - 1) * CellSize);
}

std::vector<DrawOp> DrawMaze(const TMaze& grid);

// The walls of the drawing joined into straight runs, each wall in exactly
// one: state = run(state, x0, y0, x1, y1) for each run, with the ends in
// cells (CellSize units each), the horizontal runs row by row from the top,
// each vertical one when the row below its last wall is reached; returns
// the last state. Fewer and longer lines than ForEachDrawOp's, for the
// formats that may join walls. The state goes by value, so that a writer's
// position can stay in a register rather than be read back after every
// character it stores.
template <class State, class Run>
State ForEachWallRun(const TMaze& grid, State state, Run&& run);

// WallRuns (square_wall_runs.inl): the same walk with its memory had
// beforehand.

// The most runs ForEachWallRun can give for a grid of this size.
std::size_t MaxWallRuns(const TMaze& grid);

}  // namespace maze

#include "maze/grids/square_wall_runs.inl"

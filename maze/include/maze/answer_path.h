// The way through a finished maze, cell by cell: what the measures and the
// answer's drawing both start from.
#pragma once

#include <vector>

#include "maze/grid.h"
#include "maze/grids/square_grid.h"

namespace maze {

// The one path through the maze's cells from the entrance cell (1, 1) to the
// exit cell (rows - 2, columns - 2), both included, each step to a
// neighbouring cell through an open wall, no cell twice. Found by walks
// that keep a hand on the wall, without recursion, in time and memory
// linear in the cells. Throws std::logic_error when the walls hold no such
// path.
std::vector<GridCell> FindAnswerPath(const TMaze& grid);

}  // namespace maze

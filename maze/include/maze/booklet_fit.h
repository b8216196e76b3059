// Whether a run's mazes fit the pages of its booklet, as the formats tell
// whether a maze fits their files: every front end refuses a booklet with
// the same reason before anything is written.
#pragma once

#include "maze/booklet_layout.h"
#include "maze/grids/shaped_maze.h"
#include "maze/message.h"

namespace maze {

inline constexpr double PointsPerMm = 72 / 25.4;

// The setting a booklet's refusal is about, for a front end to name its
// own option or field.
enum class BookletSetting {
    Pages,  // the paper and its counts a page, for the size of the mazes
    Cells,  // the cells' fixed width
    Walls,  // the walls' fixed width
};

// Why a booklet cannot be made as asked; an empty reason for one that can.
struct BookletRefusal {
    BookletSetting setting = BookletSetting::Pages;
    Message reason;
    explicit operator bool() const noexcept { return static_cast<bool>(reason); }
};

// The mazes of rows x columns cells (border ring included), walls wallWidth
// picture units wide, arrows beside them when marks, on the pages of layout
// (its paper as printed, turned on its side already when landscape), and on
// answer pages too when answers: each at its fixed cell size, else filling
// its place with cells of MinCellMm at least; walls of a fixed width no
// wider than half a cell. The reason names the size, the page ("a4（1 ページ
// 4 個）"), and the largest cells or the largest maze that fit.
BookletRefusal RefuseBooklet(const BookletLayout& layout, bool answers, bool marks, int rows, int columns,
                             int wallWidth);

// The same for mazes of a grid of another shape, width x height as --width
// and --height give them, each placed by its picture (PlaceShapeInSlot).
// The reason names the sides asked for in the shape's own words ("六角形 40
// 列 × 30 行") and, for the largest maze with cells of 1 mm, the most of
// the second side with the first as asked, or as large as fits.
BookletRefusal RefuseShapedBooklet(const BookletLayout& layout, bool answers, bool marks, Shape shape, int width,
                                   int height, int wallWidth);

}  // namespace maze

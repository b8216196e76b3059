// The page layout of a print booklet, in points from the page's top left:
// the papers, the margins, the grid of slots a page holds, and where each
// maze and its caption go in its slot. Drawing code of any kind (cairo's
// PDF, a web page's print view) places its mazes from this alone.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace maze {

// A sheet of paper, portrait, in points (1/72 inch).
struct Paper {
    std::string_view name;  // as --paper names it
    double width = 0;
    double height = 0;
};

// The papers a booklet can be printed on, the first the default.
std::span<const Paper> Papers();
// The paper of that name, or nothing.
std::optional<Paper> FindPaper(std::string_view name);

inline constexpr double BookletMarginMm = 15;
// Between the slots of a page, and between a maze and its caption.
inline constexpr double SlotGapMm = 8;
inline constexpr double CaptionGapPoints = 6;
// The captions' font size in points.
inline constexpr double CaptionPoints = 11;

// How many mazes a page holds, and in what grid.
struct SlotGrid {
    int perPage = 1;
    int columns = 1;
    int rows = 1;
};

// The grids a booklet offers: 1, 2, 4 and 6 a page, in 1 x 1, 1 x 2, 2 x 2
// and 2 x 3 (columns x rows).
std::span<const SlotGrid> SlotGrids();
// The grid of perPage mazes a page, or nothing when none holds that many.
std::optional<SlotGrid> FindSlotGrid(int perPage);

// The paper of a booklet and its grid of slots.
struct BookletLayout {
    Paper paper = Papers().front();
    SlotGrid grid;
};

// A rectangle on the page, in points from its top left.
struct PageRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// One maze placed in its slot.
struct SlotPlacement {
    PageRect slot;  // the share of the printable area the maze has
    PageRect maze;  // its walls, half a wall beyond the outline on every side
    // Picture units to points: a point (x, y) of the maze's picture goes to
    // (originX + scale * x, originY + scale * y).
    double scale = 0;
    double originX = 0;
    double originY = 0;
    // The caption's baseline, and the middle of the slot it is centred on.
    double captionCentreX = 0;
    double captionBaseline = 0;
};

// Where the maze of rows x columns cells (border ring included), drawn with
// walls wallWidth units wide, goes in slot number slot (0 at the top left,
// across, then down) of a page of paper laid out in grid: scaled to fill
// the slot above its caption, keeping its proportions, and centred in it.
SlotPlacement PlaceInSlot(const Paper& paper, const SlotGrid& grid, int slot, int rows, int columns, int wallWidth);

}  // namespace maze

// A mask on the square grid: which of its interior cells are in the maze,
// for a maze in the shape of a picture or a word. Made from an image's
// pixels (decoded by whoever read the file: libpng in maze/cairo, the
// browser on the page) or from a bitmap of cells, its pieces joined into
// one; its digest goes into the maze's code. The masked grid is a TMaze
// whose cells outside the mask are blank border cells, so every general
// carving runs on it through MaskedRectGrid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "maze/grid.h"
#include "maze/grids/shaped_maze.h"
#include "maze/grids/square_grid.h"

namespace maze {

// The interior cells of a grid, row by row, 1 where the cell is in the
// maze. columns and rows count the interior alone (no border ring).
struct CellMask {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> cells;

    bool At(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] != 0;
    }
    std::size_t Count() const;
    friend bool operator==(const CellMask&, const CellMask&) = default;
};

// An image of width x height pixels, four bytes a pixel (red, green, blue,
// alpha, not premultiplied), row after row.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The image scaled to columns x rows cells: a cell is in the mask where the
// pixel at its centre is dark (luminance below one half) or, in an image
// whose alpha is not all opaque, where that pixel is at least half opaque.
// Throws std::invalid_argument for an empty image or sides below 1.
CellMask MaskFromImage(const RgbaImage& image, int columns, int rows);

// Joins the mask's pieces (cells joined through their sides) into one: from
// the piece of the first cell (row by row), again and again the nearest
// other piece is reached by a shortest way through cells outside the mask,
// whose cells join the mask. Returns the cells added. A mask of no cell
// stays as it is.
std::size_t JoinMaskPieces(CellMask& mask);

// A digest of the mask (its sides and cells), 1 to 2^MaskDigestBits - 1:
// what a maze's code holds, so that the code given with another mask is
// refused.
inline constexpr int MaskDigestBits = 20;
std::uint32_t MaskDigest(const CellMask& mask);

// The grid sized to the mask with its ring (rows + 2 x columns + 2), every
// mask cell closed and unvisited, every other cell a border cell.
void FillMaskedGrid(TMaze& grid, const CellMask& mask);

// Where the way enters and leaves the mask (by the grid's rows and
// columns, ring counted): the entrance's cell, the topmost of the mask's
// leftmost column, opened on its left, and the exit's, the bottommost of
// its rightmost column, opened on its right, where the carvings start. So
// the way crosses the whole shape, a word from its first letter to its
// last, and each doorway looks out on the blank side of the shape, where
// its arrow stands.
GridCell MaskEntranceCell(const CellMask& mask);
GridCell MaskExitCell(const CellMask& mask);

// The masked grid as a grid description: RectGrid, whose neighbour masks
// already pass over border cells, with the mask's count of cells and its
// exit's cell as the start.
class MaskedRectGrid : public RectGrid {
public:
    MaskedRectGrid(TMaze& grid, CellId cells, CellId start) : RectGrid(grid), cells_(cells), start_(start) {}
    CellId CellCount() const { return cells_; }
    CellId Start() const { return start_; }

private:
    CellId cells_;
    CellId start_;
};

static_assert(GridDescription<MaskedRectGrid>);

// The masked maze as a shaped maze, for the run, the measures and the
// writers' drawing of any grid: Shape::Square, Width() and Height() the
// grid's with its ring, the cells the mask's row by row, four slots as
// RectGrid's (east, south, west, north), the walls in runs along the
// grid's lines, the entrance and the exit those of MaskEntranceCell and
// MaskExitCell. The mask must be one piece (JoinMaskPieces). Carves with
// every walk over neighbours; the carvings by rows throw
// std::invalid_argument.
std::unique_ptr<ShapedMaze> MakeMaskedMaze(const CellMask& mask);

}  // namespace maze

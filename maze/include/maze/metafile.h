// Drawing a maze as line segments and writing it as a placeable Windows
// Metafile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "maze/grid.h"

namespace maze {

// Picture units per cell side.
inline constexpr int CellSize = 15;

// The device whose pixels are the picture's units: its size in millimetres
// and in pixels. The default is 96 pixels per inch in both directions.
struct ReferenceDevice {
    int horzSizeMm = 508;
    int vertSizeMm = 381;
    int horzRes = 1920;
    int vertRes = 1440;
};

// a * m / d with a 64-bit intermediate, rounded to nearest with halves away
// from zero; -1 when d is 0 or the result does not fit 32 bits.
int MulDiv(int a, int m, int d);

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

// The picture's physical size in 0.01 mm on the device.
struct Frame {
    int width = 0;
    int height = 0;
};
Frame PictureFrame(int pictureWidth, int pictureHeight, const ReferenceDevice& device);

inline constexpr std::size_t PlaceableHeaderSize = 22;

// The 22-byte placeable header for a picture of the given size in units.
std::array<std::uint8_t, PlaceableHeaderSize> EncodePlaceableHeader(int pictureWidth, int pictureHeight,
                                                                    const ReferenceDevice& device);

// Length in 16-bit words of the standard metafile that carries the maze.
std::size_t MetafileBodyWords(const TMaze& grid);

// Throws EMazeTooLarge when the maze's picture does not fit the format's
// signed 16-bit fields on this device.
void CheckMetafileFits(const TMaze& grid, const ReferenceDevice& device);

// The whole file: placeable header and standard metafile body.
std::vector<std::uint8_t> EncodeMazeMetafile(const TMaze& grid, std::uint32_t wallColour,
                                             const ReferenceDevice& device = {});

// The largest block SaveMazeMetafile encodes and writes at once: the file
// is never held in memory whole.
inline constexpr std::size_t WriteBlockSize = std::size_t{1} << 20;

// Draws the maze with the wall colour (0x00BBGGRR) and writes it to the file
// in blocks of at most WriteBlockSize bytes, replacing any file of that name.
// Throws EMazeTooLarge before opening, std::bad_alloc before creating the
// file, EFCreateError when the file cannot be created, EWriteError when a
// write or the close fails (the bytes written before stay).
void SaveMazeMetafile(const TMaze& grid, const std::string& fileName, std::uint32_t wallColour,
                      const ReferenceDevice& device = {});

}  // namespace maze

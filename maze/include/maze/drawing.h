// The drawing of a maze, whatever the file format: the picture's size on
// paper, the answer path through the cells' centres, the arrows of the
// marks, the style and the picture a writer is handed. The grid's own
// geometry and its walls as drawing primitives are the square grid's
// (grids/square_grid.h, grids/square_walls.h). Every format's writer draws
// from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "maze/answer_path.h"
#include "maze/geometry.h"
#include "maze/grid.h"
#include "maze/grids/grid_geometry.h"
#include "maze/grids/square_grid.h"
#include "maze/grids/square_walls.h"
#include "maze/message.h"

namespace maze {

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

// The picture's physical size in 0.01 mm on the device.
struct Frame {
    int width = 0;
    int height = 0;
};
Frame PictureFrame(int pictureWidth, int pictureHeight, const ReferenceDevice& device);

// The answer as one polyline: from the middle of the entrance (the open left
// side of the first cell) through the centres of the path's cells to the
// middle of the exit (the open right side of the last cell). Only the
// corners are kept: a point in line with both its neighbours is left out.
std::vector<PicturePoint> AnswerPolyline(const TMaze& grid, const std::vector<GridCell>& path);

// An arrow pointing right, a polygon of whole units closed from its last
// point back to its first.
using MarkPolygon = std::array<PicturePoint, 8>;

// The arrows into the entrance and out of the exit, each in the blank border
// cell beside the open side: left of the first cell, right of the last.
// Every format draws these, filled in the wall colour, with no outline.
// Stretched by stretch (at least 1) about the end nearest the maze, an arrow
// reaches beyond its border cell, away from the maze: a page whose cells are
// small draws them long enough to be seen.
std::array<MarkPolygon, 2> EntranceExitMarks(const TMaze& grid, double stretch = 1);

// An arrow's length and the gap between it and the maze's outline, in
// picture units at a stretch of 1; the gap does not stretch.
inline constexpr double MarkLength = 11;
inline constexpr double MarkGap = 2;

// The arrows of the marks of a grid's geometry: one before the entrance
// pointing in, one after the exit pointing out, each of the square grid's
// arrow's shape turned to its doorway's direction, MarkGap clear of the
// outline and stretched by stretch about its end nearest the maze. Closed
// polygons, filled as EntranceExitMarks' are.
std::array<MarkPolygon, 2> DoorwayMarks(const GridGeometry& geometry, double stretch = 1);

// How the answer's line is drawn: solid, or in dashes that a black-and-white
// copy still tells from the walls whatever the colours.
enum class AnswerStyle { Solid, Dashed };

// How a picture is drawn. Colours are 0x00BBGGRR.
struct PictureStyle {
    std::uint32_t wallColour = 0;
    int wallWidth = 1;                      // in picture units; the answer's follows from it (AnswerLineFor)
    std::uint32_t answerColour = 0x0000FF;  // red
    AnswerStyle answerStyle = AnswerStyle::Solid;
};

// The answer's line at least this many times as wide as the walls, so that
// it stands out from them where colours do not (a black-and-white copy).
inline constexpr double AnswerWallRatio = 1.5;

// The answer's line among walls wallWidth wide in cells cellWidth wide, in
// the same unit: solid, AnswerWallRatio times the walls and at least least,
// or dashed (dash long, gap short) when asked or when so wide a line would
// not fit the corridor with a twentieth of a cell to spare on either side
// (walls of 6 units and more); a dashed line takes the corridor's room up to
// the solid line's width.
struct AnswerLine {
    double width = 1;
    bool dashed = false;
    double dash = 0;
    double gap = 0;
};
AnswerLine AnswerLineFor(double wallWidth, double cellWidth, AnswerStyle style, double least = 0);
// The answer's line of a picture of the style, in picture units.
inline AnswerLine PictureAnswerLine(const PictureStyle& style) {
    return AnswerLineFor(style.wallWidth, CellSize, style.answerStyle);
}

// WCAG's relative luminance of a colour 0x00BBGGRR, from 0 (black) to 1
// (white), and the contrast ratio of two colours, from 1 to 21.
double RelativeLuminance(std::uint32_t colour);
double ContrastRatio(std::uint32_t a, std::uint32_t b);

// Walls and answer of less contrast than this look alike in a
// black-and-white copy.
inline constexpr double MinAnswerContrast = 3;

// Why the answer in answerColour cannot be drawn over walls in wallColour:
// their contrast ratio below MinAnswerContrast. Empty when it can.
Message AnswerContrastRefusal(std::uint32_t wallColour, std::uint32_t answerColour);

// One picture to write: a maze, and over its walls the answer when given.
struct MazePicture {
    const TMaze& grid;
    PictureStyle style;
    const std::vector<PicturePoint>* answer = nullptr;
    ReferenceDevice device;
    // The arrows at the entrance and the exit.
    bool marks = false;
    // What the file calls itself where it can, e.g. "20240203160506_01".
    std::string title = {};
    // How the maze was made, for the formats that tell it: its carving's
    // name ("backtracker") and its code, which makes it again.
    std::string carving = {};
    std::string code = {};
    // The program that made it ("mazegen 1.2.0") and the run's moment as
    // "2024-02-03T16:05:06", for the formats that keep them.
    std::string creator = {};
    std::string created = {};
    // A grid other than the full square: when set, the writers draw its
    // geometry (its walls' strokes, its doorways' marks) and answerStrokes
    // for the answer, and grid is not read.
    const GridGeometry* shape = nullptr;
    const std::vector<Stroke>* answerStrokes = nullptr;
};

}  // namespace maze


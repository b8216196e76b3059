// What a writer draws a grid other than the plain square from: its
// picture's size, its cells' centres, its walls as strokes (straight lines
// and arcs of a circle), and its entrance and exit on the outline. Every
// grid of another shape (hex_grid.h, triangle_grid.h, circle_grid.h) and
// any grid of square cells that is not the full rectangle offers this;
// the writers' generic path (svg, wmf, pdf, png) draws any GridGeometry,
// while the full square grid keeps its own fast paths.
//
// The units are picture units, as for the square grid: y runs down, the
// whole picture from (0, 0) to Size(), a margin around the cells wide
// enough for the marks' arrows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "maze/geometry.h"
#include "maze/grids/description.h"

namespace maze {

// The blank margin around a shaped grid's cells, in picture units: room for
// the marks' arrows, as the square grid's ring of blank cells has.
inline constexpr double ShapeMargin = 15;

// One piece of a drawing: a straight line from `from` to `to`, or an arc of
// the circle about `centre` of `radius` from `from` to `to` (both on that
// circle), turning clockwise on the picture (y down: the angle growing) when
// clockwise is set, else the other way; an arc is less than half a circle.
struct Stroke {
    bool arc = false;
    PicturePoint from;
    PicturePoint to;
    PicturePoint centre = {};
    double radius = 0;
    bool clockwise = true;
};

// Where the way crosses the outline: the middle of the open side, the
// direction of travel there as a unit vector (into the maze at the
// entrance, out of it at the exit), and the cell inside.
struct Doorway {
    PicturePoint point;
    PicturePoint direction;
    CellId cell = 0;
};

// Receives a drawing's strokes one by one.
class StrokeSink {
public:
    virtual void Add(const Stroke& stroke) = 0;

protected:
    ~StrokeSink() = default;
};

// A grid's geometry. Cells are numbered 0 to Cells() - 1 (the order of
// the cells in the maze's JSON).
class GridGeometry {
public:
    virtual ~GridGeometry() = default;

    // The whole picture, its margin included, in whole picture units.
    virtual PictureSize Size() const = 0;
    // A corridor's width, from which the answer's line is sized.
    virtual double CorridorWidth() const = 0;

    virtual CellId Cells() const = 0;
    virtual PicturePoint Centre(CellId cell) const = 0;

    // Every wall that stands, the outline's among them but for the entrance
    // and the exit, each once, to the sink.
    virtual void Walls(StrokeSink& sink) const = 0;
    // The most strokes Walls can give for a grid of this size.
    virtual std::size_t MaxWalls() const = 0;

    virtual Doorway Entrance() const = 0;
    virtual Doorway Exit() const = 0;

    // The answer through the path's cells (the entrance's first, the exit's
    // last), strokes end to end: from the entrance's point through each
    // cell's centre to the exit's point. By default straight lines; a grid
    // whose cells lie along arcs draws arcs there.
    virtual std::vector<Stroke> AnswerStrokes(std::span<const CellId> path) const;
};

}  // namespace maze

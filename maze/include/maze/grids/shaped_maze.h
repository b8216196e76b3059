// A maze on a grid of another shape than the square: hexagons, triangles or
// rings about a centre. Each grid owns its cells, its neighbours and its
// geometry (hex_grid.h, triangle_grid.h, circle_grid.h); this is what the
// run, the measures and the writers see of any of them. The square grid
// stays TMaze's, with its own fast paths.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "maze/carvings.h"
#include "maze/grids/description.h"
#include "maze/grids/grid_geometry.h"
#include "maze/measures.h"
#include "maze/random.h"

namespace maze {

enum class Shape { Square, Hex, Triangle, Circle };

inline constexpr Shape Shapes[] = {Shape::Square, Shape::Hex, Shape::Triangle, Shape::Circle};

// The console's names, in the order of Shapes: "square", "hex", "triangle",
// "circle".
std::span<const std::string_view> ShapeNames();
std::string_view ShapeName(Shape shape);
std::optional<Shape> ShapeByName(std::string_view name);

// No cell: a slot on the outline.
inline constexpr CellId NoCell = 0xFFFFFFFFu;

// A maze of a shape: its geometry (GridGeometry) and its cells' graph.
// Slot s of a cell is one of its sides; Neighbour gives the cell beyond it,
// NoCell on the outline. The cells are numbered as GridGeometry's.
class ShapedMaze : public GridGeometry {
public:
    virtual Shape Kind() const = 0;
    // The sides asked for: --width and --height.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual unsigned Slots() const = 0;
    virtual CellId Neighbour(CellId cell, unsigned slot) const = 0;
    // Whether the wall between the cell and its neighbour in the slot is
    // open; false on the outline.
    virtual bool Open(CellId cell, unsigned slot) const = 0;
    // Whether the cell has a side on the outline (the measures' outer ring):
    // by default the first and last rows and columns of Width() cells a row,
    // the outer ring of the circle.
    virtual bool OnOutline(CellId cell) const;

    // Closes every wall and carves a perfect maze with the carving, every
    // draw from the source; the growing tree and prim's keep a cap on their
    // lines when the carving has one. Throws std::invalid_argument for a
    // carving the shape has no form of (CarvesShape).
    virtual void Carve(const Carving& carving, TRandom& source) = 0;

    // A grid of the same shape and cells, every wall closed, to carve again
    // (a booklet's answer pages); by default MakeShapedGrid's of Kind(),
    // Width() and Height().
    virtual std::unique_ptr<ShapedMaze> Blank() const;
};

// Whether the carving runs on the shape: every walk over neighbours does on
// every shape; binary-tree, sidewinder and eller, which go by rows and
// columns, on the square alone.
bool CarvesShape(Algorithm algorithm, Shape shape);

// A grid of the shape, not the square, of width x height as --width and
// --height give them (hex: columns x rows of hexagons; triangle: triangles
// a row x rows; circle: cells of the innermost ring x rings), every wall
// closed. Throws std::invalid_argument for the square, InvalidMazeSize for
// sides below 3.
std::unique_ptr<ShapedMaze> MakeShapedGrid(Shape shape, int width, int height);

// The picture's size of such a grid, without making it.
PictureSize ShapedPictureSize(Shape shape, int width, int height);

// The grid made and carved.
std::unique_ptr<ShapedMaze> MakeShapedMaze(Shape shape, int width, int height, const Carving& carving,
                                           TRandom& source);

// The one way through a carved maze from the entrance's cell to the exit's,
// both included, without recursion. Throws std::logic_error when the walls
// hold no such way.
std::vector<CellId> FindShapedAnswer(const ShapedMaze& maze);

// The measures of MeasureMaze on the grid's own neighbours: a turn is a
// change of the side a step leaves by, a straight line the cells stepped
// through by one side again and again, the outer ring the cells on the
// outline.
MazeMeasures MeasureShapedMaze(const ShapedMaze& maze);

// DifficultyScore's score on the shape: the answer's length between the
// shortest way through the grid (every wall open) and a way through every
// cell, on a log scale.
double ShapedDifficultyScore(const ShapedMaze& maze, const MazeMeasures& measures);

// The fewest cells from the entrance's to the exit's through the grid with
// every wall open, both ends included.
int ShortestWay(const ShapedMaze& maze);

// Carves the grid again and again from the source until the maze rates as
// asked, the growing tree's share of newest cells tuned after each miss (or
// prim's for rating 1); as MakeRatedMaze does on the square.
RatedMaze MakeRatedShapedMaze(ShapedMaze& maze, int rating, TRandom& source);

}  // namespace maze

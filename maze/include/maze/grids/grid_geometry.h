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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// The points a grid's walls join: a lattice of columns x rows points,
// point (i, j) at (xs[i], ys[j]); or, polar, at the angle xs[i] (radians,
// y down: growing clockwise) on the circle of radius ys[j] about centre.
// Writers turn each table into their own units or texts once, so that a
// point costs them two look-ups.
struct WallLattice {
    bool polar = false;
    std::vector<double> xs;
    std::vector<double> ys;
    PicturePoint centre = {};

    PicturePoint At(std::uint32_t i, std::uint32_t j) const;
};

// One point of a chain of walls and how the chain reaches it: a chain
// starts with a move, then lines and arcs end to end. An arc runs along
// the circle about the polar lattice's centre on which both its ends lie
// (the same j), clockwise or not, less than half a turn (a ring of three
// cells' a third, else at most a quarter).
struct ChainPoint {
    enum Kind : std::uint8_t { Move, Line, Clockwise, Anticlockwise };
    std::uint32_t i;
    std::uint32_t j;
    Kind kind;
};

// Receives a drawing's chains of walls a batch at a time, each batch whole
// chains.
class ChainSink {
public:
    virtual void Add(std::span<const ChainPoint> points) = 0;

protected:
    ~ChainSink() = default;
};

// Fills batches of chains for a sink: a grid's walls call Move, Line and
// Arc, inline, or write points straight into Reserve's room (a point
// written and kept or not as it stands, without a branch) and Commit
// their end; the sink sees a batch when a chain starts past the batch's
// size (Move, or Break between chains), and the last at Finish.
class ChainBatch {
public:
    static constexpr std::size_t Size = 1024;
    explicit ChainBatch(ChainSink& sink) : sink_(sink), points_(new ChainPoint[2 * Size]), capacity_(2 * Size) {}
    ChainBatch(const ChainBatch&) = delete;
    ChainBatch& operator=(const ChainBatch&) = delete;

    void Move(std::uint32_t i, std::uint32_t j) {
        Break();
        Push({i, j, ChainPoint::Move});
    }
    void Line(std::uint32_t i, std::uint32_t j) { Push({i, j, ChainPoint::Line}); }
    void Arc(std::uint32_t i, std::uint32_t j, bool clockwise) {
        Push({i, j, clockwise ? ChainPoint::Clockwise : ChainPoint::Anticlockwise});
    }
    // Room for n more points; those written up to Commit's end are kept.
    ChainPoint* Reserve(std::size_t n) {
        if (size_ + n > capacity_) Grow(size_ + n);
        return points_.get() + size_;
    }
    void Commit(const ChainPoint* end) { size_ = static_cast<std::size_t>(end - points_.get()); }
    void Break() {
        if (size_ >= Size) Flush();
    }
    void Finish() { Flush(); }

private:
    void Push(const ChainPoint& point) { *Reserve(1) = point, ++size_; }
    void Grow(std::size_t n) {
        std::unique_ptr<ChainPoint[]> more(new ChainPoint[2 * n]);
        std::copy(points_.get(), points_.get() + size_, more.get());
        points_ = std::move(more);
        capacity_ = 2 * n;
    }
    void Flush() {
        if (size_ != 0) sink_.Add({points_.get(), size_});
        size_ = 0;
    }
    ChainSink& sink_;
    std::unique_ptr<ChainPoint[]> points_;  // not written over with zeros first
    std::size_t capacity_;
    std::size_t size_ = 0;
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

    // The same walls as Walls gives, joined into chains on the lattice:
    // walls in line one piece, walls that meet end to end one chain, so
    // that a writer draws fewer, longer paths. By default each stroke's
    // ends, and an arc's points 5 degrees apart, are points of their own
    // (i = j, the k-th point), strokes end to end one chain.
    virtual WallLattice Lattice() const;
    virtual void WallChains(ChainSink& sink) const;
    // The most points WallChains can give.
    virtual std::size_t MaxChainPoints() const;

    virtual Doorway Entrance() const = 0;
    virtual Doorway Exit() const = 0;

    // The answer through the path's cells (the entrance's first, the exit's
    // last), strokes end to end: from the entrance's point through each
    // cell's centre to the exit's point. By default straight lines; a grid
    // whose cells lie along arcs draws arcs there.
    virtual std::vector<Stroke> AnswerStrokes(std::span<const CellId> path) const;
};

}  // namespace maze

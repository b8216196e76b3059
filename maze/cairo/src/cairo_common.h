// What the cairo writers share: owners of cairo's objects, its errors as
// the library's, and the picture drawn on a context.
#pragma once

#include <cairo.h>

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "maze/drawing.h"

namespace maze::cairo {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// cairo's failure as the library's: memory it could not have as
// std::bad_alloc, which the run tells with the maze's size.
inline void Raise(cairo_status_t status) {
    if (status == CAIRO_STATUS_SUCCESS) return;
    if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
    throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
}

// cairo calls back from C with the bytes it writes; an error of their
// destination is kept here and raised once cairo returns.
struct WriteCallback {
    std::function<void(const unsigned char* data, unsigned int length)> write;
    std::exception_ptr error;

    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<WriteCallback*>(closure);
        try {
            self->write(data, length);
            return CAIRO_STATUS_SUCCESS;
        } catch (...) {
            self->error = std::current_exception();
            return CAIRO_STATUS_WRITE_ERROR;
        }
    }

    // Raises the kept error, else cairo's own.
    void Check(cairo_status_t status) const {
        if (error) std::rethrow_exception(error);
        Raise(status);
    }
};

void SetColour(cairo_t* cr, std::uint32_t bgr);

// The widths the picture's lines are drawn with, in picture units.
struct Lines {
    double wallUnits = 1;
    AnswerLine answer;
    double markStretch = 1;  // EntranceExitMarks's
};

// The lines of a picture of the style drawn at its own size.
inline Lines PictureLines(const PictureStyle& style) { return {double(style.wallWidth), PictureAnswerLine(style)}; }

// The picture's walls in picture units on the context's current
// transformation, in straight runs with square caps so that corners close;
// with marks the arrows at the entrance and the exit, filled in the wall
// colour; the answer as one polyline over them.
void DrawPicture(cairo_t* cr, const TMaze& grid, const PictureStyle& style, const std::vector<PicturePoint>* answer,
                 const Lines& lines, bool marks);

// The walls alone, stroked in the wall colour.
void DrawWalls(cairo_t* cr, const TMaze& grid, const PictureStyle& style, double wallUnits);

// The arrows alone, filled in the current source.
void DrawMarks(cairo_t* cr, const TMaze& grid, double stretch = 1);

// The answer's polyline alone, round caps and joins, or dashed with flat ends.
void DrawAnswer(cairo_t* cr, const PictureStyle& style, const std::vector<PicturePoint>& answer,
                const AnswerLine& line);

// A grid's geometry drawn as DrawPicture draws the square's: its walls'
// strokes, lines and arcs, with round ends and joins, as walls meet at every
// angle; the arrows at its doorways; the answer's strokes over them, one
// path, its dashes going on from stroke to stroke.
void DrawShapedPicture(cairo_t* cr, const GridGeometry& shape, const PictureStyle& style,
                       const std::vector<Stroke>* answer, const Lines& lines, bool marks);

// The stroke from the current point: a line, or an arc about its centre.
void AddStroke(cairo_t* cr, const Stroke& stroke);

}  // namespace maze::cairo

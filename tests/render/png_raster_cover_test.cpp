// The core's own cover of the arrows, which the page's PNG takes, against
// cairo's, which mazegen's takes: apart on few pixels, and by two levels
// at most.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/png_raster.h"

namespace {

// The box and cover of an arrow as mazegen's writer has cairo fill it.
maze::PngMarkCover CairoCover(const maze::MarkPolygon& mark, const maze::PngMarkCover& box, double scale, int levels) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width, box.height);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -box.left, -box.top);
    cairo_scale(cr, scale, scale);
    cairo_move_to(cr, mark.front().x, mark.front().y);
    for (const maze::PicturePoint& p : mark) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    maze::PngMarkCover out = box;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            out.cover[static_cast<std::size_t>(y * box.width + x)] =
                static_cast<std::uint8_t>((data[y * stride + x] * levels + 127) / 255);
    cairo_surface_destroy(surface);
    return out;
}

TEST(PngRasterCoverTest, CloseToCairosOnEveryPixel) {
    maze::TMaze grid;
    grid.Resize(12, 9);
    long covered = 0;
    long apart = 0;
    long twoApart = 0;
    for (int dpi = 10; dpi <= 1200; dpi += 13) {
        const double scale = dpi / 96.0;
        {
            // A PNG's arrows, which are not stretched.
            for (const maze::MarkPolygon& mark : maze::EntranceExitMarks(grid)) {
                for (const int levels : {14, 15}) {
                    SCOPED_TRACE(testing::Message() << dpi << " dpi, levels " << levels);
                    const maze::PngMarkCover ours = maze::SampledMarkCover(mark, scale, levels);
                    const maze::PngMarkCover cairos = CairoCover(mark, ours, scale, levels);
                    for (std::size_t i = 0; i < ours.cover.size(); ++i) {
                        const int off = std::abs(ours.cover[i] - cairos.cover[i]);
                        ASSERT_LE(off, 2) << "pixel " << i;
                        twoApart += off == 2;
                        covered += cairos.cover[i] != 0;
                        apart += ours.cover[i] != cairos.cover[i];
                    }
                }
            }
        }
    }
    // About one pixel in a hundred of those the arrows cover is a level
    // apart, one in twenty thousand two.
    EXPECT_GT(covered, 100000);
    EXPECT_LT(apart * 50, covered) << apart << " of " << covered;
    EXPECT_LT(twoApart * 10000, covered) << twoApart << " of " << covered;
}

}  // namespace

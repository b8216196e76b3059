// Running out of memory in the formats drawn by cairo, with the limiting
// operator new of the test support: the PDF's bytes, the PNG's band and the
// booklet's first page are had before their file is opened.
#include <gtest/gtest.h>

#include "maze/booklet_layout.h"
#include "maze/cairo_formats.h"
#include "out_of_memory_run.h"

namespace {

TEST(OutOfMemoryTest, CairoFormatsSayWhichMazeDidNotFitAndLeaveNoFile) {
    const maze::BookletLayout a4{*maze::FindPaper("a4"), *maze::FindSlotGrid(1)};
    const test::OutOfMemoryCase cases[] = {
        // 160,000 bytes of cells and 640,000 of path fit; the band of 4 MiB
        // of pixels does not.
        {"png band", "png", 400, 400, 1'000'000, false, {}},
        {"png band, with answers", "png", 400, 400, 1'000'000, true, {}},
        {"png grid", "png", 400, 400, 100'000, false, {}},
        // The band of 150 x 150 pixels fits, the block that gathers
        // libpng's output does not: what libpng was given is let go.
        {"png output block", "png", 10, 10, 100'000, false, {}},
        // The page's 5 MB of lines, kept whole before the file is opened.
        {"pdf bytes", "pdf", 800, 800, 4'000'000, false, {}},
        {"pdf bytes, with answers", "pdf", 800, 800, 4'000'000, true, {}},
        // The first page's walls, recorded once in whole cells (a few bytes a
        // wall), and what cairo writes of the page, waiting in memory until
        // the file is opened.
        {"booklet's first page", "pdf", 800, 800, 2'000'000, false, a4},
        {"booklet's first page, with answers", "pdf", 800, 800, 2'000'000, true, a4},
        {"booklet grid", "pdf", 800, 800, 400'000, true, a4},
    };
    for (const auto& c : cases) test::ExpectRunOutOfMemory(c);
}

}  // namespace

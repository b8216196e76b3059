// Running out of memory, with the limiting operator new of the test support.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/random.h"
#include "maze/run.h"
#include "allocation_limit.h"
#include "out_of_memory_run.h"
#include "temp_dir.h"

namespace {

using test::AllocationLimit;
using test::TempDir;

const maze::Moment kMoment{2024, 2, 3, 16, 5, 6};

TEST(OutOfMemoryTest, ResizeThatCannotGetItsMemoryLeavesTheGridAsItWas) {
    const struct {
        const char* what;
        int rows, columns;
    } cases[] = {
        {"the cells do not fit", 100, 100},          // 10,000 bytes of cells
        {"the cells fit, the carving's path not", 30, 30},  // 900 bytes, then 3,136
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        maze::TMaze grid;
        maze::TRandom random(4);
        maze::MakeMazeWith(grid, 10, 12, random);
        const std::vector<std::uint8_t> before(grid.Cells().begin(), grid.Cells().end());
        {
            AllocationLimit limit(1000);
            EXPECT_THROW(grid.Resize(c.rows, c.columns), std::bad_alloc);
        }
        EXPECT_EQ(grid.Rows(), 10);
        EXPECT_EQ(grid.Columns(), 12);
        EXPECT_TRUE(std::ranges::equal(grid.Cells(), before));
        // And the grid serves for the next maze.
        maze::MakeMazeWith(grid, c.rows, c.columns, random);
        EXPECT_EQ(grid.Rows(), c.rows);
    }
}

// A run that cannot get the memory for a maze says so plainly, with the
// maze's size, and leaves no file: the memory is had before the file is
// created. An earlier file of that name keeps its bytes.
TEST(OutOfMemoryTest, RunSaysWhichMazeDidNotFitAndLeavesNoFile) {
    const test::OutOfMemoryCase cases[] = {
        {"grid", "wmf", 300, 200, 50000, false, {}},  // 60,000 bytes of cells
        // 90,000 bytes of cells and 355,216 of path fit; the writer's
        // buffer of 1 MiB for the 2,664,208-byte file does not.
        {"metafile writer's buffer", "wmf", 300, 300, 500000, false, {}},
        {"metafile writer's buffer, with answers", "wmf", 300, 300, 500000, true, {}},
        {"svg grid", "svg", 300, 200, 50000, false, {}},
        // The SVG's block of 1 MiB does not fit either.
        {"svg writer's buffer", "svg", 300, 300, 500000, false, {}},
        {"svg writer's buffer, with answers", "svg", 300, 300, 500000, true, {}},
        // The JSON's block of 1 MiB, and the answer's search before it.
        {"json writer's buffer", "json", 300, 300, 500000, false, {}},
        {"json writer's buffer, with answers", "json", 300, 300, 500000, true, {}},
    };
    for (const auto& c : cases) test::ExpectRunOutOfMemory(c);
}

}  // namespace

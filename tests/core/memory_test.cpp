// Running out of memory. This test program replaces the global operator new
// so that, within an AllocationLimit, any single allocation larger than the
// limit fails with std::bad_alloc, as it would with too little memory.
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
#include "temp_dir.h"

namespace {

std::size_t largestAllocation = std::numeric_limits<std::size_t>::max();

class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes) { largestAllocation = bytes; }
    ~AllocationLimit() { largestAllocation = std::numeric_limits<std::size_t>::max(); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace

void* operator new(std::size_t size) {
    if (size > largestAllocation) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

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
    const struct {
        const char* what;
        int width, height;
        std::size_t limit;
    } cases[] = {
        {"grid", 300, 200, 50000},  // 60,000 bytes of cells
        // 90,000 bytes of cells and 355,216 of path fit; the writer's
        // buffer of 1 MiB for the 2,664,208-byte file does not.
        {"writer's buffer", 300, 300, 500000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto earlier = dir.Path() / (maze::FormatTimeStamp(kMoment) + "_01.wmf");
        std::ofstream(earlier) << "earlier";
        std::vector<std::string> messages;
        maze::RunEnvironment environment;
        environment.seed = [] { return std::uint64_t{1}; };
        environment.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
        std::string error;
        try {
            AllocationLimit limit(c.limit);
            maze::CreateMazes(c.width, c.height, 3, 0, dir.Folder(), kMoment, environment);
        } catch (const maze::EMazeOutOfMemory& e) {
            error = e.what();
        }
        EXPECT_EQ(error, "メモリが足りないため " + std::to_string(c.height) + " 行 × " + std::to_string(c.width) +
                             " 列の迷路を作成できません");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{earlier.filename().string()});
        EXPECT_EQ(test::ReadBytes(earlier).size(), 7u);
        EXPECT_TRUE(messages.empty());
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "maze/grid.h"

TEST(Smoke, Builds) {
    maze::TMaze grid;
    maze::MakeMaze(grid, 10, 10);
    EXPECT_EQ(grid.Rows(), 10);
}

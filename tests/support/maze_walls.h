// The walls a finished maze has, derived from its grid alone: the oracle that
// drawn or played-back segments are compared with, and the cutting of drawn
// segments into walls.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "maze/grid.h"
#include "maze/metafile.h"
#include "wmf_reader.h"

namespace test {

// A wall one cell side long, its ends in picture units, the smaller first.
struct Edge {
    Point a;
    Point b;
    friend auto operator<=>(const Edge&, const Edge&) = default;
};

inline Edge MakeEdge(Point p, Point q) { return p < q ? Edge{p, q} : Edge{q, p}; }

// Each interior cell's top and right wall where it stands, and the outer
// left and bottom walls, which the grid does not hold, the left one open
// beside the first cell.
inline std::set<Edge> WallsOfGrid(const maze::TMaze& grid) {
    constexpr int s = maze::CellSize;
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    std::set<Edge> walls;
    for (int r = 1; r <= rows - 2; ++r) {
        for (int c = 1; c <= cols - 2; ++c) {
            if (grid[r][c] & maze::WallTop) walls.insert(MakeEdge({c * s, r * s}, {(c + 1) * s, r * s}));
            if (grid[r][c] & maze::WallRight) walls.insert(MakeEdge({(c + 1) * s, r * s}, {(c + 1) * s, (r + 1) * s}));
        }
    }
    for (int r = 2; r <= rows - 2; ++r) walls.insert(MakeEdge({s, r * s}, {s, (r + 1) * s}));
    for (int c = 1; c <= cols - 2; ++c) walls.insert(MakeEdge({c * s, (rows - 1) * s}, {(c + 1) * s, (rows - 1) * s}));
    return walls;
}

// Cuts drawn segments into cell-side walls. Every segment must be
// horizontal or vertical with its ends on the cells' corners; one of length
// zero draws no wall.
inline testing::AssertionResult CutIntoEdges(const std::vector<std::pair<Point, Point>>& segments, std::set<Edge>& edges) {
    constexpr int s = maze::CellSize;
    for (const auto& [from, to] : segments) {
        const auto where = [&] {
            return "(" + std::to_string(from.x) + ", " + std::to_string(from.y) + ") to (" + std::to_string(to.x) +
                   ", " + std::to_string(to.y) + ")";
        };
        if (from.x % s != 0 || from.y % s != 0 || to.x % s != 0 || to.y % s != 0) {
            return testing::AssertionFailure() << "segment " << where() << " leaves the cells' corners";
        }
        if (from.x != to.x && from.y != to.y) return testing::AssertionFailure() << "slanted segment " << where();
        const int dx = (to.x > from.x) - (to.x < from.x);
        const int dy = (to.y > from.y) - (to.y < from.y);
        for (Point p = from; p != to; p = {p.x + dx * s, p.y + dy * s}) {
            if (!edges.insert(MakeEdge(p, {p.x + dx * s, p.y + dy * s})).second) {
                return testing::AssertionFailure() << "wall drawn twice within " << where();
            }
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace test

/*
 * Judges whether walls make a perfect maze by asking a callback about one side of one cell at a
 * time, so a carved grid, a set of drawn edges and a masked maze share the same checks. The
 * overloads for a grid and for edges wrap their data in such a callback and hand it to the plain
 * overload. Both callback overloads check the outline first, then let JoinsEveryCell follow the
 * openings between cells with a union-find. The first fault found is returned with the cell it was
 * met at.
 */
#include "perfect_maze.h"

#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

#include "maze/drawing.h"

namespace test {

namespace {

std::string Cell(int row, int column) { return "(" + std::to_string(row) + ", " + std::to_string(column) + ")"; }

// Walks the outer sides alone; sides between two cells are left to JoinsEveryCell.
testing::AssertionResult HasClosedOutline(int rows, int columns, const WallAt& wallAt) {
    for (int c = 1; c <= columns - 2; ++c) {
        if (!wallAt(1, c, Side::Top)) return testing::AssertionFailure() << "top outline open above " << Cell(1, c);
        if (!wallAt(rows - 2, c, Side::Bottom)) {
            return testing::AssertionFailure() << "bottom outline open below " << Cell(rows - 2, c);
        }
    }
    for (int r = 1; r <= rows - 2; ++r) {
        // In a maze of one interior row (rows == 3) both flags hold for r == 1, and the row has a
        // door at each end.
        const bool entrance = r == 1;
        const bool exit = r == rows - 2;
        // The wall and the door must differ. At r == 1 a wall gives true == true, a closed
        // entrance; further down no wall gives false == false, a gap in the outline.
        if (wallAt(r, 1, Side::Left) == entrance) {
            return testing::AssertionFailure() << "left outline " << (entrance ? "closed at the entrance" : "open")
                                               << " beside " << Cell(r, 1);
        }
        if (wallAt(r, columns - 2, Side::Right) == exit) {
            return testing::AssertionFailure() << "right outline " << (exit ? "closed at the exit" : "open")
                                               << " beside " << Cell(r, columns - 2);
        }
    }
    return testing::AssertionSuccess();
}

// Each opening joins two sets of cells; one that joins a set with itself
// closes a loop. Without a loop, cells - 1 openings leave one set.
testing::AssertionResult JoinsEveryCell(int rows, int columns, const WallAt& wallAt, const InMaze& inMaze) {
    // Cells are numbered row by row without the ring: with 6 columns the width is 4, and cell (2,
    // 3) gets (2 - 1) * 4 + (3 - 1) = 6.
    const auto width = static_cast<std::size_t>(columns - 2);
    // Cells outside the mask have an entry too, but it stays its own root and is not counted in
    // cells.
    std::vector<std::size_t> parent(static_cast<std::size_t>(rows - 2) * width);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto find = [&](std::size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    std::size_t cells = 0;
    std::size_t openings = 0;
    for (int r = 1; r <= rows - 2; ++r) {
        for (int c = 1; c <= columns - 2; ++c) {
            if (!inMaze(r, c)) continue;
            ++cells;
            const std::size_t here = static_cast<std::size_t>(r - 1) * width + static_cast<std::size_t>(c - 1);
            // Merges this cell's set with the other's and says whether they were apart. It counts
            // the opening as it goes, so it must be called only for a side known to be open.
            const auto join = [&](std::size_t other) {
                ++openings;
                const std::size_t a = find(here);
                const std::size_t b = find(other);
                parent[a] = b;
                return a != b;
            };
            // Looking only right and down meets each shared side once, from its left or upper
            // cell. The order of the tests matters: the bound keeps inMaze to interior cells, and
            // join, which changes the sets, comes last.
            if (c <= columns - 3 && inMaze(r, c + 1) && !wallAt(r, c, Side::Right) && !join(here + 1)) {
                return testing::AssertionFailure() << "a loop through the right side of " << Cell(r, c);
            }
            if (r <= rows - 3 && inMaze(r + 1, c) && !wallAt(r, c, Side::Bottom) && !join(here + width)) {
                return testing::AssertionFailure() << "a loop through the bottom of " << Cell(r, c);
            }
        }
    }
    // Must come before the next test, where cells - 1 would wrap around for an unsigned zero.
    if (cells == 0) return testing::AssertionFailure() << "no cell in the maze";
    // Every opening counted so far joined two sets, so each took one from the number of pieces: 12
    // cells with 9 openings are left in 3 pieces.
    if (openings != cells - 1) {
        return testing::AssertionFailure() << openings << " openings join " << cells << " cells into "
                                           << cells - openings << " pieces";
    }
    return testing::AssertionSuccess();
}

// Every side of a maze cell towards a cell outside it (or the ring) closed,
// but the left of the first cell and the right of the last, column by
// column, each top down.
testing::AssertionResult HasClosedMaskOutline(int rows, int columns, const WallAt& wallAt, const InMaze& inMaze) {
    // Answers for the ring as well, without asking inMaze about it, so the neighbours of edge
    // cells can be looked up freely.
    const auto in = [&](int r, int c) { return r >= 1 && c >= 1 && r <= rows - 2 && c <= columns - 2 && inMaze(r, c); };
    // For an empty mask these stay -1 and the check below passes; JoinsEveryCell then reports that
    // there is no cell.
    int firstRow = -1, firstColumn = -1, lastRow = -1, lastColumn = -1;
    for (int c = 1; c <= columns - 2; ++c)
        for (int r = 1; r <= rows - 2; ++r)
            if (in(r, c)) {
                // The first hit is kept and the last overwritten. For the cells (3, 1), (2, 2) and
                // (4, 2), taken column by column, the first is (3, 1) and the last (4, 2), though
                // (2, 2) is higher than the first.
                if (firstRow < 0) firstRow = r, firstColumn = c;
                lastRow = r;
                lastColumn = c;
            }
    // The four tables are read with one index k, so their order must stay the same.
    constexpr Side Sides[] = {Side::Top, Side::Right, Side::Bottom, Side::Left};
    constexpr int Rows[] = {-1, 0, 1, 0};
    constexpr int Columns[] = {0, 1, 0, -1};
    constexpr const char* Names[] = {"top", "right", "bottom", "left"};
    for (int r = 1; r <= rows - 2; ++r) {
        for (int c = 1; c <= columns - 2; ++c) {
            if (!in(r, c)) continue;
            for (int k = 0; k < 4; ++k) {
                if (in(r + Rows[k], c + Columns[k])) continue;
                // No maze cell lies left of the first cell's column or right of the last one's, so
                // both doorways are outer sides and are always tested here.
                const bool door = (Sides[k] == Side::Left && r == firstRow && c == firstColumn) ||
                                  (Sides[k] == Side::Right && r == lastRow && c == lastColumn);
                // As in HasClosedOutline, equality is the fault: a wall in a doorway or a gap
                // elsewhere.
                if (wallAt(r, c, Sides[k]) == door)
                    return testing::AssertionFailure() << "the outline " << (door ? "closed at the doorway" : "open")
                                                       << " on the " << Names[k] << " of " << Cell(r, c);
            }
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult IsPerfectMaze(int rows, int columns, const WallAt& wallAt) {
    // Keeps columns - 2 and rows - 2 at 1 or more, as JoinsEveryCell turns them into unsigned
    // sizes.
    if (rows < 3 || columns < 3) {
        return testing::AssertionFailure() << rows << " x " << columns << " has no interior cell";
    }
    if (auto outline = HasClosedOutline(rows, columns, wallAt); !outline) return outline;
    return JoinsEveryCell(rows, columns, wallAt, [](int, int) { return true; });
}

testing::AssertionResult IsPerfectMaze(int rows, int columns, const WallAt& wallAt, const InMaze& inMaze) {
    if (rows < 3 || columns < 3) {
        return testing::AssertionFailure() << rows << " x " << columns << " has no interior cell";
    }
    // With every interior cell in the mask this asks for the same doors as the plain overload: the
    // left of (1, 1) and the right of (rows - 2, columns - 2).
    if (auto outline = HasClosedMaskOutline(rows, columns, wallAt, inMaze); !outline) return outline;
    return JoinsEveryCell(rows, columns, wallAt, inMaze);
}

testing::AssertionResult IsPerfectMaze(const maze::TMaze& grid) {
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    if (grid.Cells().size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {
        return testing::AssertionFailure() << "a grid of " << rows << " x " << columns << " holds "
                                           << grid.Cells().size() << " cells";
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const bool ring = r == 0 || c == 0 || r == rows - 1 || c == columns - 1;
            const unsigned value = grid[r][c];
            // An interior cell is visited, with its two walls open or closed.
            const bool plain = value >= maze::Visited && value <= (maze::Visited | maze::ClosedCell);
            if (ring ? value != maze::BorderCell : !plain) {
                return testing::AssertionFailure() << (ring ? "ring cell " : "cell ") << Cell(r, c) << " holds "
                                                   << value;
            }
        }
    }
    // The grid keeps only top and right walls, so the other two sides are read from the neighbour
    // that shares them.
    return IsPerfectMaze(rows, columns, [&](int r, int c, Side side) {
        switch (side) {
        case Side::Top: return (grid[r][c] & maze::WallTop) != 0;
        case Side::Right: return (grid[r][c] & maze::WallRight) != 0;
        // For the last interior row this reads the ring row below, whose value was checked above.
        case Side::Bottom: return (grid[r + 1][c] & maze::WallTop) != 0;
        // Column 1 has no stored left wall, so its answer is made up here: open in row 1, closed
        // in the others.
        case Side::Left: return c == 1 ? r != 1 : (grid[r][c - 1] & maze::WallRight) != 0;
        }
        return true;
    });
}

testing::AssertionResult IsPerfectMaze(const std::set<Edge>& walls, int rows, int columns) {
    constexpr int s = maze::CellSize;
    // Columns give x and rows give y. MakeEdge puts the smaller end first, as it did for the
    // stored edges, so a wall is found whichever way it was drawn.
    return IsPerfectMaze(rows, columns, [&](int r, int c, Side side) {
        const Point topLeft{c * s, r * s};
        const Point topRight{(c + 1) * s, r * s};
        const Point bottomLeft{c * s, (r + 1) * s};
        const Point bottomRight{(c + 1) * s, (r + 1) * s};
        switch (side) {
        case Side::Top: return walls.count(MakeEdge(topLeft, topRight)) != 0;
        case Side::Right: return walls.count(MakeEdge(topRight, bottomRight)) != 0;
        case Side::Bottom: return walls.count(MakeEdge(bottomLeft, bottomRight)) != 0;
        case Side::Left: return walls.count(MakeEdge(topLeft, bottomLeft)) != 0;
        }
        return true;
    });
}

}  // namespace test

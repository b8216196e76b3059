#include "maze/carvings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace maze {

namespace {

constexpr std::array<std::string_view, 10> Names = {
    "backtracker", "prim",        "kruskal",    "wilson",      "aldous-broder",
    "hunt-and-kill", "growing-tree", "sidewinder", "binary-tree", "eller",
};

constexpr auto KeepRight = static_cast<std::uint8_t>(~WallRight);
constexpr auto KeepTop = static_cast<std::uint8_t>(~WallTop);

// The carvings below work row by row and so belong to the rectangle; they
// write the walls straight into the grid. Rows and columns count the border.

// The top row is one corridor: each cell but the last opens east.
void OpenTopRow(TMaze& grid) {
    for (int col = 1; col < grid.Columns() - 2; ++col) grid[1][col] &= KeepRight;
}

// Every cell below the top row opens north or east, a coin deciding; the
// last column can only open north. The top row and the right column end as
// corridors.
void BinaryTree(TMaze& grid, TRandom& source) {
    OpenTopRow(grid);
    const int last = grid.Columns() - 2;
    for (int row = 2; row < grid.Rows() - 1; ++row) {
        std::uint8_t* line = grid[row];
        for (int col = 1; col < last; ++col) line[col] &= carve::Coin(source) ? KeepTop : KeepRight;
        line[last] &= KeepTop;
    }
}

// Below the top row, each row is cut into runs: a coin decides whether the
// run goes on east; when it ends (always at the last column) one random
// cell of the run opens north.
void Sidewinder(TMaze& grid, TRandom& source) {
    OpenTopRow(grid);
    const int last = grid.Columns() - 2;
    for (int row = 2; row < grid.Rows() - 1; ++row) {
        std::uint8_t* line = grid[row];
        int runStart = 1;
        for (int col = 1; col <= last; ++col) {
            if (col < last && carve::Coin(source)) {
                line[col] &= KeepRight;
                continue;
            }
            const auto length = static_cast<std::uint32_t>(col - runStart + 1);
            line[runStart + static_cast<int>(source.Below(length))] &= KeepTop;
            runStart = col + 1;
        }
    }
}

// Eller's, row by row with the sets of the current row alone: neighbours
// in different sets join east on a coin (all of them in the last row); then
// each cell opens south on a coin, and the last cell of a set none of whose
// cells has opened south opens it anyway. The sets are labelled 0 to
// width - 1 afresh for every row, a forest of parent links joining them.
void Eller(TMaze& grid, TRandom& source) {
    const int width = grid.Columns() - 2;
    const int lastRow = grid.Rows() - 2;
    const auto n = static_cast<std::size_t>(width);
    std::vector<std::uint32_t> set(n), parent(n), left(n), next(n), relabel(n);
    std::vector<std::uint8_t> wentDown(n);
    for (std::uint32_t i = 0; i < n; ++i) set[i] = i;
    const auto find = [&parent](std::uint32_t x) {
        while (parent[x] != x) {
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    };
    for (int row = 1; row <= lastRow; ++row) {
        std::uint8_t* line = grid[row];
        for (std::uint32_t i = 0; i < n; ++i) parent[i] = i;
        const bool last = row == lastRow;
        for (int col = 0; col + 1 < width; ++col) {
            const std::uint32_t a = find(set[static_cast<std::size_t>(col)]);
            const std::uint32_t b = find(set[static_cast<std::size_t>(col) + 1]);
            if (a == b || !(last || carve::Coin(source))) continue;
            parent[a] = b;
            line[col + 1] &= KeepRight;
        }
        if (last) break;
        std::fill(left.begin(), left.end(), 0u);
        std::fill(wentDown.begin(), wentDown.end(), std::uint8_t{0});
        std::fill(relabel.begin(), relabel.end(), UINT32_MAX);
        for (std::size_t col = 0; col < n; ++col) {
            set[col] = find(set[col]);
            ++left[set[col]];
        }
        std::uint8_t* below = grid[row + 1];
        std::uint32_t labels = 0;
        for (std::size_t col = 0; col < n; ++col) {
            const std::uint32_t s = set[col];
            --left[s];
            const bool down = carve::Coin(source) || (left[s] == 0 && !wentDown[s]);
            if (down) {
                wentDown[s] = 1;
                below[col + 1] &= KeepTop;
                if (relabel[s] == UINT32_MAX) relabel[s] = labels++;
                next[col] = relabel[s];
            } else {
                next[col] = labels++;  // a set of its own in the next row
            }
        }
        set.swap(next);
    }
}

// A short way from the entrance's cell (1, 1) to the exit's, as cells of
// the grid: one step off the outer ring, then right and down towards the
// cell inside the exit's corner, then out to the exit's cell; so only its
// first two and last two cells lie on the ring. Each step right or down is
// drawn in proportion to the steps left each way, so the way runs near the
// diagonal. A line that has its cap of cells turns: the other way forward
// if that has a step left, else sideways (and back later), so that the way
// is as short as a way with a turn in every cap cells can be. Needs an
// interior of 3 x 3 cells at least.
std::vector<CellId> ShortWay(const TMaze& grid, unsigned cap, TRandom& source) {
    enum : int { Right, Down, Left, Up };
    const int columns = grid.Columns();
    const int lastRow = grid.Rows() - 3;  // the inner cells' last row and column
    const int lastColumn = columns - 3;
    std::vector<CellId> way;
    int row = 1;
    int col = 1;
    int heading = -1;
    int moves = 0;  // steps of the current line
    const auto step = [&](int direction) {
        moves = direction == heading ? moves + 1 : 1;
        heading = direction;
        col += direction == Right ? 1 : direction == Left ? -1 : 0;
        row += direction == Down ? 1 : direction == Up ? -1 : 0;
        way.push_back(static_cast<CellId>(row * columns + col));
    };
    way.push_back(static_cast<CellId>(row * columns + col));
    const bool rightFirst = carve::Coin(source);
    step(rightFirst ? Right : Down);
    step(rightFirst ? Down : Right);
    while (row != lastRow || col != lastColumn) {
        const int down = lastRow - row;  // below 0 after a step down past it
        const int across = lastColumn - col;
        int direction = 0;
        if (across > 0 && down > 0)
            direction = source.Below(static_cast<std::uint32_t>(down + across)) < static_cast<std::uint32_t>(across)
                            ? Right
                            : Down;
        else
            direction = across > 0 ? Right : down > 0 ? Down : across < 0 ? Left : Up;
        if (heading == direction && moves + 1 >= static_cast<int>(cap)) {
            // The line turns: forward the other way, back if past it, else
            // out sideways where there is room.
            if (direction == Right || direction == Left)
                direction = down > 0 ? Down : down < 0 ? Up : row > 2 ? Up : Down;
            else
                direction = across > 0 ? Right : across < 0 ? Left : col > 2 ? Left : Right;
        }
        step(direction);
    }
    // Out to the exit's cell, the line turning where it must.
    const bool full = moves + 1 >= static_cast<int>(cap);
    const bool downLast = full ? heading == Right : carve::Coin(source);
    step(downLast ? Down : Right);
    step(downLast ? Right : Down);
    return way;
}

// Prim's from a short way drawn first (ShortWay), its lines capped unless
// cap is 0: the way is opened, visited and its lines recorded from the
// exit's cell, where every carving's ways end, back to the entrance's.
template <class L>
void PrimFromAShortWay(TMaze& grid, TRandom& source, unsigned cap, L lines) {
    RectGrid g(grid);
    const std::vector<CellId> way = ShortWay(grid, cap != 0 ? cap : static_cast<unsigned>(INT_MAX), source);
    const auto slotTo = [&grid](CellId from, CellId to) {
        const auto step = static_cast<std::ptrdiff_t>(to) - static_cast<std::ptrdiff_t>(from);
        return step == 1 ? 0u : step == grid.Columns() ? 1u : step == -1 ? 2u : 3u;
    };
    g.Visit(way.back());
    lines.Start(way.back());
    for (std::size_t i = way.size() - 1; i > 0; --i) {
        const unsigned slot = slotTo(way[i], way[i - 1]);
        g.Open(way[i], slot);
        g.Visit(way[i - 1]);
        lines.Stepped(way[i], slot, way[i - 1]);
    }
    carve::Prim(g, source, lines, way);
}

}  // namespace

std::span<const std::string_view> AlgorithmNames() { return Names; }

std::string_view AlgorithmName(Algorithm algorithm) { return Names[static_cast<std::size_t>(algorithm)]; }

std::optional<Algorithm> AlgorithmByName(std::string_view name) {
    for (const Algorithm a : Algorithms)
        if (AlgorithmName(a) == name) return a;
    return std::nullopt;
}

void MakeMazeWith(TMaze& grid, int rows, int columns, const Carving& carving, TRandom& source) {
    if (carving.algorithm == Algorithm::Backtracker) {
        MakeMazeWith(grid, rows, columns, source);
        return;
    }
    detail::CheckMazeSize(rows, columns);
    grid.Resize(rows, columns);
    detail::FillGrid(grid[0], rows, columns);
    RectGrid g(grid);
    // The square's own forms: prim's from a short way drawn first, and the
    // carvings by rows and columns; the other walks as on every grid.
    const bool shortWay = carving.algorithm == Algorithm::Prim && carving.shortWayFirst && rows >= 5 && columns >= 5;
    switch (carving.algorithm) {
        case Algorithm::Sidewinder: Sidewinder(grid, source); break;
        case Algorithm::BinaryTree: BinaryTree(grid, source); break;
        case Algorithm::Eller: Eller(grid, source); break;
        default:
            if (shortWay && carving.longestStraight != 0)
                PrimFromAShortWay(grid, source, carving.longestStraight, carve::Lines<RectGrid>(g, carving.longestStraight));
            else if (shortWay)
                PrimFromAShortWay(grid, source, 0, carve::NoLines{});
            else
                CarveDescription(g, carving, source);
            break;
    }
    // The row-by-row carvings never mark cells; every finished cell holds
    // Visited, as the depth-first walk leaves it.
    if (carving.algorithm == Algorithm::Sidewinder || carving.algorithm == Algorithm::BinaryTree ||
        carving.algorithm == Algorithm::Eller) {
        for (int row = 1; row < rows - 1; ++row)
            for (int col = 1; col < columns - 1; ++col) grid[row][col] |= Visited;
    }
    grid[rows - 2][columns - 2] &= static_cast<std::uint8_t>(~WallRight);
}

void MakeMaze(TMaze& grid, int rows, int columns, const Carving& carving) {
    MakeMazeWith(grid, rows, columns, carving, ProcessRandom());
}

}  // namespace maze

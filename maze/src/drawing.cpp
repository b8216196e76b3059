#include "maze/drawing.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "maze/buffer.h"

namespace maze {

int MulDiv(int a, int m, int d) {
    if (d == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * m;
    const bool negative = (product < 0) != (d < 0);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t divisor = static_cast<std::uint64_t>(d < 0 ? -static_cast<std::int64_t>(d) : d);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return -1;
    const int result = static_cast<int>(quotient);
    return negative ? -result : result;
}

Frame PictureFrame(int pictureWidth, int pictureHeight, const ReferenceDevice& device) {
    return {MulDiv(pictureWidth, device.horzSizeMm * 100, device.horzRes),
            MulDiv(pictureHeight, device.vertSizeMm * 100, device.vertRes)};
}

detail::WallBits::WallBits(const TMaze& grid)
    : rows(grid.Rows()),
      words(static_cast<std::size_t>(grid.Columns() + 63) / 64),
      top(static_cast<std::size_t>(rows) * words),
      right(static_cast<std::size_t>(rows) * words) {
    const int cols = grid.Columns();
    for (int r = 1; r <= rows - 1; ++r) {
        for (std::size_t w = 0; w < words; ++w) {
            const int first = static_cast<int>(64 * w);
            const int count = std::min(64, cols - first);
            const std::uint8_t* cells = grid[r] + first;
            // Cells 1 to cols - 2 only: border cells hold every wall.
            std::uint64_t inside = ~std::uint64_t{0};
            if (w == 0) inside &= ~std::uint64_t{1};
            if (first + count == cols) inside &= ~(std::uint64_t{1} << (count - 1));
            std::uint64_t tops = 0, rights = 0;
            GatherBits(cells, count, tops, rights);
            // The bottom border row's tops are the bottom outline.
            top[Index(r, w)] = tops & inside;
            if (r == rows - 1) continue;
            // The border cell before the row holds the left outline,
            // open beside the first cell: the entrance.
            const std::uint64_t sides = inside | (w == 0 && r != 1 ? 1 : 0);
            right[Index(r, w)] = rights & sides;
        }
    }
}

std::size_t MaxWallRuns(const TMaze& grid) {
    // Every other wall of a row's tops on its own, and every vertical wall.
    const auto rows = static_cast<std::size_t>(grid.Rows());
    const auto cols = static_cast<std::size_t>(grid.Columns());
    return rows * (cols / 2 + 1) + rows * cols;
}

std::vector<DrawOp> DrawMaze(const TMaze& grid) {
    std::vector<DrawOp> ops;
    ops.reserve(3 * static_cast<std::size_t>(grid.Rows() - 2) * static_cast<std::size_t>(grid.Columns() - 2) + 4);
    ForEachDrawOp(grid, [&ops](bool line, int x, int y) { ops.push_back({line, x, y}); });
    return ops;
}

namespace {

// Directions as the carving numbers them, clockwise on the picture (y runs
// down): east, south, west, north.
constexpr int RowStep[4] = {0, 1, 0, -1};
constexpr int ColumnStep[4] = {1, 0, -1, 0};

// The moves of a follower that keeps one hand on the wall: for each cell's
// openings (bit d: the wall towards d is open) and the heading it entered
// with, the heading it leaves with, and the step to the next cell's index.
struct HandRule {
    std::ptrdiff_t offset[64];
    std::uint8_t heading[64];

    HandRule(std::ptrdiff_t columns, bool rightHand) {
        const std::ptrdiff_t step[4] = {1, columns, -1, -columns};
        for (unsigned openings = 0; openings < 16; ++openings) {
            for (unsigned h = 0; h < 4; ++h) {
                // The hand's side first, then straight on, the other side, back.
                const unsigned side = rightHand ? 1 : 3;
                const unsigned order[4] = {(h + side) & 3u, h, (h + 4 - side) & 3u, (h + 2) & 3u};
                unsigned to = 4;  // walled in on all sides: stays put
                for (const unsigned d : order) {
                    if ((openings >> d) & 1u) {
                        to = d;
                        break;
                    }
                }
                offset[openings * 4 + h] = to == 4 ? 0 : step[to];
                heading[openings * 4 + h] = static_cast<std::uint8_t>(to == 4 ? h : to);
            }
        }
    }
};

}  // namespace

std::vector<GridCell> FindAnswerPath(const TMaze& grid) {
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    if (rows < 3 || cols < 3) throw InvalidMazeSize(rows, cols);
    const std::uint8_t* cells = grid[0];
    const std::ptrdiff_t w = cols;
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    const std::size_t interior = static_cast<std::size_t>(rows - 2) * static_cast<std::size_t>(cols - 2);
    const std::ptrdiff_t start = w + 1;
    const std::ptrdiff_t goal = (rows - 2) * w + (cols - 2);

    // Every interior cell's openings, bit d set where the wall towards
    // direction d is open. A cell holds its own top and right walls; its
    // bottom is the top of the cell below and its left the right of the cell
    // before. Border cells hold every wall, so no walk leaves the interior;
    // the exit is closed for the walks, which start there too. Walks never
    // stand on a border cell, so those are left unwritten.
    const auto openings = MakeUnsetArray<std::uint8_t>(count);
    // Per cell the heading it was first entered with, plus one, by walks
    // that set out from the entrance and from the exit; 0 where none came
    // yet. A walk from a cell enters every other cell first from the side of
    // that cell, so these lead back to it. Two arrays rather than two fields
    // of one: the walks' stores then stay out of each other's way.
    const auto fromEntrance = MakeUnsetArray<std::uint8_t>(count);
    const auto fromExit = MakeUnsetArray<std::uint8_t>(count);
    std::uint8_t* const from[2] = {fromEntrance.get(), fromExit.get()};
    for (int r = 1; r <= rows - 2; ++r) {
        const std::uint8_t* row = cells + r * w;
        const std::ptrdiff_t at = r * w;
        for (std::ptrdiff_t c = 1; c <= w - 2; ++c) {
            const auto walls = static_cast<unsigned>(((row[c] & WallRight) >> 1) | ((row[c + w] & WallTop) << 1) |
                                                     ((row[c - 1] & WallRight) << 1) | ((row[c] & WallTop) << 3));
            openings[static_cast<std::size_t>(at + c)] = static_cast<std::uint8_t>(~walls & 0xFu);
            fromEntrance[static_cast<std::size_t>(at + c)] = 0;
            fromExit[static_cast<std::size_t>(at + c)] = 0;
        }
    }
    openings[static_cast<std::size_t>(goal)] &= static_cast<std::uint8_t>(~1u);
    constexpr std::uint8_t Root = 5;
    constexpr unsigned EntranceSide = 0;
    constexpr unsigned ExitSide = 1;
    fromEntrance[static_cast<std::size_t>(start)] = Root;
    fromExit[static_cast<std::size_t>(goal)] = Root;

    // Four walks that keep a hand on the wall: from the entrance heading
    // east as they came in, one with the right hand and one with the left,
    // and the same from the exit heading west. In a perfect maze a walk
    // with its left hand from the entrance goes the way the right-hand walk
    // from the exit goes, backwards, and the other two alike; the search
    // ends as soon as a walk from one end enters a cell that one from the
    // other end has been in, about half way. The moves are table look-ups
    // without a branch, and the four chains of look-ups run side by side.
    static_assert(WallTop == 1 && WallRight == 2);
    const HandRule right(w, true);
    const HandRule left(w, false);
    std::ptrdiff_t a = start, b = start, c = goal, d = goal;
    unsigned ha = 0, hb = 0, hc = 2, hd = 2;
    const auto enter = [&from](std::ptrdiff_t i, unsigned heading, unsigned side) {
        // Kept where set, else set; by arithmetic, as whether a walk comes
        // to a cell for the first time is a branch the processor cannot
        // predict.
        std::uint8_t& entered = from[side][i];
        const unsigned first = 0u - static_cast<unsigned>(entered == 0);
        entered = static_cast<std::uint8_t>(entered | ((heading + 1) & first));
    };
    const auto by = [&from](std::ptrdiff_t i, unsigned side) { return unsigned{from[side][i]}; };
    // A hand on the wall walks each side of a wall once at most.
    const std::size_t limit = 4 * interior + 4;
    std::ptrdiff_t meeting = -1;
    for (std::size_t moves = 0; meeting < 0; ++moves) {
        if (moves == limit) throw std::logic_error("the maze has no way to its exit");
        const unsigned ka = openings[static_cast<std::size_t>(a)] * 4u + ha;
        const unsigned kb = openings[static_cast<std::size_t>(b)] * 4u + hb;
        const unsigned kc = openings[static_cast<std::size_t>(c)] * 4u + hc;
        const unsigned kd = openings[static_cast<std::size_t>(d)] * 4u + hd;
        a += right.offset[ka];
        ha = right.heading[ka];
        b += left.offset[kb];
        hb = left.heading[kb];
        c += right.offset[kc];
        hc = right.heading[kc];
        d += left.offset[kd];
        hd = left.heading[kd];
        enter(a, ha, EntranceSide);
        enter(b, hb, EntranceSide);
        enter(c, hc, ExitSide);
        enter(d, hd, ExitSide);
        if ((by(a, ExitSide) | by(b, ExitSide) | by(c, EntranceSide) | by(d, EntranceSide)) != 0) {
            meeting = by(a, ExitSide) ? a : by(b, ExitSide) ? b : by(c, EntranceSide) ? c : d;
        }
    }

    // The meeting cell is on the way from each end, but maybe in a dead end
    // off the path: where the ways back to the two ends first part is the
    // path's cell they share.
    const std::ptrdiff_t step[4] = {1, w, -1, -w};
    const auto back = [&](std::ptrdiff_t i, unsigned side) { return i - step[by(i, side) - 1u]; };
    std::ptrdiff_t fork = meeting;
    while (fork != start && fork != goal && back(fork, EntranceSide) == back(fork, ExitSide))
        fork = back(fork, EntranceSide);
    // The headings back from the fork to each end, in one walk along each
    // way; the cells then follow from them without another walk through
    // the arrays. The buffers are only as long as the way is touched.
    const auto headings = MakeUnsetArray<std::uint8_t>(interior + 1);
    const auto collect = [&](unsigned side, std::ptrdiff_t end, std::uint8_t* out) {
        std::size_t n = 0;
        for (std::ptrdiff_t i = fork; i != end; ++n) {
            const unsigned h = by(i, side) - 1u;
            out[n] = static_cast<std::uint8_t>(h);
            i -= step[h];
            if (n == interior) throw std::logic_error("the maze's ways back do not end");
        }
        return n;
    };
    const std::size_t toEntrance = collect(EntranceSide, start, headings.get());
    const auto exitHeadings = MakeUnsetArray<std::uint8_t>(interior + 1);
    const std::size_t toExit = collect(ExitSide, goal, exitHeadings.get());

    // The path: the fork, the cells before it back to the entrance, and the
    // cells after it on to the exit.
    std::vector<GridCell> path(toEntrance + 1 + toExit);
    const GridCell forkCell{static_cast<int>(fork / w), static_cast<int>(fork % w)};
    path[toEntrance] = forkCell;
    GridCell cell = forkCell;
    for (std::size_t k = 0; k < toEntrance; ++k) {
        cell.row -= RowStep[headings[k]];
        cell.column -= ColumnStep[headings[k]];
        path[toEntrance - 1 - k] = cell;
    }
    cell = forkCell;
    for (std::size_t k = 0; k < toExit; ++k) {
        cell.row -= RowStep[exitHeadings[k]];
        cell.column -= ColumnStep[exitHeadings[k]];
        path[toEntrance + 1 + k] = cell;
    }
    return path;
}

std::vector<PicturePoint> AnswerPolyline(const TMaze& grid, const std::vector<GridCell>& path) {
    constexpr double s = CellSize;
    const auto centre = [](const GridCell& c) { return PicturePoint{(c.column + 0.5) * s, (c.row + 0.5) * s}; };
    // Every cell's centre is written, but kept only where the way turns:
    // turns are random, and a branch on them would be mispredicted half the
    // time.
    std::vector<PicturePoint> points(path.size() + 2);
    std::size_t n = 0;
    points[n++] = {s, 1.5 * s};  // the entrance, on the first cell's left side
    // The way comes in and goes out eastwards.
    GridCell heading{0, 1};
    for (std::size_t i = 1; i < path.size(); ++i) {
        const GridCell next{path[i].row - path[i - 1].row, path[i].column - path[i - 1].column};
        points[n] = centre(path[i - 1]);
        n += static_cast<unsigned>((next.row ^ heading.row) | (next.column ^ heading.column)) != 0;
        heading = next;
    }
    points.resize(n);
    if (!path.empty() && heading != GridCell{0, 1}) points.push_back(centre(path.back()));
    points.push_back({(grid.Columns() - 1) * s, (grid.Rows() - 1.5) * s});  // the exit, on the last cell's right side
    return points;
}

}  // namespace maze

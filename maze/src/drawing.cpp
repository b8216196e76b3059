#include "maze/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Cells are indexed row by row over the whole grid, border included; the
// same signed type holds the indices and the steps between them.
using Index = std::ptrdiff_t;

// Directions as the carving numbers them, clockwise on the picture (y runs
// down): east, south, west, north.
constexpr int RowStep[4] = {0, 1, 0, -1};
constexpr int ColumnStep[4] = {1, 0, -1, 0};

// The moves of a follower that keeps one hand on the wall: for each cell's
// openings (bit d: the wall towards d is open) and the heading it entered
// with, the heading it leaves with, and the step to the next cell's index.
struct HandRule {
    Index offset[64];
    std::uint8_t heading[64];

    HandRule(Index columns, bool rightHand) {
        const Index step[4] = {1, columns, -1, -columns};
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

// The ends the walks set out from. Per cell and end, the search keeps the
// heading the cell was first entered with by a walk from that end, plus one;
// 0 where none came yet, Root at the end itself. A walk from a cell enters
// every other cell first from the side of that cell, so these lead back to it.
enum Side : unsigned { EntranceSide, ExitSide };
constexpr std::uint8_t Root = 5;

// What a search needs, one byte a cell each: every interior cell's
// openings, and the headings from each end in arrays of their own, so that
// the walks' stores stay out of each other's way. Walks never stand on a
// border cell, so those bytes are left unwritten.
struct Search {
    Index columns = 0;
    Index interior = 0;
    Index start = 0;
    Index goal = 0;
    std::unique_ptr<std::uint8_t[]> openings;
    std::unique_ptr<std::uint8_t[]> from[2];
};

// A cell holds its own top and right walls; its bottom is the top of the
// cell below and its left the right of the cell before. Border cells hold
// every wall, so no walk leaves the interior; the exit is closed for the
// walks, which start there too.
Search PrepareSearch(const TMaze& grid) {
    Search s;
    const Index rows = grid.Rows();
    s.columns = grid.Columns();
    s.interior = (rows - 2) * (s.columns - 2);
    s.start = s.columns + 1;
    s.goal = (rows - 2) * s.columns + (s.columns - 2);
    const auto cells = static_cast<std::size_t>(rows * s.columns);
    s.openings = MakeUnsetArray<std::uint8_t>(cells);
    s.from[EntranceSide] = MakeUnsetArray<std::uint8_t>(cells);
    s.from[ExitSide] = MakeUnsetArray<std::uint8_t>(cells);
    const std::uint8_t* const walls = grid[0];
    std::uint8_t* const open = s.openings.get();
    std::uint8_t* const fromEntrance = s.from[EntranceSide].get();
    std::uint8_t* const fromExit = s.from[ExitSide].get();
    const Index w = s.columns;
    for (Index i = w + 1; i < (rows - 1) * w; i += w) {
        for (Index c = i; c < i + w - 2; ++c) {
            const auto closed = static_cast<unsigned>(((walls[c] & WallRight) >> 1) | ((walls[c + w] & WallTop) << 1) |
                                                      ((walls[c - 1] & WallRight) << 1) | ((walls[c] & WallTop) << 3));
            open[c] = static_cast<std::uint8_t>(~closed & 0xFu);
            fromEntrance[c] = 0;
            fromExit[c] = 0;
        }
    }
    open[s.goal] &= static_cast<std::uint8_t>(~1u);
    fromEntrance[s.start] = Root;
    fromExit[s.goal] = Root;
    return s;
}

// Four walks that keep a hand on the wall: from the entrance heading east as
// they came in, one with the right hand and one with the left, and the same
// from the exit heading west. In a perfect maze a walk with its left hand
// from the entrance goes the way the right-hand walk from the exit goes,
// backwards, and the other two alike. The search ends as soon as a walk from
// one end enters a cell that one from the other end has been in, about half
// way. That cell is on the path: a cell off it hangs from a cell of the
// path, which every walk to it passes first, so the walks meet there at the
// latest. The moves are table look-ups without a branch, and the four
// chains of look-ups run side by side.
Index WalkUntilTheEndsMeet(Search& s) {
    static_assert(WallTop == 1 && WallRight == 2);
    const HandRule right(s.columns, true);
    const HandRule left(s.columns, false);
    const std::uint8_t* const open = s.openings.get();
    std::uint8_t* const from[2] = {s.from[EntranceSide].get(), s.from[ExitSide].get()};
    const auto enter = [&from](Index i, unsigned heading, Side side) {
        // Kept where set, else set; by arithmetic, as whether a walk comes
        // to a cell for the first time is a branch the processor cannot
        // predict.
        std::uint8_t& entered = from[side][i];
        const unsigned first = 0u - static_cast<unsigned>(entered == 0);
        entered = static_cast<std::uint8_t>(entered | ((heading + 1) & first));
    };
    // 0 or 1, so that four of them are joined with | without a branch.
    const auto seen = [&from](Index i, Side side) { return static_cast<unsigned>(from[side][i] != 0); };
    Index a = s.start, b = s.start, c = s.goal, d = s.goal;
    unsigned ha = 0, hb = 0, hc = 2, hd = 2;
    // A hand on the wall walks each side of a wall once at most.
    const Index limit = 4 * s.interior + 4;
    for (Index moves = 0; moves < limit; ++moves) {
        const unsigned ka = open[a] * 4u + ha;
        const unsigned kb = open[b] * 4u + hb;
        const unsigned kc = open[c] * 4u + hc;
        const unsigned kd = open[d] * 4u + hd;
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
        if (seen(a, ExitSide) | seen(b, ExitSide) | seen(c, EntranceSide) | seen(d, EntranceSide)) {
            return seen(a, ExitSide) ? a : seen(b, ExitSide) ? b : seen(c, EntranceSide) ? c : d;
        }
    }
    throw std::logic_error("the maze has no way to its exit");
}

// A way back from a cell to one end: the heading each of its cells was
// first entered with, from the cell on.
struct WayBack {
    std::unique_ptr<std::uint8_t[]> headings;
    Index length = 0;
};

// The way back from a cell to the end the walks of that side set out from,
// in one walk along it, into a buffer only as long as the way is touched.
WayBack FindWayBack(const Search& s, Side side, Index cell) {
    const Index step[4] = {1, s.columns, -1, -s.columns};
    const std::uint8_t* const from = s.from[side].get();
    const Index end = side == EntranceSide ? s.start : s.goal;
    WayBack way{MakeUnsetArray<std::uint8_t>(static_cast<std::size_t>(s.interior + 1))};
    std::uint8_t* const out = way.headings.get();
    for (Index i = cell; i != end; ++way.length) {
        if (way.length == s.interior) throw std::logic_error("the maze's ways back do not end");
        const unsigned h = from[i] - 1u;
        out[way.length] = static_cast<std::uint8_t>(h);
        i -= step[h];
    }
    return way;
}

// The path's cells from the entrance (1, 1) along the way back to it, last
// heading first, to the cell the ways share, then on to the exit against
// the headings of the way back from there.
std::vector<GridCell> JoinWays(const WayBack& toEntrance, const WayBack& toExit) {
    std::vector<GridCell> path(static_cast<std::size_t>(toEntrance.length + 1 + toExit.length));
    GridCell* const out = path.data();
    const std::uint8_t* const forth = toEntrance.headings.get();
    const std::uint8_t* const back = toExit.headings.get();
    GridCell cell{1, 1};
    out[0] = cell;
    for (Index k = toEntrance.length - 1; k >= 0; --k) {
        cell.row += RowStep[forth[k]];
        cell.column += ColumnStep[forth[k]];
        out[toEntrance.length - k] = cell;
    }
    for (Index k = 0; k < toExit.length; ++k) {
        cell.row -= RowStep[back[k]];
        cell.column -= ColumnStep[back[k]];
        out[toEntrance.length + 1 + k] = cell;
    }
    return path;
}

}  // namespace

std::vector<GridCell> FindAnswerPath(const TMaze& grid) {
    if (grid.Rows() < 3 || grid.Columns() < 3) throw InvalidMazeSize(grid.Rows(), grid.Columns());
    Search search = PrepareSearch(grid);
    const Index meeting = WalkUntilTheEndsMeet(search);
    return JoinWays(FindWayBack(search, EntranceSide, meeting), FindWayBack(search, ExitSide, meeting));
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

std::array<MarkPolygon, 2> EntranceExitMarks(const TMaze& grid, double stretch) {
    // In a cell's own units: a shaft three units high from x 2 to 8, a head
    // from 8 to a tip two units wide at 13, symmetric about the middle 7.5,
    // clear of the walls' square caps at the cell's side even at 7 units.
    static constexpr PicturePoint Arrow[8] = {{2, 6}, {8, 6}, {8, 3}, {13, 7}, {13, 8}, {8, 12}, {8, 9}, {2, 9}};
    // Stretched about the tip going in and about the tail coming out, so
    // that each keeps its gap to the outline.
    const auto at = [stretch](int column, int row, double anchorX) {
        MarkPolygon mark;
        for (std::size_t i = 0; i < mark.size(); ++i)
            mark[i] = {column * CellSize + anchorX + (Arrow[i].x - anchorX) * stretch,
                       row * CellSize + 7.5 + (Arrow[i].y - 7.5) * stretch};
        return mark;
    };
    return {at(0, 1, CellSize - MarkGap), at(grid.Columns() - 1, grid.Rows() - 2, MarkGap)};
}

AnswerLine AnswerLineFor(double wallWidth, double cellWidth, AnswerStyle style, double least) {
    AnswerLine line;
    line.width = std::max(AnswerWallRatio * wallWidth, least);
    const double room = cellWidth - wallWidth - 2 * cellWidth / 20;
    line.dashed = style == AnswerStyle::Dashed || line.width > room + 1e-9;
    if (line.width > room) line.width = std::max(room, wallWidth / 2);
    // Dashes of about half a cell, gaps of a third: never in step with the
    // cells, so no run of the answer looks like a wall.
    line.dash = cellWidth * 8 / CellSize;
    line.gap = cellWidth * 5 / CellSize;
    return line;
}

double RelativeLuminance(std::uint32_t colour) {
    const auto linear = [](unsigned channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour & 0xFFu) + 0.7152 * linear((colour >> 8) & 0xFFu) +
           0.0722 * linear((colour >> 16) & 0xFFu);
}

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Message AnswerContrastRefusal(std::uint32_t wallColour, std::uint32_t answerColour) {
    const double ratio = ContrastRatio(wallColour, answerColour);
    if (ratio >= MinAnswerContrast) return {};
    const auto hex = [](std::uint32_t bgr) {
        char text[8];
        std::snprintf(text, sizeof text, "%02x%02x%02x", bgr & 0xFFu, (bgr >> 8) & 0xFFu, (bgr >> 16) & 0xFFu);
        return std::string(text);
    };
    // Two decimals, cut rather than rounded, so that no ratio refused shows as 3.
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.2f", std::floor(ratio * 100) / 100);
    return Message("壁の色 %1$s と答えの色 %2$s のコントラスト比は %3$s:1 で、%4$s:1 に足りません。白黒で複写すると答えが壁と"
                   "見分けられません",
                   {hex(wallColour), hex(answerColour), shown, std::to_string(static_cast<int>(MinAnswerContrast))});
}

}  // namespace maze

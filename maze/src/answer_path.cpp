#include "maze/answer_path.h"

#include <memory>
#include <stdexcept>

#include "maze/buffer.h"

namespace maze {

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

// Border cells hold every wall, so no walk leaves the interior; the exit is
// closed for the walks, which start there too.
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
            open[c] = static_cast<std::uint8_t>(OpenSides(walls + c, w));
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

}  // namespace maze

// The carvings written against a grid's description (GridDescription,
// grids/description.h; RectGrid is the first); included by carvings.h.
// None recurses; each takes its draws from the source alone.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace maze {
namespace carve {

// For the masks of up to six slots: how many slots each holds, and its
// k-th slot from the lowest. Looked up, as counting the bits is a library
// call without the instruction and skipping k of them a branch that the
// random k mispredicts.
struct SlotTable {
    std::uint8_t count[64];
    std::uint8_t nth[64][8];
};

constexpr SlotTable MakeSlotTable() {
    SlotTable t{};
    for (unsigned mask = 0; mask < 64; ++mask) {
        unsigned k = 0;
        for (unsigned s = 0; s < 6; ++s)
            if ((mask >> s) & 1u) t.nth[mask][k++] = static_cast<std::uint8_t>(s);
        t.count[mask] = static_cast<std::uint8_t>(k);
    }
    return t;
}

inline constexpr SlotTable Slots6 = MakeSlotTable();

// One of the slots in the non-empty mask, each equally likely. With four
// slots this is the depth-first walk's own draw among directions.
template <class G>
unsigned PickSlot(TRandom& source, unsigned mask) {
    if constexpr (G::Slots == 4) {
        return DrawAmong(source, mask);
    } else {
        static_assert(G::Slots <= 6, "the slot table's masks");
        // One draw among the slots of the mask alone, rather than draws
        // among all the slots until one is in it.
        return Slots6.nth[mask][source.Below(Slots6.count[mask])];
    }
}

inline bool Coin(TRandom& source) { return (source.Draw() & 1u) != 0; }

// The generator's state and the grid's description in locals of the
// carving's own while it runs, the state put back when it ends: a store to
// a cell's byte may alias anything, so through the references each draw
// would store the state to memory and each step load the grid's fields.
template <class G>
class Locals {
public:
    Locals(G& g, TRandom& source) : grid(g), random(source), source_(source) {}
    ~Locals() { source_ = random; }
    Locals(const Locals&) = delete;
    Locals& operator=(const Locals&) = delete;

    G grid;
    TRandom random;

private:
    TRandom& source_;
};

// The randomised depth-first walk, with its open path on an explicit stack.
template <class G>
void Backtracker(G& grid, TRandom& from) {
    Locals<G> locals(grid, from);
    G& g = locals.grid;
    TRandom& source = locals.random;
    std::uint32_t* const stack = g.CellScratch();
    std::uint32_t* top = stack;
    const CellId start = g.Start();
    g.Visit(start);
    *top = start;
    for (;;) {
        const unsigned open = g.UnvisitedSlots(*top);
        if (open == 0) {
            if (top == stack) return;
            --top;
            continue;
        }
        const unsigned s = PickSlot<G>(source, open);
        g.Open(*top, s);
        const CellId next = g.Neighbour(*top, s);
        g.Visit(next);
        *++top = next;
    }
}

// No cap on the lines: every step the carving draws is allowed.
struct NoLines {
    static constexpr bool Capped = false;
    void Start(CellId) {}
    unsigned Allowed(CellId, unsigned open) const { return open; }
    bool Allows(CellId, unsigned) const { return true; }
    void Stepped(CellId, unsigned, CellId) {}
};

// The straight lines of a carving that grows a tree from its start: for
// each cell carved, the slot it was entered by and the cells of the straight
// line that ends in it, its first corner included. A step that would carry a
// line on past cap cells is not allowed, so that no way from a cell to the
// start (and so no answer, the start being the exit's cell) holds a longer
// line. A byte a cell, in the grid's scratch.
template <class G>
class Lines {
public:
    static constexpr bool Capped = true;
    static_assert(G::Slots <= 6, "a slot and one more in three bits");
    static constexpr unsigned MaxCap = 30;  // a line's cells in the other five bits

    Lines(G& g, unsigned cap)
        : cap_(cap), line_(reinterpret_cast<std::uint8_t*>(g.Scratch(g.CellLimit() / 4 + 1))) {
        if (cap < 2 || cap > MaxCap) throw std::invalid_argument("a straight line is capped at 2 to 30 cells");
    }

    void Start(CellId c) { line_[c] = 1u << SlotBits; }
    // The slots of open a step from c may take.
    unsigned Allowed(CellId c, unsigned open) const {
        const unsigned line = line_[c];
        const unsigned entered = line & SlotMask;
        return entered != 0 && (line >> SlotBits) >= cap_ ? open & ~(1u << (entered - 1)) : open;
    }
    bool Allows(CellId c, unsigned slot) const { return Allowed(c, 1u << slot) != 0; }
    // The step from a carved cell through the slot into the cell to.
    void Stepped(CellId from, unsigned slot, CellId to) {
        const unsigned line = line_[from];
        const unsigned cells = (line & SlotMask) == slot + 1 ? std::min((line >> SlotBits) + 1, MaxCap + 1) : 2;
        line_[to] = static_cast<std::uint8_t>(cells << SlotBits | (slot + 1));
    }

private:
    static constexpr unsigned SlotBits = 3;  // the slot entered by, plus one; 0 at the start
    static constexpr unsigned SlotMask = (1u << SlotBits) - 1;
    unsigned cap_;
    std::uint8_t* line_;
};

// Of the visited neighbours of c, the ones c may join without a line past
// the cap.
template <class G, class L>
unsigned JoinableSlots(const G& g, const L& lines, CellId c) {
    const unsigned visited = g.VisitedSlots(c);
    if constexpr (!L::Capped) {
        return visited;
    } else {
        unsigned allowed = 0;
        for (unsigned m = visited; m != 0; m &= m - 1) {
            const auto s = static_cast<unsigned>(std::countr_zero(m));
            if (lines.Allows(g.Neighbour(c, s), G::Opposite(s))) allowed |= 1u << s;
        }
        return allowed;
    }
}

// c joins its visited neighbour in the slot.
template <class G, class L>
void Join(G& g, L& lines, CellId c, unsigned slot) {
    g.Open(c, slot);
    g.Visit(c);
    lines.Stepped(g.Neighbour(c, slot), G::Opposite(slot), c);
}

// After a capped carving, the cells it passed by that nothing reached: in
// the cells' order, each beside a visited cell joins one (within the cap
// where it can; where not, the cap is broken, which a rated maze's check
// finds) and the carving grows on from it (growFrom(c)). A cell with no
// visited neighbour lies in a pocket beside such cells, so each sweep joins
// one at least. visited counts the visited cells.
template <class G, class L, class F>
void JoinPassedBy(G& g, TRandom& source, L& lines, std::uint32_t& visited, F&& growFrom) {
    const CellId limit = g.CellLimit();
    while (visited < g.CellCount()) {
        for (CellId c = 0; c < limit; ++c) {
            if (!g.IsCell(c) || g.Visited(c)) continue;
            const unsigned beside = g.VisitedSlots(c);
            if (beside == 0) continue;
            const unsigned joinable = JoinableSlots(g, lines, c);
            Join(g, lines, c, PickSlot<G>(source, joinable != 0 ? joinable : beside));
            ++visited;
            growFrom(c);
        }
    }
}

// Prim's, as commonly simplified: a random cell of the frontier (the cells
// beside the carved part) joins a random carved neighbour, and its fresh
// neighbours join the frontier. Order within the frontier does not matter,
// so a taken cell's place is filled by the last one. With lines capped, a
// cell that can join no neighbour within the cap leaves the frontier until
// another neighbour of it is carved.
//
// The tree may start from cells already carved (tree: a tree that holds the
// start, each cell visited and its line recorded) rather than the start
// alone.
template <class G, class L = NoLines>
void Prim(G& g, TRandom& source, L lines = {}, std::span<const CellId> tree = {}) {
    std::uint32_t* const frontier = g.CellScratch();
    std::uint32_t size = 0;
    auto visited = static_cast<std::uint32_t>(std::max<std::size_t>(tree.size(), 1));
    const auto grow = [&](CellId c, std::uint32_t& n) {
        for (unsigned fresh = g.FreshSlots(c); fresh != 0; fresh &= fresh - 1) {
            const CellId next = g.Neighbour(c, static_cast<unsigned>(std::countr_zero(fresh)));
            g.Queue(next);
            frontier[n++] = next;
        }
    };
    // The frontier's size in a local while it runs, as the frontier's
    // entries could alias it.
    const auto carve = [&] {
        std::uint32_t n = size;
        while (n != 0) {
            const std::uint32_t i = source.Below(n);
            const CellId c = frontier[i];
            frontier[i] = frontier[--n];
            const unsigned joinable = JoinableSlots(g, lines, c);
            if constexpr (L::Capped) {
                if (joinable == 0) {
                    g.Unqueue(c);
                    continue;
                }
                ++visited;
            }
            Join(g, lines, c, PickSlot<G>(source, joinable));
            grow(c, n);
        }
        size = n;
    };
    if (tree.empty()) {
        g.Visit(g.Start());
        lines.Start(g.Start());
        grow(g.Start(), size);
    }
    for (const CellId c : tree) grow(c, size);
    carve();
    if constexpr (L::Capped)
        JoinPassedBy(g, source, lines, visited, [&](CellId c) {
            grow(c, size);
            carve();
        });
}

// A permutation of the indices below high x low that the draws decide: an
// index as a high part below high and a low part below low (index = high
// part x low + low part), four rounds of a Feistel network over the two
// parts, each round adding to one part, modulo its bound, an entry of a
// table of random entries that the other part picks. With the bounds about
// the square root of the indices wanted, few indices lie past them; four
// look-ups an index, where a function computed by multiplying would cost
// several times that.
class Shuffle {
public:
    // Bounds whose product is at least n (n of at least 1).
    struct Bounds {
        std::uint32_t high = 1;
        std::uint32_t low = 1;
    };
    static Bounds BoundsFor(std::uint64_t n) {
        auto low = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(n)));
        while (static_cast<std::uint64_t>(low) * low < n) ++low;
        return {static_cast<std::uint32_t>((n + low - 1) / low), low};
    }
    // The tables' entries for the bounds.
    static std::size_t TableEntries(Bounds b) { return 2 * (static_cast<std::size_t>(b.high) + b.low); }

    // tables: TableEntries(bounds) of them, filled here.
    Shuffle(Bounds bounds, TRandom& source, std::uint32_t* tables)
        : high_(bounds.high),
          low_(bounds.low),
          toHigh_{tables, tables + low_},
          toLow_{tables + 2 * static_cast<std::size_t>(low_), tables + 2 * static_cast<std::size_t>(low_) + high_} {
        for (std::uint32_t k = 0; k < 2 * low_; ++k) tables[k] = source.Below(high_);
        for (std::uint32_t k = 0; k < 2 * high_; ++k) tables[2 * static_cast<std::size_t>(low_) + k] = source.Below(low_);
    }
    // The index that the one of these parts goes to.
    std::uint64_t operator()(std::uint32_t high, std::uint32_t low) const {
        high = Add(high, toHigh_[0][low], high_);
        low = Add(low, toLow_[0][high], low_);
        high = Add(high, toHigh_[1][low], high_);
        low = Add(low, toLow_[1][high], low_);
        return static_cast<std::uint64_t>(high) * low_ + low;
    }
    std::uint32_t High() const { return high_; }
    std::uint32_t Low() const { return low_; }

private:
    static std::uint32_t Add(std::uint32_t x, std::uint32_t y, std::uint32_t bound) {
        const std::uint32_t sum = x + y;
        return sum >= bound ? sum - bound : sum;
    }

    std::uint32_t high_;
    std::uint32_t low_;
    const std::uint32_t* toHigh_[2];  // low_ entries each
    const std::uint32_t* toLow_[2];   // high_ entries each
};

// Joins the sets of x and y, each cell's parent a later cell or itself
// (a root), by Rem's method with splicing; false when they were one set.
inline bool Unite(std::uint32_t* parent, std::uint32_t x, std::uint32_t y) {
    for (;;) {
        std::uint32_t px = parent[x];
        std::uint32_t py = parent[y];
        if (px == py) return false;
        // x is made the cell of the earlier parent by a masked swap: which
        // one it is is random, and a branch on it mostly mispredicted.
        const std::uint32_t swap = 0u - static_cast<std::uint32_t>(px > py);
        const std::uint32_t cells = (x ^ y) & swap;
        const std::uint32_t parents = (px ^ py) & swap;
        x ^= cells;
        y ^= cells;
        px ^= parents;
        py ^= parents;
        parent[x] = py;
        if (x == px) return true;
        x = px;
    }
}

// Kruskal's: every wall between two cells in random order, opened where
// the cells lie in two different sets, whose union is then one set. The
// sets are a forest of parent links in the cell scratch, every link to a
// later cell, joined and searched at once by Rem's method with splicing
// (Unite). The walls, as cell x Slots + slot, are in the other scratch.
template <class G>
void Kruskal(G& g, TRandom& source) {
    const CellId limit = g.CellLimit();
    if (static_cast<std::uint64_t>(limit) * G::Slots > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("grid too large for the wall list");
    if constexpr (std::popcount(G::LaterSlots) > 2) {
        // More than two walls a cell would not fit the 8 bytes a cell of
        // scratch besides the sets: the walls, as cell x later slots +
        // which of them, are visited in the order of a permutation the
        // draws decide, rather than listed and shuffled.
        // Every cell index its own set, the padding's too, which no wall
        // joins.
        std::uint32_t* const parent = g.CellScratch();
        for (CellId c = 0; c < limit; ++c) parent[c] = c;
        constexpr unsigned Later = std::popcount(G::LaterSlots);
        unsigned slotOf[Later] = {};
        for (unsigned m = G::LaterSlots, k = 0; m != 0; m &= m - 1) slotOf[k++] = static_cast<unsigned>(std::countr_zero(m));
        const std::uint64_t domain = static_cast<std::uint64_t>(limit) * Later;
        const Shuffle::Bounds bounds = Shuffle::BoundsFor(domain);
        const Shuffle order(bounds, source, g.Scratch(Shuffle::TableEntries(bounds)));
        std::uint32_t joins = g.CellCount() - 1;
        // The walls' order computed Ahead steps early, so that their sets
        // are fetched while the ones before them are joined; the indices
        // counted by their two parts.
        constexpr std::uint32_t Ahead = 32;
        std::uint64_t soon[Ahead];
        std::uint32_t high = 0, low = 0;
        const auto next = [&] {
            const std::uint64_t w = order(high, low);
            if (++low == bounds.low) {
                low = 0;
                ++high;
            }
            return w;
        };
        const std::uint64_t end = static_cast<std::uint64_t>(bounds.high) * bounds.low;
        for (std::uint32_t k = 0; k < Ahead && k < end; ++k) soon[k] = next();
        for (std::uint64_t i = 0; i < end && joins != 0; ++i) {
            const std::uint64_t w = soon[i % Ahead];
            if (i + Ahead < end) {
                const std::uint64_t later = next();
                soon[i % Ahead] = later;
                if constexpr (requires { g.Prefetch(CellId{}, parent); }) {
                    if (later < domain) g.Prefetch(static_cast<CellId>(later / Later), parent);
                } else {
                    if (later < domain) __builtin_prefetch(parent + later / Later);
                }
            }
            // An index past the walls, or a wall on the outline, is a wall
            // between a cell and itself, which never joins: whether an
            // index is one is random, and a branch on it often mispredicted.
            const bool inside = w < domain;
            const CellId c = inside ? static_cast<CellId>(w / Later) : 0;
            const unsigned s = slotOf[inside ? w % Later : 0];
            const bool wall = inside && g.IsCell(c) && ((g.NeighbourSlots(c) >> s) & 1u) != 0;
            const CellId to = wall ? g.Neighbour(c, s) : c;
            // Whether the two sets differed is random: no branch on it.
            const bool join = Unite(parent, c, to);
            g.OpenIf(c, s, join);
            joins -= join;
        }
        for (CellId c = 0; c < limit; ++c)
            if (g.IsCell(c)) g.Visit(c);
        return;
    }
    std::uint32_t* const parent = g.CellScratch();
    // Each wall once, by the slots its cell lists it from.
    std::uint32_t* const wall = g.Scratch(static_cast<std::size_t>(limit) * std::popcount(G::LaterSlots));
    std::uint32_t walls = 0;
    for (CellId c = 0; c < limit; ++c) {
        if (!g.IsCell(c)) continue;
        parent[c] = c;
        for (unsigned m = g.NeighbourSlots(c) & G::LaterSlots; m != 0; m &= m - 1)
            wall[walls++] = c * G::Slots + static_cast<unsigned>(std::countr_zero(m));
    }
    const auto unite = [parent](std::uint32_t x, std::uint32_t y) { return Unite(parent, x, y); };
    // The walls shuffled first, the last place first, so that the loop
    // below reads them in order and can fetch the sets of walls ahead of
    // the one it joins: on a large grid they are random accesses all over
    // it, and fetching them early lets them overlap.
    for (std::uint32_t left = walls; left > 1; --left) {
        const std::uint32_t i = source.Below(left);
        std::swap(wall[i], wall[left - 1]);
    }
    constexpr std::uint32_t Ahead = 16;
    const bool fetchAhead = limit >= (1u << 17);  // below, the sets stay in the cache anyway
    std::uint32_t joins = g.CellCount() - 1;
    for (std::uint32_t j = walls; j != 0 && joins != 0;) {
        --j;  // from the last place down, as the shuffle drew them
        if constexpr (requires { g.Prefetch(CellId{}, parent); }) {
            // The cells and what their neighbours are found by fetched a
            // step earlier still, for the neighbours' sets below.
            if (fetchAhead && j >= 2 * Ahead) g.Prefetch(wall[j - 2 * Ahead] / G::Slots, parent);
        }
        if (fetchAhead && j >= Ahead) {
            const std::uint32_t soon = wall[j - Ahead];
            __builtin_prefetch(parent + soon / G::Slots);
            __builtin_prefetch(parent + g.Neighbour(soon / G::Slots, soon % G::Slots));
        }
        const std::uint32_t w = wall[j];
        const CellId c = w / G::Slots;
        const unsigned s = w % G::Slots;
        const bool join = unite(c, g.Neighbour(c, s));
        // Whether the two sets differed is random: no branch on it.
        g.OpenIf(c, s, join);
        joins -= join;
    }
    for (CellId c = 0; c < limit; ++c)
        if (g.IsCell(c)) g.Visit(c);
}

// Wilson's: from each cell not yet in the maze, a random walk until it meets
// the maze; each cell remembers the slot it last left by, so a loop the walk
// closes is forgotten when the walk passes on. The walk is then carved
// along those slots. Every spanning tree comes out equally often.
template <class G>
void Wilson(G& g, TRandom& source) {
    const CellId limit = g.CellLimit();
    std::uint32_t* const leftBy = g.Scratch(limit);
    g.Visit(g.Start());
    for (CellId first = 0; first < limit; ++first) {
        if (!g.IsCell(first) || g.Visited(first)) continue;
        for (CellId c = first; !g.Visited(c);) {
            const unsigned s = PickSlot<G>(source, g.NeighbourSlots(c));
            leftBy[c] = s;
            c = g.Neighbour(c, s);
        }
        for (CellId c = first; !g.Visited(c);) {
            const unsigned s = leftBy[c];
            g.Visit(c);
            g.Open(c, s);
            c = g.Neighbour(c, s);
        }
    }
}

// Aldous-Broder: one random walk over the whole grid; each step into a cell
// not visited before opens the wall it crossed. Every spanning tree comes
// out equally often.
template <class G>
void AldousBroder(G& g, TRandom& source) {
    CellId c = g.Start();
    g.Visit(c);
    for (std::uint32_t left = g.CellCount() - 1; left != 0;) {
        const unsigned s = PickSlot<G>(source, g.NeighbourSlots(c));
        const CellId next = g.Neighbour(c, s);
        if (!g.Visited(next)) {
            g.Open(c, s);
            g.Visit(next);
            --left;
        }
        c = next;
    }
}

// Hunt-and-kill: a random walk into unvisited cells until it is boxed in,
// then a hunt in cell order for an unvisited cell beside the carved part,
// which joins a random visited neighbour and walks on. Cells before the
// first unvisited one are never scanned again.
template <class G>
void HuntAndKill(G& g, TRandom& source) {
    CellId c = g.Start();
    g.Visit(c);
    CellId firstUnvisited = 0;
    for (std::uint32_t left = g.CellCount() - 1; left != 0; --left) {
        if (const unsigned open = g.UnvisitedSlots(c); open != 0) {
            const unsigned s = PickSlot<G>(source, open);
            g.Open(c, s);
            c = g.Neighbour(c, s);
            g.Visit(c);
            continue;
        }
        while (!g.IsCell(firstUnvisited) || g.Visited(firstUnvisited)) ++firstUnvisited;
        CellId h = firstUnvisited;
        while (!g.IsCell(h) || g.Visited(h) || g.VisitedSlots(h) == 0) ++h;
        g.Open(h, PickSlot<G>(source, g.VisitedSlots(h)));
        g.Visit(h);
        c = h;
    }
}

// The growing tree: a list of cells with unvisited neighbours; each step
// takes the newest (newestIn64 times out of 64) or a random one of the list,
// carves from it into a random unvisited neighbour, which joins the list,
// or takes it off the list when it has none. A cell taken off leaves a hole,
// so the list keeps its order; holes are skipped and, when they are half
// the list, squeezed out. With lines capped, a cell whose only steps left
// would carry its line on too far is taken off too.
template <class G, class L = NoLines>
void GrowingTree(G& g, TRandom& source, unsigned newestIn64, L lines = {}) {
    constexpr std::uint32_t Hole = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t* const list = g.CellScratch();
    std::uint32_t size = 0;  // entries, holes included
    std::uint32_t live = 0;
    std::uint32_t visited = 1;
    // The counts in locals while it runs: the list's entries could alias
    // them, which would keep them in memory.
    const auto grow = [&] {
        std::uint32_t n = size;
        std::uint32_t alive = live;
        std::uint32_t carved = visited;
        while (alive != 0) {
            std::uint32_t i = n - 1;
            if constexpr (L::Capped) {
                // One output decides both, newest or not and which one if
                // not, without a branch on the choice, which is random: the
                // low six bits against the share, the high half scaled to
                // the list (a bias below one in 4,000 at 2184 x 2184).
                const std::uint64_t draw = source.Next64();
                const auto any = static_cast<std::uint32_t>(((draw >> 32) * n) >> 32);
                i = (draw & 63u) < newestIn64 ? i : any;
                while (list[i] == Hole) i = static_cast<std::uint32_t>(((source.Next64() >> 32) * n) >> 32);
            } else {
                const bool newest = newestIn64 >= 64 || (newestIn64 != 0 && source.Below(64) < newestIn64);
                if (!newest) {
                    do i = source.Below(n);
                    while (list[i] == Hole);
                }
            }
            const CellId c = list[i];
            if (const unsigned open = lines.Allowed(c, g.UnvisitedSlots(c)); open != 0) {
                const unsigned s = PickSlot<G>(source, open);
                g.Open(c, s);
                const CellId next = g.Neighbour(c, s);
                g.Visit(next);
                lines.Stepped(c, s, next);
                list[n++] = next;
                ++alive;
                ++carved;
                continue;
            }
            list[i] = Hole;
            --alive;
            while (n != 0 && list[n - 1] == Hole) --n;  // the newest entry is always a cell
            if (alive * 2 < n) {
                std::uint32_t kept = 0;
                for (std::uint32_t j = 0; j < n; ++j)
                    if (list[j] != Hole) list[kept++] = list[j];
                n = kept;
            }
        }
        size = n;
        live = alive;
        visited = carved;
    };
    const CellId start = g.Start();
    g.Visit(start);
    lines.Start(start);
    list[size++] = start;
    live = 1;
    grow();
    if constexpr (L::Capped)
        JoinPassedBy(g, source, lines, visited, [&](CellId c) {
            list[size++] = c;
            live = 1;
            grow();
        });
}

}  // namespace carve

// Carves the grid description with the carving: one of the walks over
// neighbours above, for every grid. The cells must be closed and unvisited.
// Throws std::invalid_argument for a carving that goes by rows and columns.
template <class G>
void CarveDescription(G& g, const Carving& carving, TRandom& source) {
    switch (carving.algorithm) {
        case Algorithm::Backtracker: carve::Backtracker(g, source); return;
        case Algorithm::Prim:
            if (carving.longestStraight != 0)
                carve::Prim(g, source, carve::Lines<G>(g, carving.longestStraight));
            else
                carve::Prim(g, source);
            return;
        case Algorithm::Kruskal: carve::Kruskal(g, source); return;
        case Algorithm::Wilson: carve::Wilson(g, source); return;
        case Algorithm::AldousBroder: carve::AldousBroder(g, source); return;
        case Algorithm::HuntAndKill: carve::HuntAndKill(g, source); return;
        case Algorithm::GrowingTree:
            if (carving.longestStraight != 0)
                carve::GrowingTree(g, source, carving.newestIn64, carve::Lines<G>(g, carving.longestStraight));
            else
                carve::GrowingTree(g, source, carving.newestIn64);
            return;
        default: break;
    }
    throw std::invalid_argument(std::string(AlgorithmName(carving.algorithm)) + " has no form for this shape");
}

}  // namespace maze

// Each carving as a textbook first writes it, kept only to measure the
// carvings against: a vector per row, std::mt19937 with a fresh
// std::uniform_int_distribution for every choice, standard containers, the
// neighbours gathered into a vector at each step. The cells and their bits
// are the grid's, so the same checks read both.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "baseline.h"
#include "maze/grid.h"

namespace bench::textbook {

using Cell = std::pair<int, int>;  // row, column
using Engine = std::mt19937;

// Both ends are inclusive and low must not exceed high. Callers pass size() - 1 as high, so they
// must make sure the vector they index is not empty.
inline int Uniform(Engine& e, int low, int high) { return std::uniform_int_distribution<int>(low, high)(e); }

// A closed grid inside its border ring.
inline void Fill(BaselineGrid& g, int rows, int columns) {
    // The assign replaces whatever the grid held, so one grid can be carved again. Rows and
    // columns count the ring: 12 by 12 leaves cells 1 to 10 each way.
    g.assign(static_cast<std::size_t>(rows), std::vector<std::uint8_t>(static_cast<std::size_t>(columns), maze::ClosedCell));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (r == 0 || c == 0 || r == rows - 1 || c == columns - 1)
                g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = maze::BorderCell;
}

inline std::uint8_t& At(BaselineGrid& g, Cell c) {
    return g[static_cast<std::size_t>(c.first)][static_cast<std::size_t>(c.second)];
}
// True for the cells within the ring only. It reads g[0], so the grid needs at least one row.
inline bool Inside(const BaselineGrid& g, Cell c) {
    return c.first >= 1 && c.second >= 1 && c.first <= static_cast<int>(g.size()) - 2 &&
           c.second <= static_cast<int>(g[0].size()) - 2;
}
inline bool Visited(BaselineGrid& g, Cell c) { return (At(g, c) & maze::Visited) != 0; }

// The order is right, down, left, up. Carvings index this list with a random number, so another
// order would give another maze from the same seed. The list is empty when the grid has a single
// cell.
inline std::vector<Cell> Neighbours(const BaselineGrid& g, Cell c) {
    std::vector<Cell> out;
    for (const Cell& n : {Cell{c.first, c.second + 1}, Cell{c.first + 1, c.second}, Cell{c.first, c.second - 1},
                         Cell{c.first - 1, c.second}})
        if (Inside(g, n)) out.push_back(n);
    return out;
}

// Opens the wall between two neighbouring cells.
inline void Link(BaselineGrid& g, Cell a, Cell b) {
    // A wall is stored once, as the right wall of the left cell or the top wall of the lower cell.
    // Linking (3,4) and (3,5) clears WallRight of (3,4); linking (3,4) and (2,4) clears WallTop of
    // (3,4). The order of a and b does not matter, but they must be neighbours, which is not
    // checked.
    if (a.first == b.first) {
        At(g, a.second < b.second ? a : b) &= static_cast<std::uint8_t>(~maze::WallRight);
    } else {
        At(g, a.first > b.first ? a : b) &= static_cast<std::uint8_t>(~maze::WallTop);
    }
}

// Marks every inner cell visited, since Kruskal, Sidewinder, BinaryTree and Eller never set that
// bit themselves, then opens the right wall of the bottom right cell onto the ring.
inline void Finish(BaselineGrid& g) {
    const int rows = static_cast<int>(g.size());
    const int columns = static_cast<int>(g[0].size());
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < columns - 1; ++c) At(g, {r, c}) |= maze::Visited;
    At(g, {rows - 2, columns - 2}) &= static_cast<std::uint8_t>(~maze::WallRight);
}

inline Cell StartCell(const BaselineGrid& g) { return {static_cast<int>(g.size()) - 2, static_cast<int>(g[0].size()) - 2}; }

// Grows one tree from the start cell. The frontier holds unvisited cells that touch the tree; a
// random one is linked to a random visited neighbour and then brings in its own neighbours.
inline void Prim(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    // Keeps a cell from entering the frontier twice, which would link it twice and could close a
    // loop. Flags are never cleared, because a cell leaving the frontier is visited at once.
    std::vector<std::vector<bool>> inFrontier(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(columns)));
    std::vector<Cell> frontier;
    const auto add = [&](Cell c) {
        At(g, c) |= maze::Visited;
        for (const Cell& n : Neighbours(g, c)) {
            if (Visited(g, n) || inFrontier[static_cast<std::size_t>(n.first)][static_cast<std::size_t>(n.second)]) continue;
            inFrontier[static_cast<std::size_t>(n.first)][static_cast<std::size_t>(n.second)] = true;
            frontier.push_back(n);
        }
    };
    add(StartCell(g));
    while (!frontier.empty()) {
        const auto i = static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(frontier.size()) - 1));
        const Cell c = frontier[i];
        // The last entry fills the gap, so removal takes constant time; the order of the frontier
        // has no meaning.
        frontier[i] = frontier.back();
        frontier.pop_back();
        std::vector<Cell> carved;
        for (const Cell& n : Neighbours(g, c))
            if (Visited(g, n)) carved.push_back(n);
        // Never empty, since a cell enters the frontier only from a neighbour just marked visited.
        Link(g, c, carved[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(carved.size()) - 1))]);
        add(c);
    }
    Finish(g);
}

// Takes the walls in random order and opens each one whose two sides are not yet connected, which
// leaves a tree over all cells.
inline void Kruskal(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    struct Wall {
        Cell a, b;
    };
    std::vector<Wall> walls;
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < columns - 1; ++c) {
            // Each inner wall is listed once, from its left or upper cell. A grid of 4 by 4 has 2
            // by 2 cells and so 4 walls, of which 3 are opened.
            if (c < columns - 2) walls.push_back({{r, c}, {r, c + 1}});
            if (r < rows - 2) walls.push_back({{r, c}, {r + 1, c}});
        }
    std::shuffle(walls.begin(), walls.end(), e);
    // Indexed by row * columns + column, ring included, so the entries for ring cells stay unused.
    // rank takes its size from parent and must be declared after it.
    std::vector<int> parent(static_cast<std::size_t>(rows * columns)), rank(parent.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&parent](int x) {
        int root = x;
        while (parent[static_cast<std::size_t>(root)] != root) root = parent[static_cast<std::size_t>(root)];
        // The second pass points every cell on the path straight at the root, which shortens later
        // searches. The old parent is read before it is overwritten.
        while (parent[static_cast<std::size_t>(x)] != root) {
            const int next = parent[static_cast<std::size_t>(x)];
            parent[static_cast<std::size_t>(x)] = root;
            x = next;
        }
        return root;
    };
    for (const Wall& w : walls) {
        int a = find(w.a.first * columns + w.a.second);
        int b = find(w.b.first * columns + w.b.second);
        if (a == b) continue;
        // The root of lower rank goes under the other, which keeps the trees shallow; only a tie
        // makes the rank grow.
        if (rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)]) std::swap(a, b);
        parent[static_cast<std::size_t>(b)] = a;
        if (rank[static_cast<std::size_t>(a)] == rank[static_cast<std::size_t>(b)]) ++rank[static_cast<std::size_t>(a)];
        Link(g, w.a, w.b);
    }
    Finish(g);
}

// From each unvisited cell in turn, a random walk runs until it meets the maze, then its path
// without the loops is carved.
inline void Wilson(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    std::vector<std::vector<Cell>> next(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns)));
    At(g, StartCell(g)) |= maze::Visited;
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < columns - 1; ++c) {
            for (Cell at{r, c}; !Visited(g, at);) {
                const std::vector<Cell> n = Neighbours(g, at);
                const Cell to = n[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(n.size()) - 1))];
                // Leaving a cell again overwrites its direction, and that erases loops. A walk
                // (1,1), (1,2), (1,1), (2,1) ends with (1,1) pointing to (2,1), so the retrace
                // never enters (1,2).
                next[static_cast<std::size_t>(at.first)][static_cast<std::size_t>(at.second)] = to;
                at = to;
            }
            // Follows the last directions from the same cell, marking each one, and stops at the
            // first cell that was already in the maze.
            for (Cell at{r, c}; !Visited(g, at);) {
                const Cell to = next[static_cast<std::size_t>(at.first)][static_cast<std::size_t>(at.second)];
                At(g, at) |= maze::Visited;
                Link(g, at, to);
                at = to;
            }
        }
    Finish(g);
}

inline void AldousBroder(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    Cell at = StartCell(g);
    At(g, at) |= maze::Visited;
    // Counts the cells still unvisited, the start excluded. The cast comes before the product so
    // that it is computed as long. With one cell it is 0, so the empty neighbour list is never
    // indexed.
    for (long left = static_cast<long>(rows - 2) * (columns - 2) - 1; left > 0;) {
        const std::vector<Cell> n = Neighbours(g, at);
        const Cell to = n[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(n.size()) - 1))];
        // A wall opens only on the first entry to a cell, so no loop can form; the walk moves on
        // either way.
        if (!Visited(g, to)) {
            Link(g, at, to);
            At(g, to) |= maze::Visited;
            --left;
        }
        at = to;
    }
    Finish(g);
}

inline void HuntAndKill(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    Cell at = StartCell(g);
    At(g, at) |= maze::Visited;
    int firstRow = 1;  // rows above it are all visited
    // Each pass adds exactly one cell, by a step of the walk or by a hunt, so the decrement also
    // holds for the continue below.
    for (long left = static_cast<long>(rows - 2) * (columns - 2) - 1; left > 0; --left) {
        std::vector<Cell> fresh;
        for (const Cell& n : Neighbours(g, at))
            if (!Visited(g, n)) fresh.push_back(n);
        if (!fresh.empty()) {
            const Cell to = fresh[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(fresh.size()) - 1))];
            Link(g, at, to);
            At(g, to) |= maze::Visited;
            at = to;
            continue;
        }
        // The hunt: rows from the first one with an unvisited cell.
        bool found = false;
        // No upper bound is needed: while cells are left, some unvisited one touches a visited
        // one, and it lies in firstRow or below.
        for (int r = firstRow; !found; ++r) {
            bool allVisited = true;
            for (int c = 1; c < columns - 1; ++c) {
                if (Visited(g, {r, c})) continue;
                allVisited = false;
                std::vector<Cell> carved;
                for (const Cell& n : Neighbours(g, {r, c}))
                    if (Visited(g, n)) carved.push_back(n);
                // A cell with no visited neighbour cannot be joined yet. allVisited is already
                // false, so its row will be searched again.
                if (carved.empty()) continue;
                at = {r, c};
                Link(g, at, carved[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(carved.size()) - 1))]);
                At(g, at) |= maze::Visited;
                found = true;
                break;
            }
            // Moves on only while the full rows are unbroken from the top. With rows 1 and 2 full,
            // r = 1 makes it 2 and r = 2 makes it 3.
            if (allVisited && r == firstRow) ++firstRow;
        }
    }
    Finish(g);
}

inline void GrowingTree(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    std::vector<Cell> cells{StartCell(g)};
    At(g, cells.back()) |= maze::Visited;
    while (!cells.empty()) {
        // Half the time the newest cell, otherwise any cell, the newest included. With 4 cells the
        // newest is taken with chance 1/2 + 1/8 = 5/8.
        const auto i = Uniform(e, 0, 1) == 0 ? cells.size() - 1
                                              : static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(cells.size()) - 1));
        const Cell at = cells[i];
        std::vector<Cell> fresh;
        for (const Cell& n : Neighbours(g, at))
            if (!Visited(g, n)) fresh.push_back(n);
        if (fresh.empty()) {
            // The erase keeps the order, so the back stays the newest cell; filling the gap from
            // the back, as Prim does, would break that.
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Cell to = fresh[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(fresh.size()) - 1))];
        Link(g, at, to);
        At(g, to) |= maze::Visited;
        cells.push_back(to);
    }
    Finish(g);
}

inline void Sidewinder(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    for (int r = 1; r < rows - 1; ++r) {
        std::vector<Cell> run;
        for (int c = 1; c < columns - 1; ++c) {
            run.push_back({r, c});
            const bool atEast = c == columns - 2;
            // Row 1 has no row above, so it closes no run and becomes one corridor; no random
            // number is drawn there.
            const bool close = atEast || (r > 1 && Uniform(e, 0, 1) == 0);
            if (close && r > 1) {
                // One cell of the run opens upward. If (3,1) to (3,3) close at column 3, one of
                // the three is linked to row 2 and (3,4) starts a new run, walled off from (3,3).
                const Cell member = run[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(run.size()) - 1))];
                Link(g, member, {member.first - 1, member.second});
                run.clear();
            } else if (!atEast) {
                Link(g, {r, c}, {r, c + 1});
            }
        }
    }
    Finish(g);
}

inline void BinaryTree(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < columns - 1; ++c) {
            std::vector<Cell> choices;
            if (r > 1) choices.push_back({r - 1, c});
            if (c < columns - 2) choices.push_back({r, c + 1});
            // Only the top right cell has no choice. Others in row 1 must go right and others in
            // the last column must go up.
            if (choices.empty()) continue;
            Link(g, {r, c}, choices[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(choices.size()) - 1))]);
        }
    Finish(g);
}

// Eller's with a map from each set to its cells, the smaller set's cells
// moved into the larger on a join.
inline void Eller(BaselineGrid& g, int rows, int columns, Engine& e) {
    Fill(g, rows, columns);
    const int width = columns - 2;
    std::vector<int> setOf(static_cast<std::size_t>(width));
    int nextSet = 0;
    for (int& s : setOf) s = nextSet++;
    for (int r = 1; r < rows - 1; ++r) {
        const bool last = r == rows - 2;
        // Columns here count from 0, so column c is the grid's c + 1. The map is rebuilt for each
        // row from setOf.
        std::unordered_map<int, std::vector<int>> members;
        for (int c = 0; c < width; ++c) members[setOf[static_cast<std::size_t>(c)]].push_back(c);
        for (int c = 0; c + 1 < width; ++c) {
            int a = setOf[static_cast<std::size_t>(c)];
            int b = setOf[static_cast<std::size_t>(c) + 1];
            // Cells of one set are already connected, so a link would close a loop. The last row
            // joins all differing sets without a draw, since no later row could connect them.
            if (a == b || !(last || Uniform(e, 0, 1) == 0)) continue;
            if (members[a].size() < members[b].size()) std::swap(a, b);
            for (const int m : members[b]) {
                setOf[static_cast<std::size_t>(m)] = a;
                members[a].push_back(m);
            }
            // Erased only after the loop that reads it, and before the sets are walked below, so
            // each set left there has cells.
            members.erase(b);
            Link(g, {r, c + 1}, {r, c + 2});
        }
        if (last) break;
        std::vector<int> below(static_cast<std::size_t>(width), -1);
        // The map's order decides which set draws first, so one seed may give different mazes
        // under different standard libraries.
        for (auto& [set, cells] : members) {
            std::shuffle(cells.begin(), cells.end(), e);
            // At least one cell of each set goes down, or the set would be cut off from the rest.
            // After the shuffle the first ones are a random choice.
            const int down = Uniform(e, 1, static_cast<int>(cells.size()));
            for (int k = 0; k < down; ++k) {
                const int c = cells[static_cast<std::size_t>(k)];
                below[static_cast<std::size_t>(c)] = set;
                Link(g, {r, c + 1}, {r + 1, c + 1});
            }
        }
        // A cell linked from above keeps that set; -1 means none, and the cell gets a number not
        // used before.
        for (int c = 0; c < width; ++c)
            setOf[static_cast<std::size_t>(c)] = below[static_cast<std::size_t>(c)] >= 0 ? below[static_cast<std::size_t>(c)] : nextSet++;
    }
    Finish(g);
}

}  // namespace bench::textbook

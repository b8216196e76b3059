// Each carving against its textbook version (textbook.h), in interior cells
// per second.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"
#include "maze/carvings.h"
#include "textbook.h"

namespace bench {

namespace {

using TextbookCarve = void (*)(BaselineGrid&, int, int, textbook::Engine&);

// Pairs an algorithm with its textbook function. The algorithm value selects our carving and
// supplies the name, so both sides of a comparison come from one row.
struct Entry {
    maze::Algorithm algorithm;
    TextbookCarve textbook;
};

// Built on the first call and kept for the rest of the program, so callers may hold the reference.
// The check, the names and the registration all walk this list: a row added here is checked, named
// and measured together.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {maze::Algorithm::Prim, textbook::Prim},
        {maze::Algorithm::Kruskal, textbook::Kruskal},
        {maze::Algorithm::Wilson, textbook::Wilson},
        {maze::Algorithm::AldousBroder, textbook::AldousBroder},
        {maze::Algorithm::HuntAndKill, textbook::HuntAndKill},
        {maze::Algorithm::GrowingTree, textbook::GrowingTree},
        {maze::Algorithm::Sidewinder, textbook::Sidewinder},
        {maze::Algorithm::BinaryTree, textbook::BinaryTree},
        {maze::Algorithm::Eller, textbook::Eller},
    };
    return entries;
}

// A perfect maze in the grid's cells: cells - 1 openings joining all cells,
// the border and the outer walls as MakeMaze leaves them.
template <class At>
bool Perfect(int rows, int columns, At at) {
    // Each cell looks at its top and right walls alone, so an opening between two cells is counted
    // once, from one side.
    long openings = 0;
    // Union-find over the whole grid, with cell (r, c) at r * columns + c. Border cells get
    // entries too, which keeps the index simple, but they stay roots of their own.
    std::vector<int> parent(static_cast<std::size_t>(rows * columns));
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    // Finds the root and shortens the path on the way: x is pointed at its grandparent and moves
    // there. With 5 -> 6 -> 7 and 7 a root, find(5) sets parent[5] to 7 and ends at 7.
    const auto find = [&parent](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
        return x;
    };
    // False means that both cells were already connected, so the opening between them would close
    // a loop.
    const auto join = [&](int a, int b) {
        a = find(a);
        b = find(b);
        if (a == b) return false;
        parent[static_cast<std::size_t>(a)] = b;
        return true;
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int v = at(r, c);
            const bool border = r == 0 || c == 0 || r == rows - 1 || c == columns - 1;
            // A border cell must hold exactly BorderCell, an interior cell a value from 4 to 7.
            if (border ? v != maze::BorderCell : (v < 4 || v > 7)) return false;
            if (border) continue;
            // The top row must keep its top walls, since nothing but the border lies above it.
            if (r == 1 && !(v & maze::WallTop)) return false;
            // In the last interior column the right wall must be missing in the bottom row and
            // present in the others. At 10 x 10 that means column 8 is open to the right at row 8
            // and closed at rows 1 to 7.
            if (c == columns - 2 && !(v & maze::WallRight) != (r == rows - 2)) return false;
            // The comma counts the opening first and then tests the join; a failed join is a loop.
            // r > 1 keeps the border out of the union.
            if (r > 1 && !(v & maze::WallTop) && (++openings, !join(r * columns + c, (r - 1) * columns + c))) return false;
            // Stopping before the last interior column leaves the opening in the outer wall out of
            // the count.
            if (c < columns - 2 && !(v & maze::WallRight) && (++openings, !join(r * columns + c, r * columns + c + 1)))
                return false;
        }
    // No loop was found, so cells - 1 openings prove that all cells are joined: fewer would leave
    // separate parts. A 4 x 4 grid has 4 interior cells and needs 3 openings; a 3 x 3 grid has 1
    // and needs none.
    return openings == static_cast<long>(rows - 2) * (columns - 2) - 1;
}

// Grid and generator live outside the timed loop, so later iterations carve into a grid that
// already has its storage, and the random sequence runs on from one maze to the next.
void Ours(benchmark::State& state, maze::Algorithm algorithm, int side) {
    maze::TMaze grid;
    maze::TRandom random(20261218);
    for (auto _ : state) {
        maze::MakeMazeWith(grid, side, side, maze::Carving{algorithm}, random);
        benchmark::DoNotOptimize(grid[0]);
        benchmark::ClobberMemory();
    }
    // Border cells are left out of the rate, on this side and on the textbook's, so the two
    // figures compare directly.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(InteriorCells(side, side)));
}

// Mirrors Ours: one grid and one engine for all iterations, seeded with the same number. The
// generators differ, so the mazes do too.
void Textbook(benchmark::State& state, TextbookCarve carve, int side) {
    BaselineGrid grid;
    textbook::Engine engine(20261218);
    for (auto _ : state) {
        carve(grid, side, side, engine);
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(InteriorCells(side, side)));
}

}  // namespace

// Throws at the first maze that is not perfect, naming the side and the size. Our carving goes
// through the same test, so neither side can gain speed by doing less than a whole maze.
void CheckTextbookCarvings() {
    // 3 x 3 is the smallest case, with one interior cell; 37 x 12 and 12 x 37 would show rows and
    // columns taken for each other.
    const int sizes[][2] = {{3, 3}, {4, 4}, {10, 10}, {37, 12}, {12, 37}, {100, 100}};
    for (const Entry& entry : Entries()) {
        const std::string name(maze::AlgorithmName(entry.algorithm));
        for (const auto& size : sizes) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                BaselineGrid g;
                textbook::Engine engine(seed);
                entry.textbook(g, size[0], size[1], engine);
                if (!Perfect(size[0], size[1], [&g](int r, int c) { return g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }))
                    throw std::runtime_error("the textbook " + name + " makes no perfect maze at " +
                                             std::to_string(size[0]) + "x" + std::to_string(size[1]));
                maze::TMaze ours;
                maze::TRandom random(seed);
                maze::MakeMazeWith(ours, size[0], size[1], maze::Carving{entry.algorithm}, random);
                if (!Perfect(size[0], size[1], [&ours](int r, int c) { return ours[r][c]; }))
                    throw std::runtime_error(name + " makes no perfect maze at " + std::to_string(size[0]) + "x" +
                                             std::to_string(size[1]));
            }
        }
    }
}

std::vector<std::string> CarvingNames() {
    std::vector<std::string> names;
    for (const Entry& entry : Entries()) names.emplace_back(maze::AlgorithmName(entry.algorithm));
    return names;
}

void RegisterCarvingBenchmarks() {
    // Fewer repetitions than the rest: the slowest textbook carvings take
    // a second at 1000 x 1000.
    for (const Entry& entry : Entries()) {
        const std::string name(maze::AlgorithmName(entry.algorithm));
        for (const int side : {100, 1000}) {
            const std::string size = std::to_string(side) + "x" + std::to_string(side);
            for (auto* b : {benchmark::RegisterBenchmark(("Carvings/" + name + "/ours/" + size).c_str(), Ours,
                                                         entry.algorithm, side),
                            benchmark::RegisterBenchmark(("Carvings/" + name + "/textbook/" + size).c_str(), Textbook,
                                                         entry.textbook, side)}) {
                b->UseRealTime()->Repetitions(5);
                // A fixed count stops the library from choosing its own: 2 iterations in each of 5
                // repetitions make 10 carvings for each side.
                if (side == 1000) b->Iterations(2);
            }
        }
    }
}

}  // namespace bench

// The grids of other shapes: each walk over neighbours carving a hexagonal
// and a circular maze of about a million cells against its textbook version
// on the same grid (textbook.h's way: standard containers, std::mt19937
// with a fresh distribution for every choice, the neighbours gathered into
// a vector at each step), and each format writing a shaped maze against the
// square of about as many cells, in cells per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <stack>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"
#include "maze/carvings.h"
#include "maze/formats.h"
#include "maze/grids/circle_grid.h"
#include "maze/grids/shaped_maze.h"

namespace bench {

namespace {

using maze::CellId;
using maze::NoCell;
using maze::Shape;
using Engine = std::mt19937;

// Both ends are included, so callers pass size - 1 as the upper one. The list must not be empty,
// since low must not exceed high.
int Uniform(Engine& e, int low, int high) { return std::uniform_int_distribution<int>(low, high)(e); }

// The textbook's grid: every cell's links in a vector of its own.
struct Graph {
    // Borrowed, so the grid must outlive the Graph. It is asked just for its cells and neighbours;
    // the passages go into links, and the grid's own maze is left alone.
    const maze::ShapedMaze& grid;
    std::vector<std::vector<int>> links;

    explicit Graph(const maze::ShapedMaze& g) : grid(g), links(g.Cells()) {}
    int Cells() const { return static_cast<int>(grid.Cells()); }
    // Goes through the cell's slots and drops those without a cell behind them, so cells may have
    // different numbers of neighbours. The vector is new at each call, which is part of the
    // textbook's cost.
    std::vector<int> Neighbours(int c) const {
        std::vector<int> out;
        for (unsigned s = 0; s < grid.Slots(); ++s)
            if (const CellId n = grid.Neighbour(static_cast<CellId>(c), s); n != NoCell) out.push_back(static_cast<int>(n));
        return out;
    }
    // Entered at both ends, so that a passage can be followed either way. Duplicates are not
    // looked for: the carvings link two cells just once, when one of them or its tree is newly
    // joined.
    void Link(int a, int b) {
        links[static_cast<std::size_t>(a)].push_back(b);
        links[static_cast<std::size_t>(b)].push_back(a);
    }
};

// Depth-first carving from the last cell. The path is kept in an explicit stack because it can
// grow nearly as long as the grid has cells, too deep for recursion.
void Backtracker(Graph& g, Engine& e) {
    std::vector<bool> visited(static_cast<std::size_t>(g.Cells()));
    std::stack<int> path;
    path.push(g.Cells() - 1);
    visited.back() = true;
    while (!path.empty()) {
        std::vector<int> open;
        for (const int n : g.Neighbours(path.top()))
            if (!visited[static_cast<std::size_t>(n)]) open.push_back(n);
        // A dead end steps back one cell. The loop ends when the starting cell itself is popped,
        // by which time each cell reached has been tried to exhaustion.
        if (open.empty()) {
            path.pop();
            continue;
        }
        const int n = open[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(open.size()) - 1))];
        g.Link(path.top(), n);
        visited[static_cast<std::size_t>(n)] = true;
        path.push(n);
    }
}

// Grows the maze from the last cell, taking a random frontier cell at each step and linking it to
// a random neighbour already inside.
void Prim(Graph& g, Engine& e) {
    std::vector<bool> visited(static_cast<std::size_t>(g.Cells())), queued(visited);
    std::vector<int> frontier;
    // Moves a cell into the maze and puts its new neighbours on the frontier.
    const auto add = [&](int c) {
        visited[static_cast<std::size_t>(c)] = true;
        for (const int n : g.Neighbours(c))
            if (!visited[static_cast<std::size_t>(n)] && !queued[static_cast<std::size_t>(n)]) {
                // This flag is not cleared again, so a cell enters the frontier at most once, even
                // if several of its neighbours join the maze first.
                queued[static_cast<std::size_t>(n)] = true;
                frontier.push_back(n);
            }
    };
    add(g.Cells() - 1);
    while (!frontier.empty()) {
        const auto i = static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(frontier.size()) - 1));
        const int c = frontier[i];
        // Closes the gap by shifting all later entries, so the cost grows with the length of the
        // frontier.
        frontier.erase(frontier.begin() + static_cast<std::ptrdiff_t>(i));
        // Holds at least one cell: the visited neighbour that put c on the frontier.
        std::vector<int> in;
        for (const int n : g.Neighbours(c))
            if (visited[static_cast<std::size_t>(n)]) in.push_back(n);
        g.Link(c, in[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(in.size()) - 1))]);
        add(c);
    }
}

// Opens walls in random order, skipping those whose cells are already connected.
void Kruskal(Graph& g, Engine& e) {
    // Taking n > c lists each wall once: the one between cells 3 and 7 appears as (3, 7) and is
    // passed over when cell 7 is looked at.
    std::vector<std::pair<int, int>> walls;
    for (int c = 0; c < g.Cells(); ++c)
        for (const int n : g.Neighbours(c))
            if (n > c) walls.emplace_back(c, n);
    std::shuffle(walls.begin(), walls.end(), e);
    std::vector<int> parent(static_cast<std::size_t>(g.Cells()));
    std::iota(parent.begin(), parent.end(), 0);
    // Halves the path while climbing, which keeps later searches short.
    const auto find = [&parent](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
        return x;
    };
    for (const auto& [a, b] : walls) {
        const int ra = find(a), rb = find(b);
        // Equal roots mean that a way between a and b exists already, and another would make a
        // loop. The pass runs through all the walls, even after the last useful one.
        if (ra == rb) continue;
        parent[static_cast<std::size_t>(ra)] = rb;
        g.Link(a, b);
    }
}

// Adds loop-erased random walks to a tree that starts as the last cell. Each cell outside the tree
// starts a walk that ends on reaching it.
void Wilson(Graph& g, Engine& e) {
    std::vector<bool> in(static_cast<std::size_t>(g.Cells()));
    std::vector<int> next(static_cast<std::size_t>(g.Cells()), -1);
    in.back() = true;
    for (int first = 0; first < g.Cells(); ++first) {
        for (int c = first; !in[static_cast<std::size_t>(c)];) {
            const std::vector<int> around = g.Neighbours(c);
            const int n = around[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(around.size()) - 1))];
            // Remembers just the latest way out of a cell, which is what erases loops. In a walk
            // 1, 2, 3, 2, 4 with 4 in the tree, next[2] is first 3 and then 4, so the path kept is
            // 1, 2, 4.
            next[static_cast<std::size_t>(c)] = n;
            c = n;
        }
        // Follows the remembered exits from the same start and links them up to the tree. A cell
        // of an erased loop, such as 3 in that walk, stays outside until a later walk takes it in.
        // If first is already in the tree, neither loop runs.
        for (int c = first; !in[static_cast<std::size_t>(c)]; c = next[static_cast<std::size_t>(c)]) {
            in[static_cast<std::size_t>(c)] = true;
            g.Link(c, next[static_cast<std::size_t>(c)]);
        }
    }
}

// A random walk over the whole grid that links a cell to the one it was first entered from.
void AldousBroder(Graph& g, Engine& e) {
    std::vector<bool> visited(static_cast<std::size_t>(g.Cells()));
    int c = g.Cells() - 1;
    visited[static_cast<std::size_t>(c)] = true;
    // Counts the cells not yet reached. It drops on a first visit alone, so the number of steps
    // depends on chance and can far exceed the number of cells.
    for (int left = g.Cells() - 1; left > 0;) {
        const std::vector<int> around = g.Neighbours(c);
        const int n = around[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(around.size()) - 1))];
        if (!visited[static_cast<std::size_t>(n)]) {
            visited[static_cast<std::size_t>(n)] = true;
            g.Link(c, n);
            --left;
        }
        // The walk moves on even into a visited cell; otherwise it could be shut in with no new
        // neighbour.
        c = n;
    }
}

// Walks at random through unvisited cells until it is stuck, then hunts for a new place to start.
// Each round of the outer loop adds one cell, by a step or by a hunt, so left can fall by one each
// time.
void HuntAndKill(Graph& g, Engine& e) {
    std::vector<bool> visited(static_cast<std::size_t>(g.Cells()));
    int c = g.Cells() - 1;
    visited[static_cast<std::size_t>(c)] = true;
    for (int left = g.Cells() - 1; left > 0; --left) {
        std::vector<int> open;
        for (const int n : g.Neighbours(c))
            if (!visited[static_cast<std::size_t>(n)]) open.push_back(n);
        if (!open.empty()) {
            const int n = open[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(open.size()) - 1))];
            g.Link(c, n);
            visited[static_cast<std::size_t>(n)] = true;
            c = n;
            continue;
        }
        // The hunt begins again at cell 0 each time, so late hunts pass over long stretches of
        // visited cells.
        for (int h = 0; h < g.Cells(); ++h) {
            if (visited[static_cast<std::size_t>(h)]) continue;
            std::vector<int> done;
            for (const int n : g.Neighbours(h))
                if (visited[static_cast<std::size_t>(n)]) done.push_back(n);
            // An unvisited cell with no visited neighbour cannot be joined to the maze yet, so the
            // hunt goes on.
            if (done.empty()) continue;
            g.Link(h, done[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(done.size()) - 1))]);
            visited[static_cast<std::size_t>(h)] = true;
            // The next walk sets out from the cell just joined.
            c = h;
            break;
        }
    }
}

// Keeps a list of active cells and grows the maze from one of them at each step, until none has an
// unvisited neighbour.
void GrowingTree(Graph& g, Engine& e) {
    std::vector<bool> visited(static_cast<std::size_t>(g.Cells()));
    std::vector<int> list{g.Cells() - 1};
    visited.back() = true;
    while (!list.empty()) {
        // Half the time the newest cell, otherwise any cell of the list, the newest included. With
        // 4 cells in the list the newest is taken with a chance of 1/2 + 1/8 = 5/8.
        const auto i = Uniform(e, 0, 1) == 0 ? list.size() - 1
                                             : static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(list.size()) - 1));
        std::vector<int> open;
        for (const int n : g.Neighbours(list[i]))
            if (!visited[static_cast<std::size_t>(n)]) open.push_back(n);
        if (open.empty()) {
            // A cell without unvisited neighbours cannot gain any later, so it leaves for good.
            // erase keeps the order, so the back of the list is still the newest cell.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const int n = open[static_cast<std::size_t>(Uniform(e, 0, static_cast<int>(open.size()) - 1))];
        g.Link(list[i], n);
        visited[static_cast<std::size_t>(n)] = true;
        list.push_back(n);
    }
}

using TextbookCarve = void (*)(Graph&, Engine&);

// One algorithm with its textbook version on a Graph; our side carves through the grid's own
// Carve.
struct Entry {
    maze::Algorithm algorithm;
    TextbookCarve textbook;
};

// The order here is also the order of ShapeCarvingNames. Each row is run on both Sizes and has a
// square counterpart, so one more row adds five benchmarks.
const Entry Entries[] = {
    {maze::Algorithm::Backtracker, Backtracker}, {maze::Algorithm::Prim, Prim},
    {maze::Algorithm::Kruskal, Kruskal},         {maze::Algorithm::Wilson, Wilson},
    {maze::Algorithm::AldousBroder, AldousBroder}, {maze::Algorithm::HuntAndKill, HuntAndKill},
    {maze::Algorithm::GrowingTree, GrowingTree},
};

// About a million cells: 1000 x 1000 hexagons; a circle of 577 rings
// about an innermost ring of 10.
struct Size {
    // The shape decides how the two numbers are read: columns and rows of hexagons, or the cells
    // of the innermost ring and the number of rings.
    Shape shape;
    int width;
    int height;
};
const Size Sizes[] = {{Shape::Hex, 1000, 1000}, {Shape::Circle, 10, 577}};

// The grid is built before the timing, so the loop measures carving alone, done again on the same
// grid.
void Ours(benchmark::State& state, maze::Algorithm algorithm, Size size) {
    const std::unique_ptr<maze::ShapedMaze> grid = maze::MakeShapedGrid(size.shape, size.width, size.height);
    maze::TRandom random(20261218);
    for (auto _ : state) {
        grid->Carve(maze::Carving{algorithm}, random);
        benchmark::ClobberMemory();
    }
    // The count comes from the grid because a circle's cells are not width times height.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * grid->Cells());
}

// Seeded like Ours and set on a grid of the same shape and size, but with its own engine.
void Textbook(benchmark::State& state, TextbookCarve carve, Size size) {
    const std::unique_ptr<maze::ShapedMaze> grid = maze::MakeShapedGrid(size.shape, size.width, size.height);
    Engine engine(20261218);
    for (auto _ : state) {
        // Made inside the timed loop, so that each carving starts without links; setting up and
        // freeing the link vectors is part of the time measured.
        Graph g(*grid);
        carve(g, engine);
        benchmark::DoNotOptimize(g.links.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * grid->Cells());
}

// The picture's file in memory, thrown away.
void WriteShaped(benchmark::State& state, std::string format, Size size) {
    maze::TRandom random(7);
    const auto grid = maze::MakeShapedMaze(size.shape, size.width, size.height, maze::Carving{}, random);
    // MazePicture wants a square grid in its first field. An empty one stands there, and the maze
    // to draw is given through shape.
    const maze::TMaze none;
    maze::MazePicture picture{none, {}, nullptr, {}};
    // A borrowed pointer: grid must stay alive until the last encoding.
    picture.shape = grid.get();
    // The result is used without a test, so format must be a name that FindFormat knows. Those
    // registered come from maze::Formats().
    const maze::PictureFormat& f = *maze::FindFormat(format);
    for (auto _ : state) benchmark::DoNotOptimize(maze::EncodePicture(f, picture).size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * grid->Cells());
}

// The square counterpart of WriteShaped: the maze is carved once and the loop times the encoding
// alone.
void WriteSquare(benchmark::State& state, std::string format, int side) {
    maze::TMaze grid;
    maze::TRandom random(7);
    maze::MakeMazeWith(grid, side, side, maze::Carving{}, random);
    const maze::MazePicture picture{grid, {}, nullptr, {}};
    const maze::PictureFormat& f = *maze::FindFormat(format);
    for (auto _ : state) benchmark::DoNotOptimize(maze::EncodePicture(f, picture).size());
    // side includes the border, so 302 gives 300 * 300 = 90,000 cells.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * (side - 2) * (side - 2));
}

}  // namespace

// Adds up the rings of the carving circle. The 10 and 577 must match the Circle row of Sizes, or
// the number no longer describes what was measured.
double CircleBenchCells() {
    double cells = 0;
    for (const CellId n : maze::CircleRingCells(10, 577)) cells += n;
    return cells;
}

// The same sum for the circle used in the writing benchmarks; 10 and 170 must agree with the Size
// registered there.
double CircleWriteCells() {
    double cells = 0;
    for (const CellId n : maze::CircleRingCells(10, 170)) cells += n;
    return cells;
}

std::vector<std::string> ShapeCarvingNames() {
    std::vector<std::string> names;
    for (const Entry& entry : Entries) names.emplace_back(maze::AlgorithmName(entry.algorithm));
    return names;
}

// Lists the formats to be timed, in the order of maze::Formats(), with json left out. Registration
// walks this same list, so names and benchmarks agree.
std::vector<std::string> ShapeWriteFormats() {
    std::vector<std::string> names;
    for (const maze::PictureFormat* format : maze::Formats())
        if (format->name != "json") names.emplace_back(format->name);
    return names;
}

void RegisterShapeBenchmarks() {
    for (const Entry& entry : Entries) {
        const std::string name(maze::AlgorithmName(entry.algorithm));
        for (const Size& size : Sizes) {
            const std::string shape(maze::ShapeName(size.shape));
            // One iteration in each of three repetitions. Each repetition calls the function anew
            // and so starts from the same seed.
            for (auto* b : {benchmark::RegisterBenchmark(("Shapes/" + shape + "/" + name + "/ours").c_str(), Ours,
                                                         entry.algorithm, size),
                            benchmark::RegisterBenchmark(("Shapes/" + shape + "/" + name + "/textbook").c_str(),
                                                         Textbook, entry.textbook, size)})
                b->UseRealTime()->Repetitions(3)->Iterations(1);
        }
        // The square's time a cell, at about as many cells.
        benchmark::RegisterBenchmark(("Shapes/square/" + name + "/ours").c_str(),
                                     [algorithm = entry.algorithm](benchmark::State& state) {
                                         maze::TMaze grid;
                                         maze::TRandom random(20261218);
                                         for (auto _ : state) {
                                             // The border takes two rows and two columns, so 1002
                                             // x 1002 leaves the 1000 * 1000 interior cells
                                             // counted below.
                                             maze::MakeMazeWith(grid, 1002, 1002, maze::Carving{algorithm}, random);
                                             benchmark::ClobberMemory();
                                         }
                                         state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000 * 1000);
                                     })
            ->UseRealTime()->Repetitions(3)->Iterations(1);
    }
    // Writing: 300 x 300 hexagons, a circle of 170 rings (about 90,000
    // cells), against the square of 300 x 300 cells.
    for (const std::string& format : ShapeWriteFormats()) {
        // The three benchmarks of a format differ in shape but have about 90,000 cells each, so
        // their rates can be compared directly.
        benchmark::RegisterBenchmark(("Shapes/write/" + format + "/hex").c_str(), WriteShaped, format,
                                     Size{Shape::Hex, 300, 300})->UseRealTime();
        benchmark::RegisterBenchmark(("Shapes/write/" + format + "/circle").c_str(), WriteShaped, format,
                                     Size{Shape::Circle, 10, 170})->UseRealTime();
        benchmark::RegisterBenchmark(("Shapes/write/" + format + "/square").c_str(), WriteSquare, format, 302)
            ->UseRealTime();
    }
}

}  // namespace bench

// MakeMaze against the baseline carving, in interior cells per second.
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <string>

#include "baseline.h"
#include "bench.h"
#include "maze/grid.h"
#include "maze/random.h"

namespace bench {

namespace {

// Times the recursive baseline and MakeMaze on the same square sizes, each with its own generator,
// and reports interior cells as items. Because the timed runs draw different numbers, they carve
// different mazes; CheckBaselineMatches is what shows the two algorithms to be equal, by feeding
// both the same draws, and it has to pass before the timings are worth comparing.
constexpr std::uint64_t Seed = 20261218;

void Baseline(benchmark::State& state, int rows, int columns) {
    // Declared outside the loop, so the rows are allocated in the first iteration and reused
    // afterwards. The engine carries on too, giving each iteration another maze.
    BaselineGrid grid;
    std::mt19937 engine(static_cast<std::mt19937::result_type>(Seed));
    std::uniform_int_distribution<int> direction(0, 3);
    auto draw = [&] { return direction(engine); };
    for (auto _ : state) {
        BaselineMakeMaze(grid, rows, columns, draw);
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(InteriorCells(rows, columns)));
}

void MakeMaze(benchmark::State& state, int rows, int columns) {
    maze::TMaze grid;
    // Seeded at each entry, so every repetition starts from the same sequence.
    maze::ProcessRandom().Seed(Seed);
    for (auto _ : state) {
        maze::MakeMaze(grid, rows, columns);
        // Together with the clobber this makes the compiler treat the cells as read, so the
        // carving cannot be dropped as unused.
        benchmark::DoNotOptimize(grid[0]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(InteriorCells(rows, columns)));
}

// Draw() alone, so that the baseline takes exactly the draws MakeMaze takes.
struct PlainDraws {
    maze::TRandom random;
    unsigned operator()() { return random.Draw(); }
};

}  // namespace

void CheckBaselineMatches() {
    // 3 x 3 has a single interior cell and nothing to carve; the uneven sizes would expose swapped
    // rows and columns. With 20 seeds each, that makes 160 mazes.
    const int sizes[][2] = {{3, 3}, {4, 4}, {4, 5}, {10, 10}, {12, 37}, {100, 100}, {3, 50}, {50, 3}};
    for (const auto& size : sizes) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            // Both generators start from the same seed, and draws is passed by reference, so its
            // position after carving can be compared below.
            PlainDraws draws{maze::TRandom(seed)};
            BaselineGrid expected;
            BaselineMakeMaze(expected, size[0], size[1], draws);
            maze::TRandom random(seed);
            maze::TMaze grid;
            maze::MakeMazeWith(grid, size[0], size[1], random);
            for (int row = 0; row < size[0]; ++row)
                for (int col = 0; col < size[1]; ++col)
                    if (grid[row][col] != expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)])
                        throw std::runtime_error("baseline and MakeMaze differ at " + std::to_string(size[0]) + "x" +
                                                 std::to_string(size[1]) + ", seed " + std::to_string(seed));
            // Both must have taken the same number of draws: the sequences
            // go on alike, across a refill of the buffered word too.
            for (int k = 0; k < 40; ++k)
                if (random.Draw() != draws.random.Draw())
                    throw std::runtime_error("baseline and MakeMaze took different numbers of draws");
        }
    }
}

void RegisterCarveBenchmarks() {
    for (const int side : {100, 1000}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        benchmark::RegisterBenchmark(("Carve/baseline/" + size).c_str(), Baseline, side, side)->UseRealTime();
        benchmark::RegisterBenchmark(("Carve/MakeMaze/" + size).c_str(), MakeMaze, side, side)->UseRealTime();
    }
}

}  // namespace bench

// Rated runs against plain ones of the same size: whole runs of the core
// into memory (carving, rating, the metafile's bytes), so that the rated
// run's cost shows as a multiple of the plain run's at each size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench.h"
#include "maze/run.h"
#include "maze/sink.h"

namespace bench {

namespace {

// Mazes a run at each side: about the same cells in every run.
int MazesAt(int side) { return side <= 100 ? 50 : side <= 300 ? 6 : 1; }

void RunOnce(int side, int difficulty) {
    maze::RunSettings settings;
    settings.width = side;
    settings.height = side;
    settings.count = MazesAt(side);
    if (difficulty != 0) settings.difficulties = {difficulty};
    maze::MemoryFiles files;
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{20270102}; };
    maze::RunMazesThrough(files.Open(), settings, "", maze::Moment{2027, 1, 2, 12, 0, 0}, environment);
    benchmark::DoNotOptimize(files.Files().size());
}

void Run(benchmark::State& state, int side, int difficulty) {
    for (auto _ : state) RunOnce(side, difficulty);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * MazesAt(side) *
                            static_cast<std::int64_t>(InteriorCells(side, side)));
}

// The rated run over the plain one, timed back to back.
void Pair(benchmark::State& state, int side, int difficulty) {
    Paired(
        state, [&] { RunOnce(side, difficulty); }, [&] { RunOnce(side, 0); });
}

}  // namespace

std::string RatedRunName(int side, int difficulty) {
    return "Rated/" + (difficulty == 0 ? std::string("plain") : "difficulty " + std::to_string(difficulty)) + "/" +
           std::to_string(side) + "x" + std::to_string(side);
}

int RatedRunMazes(int side) { return MazesAt(side); }

void RegisterRatedBenchmarks() {
    for (const int side : RatedSides) {
        for (int difficulty = 0; difficulty <= 5; ++difficulty)
            benchmark::RegisterBenchmark(RatedRunName(side, difficulty).c_str(), Run, side, difficulty)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Paired/rated/difficulty 3/300x300", Pair, 300, 3)->UseRealTime();
}

}  // namespace bench

// A whole creation run of 50 mazes of 100 x 100, to set against the sum of
// its parts: 50 MakeMaze and 50 SaveMazeMetafile measured alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "bench.h"
#include "maze/run.h"

namespace bench {

namespace {

constexpr int Count = 50;
constexpr int Side = 100;

void Run(benchmark::State& state, std::string folder) {
    const maze::Moment moment{2026, 12, 18, 12, 0, 0};
    std::uint64_t seed = 1;
    maze::RunEnvironment environment;
    environment.seed = [&seed] { return seed++; };
    for (auto _ : state) maze::CreateMazes(Side, Side, Count, 0, folder + "/", moment, environment);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Count);
    for (int i = 1; i <= Count; ++i) unlink(maze::MazeFileName(folder + "/" + maze::FormatTimeStamp(moment), i).c_str());
}

}  // namespace

void RegisterRunBenchmarks(const Folders& folders) {
    for (const auto& [label, folder] : {std::pair{"tmpfs", folders.tmpfs}, std::pair{"disk", folders.disk}})
        benchmark::RegisterBenchmark((std::string("Run/CreateMazes/") + label).c_str(), Run, folder)->UseRealTime();
}

}  // namespace bench

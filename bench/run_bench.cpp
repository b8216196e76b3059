// A whole creation run of 50 mazes of 100 x 100, to set against the sum of
// its parts: 50 MakeMaze and 50 SaveMazeMetafile measured alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "bench.h"
#include "pictures.h"
#include "maze/random.h"
#include "maze/run.h"
#include "maze/save_file.h"

namespace bench {

namespace {

constexpr int Count = 50;
constexpr int Side = 100;
// Fixed, so that RunFileNames can work out a run's file names without asking the run for them.
const maze::Moment RunMoment{2026, 12, 18, 12, 0, 0};

// Rebuilds the names from the folder, the stamp and the numbers 1 to 50. Run uses them to clean up
// and Saves to write, so they must follow the naming of CreateMazes.
std::vector<std::string> RunFileNames(const std::string& folder) {
    std::vector<std::string> names;
    const std::string base = folder + "/" + maze::FormatTimeStamp(RunMoment);
    for (int i = 1; i <= Count; ++i) names.push_back(maze::MazeFileName(base, i));
    return names;
}

void Run(benchmark::State& state, std::string folder) {
    std::uint64_t seed = 1;
    maze::RunEnvironment environment;
    // Each call hands out the next number, so the random start changes as the benchmark goes on.
    environment.seed = [&seed] { return seed++; };
    for (auto _ : state) maze::CreateMazes(Side, Side, Count, 0, folder + "/", RunMoment, environment);
    // Items are mazes here, not cells: 50 for each iteration.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Count);
    for (const auto& name : RunFileNames(folder)) unlink(name.c_str());
}

// The run's two parts, each alone: its 50 carvings, and its 50 saves into the
// same 50 files.
void Carvings(benchmark::State& state) {
    // One grid takes all 50 carvings of an iteration, so its storage is reused and no file is
    // touched.
    maze::TMaze grid;
    maze::ProcessRandom().Seed(1);
    for (auto _ : state) {
        for (int i = 0; i < Count; ++i) maze::MakeMaze(grid, Side, Side);
        benchmark::DoNotOptimize(grid[0]);
        benchmark::ClobberMemory();
    }
}

// A single maze, carved before the timing starts, is saved under all 50 names. The loop therefore
// measures encoding and writing without any carving.
void Saves(benchmark::State& state, std::string folder) {
    maze::TMaze grid;
    maze::ProcessRandom().Seed(1);
    maze::MakeMaze(grid, Side, Side);
    const std::vector<std::string> names = RunFileNames(folder);
    for (auto _ : state)
        for (const auto& name : names) SaveMetafile(grid, name, 0);
    for (const auto& name : names) unlink(name.c_str());
}

}  // namespace

// The carvings are registered once because no folder affects them; whole runs and saves are
// registered for tmpfs and for disk, so each run can be set against saves in the same place.
void RegisterRunBenchmarks(const Folders& folders) {
    benchmark::RegisterBenchmark("Run/parts/50 MakeMaze", Carvings)->UseRealTime();
    for (const auto& [label, folder] : {std::pair{"tmpfs", folders.tmpfs}, std::pair{"disk", folders.disk}}) {
        benchmark::RegisterBenchmark((std::string("Run/CreateMazes/") + label).c_str(), Run, folder)->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Run/parts/50 SaveMazeMetafile/") + label).c_str(), Saves, folder)
            ->UseRealTime();
    }
}

}  // namespace bench

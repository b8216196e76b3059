// Each target's two sides timed back to back within every iteration, in
// alternating order, so that both meet the same state of a shared machine.
// The counter "ratio" is the median of the iterations' ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "baseline.h"
#include "bench.h"
#include "pictures.h"
#include "maze/metafile.h"
#include "maze/random.h"
#include "maze/run.h"
#include "maze/save_file.h"

namespace bench {

namespace {

// Each side keeps one grid and runs its generator on through the iterations, so new mazes are
// carved each time and storage is reused. MakeMaze is handed no generator here, which is why
// ProcessRandom is seeded beforehand.
void CarvePair(benchmark::State& state, int side) {
    BaselineGrid baseline;
    std::mt19937 engine(1);
    std::uniform_int_distribution<int> direction(0, 3);
    auto draw = [&] { return direction(engine); };
    maze::TMaze grid;
    maze::ProcessRandom().Seed(1);
    // Baseline over MakeMaze: the throughput ratio.
    Paired(
        state,
        [&] {
            BaselineMakeMaze(baseline, side, side, draw);
            benchmark::DoNotOptimize(baseline.data());
        },
        [&] {
            maze::MakeMaze(grid, side, side);
            benchmark::DoNotOptimize(grid[0]);
        });
}

// Sets a whole save, from grid to file, against a bare write of bytes encoded beforehand. The
// ratio shows what the encoding and the file layer cost on top of the plain write.
void SavePair(benchmark::State& state, std::string folder, int side) {
    maze::TMaze grid;
    maze::TRandom random(7);
    maze::MakeMazeWith(grid, side, side, random);
    // Encoded before the timing starts, so that the floor side pays for nothing but writing.
    const std::vector<std::uint8_t> bytes = EncodeMetafile(grid, 0);
    const std::string saved = folder + "/pair_save.wmf";
    const std::string floor = folder + "/pair_floor.wmf";
    // Gathered with |= so that one failed write in any iteration is still known after the loop,
    // where it is reported.
    bool failed = false;
    Paired(
        state, [&] { SaveMetafile(grid, saved, 0x00336699u); },
        [&] { failed |= !WriteFileOnce(floor, bytes.data(), bytes.size()); });
    if (failed) state.SkipWithError(("cannot write " + floor).c_str());
    // Both files go whether or not a write failed, so the shared folder is left without them.
    unlink(saved.c_str());
    unlink(floor.c_str());
}

// Compares CreateMazes with the same number of carvings and saves done as two plain batches. Both
// sides use the seed 5, 100 x 100 mazes and a count of 50.
void RunPair(benchmark::State& state, std::string folder) {
    constexpr int Count = 50;
    const maze::Moment moment{2026, 12, 18, 12, 0, 1};
    // Built from the same folder and moment that CreateMazes receives, with numbers from 1, so the
    // names can be listed before anything is timed.
    const std::string base = folder + "/" + maze::FormatTimeStamp(moment);
    std::vector<std::string> names;
    for (int i = 1; i <= Count; ++i) names.push_back(maze::MazeFileName(base, i));
    maze::RunEnvironment environment;
    // A constant seed gives each iteration the same random start, as the Seed(5) call does on the
    // other side.
    environment.seed = [] { return std::uint64_t{5}; };
    maze::TMaze grid;
    Paired(
        state, [&] { maze::CreateMazes(100, 100, Count, 0, folder + "/", moment, environment); },
        [&] {
            // The same work in two batches: 50 carvings, then 50 saves.
            maze::ProcessRandom().Seed(5);
            // One grid serves all 50 carvings, each replacing the one before.
            for (int i = 0; i < Count; ++i) maze::MakeMaze(grid, 100, 100);
            // By now the grid holds the last maze alone, so that one is encoded and written 50
            // times, once under each name.
            for (const auto& name : names) SaveMetafile(grid, name, 0);
        });
    for (const auto& name : names) unlink(name.c_str());
}

// The plain program's time over mazegen's: the speed-up of the whole process.
void ProcessPair(benchmark::State& state, std::string folder) {
    // Each program gets a folder of its own, so their outputs stay apart and can be removed whole
    // afterwards.
    const std::string ours = folder + "/paired_mazegen";
    const std::string plain = folder + "/paired_plain";
    std::filesystem::create_directories(ours);
    std::filesystem::create_directories(plain);
    bool failed = false;
    // Spawn waits for its child, so each side's time runs from the start of the process to its
    // exit. A start that fails or an exit status other than 0 sets the flag.
    Paired(
        state, [&] { failed |= !Spawn(PlainCommand(plain, 1000)); },
        [&] { failed |= !Spawn(MazegenCommand(ours, 1000)); });
    if (failed) state.SkipWithError("cannot run mazegen or plain_mazegen");
    std::filesystem::remove_all(ours);
    std::filesystem::remove_all(plain);
}

}  // namespace

// Needs both folders to exist already: apart from ProcessPair, which creates its own subfolders,
// the benchmarks write straight into them.
void RegisterPairedBenchmarks(const Folders& folders) {
    for (const int side : {100, 1000}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        benchmark::RegisterBenchmark(("Paired/carve/" + size).c_str(), CarvePair, side)->UseRealTime();
    }
    // The pairs hold copies of the folder strings, and the benchmarks take the folder by value, so
    // nothing registered here refers back to the Folders object.
    for (const auto& [label, folder] : {std::pair{"tmpfs", folders.tmpfs}, std::pair{"disk", folders.disk}}) {
        benchmark::RegisterBenchmark((std::string("Paired/save/") + label).c_str(), SavePair, folder, 100)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Paired/run/") + label).c_str(), RunPair, folder)->UseRealTime();
    }
    // The large save runs in tmpfs alone, while the 100 x 100 one above also runs on disk.
    benchmark::RegisterBenchmark("Paired/save/tmpfs/1000x1000", SavePair, folders.tmpfs, 1000)->UseRealTime();
    benchmark::RegisterBenchmark("Paired/process/tmpfs/1000x1000", ProcessPair, folders.tmpfs)->UseRealTime();
}

}  // namespace bench

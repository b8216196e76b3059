// Each target's two sides timed back to back within every iteration, in
// alternating order, so that both meet the same state of a shared machine.
// The counter "ratio" is the median of the iterations' ratios.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "baseline.h"
#include "bench.h"
#include "maze/metafile.h"
#include "maze/random.h"
#include "maze/run.h"

namespace bench {

namespace {

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Reports the median of time(numerator) / time(denominator) over the
// iterations.
template <class Numerator, class Denominator>
void Paired(benchmark::State& state, Numerator numerator, Denominator denominator) {
    std::vector<double> ratios;
    bool numeratorFirst = true;
    for (auto _ : state) {
        double top = 0;
        double bottom = 0;
        if (numeratorFirst) {
            top = Seconds(numerator);
            bottom = Seconds(denominator);
        } else {
            bottom = Seconds(denominator);
            top = Seconds(numerator);
        }
        numeratorFirst = !numeratorFirst;
        ratios.push_back(top / bottom);
    }
    state.counters["ratio"] = Median(ratios);
}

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

void SavePair(benchmark::State& state, std::string folder, int side) {
    maze::TMaze grid;
    maze::TRandom random(7);
    maze::MakeMazeWith(grid, side, side, random);
    const std::vector<std::uint8_t> bytes = maze::EncodeMazeMetafile(grid, 0);
    const std::string saved = folder + "/pair_save.wmf";
    const std::string floor = folder + "/pair_floor.wmf";
    bool failed = false;
    Paired(
        state, [&] { maze::SaveMazeMetafile(grid, saved, 0x00336699u); },
        [&] {
            const int fd = open(floor.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            const ssize_t written = fd < 0 ? -1 : write(fd, bytes.data(), bytes.size());
            failed |= fd < 0 || written != static_cast<ssize_t>(bytes.size()) || close(fd) != 0;
        });
    if (failed) state.SkipWithError(("cannot write " + floor).c_str());
    unlink(saved.c_str());
    unlink(floor.c_str());
}

void RunPair(benchmark::State& state, std::string folder) {
    constexpr int Count = 50;
    const maze::Moment moment{2026, 12, 18, 12, 0, 1};
    const std::string base = folder + "/" + maze::FormatTimeStamp(moment);
    std::vector<std::string> names;
    for (int i = 1; i <= Count; ++i) names.push_back(maze::MazeFileName(base, i));
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{5}; };
    maze::TMaze grid;
    Paired(
        state, [&] { maze::CreateMazes(100, 100, Count, 0, folder + "/", moment, environment); },
        [&] {
            // The same work in two batches: 50 carvings, then 50 saves.
            maze::ProcessRandom().Seed(5);
            for (int i = 0; i < Count; ++i) maze::MakeMaze(grid, 100, 100);
            for (const auto& name : names) maze::SaveMazeMetafile(grid, name, 0);
        });
    for (const auto& name : names) unlink(name.c_str());
}

// The plain program's time over mazegen's: the speed-up of the whole process.
void ProcessPair(benchmark::State& state, std::string folder) {
    const std::string ours = folder + "/paired_mazegen";
    const std::string plain = folder + "/paired_plain";
    std::filesystem::create_directories(ours);
    std::filesystem::create_directories(plain);
    bool failed = false;
    Paired(
        state, [&] { failed |= !Spawn(PlainCommand(plain, 1000)); },
        [&] { failed |= !Spawn(MazegenCommand(ours, 1000)); });
    if (failed) state.SkipWithError("cannot run mazegen or plain_mazegen");
    std::filesystem::remove_all(ours);
    std::filesystem::remove_all(plain);
}

}  // namespace

void RegisterPairedBenchmarks(const Folders& folders) {
    for (const int side : {100, 1000}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        benchmark::RegisterBenchmark(("Paired/carve/" + size).c_str(), CarvePair, side)->UseRealTime();
    }
    for (const auto& [label, folder] : {std::pair{"tmpfs", folders.tmpfs}, std::pair{"disk", folders.disk}}) {
        benchmark::RegisterBenchmark((std::string("Paired/save/") + label).c_str(), SavePair, folder, 100)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Paired/run/") + label).c_str(), RunPair, folder)->UseRealTime();
    }
    benchmark::RegisterBenchmark("Paired/save/tmpfs/1000x1000", SavePair, folders.tmpfs, 1000)->UseRealTime();
    benchmark::RegisterBenchmark("Paired/process/tmpfs/1000x1000", ProcessPair, folders.tmpfs)->UseRealTime();
}

}  // namespace bench

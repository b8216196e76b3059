// The answer path against the carving it solves: what --answer adds to
// making a maze.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench.h"
#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/random.h"

namespace bench {

namespace {

// The path and its polyline, as a run makes them for an answer file.
std::size_t Answer(const maze::TMaze& grid) {
    const std::vector<maze::PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    return points.size();
}

// A new maze every iteration, as the carving benchmark carves one, solved
// outside the timed part.
void AnswerPath(benchmark::State& state, int side) {
    maze::TMaze grid;
    maze::TRandom random(3);
    for (auto _ : state) {
        state.PauseTiming();
        maze::MakeMazeWith(grid, side, side, random);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Answer(grid));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(InteriorCells(side, side)));
}

// Carving with the answer over carving alone, timed back to back.
void AnswerPair(benchmark::State& state, int side) {
    maze::TMaze solved, carved;
    maze::ProcessRandom().Seed(9);
    Paired(
        state,
        [&] {
            maze::MakeMaze(solved, side, side);
            benchmark::DoNotOptimize(Answer(solved));
        },
        [&] {
            maze::MakeMaze(carved, side, side);
            benchmark::DoNotOptimize(carved[0]);
        });
}

}  // namespace

void RegisterAnswerBenchmarks() {
    for (const int side : {100, 1000}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        benchmark::RegisterBenchmark(("Answer/path/" + size).c_str(), AnswerPath, side)->UseRealTime();
        benchmark::RegisterBenchmark(("Paired/answer/" + size).c_str(), AnswerPair, side)->UseRealTime();
    }
}

}  // namespace bench

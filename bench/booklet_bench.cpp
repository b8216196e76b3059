// A print booklet of 50 mazes of 100 x 100 on A4 with their answers, as
// mazegen --format pdf --paper a4 --answer makes it, set beside the
// metafile run of the same mazes and beside their SVGs with answers.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "bench.h"
#include "maze/cairo_formats.h"
#include "maze/run.h"
#include "maze/save_file.h"

namespace bench {

namespace {

constexpr int Count = 50;
constexpr int Side = 100;
const maze::Moment RunMoment{2026, 12, 18, 12, 0, 2};

void Booklet(benchmark::State& state, std::string folder) {
    maze::RunSettings settings;
    settings.width = Side;
    settings.height = Side;
    settings.count = Count;
    settings.answers = true;
    settings.format = maze::FindFormat("pdf");
    settings.booklet = maze::BookletLayout{*maze::FindPaper("a4"), {}};
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{4}; };
    for (auto _ : state) maze::RunMazes(settings, folder + "/", RunMoment, environment);
    unlink((folder + "/" + maze::FormatTimeStamp(RunMoment) + ".pdf").c_str());
}

// The same 50 mazes and their answers as SVG files, a file each.
void SvgRun(benchmark::State& state, std::string folder) {
    maze::RunSettings settings;
    settings.width = Side;
    settings.height = Side;
    settings.count = Count;
    settings.answers = true;
    settings.format = maze::FindFormat("svg");
    settings.baseName = "svgrun";
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{4}; };
    for (auto _ : state) maze::RunMazes(settings, folder + "/", RunMoment, environment);
    for (int i = 1; i <= Count; ++i) {
        unlink(maze::MazeFileName(folder + "/svgrun", i, ".svg").c_str());
        unlink(maze::MazeFileName(folder + "/svgrun", i, "_answer.svg").c_str());
    }
}

}  // namespace

void RegisterBookletBenchmarks(const Folders& folders) {
    for (const auto& [label, folder] : {std::pair{"tmpfs", folders.tmpfs}, std::pair{"disk", folders.disk}}) {
        benchmark::RegisterBenchmark((std::string("Booklet/50 A4 with answers/") + label).c_str(), Booklet, folder)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Booklet/50 SVGs with answers/") + label).c_str(), SvgRun, folder)
            ->UseRealTime();
    }
}

}  // namespace bench

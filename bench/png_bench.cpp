// PNG as a user makes it: the whole mazegen process writing a 100 x 100 maze
// at 96 dpi, beside rsvg-convert turning mazegen's SVG of the same maze into
// a PNG of the same size, each started as a process, side by side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"

namespace bench {

namespace {

constexpr int Side = 100;
constexpr int Pixels = Side * 15;  // one pixel a unit at 96 dpi

std::vector<std::string> PngCommand(const std::string& folder) {
    const std::string n = std::to_string(Side);
    return {MAZEGEN_PATH, "--format", "png", "--width", n, "--height", n, "--seed", "1",
            "--name", "png", "--overwrite", "--output", folder};
}

std::vector<std::string> RsvgCommand(const std::string& folder) {
    const std::string p = std::to_string(Pixels);
    return {RSVG_CONVERT_PATH, "-w", p, "-h", p, "-o", folder + "/rsvg.png", folder + "/svg_01.svg"};
}

// The SVG that rsvg-convert reads, made once.
std::string Prepare(const std::string& tmpfs) {
    const std::string folder = tmpfs + "/png";
    std::filesystem::create_directories(folder);
    const std::string n = std::to_string(Side);
    Spawn({MAZEGEN_PATH, "--format", "svg", "--width", n, "--height", n, "--seed", "1", "--name", "svg", "--overwrite",
           "--output", folder});
    return folder;
}

void Run(benchmark::State& state, std::vector<std::string> command) {
    for (auto _ : state) {
        if (!Spawn(command)) {
            state.SkipWithError(("cannot run " + command.front()).c_str());
            break;
        }
    }
}

// rsvg-convert's time over mazegen's.
void Pair(benchmark::State& state, std::string folder) {
    bool failed = false;
    Paired(
        state, [&] { failed |= !Spawn(RsvgCommand(folder)); }, [&] { failed |= !Spawn(PngCommand(folder)); });
    if (failed) state.SkipWithError("cannot run mazegen or rsvg-convert");
}

}  // namespace

void RegisterPngBenchmarks(const Folders& folders) {
    const std::string folder = Prepare(folders.tmpfs);
    benchmark::RegisterBenchmark("Png/mazegen/100x100", Run, PngCommand(folder))->UseRealTime();
    benchmark::RegisterBenchmark("Png/rsvg-convert/100x100", Run, RsvgCommand(folder))->UseRealTime();
    benchmark::RegisterBenchmark("Paired/png/100x100", Pair, folder)->UseRealTime();
}

}  // namespace bench

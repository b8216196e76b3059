// Saving an SVG against its floor: one write of the file's bytes into the same
// folder, opened and closed the same way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "bench.h"
#include "pictures.h"
#include "maze/random.h"
#include "maze/svg.h"

namespace bench {

namespace {

constexpr int Side = 100;

// Seeding with the constant 7 gives each benchmark's Sample the same random sequence, so the
// encode, floor and save runs work from like pictures.
struct Sample {
    maze::TMaze grid;
    Sample() {
        maze::TRandom random(7);
        maze::MakeMazeWith(grid, Side, Side, random);
    }
    maze::MazePicture Picture() const { return {grid, {0x00336699u}, nullptr, {}}; }
};

void Floor(benchmark::State& state, std::string folder) {
    const Sample sample;
    // Encoded before the loop, so the timed part holds nothing but the write.
    const std::string text = EncodeSvg(sample.Picture());
    const std::string name = folder + "/floor.svg";
    for (auto _ : state) {
        if (!WriteFileOnce(name, text.data(), text.size())) {
            // Leaving the loop here still reaches the unlink below, so a partly written file does
            // not stay behind.
            state.SkipWithError(("cannot write " + name).c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    unlink(name.c_str());
}

void Save(benchmark::State& state, std::string folder) {
    const Sample sample;
    const std::string name = folder + "/save.svg";
    // Each pass encodes and writes again under one name, so a single unlink is enough.
    for (auto _ : state) SaveSvg(sample.Picture(), name);
    unlink(name.c_str());
}

void Encode(benchmark::State& state) {
    const Sample sample;
    for (auto _ : state) {
        std::string text = EncodeSvg(sample.Picture());
        // Nothing reads the text, so this keeps the compiler from dropping the work being timed.
        benchmark::DoNotOptimize(text.data());
    }
}

void SavePair(benchmark::State& state, std::string folder) {
    const Sample sample;
    const std::string text = EncodeSvg(sample.Picture());
    const std::string saved = folder + "/pair_save.svg";
    const std::string floor = folder + "/pair_floor.svg";
    // The lambda cannot break out of the loop that Paired runs, so a failed write is remembered
    // here and reported afterwards.
    bool failed = false;
    Paired(
        state, [&] { SaveSvg(sample.Picture(), saved); },
        [&] { failed |= !WriteFileOnce(floor, text.data(), text.size()); });
    if (failed) state.SkipWithError(("cannot write " + floor).c_str());
    unlink(saved.c_str());
    unlink(floor.c_str());
}

}  // namespace

// Real time is used because a wait on the disk costs wall-clock time that CPU time would miss.
void RegisterSvgBenchmarks(const Folders& folders) {
    benchmark::RegisterBenchmark("Svg/encode/100x100", Encode)->UseRealTime();
    for (const auto& [label, folder] : {std::pair{"tmpfs", folders.tmpfs}, std::pair{"disk", folders.disk}}) {
        benchmark::RegisterBenchmark((std::string("Svg/floor/") + label).c_str(), Floor, folder)->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Svg/SaveMazeSvg/") + label).c_str(), Save, folder)->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Paired/svg/") + label).c_str(), SavePair, folder)->UseRealTime();
    }
}

}  // namespace bench

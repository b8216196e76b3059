// Saving a metafile against its floor: one write of a buffer of the file's size
// to a file in the same folder, opened and closed the same way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "bench.h"
#include "pictures.h"
#include "maze/metafile.h"
#include "maze/random.h"

namespace bench {

namespace {

maze::TMaze SampleMaze(int side = 100) {
    maze::TMaze grid;
    maze::TRandom random(7);
    maze::MakeMazeWith(grid, side, side, random);
    return grid;
}

void Floor(benchmark::State& state, std::string folder, int side) {
    const std::vector<std::uint8_t> bytes = EncodeMetafile(SampleMaze(side), 0);
    const std::string name = folder + "/floor.wmf";
    for (auto _ : state) {
        if (!WriteFileOnce(name, bytes.data(), bytes.size())) {
            state.SkipWithError(("cannot write " + name).c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    unlink(name.c_str());
}

// Written in blocks of at most 1 MiB, where the floor writes at once.
void Save(benchmark::State& state, std::string folder, int side) {
    const maze::TMaze grid = SampleMaze(side);
    const std::string name = folder + "/save.wmf";
    for (auto _ : state) SaveMetafile(grid, name, 0x00336699u);
    const auto size = maze::PlaceableHeaderSize + 2 * maze::MetafileBodyWords(grid);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    unlink(name.c_str());
}

// The encoding alone, to show how the save's time divides.
void Encode(benchmark::State& state) {
    const maze::TMaze grid = SampleMaze();
    for (auto _ : state) {
        auto bytes = EncodeMetafile(grid, 0x00336699u);
        benchmark::DoNotOptimize(bytes.data());
    }
}

}  // namespace

void RegisterWriterBenchmarks(const Folders& folders) {
    benchmark::RegisterBenchmark("Write/encode/100x100", Encode)->UseRealTime();
    for (const auto& [label, folder] : {std::pair{"tmpfs", folders.tmpfs}, std::pair{"disk", folders.disk}}) {
        benchmark::RegisterBenchmark((std::string("Write/floor/") + label).c_str(), Floor, folder, 100)->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Write/SaveMazeMetafile/") + label).c_str(), Save, folder, 100)
            ->UseRealTime();
    }
    // A file of 30 MB, many blocks long.
    benchmark::RegisterBenchmark("Write/floor/tmpfs/1000x1000", Floor, folders.tmpfs, 1000)->UseRealTime();
    benchmark::RegisterBenchmark("Write/SaveMazeMetafile/tmpfs/1000x1000", Save, folders.tmpfs, 1000)->UseRealTime();
}

}  // namespace bench

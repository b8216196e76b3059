// What the benchmark files share: where files are written, and the
// registration of each file's benchmarks.
#pragma once

#include <string>

namespace bench {

struct Folders {
    std::string tmpfs;  // a folder in memory, e.g. under /dev/shm
    std::string disk;   // a folder on a disk-backed file system
};

// Throws when a baseline, fed the same draws, ends with a different grid
// than MakeMaze.
void CheckBaselineMatches();

void RegisterCarveBenchmarks();
void RegisterWriterBenchmarks(const Folders& folders);
void RegisterRunBenchmarks(const Folders& folders);
void RegisterPairedBenchmarks(const Folders& folders);

// Interior cells of a maze of the given size.
inline double InteriorCells(int rows, int columns) { return double(rows - 2) * double(columns - 2); }

}  // namespace bench

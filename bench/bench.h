// What the benchmark files share: where files are written, and the
// registration of each file's benchmarks.
#pragma once

#include <string>
#include <vector>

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
void RegisterProcessBenchmarks(const Folders& folders);

// Throws when the plain program does not write the records mazegen writes.
void CheckPlainMatches(const std::string& scratch);

// Runs a program to its end, its standard output thrown away; true when it
// exits with status 0.
bool Spawn(const std::vector<std::string>& args);

// The command lines that write one maze of side x side cells into the folder.
std::vector<std::string> MazegenCommand(const std::string& folder, int side);
std::vector<std::string> PlainCommand(const std::string& folder, int side);

// Interior cells of a maze of the given size.
inline double InteriorCells(int rows, int columns) { return double(rows - 2) * double(columns - 2); }

}  // namespace bench

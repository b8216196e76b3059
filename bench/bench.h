// What the benchmark files share: where files are written, the timing of
// paired benchmarks, and the registration of each file's benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
// Throws when a carving or its textbook version makes no perfect maze.
void CheckTextbookCarvings();
void RegisterCarvingBenchmarks();
// The carvings set against a textbook version, by their console names.
std::vector<std::string> CarvingNames();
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
void RegisterAnswerBenchmarks();
// The carvings on a hexagonal and a circular grid against their textbook
// versions and the square, and the writers of a shaped maze; registered
// after the cairo formats, whose writers they time too.
void RegisterShapeBenchmarks();
std::vector<std::string> ShapeCarvingNames();
std::vector<std::string> ShapeWriteFormats();
// The cells of the circles carved and written.
double CircleBenchCells();
double CircleWriteCells();
void RegisterSvgBenchmarks(const Folders& folders);
void RegisterBookletBenchmarks(const Folders& folders);
void RegisterPngBenchmarks(const Folders& folders);
// Runs of each difficulty and plain ones at these sides, by these names.
inline constexpr int RatedSides[] = {100, 300, 1000};
void RegisterRatedBenchmarks();
std::string RatedRunName(int side, int difficulty);  // difficulty 0: the plain run
int RatedRunMazes(int side);

// The floor of a file writer: the file opened as the writers open it, one
// write() of all its bytes, closed. False when any of it fails.
inline bool WriteFileOnce(const std::string& name, const void* data, std::size_t size) {
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const ssize_t written = fd < 0 ? -1 : write(fd, data, size);
    return fd >= 0 && written == static_cast<ssize_t>(size) && close(fd) == 0;
}

// Interior cells of a maze of the given size.
inline double InteriorCells(int rows, int columns) { return double(rows - 2) * double(columns - 2); }

// Times both sides of a target back to back within every iteration, in
// alternating order, so that both meet the same state of a shared machine.
template <class F>
inline double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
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

}  // namespace bench

// Runs the benchmarks and prints, after Google Benchmark's own report, a
// table of medians and the ratios the targets are set in. Every ratio sets
// two figures of this one process against each other, so that a shared,
// noisy machine affects both alike.
//
//   maze_bench [--tmpfs=DIR] [--disk=DIR] [benchmark flags...]
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench.h"
#include "maze/metafile.h"
#ifdef MAZE_HAVE_CAIRO
#include "maze/cairo_table.h"
#endif

namespace {

// Gathers the timings of the benchmarks by name while they run, then prints them as Markdown
// tables set against targets. main takes out its own folder flags, runs the checks, registers the
// benchmarks and runs them on a second thread, with a CollectingReporter storing the samples.
// PrintTable reads that reporter once the thread has been joined. The two sides meet in the
// benchmark names alone: a name looked up here has to be spelled as it was registered, because an
// unknown one yields 0 and its row is usually left out.
constexpr long TmpfsMagic = 0x01021994;

// Keeps every repetition's real time per iteration, in seconds, by name.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}  // no colour codes in the saved report

    // Called by the library with finished runs. Aggregate rows and failed runs are skipped, so
    // that the medians computed here rest on single repetitions.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // The adjusted time comes in the benchmark's own unit, so dividing by the unit's
            // multiplier brings it back to seconds: 2.5 in milliseconds becomes 2.5 / 1000 =
            // 0.0025. The key is the bare registered name, without the suffix the console shows
            // for real time.
            times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime() /
                                                         benchmark::GetTimeUnitMultiplier(run.time_unit));
            // Paired() leaves its median over the iterations in this counter, so one value arrives
            // per repetition and PairedRatio() takes the median of those.
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
                ratios_[run.run_name.function_name].push_back(ratio->second.value);
            // A later repetition overwrites the earlier one, which suits a file size but would not
            // suit a measured value.
            if (const auto bytes = run.counters.find("bytes"); bytes != run.counters.end())
                counters_[run.run_name.function_name + "/bytes"] = bytes->second.value;
        }
        // The base class prints the console report; without this call the samples would be kept
        // but nothing shown.
        ConsoleReporter::ReportRuns(runs);
    }

    // The median in seconds; 0 when the benchmark did not run.
    double Median(const std::string& name) const { return MedianOf(times_, name); }

    // The median over repetitions of a paired benchmark's ratio.
    double PairedRatio(const std::string& name) const { return MedianOf(ratios_, name); }

    // A counter's value as the benchmark reported it; 0 when it did not run.
    long long Counter(const std::string& name, const std::string& counter) const {
        // The key is joined the same way as in ReportRuns, which stores "bytes" alone; asking for
        // another counter gives 0 until it is collected there too.
        const auto found = counters_.find(name + "/" + counter);
        return found == counters_.end() ? 0 : static_cast<long long>(found->second);
    }

    std::size_t Repetitions(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? 0 : found->second.size();
    }

private:
    using Samples = std::map<std::string, std::vector<double>>;

    // Sorts a copy, since the samples stay const. An even count averages the middle two: 1, 2, 4,
    // 10 gives (2 + 4) / 2 = 3. The 0 for an unknown name is what PrintTable takes as a sign that
    // the benchmark did not run.
    static double MedianOf(const Samples& samples, const std::string& name) {
        const auto found = samples.find(name);
        if (found == samples.end() || found->second.empty()) return 0;
        std::vector<double> t = found->second;
        std::sort(t.begin(), t.end());
        const std::size_t n = t.size();
        return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
    }

    // Seconds per iteration, one entry per repetition.
    Samples times_;
    Samples ratios_;
    // Keyed by benchmark name, a slash and the counter's name.
    std::map<std::string, double> counters_;
};

// Switches unit at one millisecond: 0.0123 gives "12.300 ms" and 0.00005 gives "50.00 µs". Longer
// times stay in milliseconds, so 2.5 seconds reads "2500.000 ms".
std::string Duration(double seconds) {
    char text[32];
    if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f µs", seconds * 1e6);
    return text;
}

// The format must hold exactly one conversion for a double, as nothing checks it against the
// value; text beyond 47 bytes is cut off.
std::string Number(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Reads up to the first matching line, as the file repeats it for the logical CPUs. The two
// characters skipped are the colon and the space after it.
std::string CpuModel() {
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);)
        if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
    return "unknown";
}

// Lets the report show whether a folder really lies in memory, whatever label it was passed under.
// The folder must still exist when this is called, or the answer is "unknown".
std::string FileSystem(const std::string& folder) {
    struct statfs fs {};
    if (statfs(folder.c_str(), &fs) != 0) return "unknown";
    return static_cast<long>(fs.f_type) == TmpfsMagic ? "tmpfs" : "not tmpfs";
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &t);
    return text;
}

// A folder left by an earlier run is accepted. mkdir makes the last level of a path alone, so the
// parent has to exist; any other failure ends the program with status 2.
void MakeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "maze_bench: cannot create %s\n", folder.c_str());
        std::exit(2);
    }
}

// One line of the main table. The rows are filled by position, so the order of the fields matters.
// The ratio's direction follows atLeast: the reference's time over ours for a lower bound, ours
// over the reference's for an upper one.
struct Row {
    std::string figure, median, against, itsMedian;
    double ratio;   // of the two medians
    double paired;  // median of ratios timed back to back
    bool atLeast;   // the target is a lower bound of the ratio, else an upper one
    double target;  // 0: none, the row shows a time
};

void PrintTable(const CollectingReporter& r, const bench::Folders& folders) {
    utsname system{};
    uname(&system);
    std::printf("\nMachine: %s, %u logical CPUs (nproc), Linux %s, %s; GCC %s, Release build\n", CpuModel().c_str(),
                std::thread::hardware_concurrency(), system.release, UtcNow().c_str(), __VERSION__);
    std::printf("Folders: tmpfs %s (%s), disk %s (%s)\n", folders.tmpfs.c_str(), FileSystem(folders.tmpfs).c_str(),
                folders.disk.c_str(), FileSystem(folders.disk).c_str());
    // One benchmark stands for all here; when a filter leaves it out the line says 0 repetitions,
    // even if others ran.
    std::printf("Medians of %zu repetitions, wall-clock time.\n\n", r.Repetitions("Carve/MakeMaze/100x100"));

    std::vector<Row> rows;
    for (const int side : {100, 1000}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::string label = std::to_string(side) + " × " + std::to_string(side);
        // For side 100 this is 98 × 98 = 9604 cells, so a carving of 100 µs shows as 96.0 M
        // cells/s.
        const double cells = bench::InteriorCells(side, side);
        const double ours = r.Median("Carve/MakeMaze/" + size);
        const double base = r.Median("Carve/baseline/" + size);
        // Both sides carve the same number of cells, so the baseline's time over ours equals our
        // throughput over the baseline's.
        rows.push_back({std::string("MakeMaze ") + label,
                        Duration(ours) + ", " + Number("%.1f M cells/s", cells / ours / 1e6),
                        "baseline carving",
                        Duration(base) + ", " + Number("%.1f M cells/s", cells / base / 1e6),
                        base / ours, r.PairedRatio("Paired/carve/" + size), true, 3.0});
    }
    // The size is used in the row's text and not in its ratio. For 100 × 100 the second term is 2
    // × (15 × 9604 + 63) = 288246 bytes, to which the header is added.
    const auto fileBytes = static_cast<long long>(maze::PlaceableHeaderSize) +
                           2 * (15 * static_cast<long long>(bench::InteriorCells(100, 100)) + 63);
    for (const char* fs : {"tmpfs", "disk"}) {
        const double save = r.Median(std::string("Write/SaveMazeMetafile/") + fs);
        const double floor = r.Median(std::string("Write/floor/") + fs);
        rows.push_back({std::string("SaveMazeMetafile 100 × 100, ") + fs, Duration(save),
                        "floor: open, one write() of the file's " + std::to_string(fileBytes) + " bytes, close",
                        Duration(floor), save / floor, r.PairedRatio(std::string("Paired/save/") + fs), false, 1.5});
    }
    {
        const double save = r.Median("Write/SaveMazeMetafile/tmpfs/1000x1000");
        const double floor = r.Median("Write/floor/tmpfs/1000x1000");
        const auto bytes = static_cast<long long>(maze::PlaceableHeaderSize) +
                           2 * (15 * static_cast<long long>(bench::InteriorCells(1000, 1000)) + 63);
        rows.push_back({"SaveMazeMetafile 1000 × 1000 in blocks of 1 MiB, tmpfs", Duration(save),
                        "floor: open, one write() of the file's " + std::to_string(bytes) + " bytes, close",
                        Duration(floor), save / floor, r.PairedRatio("Paired/save/tmpfs/1000x1000"), false, 1.5});
    }
    for (const char* fs : {"tmpfs", "disk"}) {
        const double run = r.Median(std::string("Run/CreateMazes/") + fs);
        // The carvings touch no file, so one measurement serves both file systems, while the saves
        // are looked up for each. The row's ratio is the run over the sum of the two medians.
        const double carvings = r.Median("Run/parts/50 MakeMaze");
        const double saves = r.Median(std::string("Run/parts/50 SaveMazeMetafile/") + fs);
        rows.push_back({std::string("CreateMazes 50 × 100 × 100, ") + fs, Duration(run),
                        "its parts alone: 50 MakeMaze (" + Duration(carvings) +
                            ") + 50 SaveMazeMetafile into its 50 files (" + Duration(saves) + ")",
                        Duration(carvings + saves), run / (carvings + saves),
                        r.PairedRatio(std::string("Paired/run/") + fs), false, 1.2});
    }

    {
        const double ours = r.Median("Process/mazegen/1000x1000");
        const double plain = r.Median("Process/plain/1000x1000");
        rows.push_back({"mazegen 1000 × 1000, the whole process, tmpfs", Duration(ours),
                        "plain program: recursive carving, std::mt19937, one buffered write per record",
                        Duration(plain), plain / ours, r.PairedRatio("Paired/process/tmpfs/1000x1000"), true, 8.0});
    }
    for (const int side : {100, 1000}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::string label = std::to_string(side) + " × " + std::to_string(side);
        const double carve = r.Median("Carve/MakeMaze/" + size);
        const double answer = r.Median("Answer/path/" + size);
        // The path benchmark leaves the carving out of its time, so the two medians are added
        // here. With 100 µs for the carving and 20 µs for the path the ratio is 1.20, within the
        // bound of 1.25.
        rows.push_back({"MakeMaze + answer path " + label, Duration(carve + answer) + " (path " + Duration(answer) + ")",
                        "MakeMaze alone", Duration(carve), (carve + answer) / carve,
                        r.PairedRatio("Paired/answer/" + size), false, 1.25});
    }
    for (const char* fs : {"tmpfs", "disk"}) {
        const double save = r.Median(std::string("Svg/SaveMazeSvg/") + fs);
        const double floor = r.Median(std::string("Svg/floor/") + fs);
        // The byte count comes from the tmpfs benchmark for both rows.
        rows.push_back({std::string("SaveMazeSvg 100 × 100, ") + fs, Duration(save),
                        "floor: open, one write() of the file's " + std::to_string(r.Counter("Svg/floor/tmpfs", "bytes")) +
                            " bytes, close",
                        Duration(floor), save / floor, r.PairedRatio(std::string("Paired/svg/") + fs), false, 2.0});
    }
    for (const char* fs : {"tmpfs", "disk"}) {
        const double booklet = r.Median(std::string("Booklet/50 A4 with answers/") + fs);
        const double run = r.Median(std::string("Run/CreateMazes/") + fs);
        // A target of 0 makes this a row that shows its ratio without judging it. In a build
        // without cairo the booklet benchmarks are not registered, their median is 0, and both
        // booklet rows drop out.
        rows.push_back({std::string("Booklet of 50 × 100 × 100 on A4 with answers, ") + fs, Duration(booklet),
                        "CreateMazes of as many mazes into metafiles", Duration(run), booklet / run, 0, false, 0});
        const double svgs = r.Median(std::string("Booklet/50 SVGs with answers/") + fs);
        rows.push_back({std::string("Booklet of 50 × 100 × 100 on A4 with answers, ") + fs, Duration(booklet),
                        "the same mazes as SVG files with their answers", Duration(svgs), booklet / svgs, 0, false,
                        25.0});
    }

    {
        // The second argument is the difficulty, and 0 names the plain run that serves as the
        // reference.
        const double rated = r.Median(bench::RatedRunName(300, 3));
        const double plain = r.Median(bench::RatedRunName(300, 0));
        const std::string mazes = std::to_string(bench::RatedRunMazes(300));
        rows.push_back({"--difficulty 3, a run of " + mazes + " × 300 × 300 into memory", Duration(rated),
                        "the same run without --difficulty", Duration(plain), rated / plain,
                        r.PairedRatio("Paired/rated/difficulty 3/300x300"), false, 3.0});
    }
    {
        const double ours = r.Median("Png/mazegen/100x100");
        const double rsvg = r.Median("Png/rsvg-convert/100x100");
        rows.push_back({"PNG 100 × 100 at 96 dpi (1500 × 1500 pixels), the whole mazegen process, tmpfs", Duration(ours),
                        "rsvg-convert turning mazegen's SVG of the maze into a PNG of the same size", Duration(rsvg),
                        rsvg / ours, r.PairedRatio("Paired/png/100x100"), true, 3.0});
    }

    // The carving's ratio is one of throughputs, the others of times. The
    // paired ratio times both sides back to back in every iteration, so that
    // a slow spell of the machine falls on both.
    std::printf("| Figure | Median | Set against | Its median | Ratio of medians | Paired ratio | Target | Met |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        // A missing numerator gives 0, a missing denominator infinity, and both missing NaN; this
        // test catches all three before a row is printed.
        if (!std::isfinite(row.ratio) || row.ratio <= 0) continue;  // not run, e.g. left out by a filter
        const auto meets = [&row](double ratio) { return row.atLeast ? ratio >= row.target : ratio <= row.target; };
        const char* kind = row.atLeast ? "throughput" : "time";
        if (row.target == 0) {  // a time to show, with no target
            std::printf("| %s | %s | %s | %s | %.2f× %s | — | — | — |\n", row.figure.c_str(), row.median.c_str(),
                        row.against.c_str(), row.itsMedian.c_str(), row.ratio, kind);
            continue;
        }
        // Targets in tenths as 1.5×, finer ones as 1.25×.
        const bool tenths = std::abs(row.target * 10 - std::round(row.target * 10)) < 1e-9;
        // A row with no paired benchmark (paired 0) shows a dash there and is
        // judged by its ratio of medians alone.
        const bool paired = row.paired > 0;
        const std::string pairedText = paired ? Number("%.2f×", row.paired) : "—";
        // With a paired ratio both figures must meet the target: against at most 1.5, a ratio of
        // medians of 1.45 with a paired one of 1.55 still reads "no". The precision passed for the
        // target shows 1.5 with one decimal and 1.25 with two.
        std::printf("| %s | %s | %s | %s | %.2f× %s | %s | %s %.*f× | %s |\n", row.figure.c_str(),
                    row.median.c_str(), row.against.c_str(), row.itsMedian.c_str(), row.ratio, kind, pairedText.c_str(),
                    row.atLeast ? "≥" : "≤", tenths ? 1 : 2, row.target,
                    meets(row.ratio) && (!paired || meets(row.paired)) ? "yes" : "**no**");
    }
    // Each carving against its textbook version.
    std::printf("\n| Carving | 100 × 100 | textbook | ratio | 1000 × 1000 | textbook | ratio | Target | Met |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    // The backtracker is added by hand because its timings are registered under the Carve names,
    // which is also why the lookups below treat it apart.
    std::vector<std::string> carvings{"backtracker"};
    for (const std::string& name : bench::CarvingNames()) carvings.push_back(name);
    for (const std::string& name : carvings) {
        std::string cells;
        bool met = true;
        bool ran = true;
        for (const int side : {100, 1000}) {
            const std::string size = std::to_string(side) + "x" + std::to_string(side);
            const bool backtracker = name == "backtracker";
            const double ours = r.Median(backtracker ? "Carve/MakeMaze/" + size : "Carvings/" + name + "/ours/" + size);
            const double book = r.Median(backtracker ? "Carve/baseline/" + size : "Carvings/" + name + "/textbook/" + size);
            // One missing size drops the whole row, so the infinite or NaN ratio computed next
            // never reaches the table.
            if (ours <= 0 || book <= 0) ran = false;
            const double ratio = book / ours;
            met = met && ratio >= 2.0;
            cells += " " + Duration(ours) + " | " + Duration(book) + " | " + Number("%.2f×", ratio) + " |";
        }
        if (!ran) continue;
        std::printf("| %s |%s ≥ 2.0× | %s |\n", name.c_str(), cells.c_str(), met ? "yes" : "**no**");
    }
    // The carvings on other grids: against the textbook version on the same
    // grid, and their time a cell against the square's.
    std::printf("\n| Carving, about 10^6 cells | hex | textbook | ratio (≥ 3×) | a cell against the square's (≤ 2×) | "
                "circle | textbook | ratio (≥ 3×) | a cell against the square's (≤ 2×) | Met |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string& name : bench::ShapeCarvingNames()) {
        // Seconds a cell on the square grid, the unit both shapes are compared with; the division
        // assumes a square run of 10^6 cells.
        const double square = r.Median("Shapes/square/" + name + "/ours") / 1e6;
        if (square <= 0) continue;
        std::string cells;
        bool met = true;
        // A count of 0 means that the number of cells is asked of CircleBenchCells() instead. For
        // a hex run of 30 ms the time a cell is 30 ns, and against 20 ns on the square that shows
        // as 1.50×.
        for (const auto& [shape, count] : {std::pair<std::string, double>{"hex", 1e6}, {"circle", 0}}) {
            const double ours = r.Median("Shapes/" + shape + "/" + name + "/ours");
            const double book = r.Median("Shapes/" + shape + "/" + name + "/textbook");
            const double perCell = ours / (count > 0 ? count : bench::CircleBenchCells());
            met = met && book / ours >= 3.0 && perCell / square <= 2.0;
            cells += " " + Duration(ours) + " | " + Duration(book) + " | " + Number("%.2f×", book / ours) + " | " +
                     Number("%.2f×", perCell / square) + " |";
        }
        std::printf("| %s |%s %s |\n", name.c_str(), cells.c_str(), met ? "yes" : "**no**");
    }
    std::printf("\n| Writing, time a cell against the square's (≤ 2×) | hex 300 × 300 | circle of 170 rings | Met |\n");
    std::printf("|---|---|---|---|\n");
    for (const std::string& format : bench::ShapeWriteFormats()) {
        // Runs of different cell counts become comparable once divided by their cells: 0.9 ms over
        // 90000 cells is 10 ns, and a hexagonal maze written in 1.35 ms then gives 1.50×.
        const double square = r.Median("Shapes/write/" + format + "/square") / (300.0 * 300.0);
        if (square <= 0) continue;
        const double hex = r.Median("Shapes/write/" + format + "/hex") / (300.0 * 300.0) / square;
        const double circle = r.Median("Shapes/write/" + format + "/circle") / bench::CircleWriteCells() / square;
        std::printf("| %s | %.2f× | %.2f× | %s |\n", format.c_str(), hex, circle,
                    hex <= 2.0 && circle <= 2.0 ? "yes" : "**no**");
    }
    // Each difficulty's run as a multiple of the plain run of its size: a
    // level whose cost grew faster than the cells would climb along its row.
    std::printf("\n| Run into memory, times the plain run's |");
    for (const int side : bench::RatedSides)
        std::printf(" %d × %d (%d a run) |", side, side, bench::RatedRunMazes(side));
    std::printf("\n|---|");
    // The separator needs one column per side after the first, as in the heading above, or the
    // Markdown table breaks.
    for (std::size_t i = 0; i < std::size(bench::RatedSides); ++i) std::printf("---|");
    std::printf("\n");
    for (int difficulty = 0; difficulty <= 5; ++difficulty) {
        // The plain heading has no conversion in it; printf evaluates the extra argument and
        // ignores it.
        std::printf(difficulty == 0 ? "| plain, time a maze |" : "| --difficulty %d |", difficulty);
        for (const int side : bench::RatedSides) {
            const double plain = r.Median(bench::RatedRunName(side, 0));
            const double rated = r.Median(bench::RatedRunName(side, difficulty));
            // The first row shows a time, the run's median divided by its number of mazes. The
            // rows below it show whole runs divided by the plain run, and 0.00× if that one is
            // missing.
            if (difficulty == 0)
                std::printf(" %s |", Duration(plain / bench::RatedRunMazes(side)).c_str());
            else
                std::printf(" %.2f× |", plain > 0 ? rated / plain : 0.0);
        }
        std::printf("\n");
    }
    std::printf("\nEncoding a 100 × 100 metafile in memory alone (EncodePrepared): %s.\n",
                Duration(r.Median("Write/encode/100x100")).c_str());
    // Rewriting one file, as the single saves above do, finds its page-cache
    // pages warm; a run writes 50 files, and so do its parts.
    for (const char* fs : {"tmpfs", "disk"}) {
        // With 0.10 ms to carve and 0.06 ms to save, fifty of each make 8 ms, and a run of 9.6 ms
        // then prints 1.20×.
        const double single =
            50 * (r.Median("Carve/MakeMaze/100x100") + r.Median(std::string("Write/SaveMazeMetafile/") + fs));
        std::printf("CreateMazes on %s against 50 × the single MakeMaze and single-file SaveMazeMetafile medians: "
                    "%.2f×.\n",
                    fs, r.Median(std::string("Run/CreateMazes/") + fs) / single);
    }
}

// Carries the reporter through the void pointer of a thread's start routine. It does not own it:
// both live on main's stack, which is sound because main joins the thread before using or leaving
// them.
struct Job {
    CollectingReporter* reporter;
};

void* RunBenchmarks(void* argument) {
    auto* job = static_cast<Job*>(argument);
    benchmark::RunSpecifiedBenchmarks(job->reporter);
    return nullptr;
}

}  // namespace

// Returns 2 for an unknown flag, 1 when a check fails or the thread cannot start, and 0 otherwise.
// A missed target shows in the tables and leaves the status at 0.
int main(int argc, char** argv) {
    // The process id keeps the folders of two simultaneous runs apart. The disk folder is relative
    // to the working directory, so that directory decides which disk is measured.
    bench::Folders folders{"/dev/shm/maze_bench." + std::to_string(getpid()), "bench_files"};
    std::vector<char*> rest;
    // The program's name matches neither prefix and so lands first in rest, where the library
    // expects it.
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--tmpfs="))
            folders.tmpfs = std::string(arg.substr(8));
        else if (arg.starts_with("--disk="))
            folders.disk = std::string(arg.substr(7));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    // Takes out the flags the library knows and lowers the count; whatever is left after the
    // program's name is reported as unrecognized.
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
    // The folders have to exist before the checks, since CheckPlainMatches writes its files into
    // the first.
    MakeFolder(folders.tmpfs);
    MakeFolder(folders.disk);

    try {
        // The checks come before any timing, because a ratio against a reference that makes a
        // different maze would mean nothing.
        bench::CheckBaselineMatches();
        bench::CheckTextbookCarvings();
        bench::CheckPlainMatches(folders.tmpfs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "maze_bench: %s\n", error.what());
        return 1;
    }
    // Registering times nothing yet; the benchmarks run when the thread calls
    // RunSpecifiedBenchmarks.
    bench::RegisterCarveBenchmarks();
    bench::RegisterCarvingBenchmarks();
    bench::RegisterWriterBenchmarks(folders);
    bench::RegisterRunBenchmarks(folders);
    bench::RegisterPairedBenchmarks(folders);
    bench::RegisterProcessBenchmarks(folders);
    bench::RegisterAnswerBenchmarks();
    bench::RegisterSvgBenchmarks(folders);
    bench::RegisterRatedBenchmarks();
#ifdef MAZE_HAVE_CAIRO
    // Has to precede the registrations below that use the cairo formats, the shape benchmarks
    // after the #endif among them.
    maze::RegisterCairoFormats();
    bench::RegisterBookletBenchmarks(folders);
    bench::RegisterPngBenchmarks(folders);
#endif
    bench::RegisterShapeBenchmarks();

    // The recursive baseline goes as deep as the maze's longest path, up to a
    // million levels at 1000 x 1000: the benchmarks run on a thread with a
    // stack large enough for it (reserved, touched only as deep as needed).
    CollectingReporter reporter;
    Job job{&reporter};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 2^30 bytes leave about 1070 for each of a million levels; a larger maze or a bigger stack
    // frame in the baseline needs this raised.
    pthread_attr_setstacksize(&attributes, std::size_t{1} << 30);
    pthread_t thread;
    // pthread_create returns its error code and does not set errno, so the result itself is
    // tested.
    if (pthread_create(&thread, &attributes, RunBenchmarks, &job) != 0) {
        std::fprintf(stderr, "maze_bench: cannot start the benchmark thread\n");
        return 1;
    }
    // The reporter has no lock, so its samples may be read only after the thread has ended.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    benchmark::Shutdown();

    // Comes before the folder is removed, because the table's heading asks for the file system of
    // both folders.
    PrintTable(reporter, folders);
    // Removes the folder only if it is empty, including one named with --tmpfs, and a failure is
    // ignored. The disk folder stays.
    rmdir(folders.tmpfs.c_str());
    return 0;
}

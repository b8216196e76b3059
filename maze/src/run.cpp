#include "maze/run.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>

#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/platform.h"
#include "maze/random.h"
#include "maze/stop.h"

namespace maze {

std::string FormatTimeStamp(const Moment& m) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", m.year, m.month, m.day, m.hour,
                                     m.minute, m.second);
    return {text, static_cast<std::size_t>(length)};
}

std::string MazeFileName(const std::string& baseName, int number) { return MazeFileName(baseName, number, ".wmf"); }

std::string MazeFileName(const std::string& baseName, int number, std::string_view ending) {
    char suffix[32];
    const int length = std::snprintf(suffix, sizeof suffix, "_%2.2d", number);
    return baseName + std::string(suffix, static_cast<std::size_t>(length)) + std::string(ending);
}

namespace {

// The sink of the run's first file, handed to its writer while the run
// itself keeps the file, and with it the file's lock, until its end.
class BorrowedSink : public Sink {
public:
    explicit BorrowedSink(Sink& sink) : sink_(sink) {}
    void Write(const void* data, std::size_t size) override { sink_.Write(data, size); }
    void Close() override { sink_.Close(); }
    void Finish() override { sink_.Finish(); }

private:
    Sink& sink_;
};

// A field as RFC 4180 has it: in quotes, quotes doubled, where it holds a
// separator, a quote or a line break.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Four decimals, whatever the locale: from whole ten-thousandths, since not
// every standard library (emscripten's) formats a double with to_chars.
std::string Decimal(double value) {
    const long long units = std::llround(std::fabs(value) * 10000);
    char text[40];
    const int length = std::snprintf(text, sizeof text, "%s%lld.%04lld", value < 0 && units != 0 ? "-" : "",
                                     units / 10000, units % 10000);
    return {text, static_cast<std::size_t>(length)};
}

}  // namespace

std::string FormatIsoMoment(const Moment& m) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", m.year, m.month, m.day,
                                     m.hour, m.minute, m.second);
    return {text, static_cast<std::size_t>(length)};
}

int DifficultyOf(const RunSettings& settings, int number) {
    const std::vector<int>& list = settings.difficulties;
    if (list.empty()) return 0;
    return list[static_cast<std::size_t>(number - 1) % list.size()];
}

std::uint64_t RatedMazeSeed(std::uint64_t seed, int number) {
    // splitmix64's finishing mix of the seed and the number's multiple of
    // its step: the generator's own seeding then starts from a state far
    // from every other maze's.
    std::uint64_t z = seed ^ (0x9E3779B97F4A7C15u * static_cast<std::uint64_t>(number));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

MazeCode RunMazeCode(const RunSettings& settings, std::uint64_t seed, int number) {
    MazeCode code;
    code.width = settings.width;
    code.height = settings.height;
    // The carving's place in the table of carvings.
    code.algorithm = static_cast<int>(std::find(std::begin(Algorithms), std::end(Algorithms), settings.carving.algorithm) -
                                      std::begin(Algorithms));
    code.newestIn64 = static_cast<int>(settings.carving.newestIn64);
    code.difficulty = DifficultyOf(settings, number);
    code.seed = seed;
    code.number = number;
    code.shape = static_cast<int>(settings.shape);
    code.mask = settings.mask ? MaskDigest(*settings.mask) : 0;
    // A maze made by 1.1.0's rules has 1.1.0's code, which makes it again.
    if (settings.ratingScheme == RatingScheme::LengthOnly) code.version = CodeVersion::V1_1;
    return code;
}

std::string MazeTitle(const RunSettings& settings, std::uint64_t seed, int number, bool answer) {
    return (answer ? "Answer " : "Maze ") + EncodeMazeCode(RunMazeCode(settings, seed, number));
}

std::string StatsHeader() {
    return "file,number,algorithm,width,height,seed,cells,answer_length,answer_share,dead_ends,dead_end_share,"
           "decision_points,turns,longest_dead_end,score,rating,answer_ring_share,longest_straight\r\n";
}

std::string StatsRow(const std::string& fileName, int number, std::string_view algorithm, int rows, int columns,
                     std::uint64_t seed, const MazeMeasures& m) {
    return StatsRow(fileName, number, algorithm, rows, columns, seed, m, DifficultyScore(m, rows, columns));
}

std::string StatsRow(const std::string& fileName, int number, std::string_view algorithm, int rows, int columns,
                     std::uint64_t seed, const MazeMeasures& m, double score) {
    std::string row = CsvField(fileName);
    for (const std::string& field :
         {std::to_string(number), CsvField(algorithm), std::to_string(columns), std::to_string(rows),
          std::to_string(seed), std::to_string(m.cells), std::to_string(m.answerLength), Decimal(m.answerShare),
          std::to_string(m.deadEnds), Decimal(m.deadEndShare), std::to_string(m.decisionPoints),
          std::to_string(m.turns), std::to_string(m.longestDeadEnd), Decimal(score),
          std::to_string(RateScore(score)), Decimal(m.ringShare), std::to_string(m.longestStraight)})
        row += "," + field;
    return row + "\r\n";
}

std::string RunBaseName(const RunSettings& settings, const std::string& outputFolder, const Moment& moment) {
    return outputFolder + (settings.baseName.empty() ? FormatTimeStamp(moment) : settings.baseName);
}

namespace {

// A maze as the run carved it, with its measures where the run takes them.
struct CarvedWithMeasures {
    CarvedMaze carved;
    std::optional<MazeMeasures> measures;
};

// Maze number of another shape, into the shaped grid: as CarveNext does on
// the square, the rated ones each from a source of its own.
CarvedWithMeasures CarveShaped(ShapedMaze& maze, const RunSettings& settings, std::uint64_t seed, int number) {
    if (const int difficulty = DifficultyOf(settings, number); difficulty != 0) {
        TRandom own(RatedMazeSeed(seed, number));
        const RatedMaze rated = MakeRatedShapedMaze(maze, difficulty, own);
        return {{rated.carvedFrom, rated.carving, rated.rating}, rated.measures};
    }
    CarvedWithMeasures made{{ProcessRandom(), settings.carving, 0}, std::nullopt};
    maze.Carve(settings.carving, ProcessRandom());
    if (settings.stats) {
        made.measures = MeasureShapedMaze(maze);
        made.carved.rating = RateScore(ShapedDifficultyScore(maze, *made.measures));
    }
    return made;
}

// Whether maze number is rated from a source of its own: then it is made
// alone, and a run that does not save it need not carve it.
bool CarvedAlone(const RunSettings& settings, int number) {
    return DifficultyOf(settings, number) != 0 && settings.ratingScheme != RatingScheme::LengthOnly;
}

// Maze number of the run: carved again and again until it rates as asked,
// or once with the settings' carving; measured for a table.
CarvedWithMeasures CarveNext(TMaze& grid, const RunSettings& settings, std::uint64_t seed, int number) {
    if (const int difficulty = DifficultyOf(settings, number); difficulty != 0) {
        TRandom own(RatedMazeSeed(seed, number));
        const RatedMaze rated = MakeRatedMaze(grid, settings.height, settings.width, difficulty,
                                              CarvedAlone(settings, number) ? own : ProcessRandom(),
                                              settings.ratingScheme);
        CarvedWithMeasures made{{rated.carvedFrom, rated.carving, rated.rating}, std::nullopt};
        // A puzzle's rating is had from its answer alone; the table wants all.
        if (settings.stats) made.measures = MeasureMaze(grid);
        return made;
    }
    CarvedWithMeasures made{{ProcessRandom(), settings.carving, 0}, std::nullopt};
    MakeMaze(grid, settings.height, settings.width, made.carved.carving);
    if (settings.stats) {
        made.measures = MeasureMaze(grid);
        made.carved.rating = RateMaze(*made.measures, settings.height, settings.width);
    }
    return made;
}

}  // namespace

void RunMazesInto(const DocumentMaker& makeDocuments, const RunSettings& settings, const std::string& outputFolder,
                  const Moment& moment, const RunEnvironment& environment) {
    const std::uint64_t seed = environment.seed ? environment.seed() : UtcMillisecondsOfDay();
    ProcessRandom().Seed(seed);
    const RunPlan plan{settings, seed, moment, RunBaseName(settings, outputFolder, moment), environment};
    try {
        const std::vector<std::unique_ptr<RunDocument>> documents = makeDocuments(plan);
        TMaze grid;
        std::unique_ptr<ShapedMaze> shaped;
        if (settings.shape != Shape::Square)
            shaped = MakeShapedGrid(settings.shape, settings.width, settings.height);
        else if (settings.mask)
            shaped = MakeMaskedMaze(*settings.mask);
        ForEachNumber(1, settings.count, [&](int i) {
            // A stop asked for from outside ends the run between two mazes,
            // else at the next write.
            StopIfRequested();
            if (i < settings.firstSaved && CarvedAlone(settings, i)) return;
            const CarvedWithMeasures made =
                shaped ? CarveShaped(*shaped, settings, seed, i) : CarveNext(grid, settings, seed, i);
            if (i < settings.firstSaved) return;
            const RunMaze maze{grid, i, made.carved, made.measures ? &*made.measures : nullptr, shaped.get()};
            for (const std::unique_ptr<RunDocument>& document : documents) document->AddMaze(maze);
        });
        // A document carves its mazes again if it needs them.
        grid.Clear();
        shaped.reset();
        for (const std::unique_ptr<RunDocument>& document : documents) document->Finish();
    } catch (const std::bad_alloc&) {
        // Every document has its memory before it opens a file, so no empty
        // file is left behind.
        throw EMazeOutOfMemory(settings.height, settings.width);
    }  // the grid and the documents are released before the report, and on any error
    // The run ends when its report is seen; its first file stays held until
    // then, so that no other run takes its names meanwhile.
    if (environment.finished)
        environment.finished(RunReport{std::max(settings.count - std::max(settings.firstSaved, 1) + 1, 0)});
}

void RunMazesThrough(const Opener& files, const RunSettings& settings, const std::string& outputFolder,
                     const Moment& moment, const RunEnvironment& environment) {
    // The run ends when its message is seen; its first file stays held until
    // then, so that no other run takes its names meanwhile.
    std::unique_ptr<Sink> firstFile;
    const Opener open = [&](const std::string& fileName) -> std::unique_ptr<Sink> {
        std::unique_ptr<Sink> sink = files(fileName);
        if (firstFile) return sink;
        sink->KeepLock();
        firstFile = std::move(sink);
        return std::make_unique<BorrowedSink>(*firstFile);
    };
    RunMazesInto([&open](const RunPlan& plan) { return RunDocuments(plan, open); }, settings, outputFolder, moment,
                 environment);
}

}  // namespace maze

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

std::string FileNameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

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
    const double score = DifficultyScore(m, rows, columns);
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

void RunMazesThrough(const Opener& files, const RunSettings& settings, const std::string& outputFolder,
                     const Moment& moment, const RunEnvironment& environment) {
    const std::string baseName = RunBaseName(settings, outputFolder, moment);
    const PictureFormat& format = *settings.format;
    const std::string answerEnding = std::string(AnswerInfix) + std::string(format.suffix);
    std::unique_ptr<Sink> firstFile;
    const Opener open = [&](const std::string& fileName) -> std::unique_ptr<Sink> {
        std::unique_ptr<Sink> sink = files(fileName);
        if (firstFile) return sink;
        sink->KeepLock();
        firstFile = std::move(sink);
        return std::make_unique<BorrowedSink>(*firstFile);
    };
    const auto outOfMemory = [&] { return EMazeOutOfMemory(settings.height, settings.width); };
    const std::uint64_t seed = environment.seed ? environment.seed() : UtcMillisecondsOfDay();
    ProcessRandom().Seed(seed);
    {
        std::unique_ptr<RunDocument> document;
        if (settings.booklet && settings.count >= 1) {
            if (!format.booklet) throw std::invalid_argument(std::string(format.name) + " makes no booklet");
            BookletSettings booklet{*settings.booklet, settings.answers, settings.style, FormatTimeStamp(moment)};
            booklet.count = settings.count - std::max(settings.firstSaved, 1) + 1;
            booklet.code = [settings, seed](int number) { return EncodeMazeCode(RunMazeCode(settings, seed, number)); };
            booklet.marks = settings.marks;
            booklet.creator = settings.creator;
            booklet.created = FormatIsoMoment(moment);
            try {
                document = format.booklet(booklet, open, baseName + std::string(format.suffix));
            } catch (const std::bad_alloc&) {
                throw outOfMemory();
            }
        }
        // The table is opened once the first maze's files are written, so
        // that the run's first file stays that maze's, and gets each maze's
        // row as soon as its files are.
        std::unique_ptr<Sink> table;
        const auto writeRow = [&](const std::string& fileName, int i, const Carving& carving,
                                  const MazeMeasures& measures) {
            if (!table) {
                table = open(baseName + std::string(StatsSuffix));
                const std::string header = StatsHeader();
                table->Write(header.data(), header.size());
            }
            const std::string row = StatsRow(FileNameOf(fileName), i, AlgorithmName(carving.algorithm),
                                             settings.height, settings.width, seed, measures);
            table->Write(row.data(), row.size());
        };
        TMaze grid;
        ForEachNumber(1, settings.count, [&](int i) {
            try {
                CarvedMaze carved{ProcessRandom(), settings.carving, 0};
                std::optional<MazeMeasures> measures;
                if (const int difficulty = DifficultyOf(settings, i); difficulty != 0) {
                    const bool ownSource = settings.ratingScheme != RatingScheme::LengthOnly;
                    // A maze of its own source is made alone, the ones before it not carved.
                    if (ownSource && i < settings.firstSaved) return;
                    TRandom own(RatedMazeSeed(seed, i));
                    const RatedMaze rated = MakeRatedMaze(grid, settings.height, settings.width, difficulty,
                                                          ownSource ? own : ProcessRandom(), settings.ratingScheme);
                    carved = {rated.carvedFrom, rated.carving, rated.rating};
                    // A puzzle's rating is had from its answer alone; the table wants all.
                    if (settings.stats) measures = MeasureMaze(grid);
                } else {
                    MakeMaze(grid, settings.height, settings.width, carved.carving);
                    if (settings.stats) {
                        measures = MeasureMaze(grid);
                        carved.rating = RateMaze(*measures, settings.height, settings.width);
                    }
                }
                if (i < settings.firstSaved) return;
                if (document) {
                    document->AddMaze(grid, i, carved);
                    if (settings.stats) writeRow(baseName + std::string(format.suffix), i, carved.carving, *measures);
                    return;
                }
                const std::string fileName = MazeFileName(baseName, i, format.suffix);
                MazePicture picture{grid, settings.style, nullptr,
                                    environment.referenceDevice ? environment.referenceDevice() : ReferenceDevice{}};
                picture.marks = settings.marks;
                picture.creator = settings.creator;
                picture.created = FormatIsoMoment(moment);
                picture.title = MazeTitle(settings, seed, i, false);
                SavePicture(format, picture, settings.formatOptions, open, fileName);
                if (settings.answers) {
                    const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
                    picture.answer = &answer;
                    picture.title = MazeTitle(settings, seed, i, true);
                    SavePicture(format, picture, settings.formatOptions, open, MazeFileName(baseName, i, answerEnding));
                }
                if (settings.stats) writeRow(fileName, i, carved.carving, *measures);
            } catch (const std::bad_alloc&) {
                // Every writer has its memory before it opens its file, so
                // no empty file is left behind.
                throw outOfMemory();
            }
        });
        // The document carves its mazes again if it needs them.
        grid.Clear();
        try {
            if (document) document->Finish();
        } catch (const std::bad_alloc&) {
            throw outOfMemory();
        }
        if (table) table->Close();
    }  // the grid is released before the message, and on any error
    // The run ends when its report is seen; its first file stays held until
    // then, so that no other run takes its names meanwhile.
    if (environment.finished)
        environment.finished(RunReport{std::max(settings.count - std::max(settings.firstSaved, 1) + 1, 0)});
}

}  // namespace maze

#include "maze/run.h"

#include <charconv>
#include <cstdio>
#include <new>
#include <optional>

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

// Four decimals, whatever the locale.
std::string Decimal(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    return {text, result.ptr};
}

std::string FileNameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

}  // namespace

std::string StatsHeader() {
    return "file,number,algorithm,width,height,seed,cells,answer_length,answer_share,dead_ends,dead_end_share,"
           "decision_points,turns,longest_dead_end,score,rating\r\n";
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
          std::to_string(RateScore(score))})
        row += "," + field;
    return row + "\r\n";
}

void RunMazes(const RunSettings& settings, const std::string& outputFolder, const Moment& moment,
              const RunEnvironment& environment) {
    const std::string baseName = outputFolder + FormatTimeStamp(moment);
    const std::string answerEnding = std::string(AnswerInfix) + settings.format.suffix;
    const std::uint64_t seed = environment.seed ? environment.seed() : UtcMillisecondsOfDay();
    ProcessRandom().Seed(seed);
    {
        // The document's file is created before the first maze, as a file per
        // maze would be; a run of no maze writes none.
        const std::unique_ptr<RunDocument> document =
            settings.document && settings.count >= 1 ? settings.document(baseName + settings.format.suffix) : nullptr;
        // The table is created with the first maze's file and gets each
        // maze's row once its files are written.
        std::optional<OutputFile> table;
        if (settings.stats && settings.count >= 1) {
            table.emplace(baseName + std::string(StatsSuffix));
            const std::string header = StatsHeader();
            table->Write(header.data(), header.size());
        }
        TMaze grid;
        ForEachNumber(1, settings.count, [&](int i) {
            try {
                Carving carving = settings.carving;
                std::optional<MazeMeasures> measures;
                if (settings.difficulty != 0) {
                    const RatedMaze rated =
                        MakeRatedMaze(grid, settings.height, settings.width, settings.difficulty, ProcessRandom());
                    carving = rated.carving;
                    measures = rated.measures;
                } else {
                    MakeMaze(grid, settings.height, settings.width, carving);
                    if (settings.stats) measures = MeasureMaze(grid);
                }
                const std::string fileName = document ? baseName + settings.format.suffix
                                                      : MazeFileName(baseName, i, settings.format.suffix);
                const auto writeRow = [&] {
                    if (!table) return;
                    const std::string row = StatsRow(FileNameOf(fileName), i, AlgorithmName(carving.algorithm),
                                                     settings.height, settings.width, seed, *measures);
                    table->Write(row.data(), row.size());
                };
                if (document) {
                    if (settings.stats || settings.difficulty != 0)
                        document->AddRatedMaze(grid, i, RateMaze(*measures, settings.height, settings.width));
                    else
                        document->AddMaze(grid, i);
                    writeRow();
                    return;
                }
                MazePicture picture{grid, settings.style, nullptr,
                                    environment.referenceDevice ? environment.referenceDevice() : ReferenceDevice{}};
                settings.format.save(picture, fileName);
                if (settings.answers) {
                    const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
                    picture.answer = &answer;
                    settings.format.save(picture, MazeFileName(baseName, i, answerEnding));
                }
                writeRow();
            } catch (const std::bad_alloc&) {
                // The grid and the metafile writer's buffer are had before the
                // file is created, so no empty file is left behind.
                throw EMazeOutOfMemory(settings.height, settings.width);
            }
        });
        if (document) document->Finish();
        if (table) table->Close();
    }  // the grid is released before the message, and on any error
    if (environment.showMessage) environment.showMessage(CompletionMessage);
}

void CreateMazes(int width, int height, int count, std::uint32_t wallColour, const std::string& outputFolder,
                 const Moment& moment, const RunEnvironment& environment) {
    RunSettings settings;
    settings.width = width;
    settings.height = height;
    settings.count = count;
    settings.style.wallColour = wallColour;
    RunMazes(settings, outputFolder, moment, environment);
}

}  // namespace maze

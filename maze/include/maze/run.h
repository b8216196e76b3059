// The creation run: one press of the create button.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maze/booklet_layout.h"
#include "maze/carvings.h"
#include "maze/document.h"
#include "maze/drawing.h"
#include "maze/formats.h"
#include "maze/grids/square_mask.h"
#include "maze/maze_code.h"
#include "maze/measures.h"
#include "maze/moment.h"
#include "maze/replace.h"
#include "maze/sink.h"

namespace maze {

// The 14-digit stamp yyyymmddhhnnss of the moment.
std::string FormatTimeStamp(const Moment& moment);

// The moment as ISO 8601 without a zone, "2024-02-03T16:05:06".
std::string FormatIsoMoment(const Moment& moment);

// The i-th file of a run: the base name, "_", i in at least two digits, ".wmf".
std::string MazeFileName(const std::string& baseName, int number);

// The same with another ending in place of ".wmf" (".svg", "_answer.svg").
std::string MazeFileName(const std::string& baseName, int number, std::string_view ending);

// What an answer file's name has before the format's suffix.
inline constexpr std::string_view AnswerInfix = "_answer";
// What the name of a booklet of the answers alone has before its suffix.
inline constexpr std::string_view AnswersBookletInfix = "_answers";

// Calls f(i) for i = first, first + 1, ..., last in turn, none when last is
// below first; well defined up to last = INT_MAX, where i + 1 would overflow.
template <class F>
void ForEachNumber(int first, int last, F&& f) {
    if (last < first) return;
    for (int i = first;; ++i) {
        f(i);
        if (i == last) break;
    }
}

// What a finished run made; each front end words it its own way.
struct RunReport {
    int mazes = 0;  // saved, into files or a booklet
};

// What a run needs of its surroundings. Empty members take the defaults.
struct RunEnvironment {
    // The generator's seed; by default the UTC time of day in milliseconds.
    std::function<std::uint64_t()> seed;
    // Told once everything is made, and returns once the user has seen it;
    // by default nothing is told.
    std::function<void(const RunReport&)> finished;
    // The reference device, read anew for every maze; by default 96 pixels
    // per inch.
    std::function<ReferenceDevice()> referenceDevice;
    // Gives the sink of each file the run writes; by default the file itself
    // (RunMazes in save_file.h). A page without files keeps each file's
    // bytes in memory.
    Opener open;
    // Told the name of each file the run's own files put in place, whole, as
    // soon as it is there; by default nobody is told.
    std::function<void(const std::string& fileName)> made;
};

// Everything a run is asked to make.
struct RunSettings {
    int width = 10;   // columns, border ring included
    int height = 10;  // rows, border ring included
    int count = 1;
    PictureStyle style;
    // For every maze also the file of its answer, named with AnswerInfix.
    bool answers = false;
    // An entry of the format table (or a format of the caller's own, which
    // must outlive the run).
    const PictureFormat* format = &MetafileFormat();
    FormatOptions formatOptions;
    // When set, the whole run goes into one booklet of the format, the file
    // named by the base name and the format's suffix, instead of a file per
    // maze; the booklet draws the answers itself. A run of no maze makes none.
    std::optional<BookletLayout> booklet;
    // With a booklet and answers: the answer pages as a booklet of their
    // own, the base name with AnswersBookletInfix and the format's suffix,
    // beside the mazes' booklet, rather than after its mazes.
    bool answersFile = false;
    // With Replace::No a run whose files are already there, any one of them,
    // fails with the create error before it writes anything.
    Replace replace = Replace::Yes;
    // The files' base name in place of the moment's stamp, when not empty.
    std::string baseName;
    // Mazes numbered below this are carved, so that the generator takes
    // the draws it takes in the whole run, but not saved: a run from 1 to
    // count remakes maze count alone.
    int firstSaved = 1;
    // The arrows at the entrance and the exit.
    bool marks = false;
    // What made the files, for the formats that keep it.
    std::string creator;
    // How every maze is carved.
    Carving carving;
    // The grid's shape: the square's width and height count its border
    // ring, the others' are their own (ShapedMaze).
    Shape shape = Shape::Square;
    // Difficulties from 1 to 5 that the mazes take in turn (DifficultyOf):
    // each maze is carved again until it rates its own, the carving chosen
    // for it (MakeRatedMaze). Empty: each is carved once as above.
    std::vector<int> difficulties;
    // How a rated maze is made: this version's way, each maze from a source
    // of its own (RatedMazeSeed), so that its code, which holds its own
    // difficulty alone, makes it again; or 1.1.0's for the codes it printed,
    // from the run's one generator.
    RatingScheme ratingScheme = RatingScheme::Puzzle;
    // Also write the measures and rating of every maze into one table, the
    // base name with StatsSuffix, one row a maze (StatsHeader, StatsRow),
    // opened after the first maze's files.
    bool stats = false;
    // When set, the square grid's cells that are in the maze, one piece
    // (JoinMaskPieces), sized to the interior of width x height; the maze's
    // code holds its digest.
    std::shared_ptr<const CellMask> mask;
};

// The difficulty maze number (from 1) is made to: the run's difficulties
// in turn, difficulties[(number - 1) % size]; 0 when there are none.
int DifficultyOf(const RunSettings& settings, int number);

// The seed of maze number's own source in a rated run of this version's
// scheme: the run's seed and the number mixed, so that no two mazes' draws
// overlap.
std::uint64_t RatedMazeSeed(std::uint64_t seed, int number);

// The code of maze number of a run with these settings and seed.
MazeCode RunMazeCode(const RunSettings& settings, std::uint64_t seed, int number);

// The title of maze number's file, or of its answer's, for the formats that
// keep one: "Maze " or "Answer " and the maze's code, so that a maze made
// again from its code has the same bytes whenever it is made.
std::string MazeTitle(const RunSettings& settings, std::uint64_t seed, int number, bool answer);

inline constexpr std::string_view StatsSuffix = ".csv";

// The table's first line, and its line for one maze: comma-separated
// fields (quoted where they hold a comma, a quote or a line break), each
// line ended by CR LF.
std::string StatsHeader();
std::string StatsRow(const std::string& fileName, int number, std::string_view algorithm, int rows, int columns,
                     std::uint64_t seed, const MazeMeasures& measures);
// The same with the score given, for a maze of another shape
// (ShapedDifficultyScore).
std::string StatsRow(const std::string& fileName, int number, std::string_view algorithm, int rows, int columns,
                     std::uint64_t seed, const MazeMeasures& measures, double score);

// What every document of a run knows of it: its settings, the seed the
// generator got, the moment that dates its files, their base name (the
// output folder and the moment's stamp, or the settings' base name) and the
// environment, whose reference device each maze's pictures are drawn for.
struct RunPlan {
    const RunSettings& settings;
    std::uint64_t seed = 0;
    Moment moment;
    std::string baseName;
    const RunEnvironment& environment;
};

// The pictures of one maze as its files have them: the maze's, and with
// answers its answer's, each with its file's name, its title, its maker and
// the run's moment, on the device read once for the maze. They refer to the
// maze's grid, and hold the answer's polyline.
class MazePictures {
public:
    MazePictures(const RunPlan& plan, const RunMaze& maze);
    MazePictures(const MazePictures&) = delete;
    MazePictures& operator=(const MazePictures&) = delete;

    struct Named {
        std::string fileName;
        MazePicture picture;
    };
    // The maze's first, then its answer's.
    std::span<const Named> Pictures() const { return pictures_; }

private:
    std::vector<PicturePoint> answer_;
    std::vector<Stroke> answerStrokes_;
    std::vector<Named> pictures_;
};

// The documents of a run, each made for the plan with files opened through
// open: a file a maze and one for its answer, the two prepared together,
// their memory had, before either is opened; or with settings.booklet the
// format's booklet of the whole run. Then, with settings.stats, the table of
// measures, the base name with StatsSuffix, a row a maze naming its file
// (or the booklet): after the others, so that it is opened after the first
// maze's files. A run of no maze has none.
std::vector<std::unique_ptr<RunDocument>> RunDocuments(const RunPlan& plan, const Opener& open);

// The table of measures alone, as RunDocuments makes it: for a run that
// makes its mazes' files itself (the page).
std::unique_ptr<RunDocument> MakeStatsTable(const RunPlan& plan, const Opener& open);

// Makes what a run hands its mazes to, once the run's plan is known.
using DocumentMaker = std::function<std::vector<std::unique_ptr<RunDocument>>(const RunPlan& plan)>;

// The run itself: seeds the generator once, makes the run's documents,
// carves settings.count mazes, measuring each where the settings ask (a
// difficulty, a table), hands each maze from firstSaved on to every
// document in turn, finishes them, then tells what it made
// (environment.finished). The grid and the documents are released before
// the report, and on any error. An error ends the run at the maze where it
// arose and passes to the caller. Memory that cannot be had raises EMazeOutOfMemory with the
// maze's size; documents that have their memory before they open a file
// thus leave no file of that maze.
void RunMazesInto(const DocumentMaker& makeDocuments, const RunSettings& settings, const std::string& outputFolder,
                  const Moment& moment, const RunEnvironment& environment = {});

// The run with the settings into RunDocuments: saves every maze (and its
// answer) through files under the output folder, which ends with its
// separator, the moment's stamp (or the settings' base name) and the maze's
// number. No name is checked beforehand: RunMazes (save_file.h) adds the
// file system's defaults. The run holds its first file (_01, or the
// booklet) until it ends, its report seen, so that another run of the same
// names fails there, before it has written anything; files already written
// stay.
void RunMazesThrough(const Opener& files, const RunSettings& settings, const std::string& outputFolder,
                     const Moment& moment, const RunEnvironment& environment = {});

// The run's base name: the output folder and the moment's stamp, or the
// settings' base name in its place.
std::string RunBaseName(const RunSettings& settings, const std::string& outputFolder, const Moment& moment);

}  // namespace maze

// mazegen: makes maze pictures from the command line.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "maze/booklet_layout.h"
#include "maze/carvings.h"
#include "maze/drawing.h"
#include "maze/errors.h"
#include "maze/language.h"
#include "maze/maze_code.h"
#include "maze/measures.h"
#include "maze/metafile.h"
#include "maze/platform.h"
#include "maze/run.h"
#include "maze/formats.h"

#include "mazegen.h"

namespace {

constexpr int MinSide = 3;
// The metafile's coordinates are signed 16-bit.
constexpr int MaxSide = maze::MetafileMaxSide;
// Walls wider than half a cell would close the corridors.
constexpr int MaxWallWidth = 7;
constexpr int MinDpi = 10;
constexpr int MaxDpi = 2400;
constexpr const char* Version = MAZEGEN_VERSION;

struct Options {
    int width = 10;
    int height = 10;
    int count = 1;
    std::uint32_t colour = 0;
    std::string output;
    std::optional<std::uint64_t> seed;
    const maze::PictureFormat* format = &maze::MetafileFormat();
    bool answer = false;
    std::optional<std::uint32_t> answerColour;
    int wallWidth = 1;
    std::optional<int> dpi;
    std::optional<bool> transparent;
    std::optional<maze::Paper> paper;
    std::optional<maze::SlotGrid> perPage;
    bool landscape = false;
    std::optional<std::string> title;
    bool nameLine = false;
    std::optional<maze::SlotGrid> answersPerPage;
    bool marks = false;
    std::optional<double> cellMm;
    std::optional<double> wallMm;
    std::optional<maze::MazeCode> code;
    std::optional<maze::Language> language;
    // The options given, by name, for those that a code or another option
    // rules out.
    std::vector<std::string_view> given;
    bool overwrite = false;
    std::optional<maze::Algorithm> algorithm;
    int difficulty = 0;
    bool stats = false;
    std::string name;  // empty: the moment's stamp
    bool help = false;
    bool version = false;
};

class UsageError {
public:
    explicit UsageError(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

template <class T>
T ParseNumber(std::string_view option, std::string_view text, T low, T high) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A type without a sign reads no "-", but "-1" is still a whole number,
    // one below the range.
    const bool negative = std::is_unsigned_v<T> && text.size() > 1 && text.front() == '-' &&
                          text.find_first_not_of("0123456789", 1) == std::string_view::npos;
    if (!negative && (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()))
        throw UsageError(std::string(option) + ": '" + std::string(text) + "' is not a whole number");
    if (negative || error == std::errc::result_out_of_range || value < low || value > high)
        throw UsageError(std::string(option) + ": " + std::string(text) + " is out of range (" +
                         std::to_string(low) + " to " + std::to_string(high) + ")");
    return value;
}

std::uint32_t ParseColour(std::string_view option, std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    const bool hex = digits.size() == 6 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    if (!hex) throw UsageError(std::string(option) + ": '" + std::string(text) + "' is not a colour RRGGBB in hex");
    std::uint32_t rgb = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
    // RRGGBB as typed; the files want 0x00BBGGRR.
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

constexpr double MaxCellMm = 100;
constexpr double MinWallMm = 0.05;
constexpr double MaxWallMm = 20;

// A number as the usage and the messages show it: 1, 0.05, 2.5.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A length in millimetres, a decimal number such as 4 or 2.5.
double ParseMillimetres(std::string_view option, std::string_view text, double low, double high) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw UsageError(std::string(option) + ": '" + std::string(text) + "' is not a length in millimetres");
    if (value < low || value > high)
        throw UsageError(std::string(option) + ": " + std::string(text) + " is out of range (" + Decimal(low) + " to " +
                         Decimal(high) + ")");
    return value;
}

// A length in millimetres for a message: two decimals at most, rounded down
// so that the size named is one that is accepted.
std::string MillimetreText(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::floor(mm * 100 + 1e-6) / 100);
    std::string t = text;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t + " mm";
}

// The one of the words that the text names, by its index.
std::size_t ParseChoice(std::string_view option, std::string_view text, std::span<const std::string_view> words,
                        std::string_view what) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == text) return i;
        list += (i == 0 ? "" : ", ") + std::string(words[i]);
    }
    throw UsageError(std::string(option) + ": '" + std::string(text) + "' is not " + std::string(what) + " (" + list +
                     ")");
}

// The names of the booklet's papers, and its counts a page as text.
std::vector<std::string_view> PaperNames() {
    std::vector<std::string_view> names;
    for (const maze::Paper& paper : maze::Papers()) names.push_back(paper.name);
    return names;
}

std::vector<std::string> PerPageTexts() {
    std::vector<std::string> texts;
    for (const maze::SlotGrid& grid : maze::SlotGrids()) texts.push_back(std::to_string(grid.perPage));
    return texts;
}

std::vector<std::string_view> PerPageNames() {
    static const std::vector<std::string> texts = PerPageTexts();
    return {texts.begin(), texts.end()};
}

std::vector<std::string> AnswersPerPageTexts() {
    std::vector<std::string> texts;
    for (const maze::SlotGrid& grid : maze::AnswerSlotGrids()) texts.push_back(std::to_string(grid.perPage));
    return texts;
}

std::vector<std::string_view> AnswersPerPageNames() {
    static const std::vector<std::string> texts = AnswersPerPageTexts();
    return {texts.begin(), texts.end()};
}

// The names of the formats in the table, and of those that read the dpi and
// the background, and that make booklets.
std::vector<std::string_view> FormatNames(bool (*which)(const maze::PictureFormat&) = nullptr) {
    std::vector<std::string_view> names;
    for (const maze::PictureFormat* format : maze::Formats()) {
        if (!which || which(*format)) names.push_back(format->name);
    }
    return names;
}

std::vector<std::string_view> RasterNames() {
    return FormatNames([](const maze::PictureFormat& f) { return f.raster; });
}

std::vector<std::string_view> BookletNames() {
    return FormatNames([](const maze::PictureFormat& f) { return static_cast<bool>(f.booklet); });
}

// The booklet's file ending, as the first format that makes booklets has it.
std::string BookletSuffix() {
    const std::vector<std::string_view> names = BookletNames();
    return names.empty() ? std::string() : std::string(maze::FindFormat(names.front())->suffix);
}

// "a, b or c".
template <class Words>
std::string ListOf(const Words& words, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " " + std::string(last) + " " : ", ";
        text += std::string(words[i]);
    }
    return text;
}

// "png only", "pdf or ps only"; or, where no format of this build reads an
// option, that it has no such format.
std::string OnlyFor(const std::vector<std::string_view>& names) {
    return names.empty() ? "no format of this build" : ListOf(names, "or") + " only";
}

// The option's combination with the formats that read it.
std::string OnlyWith(std::string_view option, const std::vector<std::string_view>& names) {
    if (names.empty()) return std::string(option) + ": no format of this build takes it";
    std::string formats;
    for (std::size_t i = 0; i < names.size(); ++i) formats += (i == 0 ? "" : " or ") + std::string(names[i]);
    return std::string(option) + ": only with --format " + formats;
}

maze::FormatOptions FormatOptionsOf(const Options& o) {
    return {o.dpi.value_or(maze::ReferenceDpi), o.transparent.value_or(false)};
}

// One console option: its name, the placeholder of its value (empty for a
// flag), its help line, and what it does with the value.
struct ConsoleOption {
    std::string_view name;
    std::string_view value;
    std::string help;
    std::function<void(Options&, std::string_view name, std::string_view value)> parse;
};

const std::vector<ConsoleOption>& OptionTable() {
    static const std::vector<ConsoleOption> table = {
        {"--width", "N",
         "columns per maze, border ring included (" + std::to_string(MinSide) + " to " + std::to_string(MaxSide) +
             "; default 10)",
         [](Options& o, std::string_view n, std::string_view v) { o.width = ParseNumber<int>(n, v, MinSide, MaxSide); }},
        {"--height", "N",
         "rows per maze, border ring included (" + std::to_string(MinSide) + " to " + std::to_string(MaxSide) +
             "; default 10)",
         [](Options& o, std::string_view n, std::string_view v) { o.height = ParseNumber<int>(n, v, MinSide, MaxSide); }},
        {"--count", "N", "number of mazes (0 or more; default 1)",
         [](Options& o, std::string_view n, std::string_view v) {
             o.count = ParseNumber<int>(n, v, 0, std::numeric_limits<int>::max());
         }},
        {"--color", "RRGGBB", "wall colour in hex, red first, '#' allowed (default 000000)",
         [](Options& o, std::string_view n, std::string_view v) { o.colour = ParseColour(n, v); }},
        {"--output", "DIR", "folder for the files (default: the current directory)",
         [](Options& o, std::string_view n, std::string_view v) {
             if (v.empty()) throw UsageError(std::string(n) + ": missing value");
             o.output = std::string(v);
         }},
        {"--seed", "N", "seed the generator with N instead of the clock",
         [](Options& o, std::string_view n, std::string_view v) {
             o.seed = ParseNumber<std::uint64_t>(n, v, 0, std::numeric_limits<std::uint64_t>::max());
         }},
        {"--format", "FORMAT",
         "file format: " + ListOf(FormatNames(), "or") + " (default " + std::string(maze::MetafileFormat().name) + ")",
         [](Options& o, std::string_view n, std::string_view v) {
             const std::vector<std::string_view> names = FormatNames();
             o.format = maze::FindFormat(names[ParseChoice(n, v, names, "a format")]);
         }},
        {"--answer", "", "also write each maze's answer key, yyyymmddhhnnss_01_answer.<ext>, ...",
         [](Options& o, std::string_view, std::string_view) { o.answer = true; }},
        {"--answer-color", "RRGGBB", "colour of the answer path (default ff0000)",
         [](Options& o, std::string_view n, std::string_view v) { o.answerColour = ParseColour(n, v); }},
        {"--wall-width", "N",
         "width of the walls and the answer path in picture units, 15 a cell (1 to " + std::to_string(MaxWallWidth) +
             "; default 1)",
         [](Options& o, std::string_view n, std::string_view v) { o.wallWidth = ParseNumber<int>(n, v, 1, MaxWallWidth); }},
        {"--dpi", "N",
         OnlyFor(RasterNames()) + ": pixels per inch, the picture's 96 scaled to it (" + std::to_string(MinDpi) + " to " +
             std::to_string(MaxDpi) + "; default 96)",
         [](Options& o, std::string_view n, std::string_view v) { o.dpi = ParseNumber<int>(n, v, MinDpi, MaxDpi); }},
        {"--background", "KIND", OnlyFor(RasterNames()) + ": white or transparent (default white)",
         [](Options& o, std::string_view n, std::string_view v) {
             static constexpr std::string_view kinds[] = {"white", "transparent"};
             o.transparent = ParseChoice(n, v, kinds, "a background") == 1;
         }},
        {"--paper", "SIZE",
         OnlyFor(BookletNames()) + ": " + ListOf(PaperNames(), "or") +
             "; the whole run goes into one booklet, yyyymmddhhnnss" + BookletSuffix(),
         [](Options& o, std::string_view n, std::string_view v) {
             const std::vector<std::string_view> names = PaperNames();
             o.paper = *maze::FindPaper(names[ParseChoice(n, v, names, "a paper size")]);
         }},
        {"--per-page", "N", "with --paper: mazes a page, " + ListOf(PerPageNames(), "or") + " (default 1)",
         [](Options& o, std::string_view n, std::string_view v) {
             const std::vector<std::string> names = PerPageTexts();
             const std::vector<std::string_view> views(names.begin(), names.end());
             o.perPage = maze::SlotGrids()[ParseChoice(n, v, views, "a count a page")];
         }},
        {"--landscape", "", "with --paper: the paper on its side",
         [](Options& o, std::string_view, std::string_view) { o.landscape = true; }},
        {"--title", "TEXT", "with --paper: a title at the top of every page, and the PDF's title",
         [](Options& o, std::string_view n, std::string_view v) {
             if (v.empty()) throw UsageError(std::string(n) + ": missing value");
             o.title = std::string(v);
         }},
        {"--name-line", "", "with --paper: a line for the name and the date on every maze page",
         [](Options& o, std::string_view, std::string_view) { o.nameLine = true; }},
        {"--answers-per-page", "N",
         "with --paper and --answer: answers a page, " + ListOf(AnswersPerPageNames(), "or") +
             " (default: as --per-page)",
         [](Options& o, std::string_view n, std::string_view v) {
             const std::vector<std::string_view> names = AnswersPerPageNames();
             o.answersPerPage = maze::AnswerSlotGrids()[ParseChoice(n, v, names, "a count a page")];
         }},
        {"--cell-mm", "X",
         "with --paper: each cell X mm wide on the page, the maze centred in its place (" +
             Decimal(maze::MinCellMm) + " to " + Decimal(MaxCellMm) + "; default: the maze fills its place)",
         [](Options& o, std::string_view n, std::string_view v) {
             o.cellMm = ParseMillimetres(n, v, maze::MinCellMm, MaxCellMm);
         }},
        {"--wall-mm", "X",
         "with --paper: the walls X mm wide on the page (" + Decimal(MinWallMm) + " to " + Decimal(MaxWallMm) +
             "; default: --wall-width)",
         [](Options& o, std::string_view n, std::string_view v) {
             o.wallMm = ParseMillimetres(n, v, MinWallMm, MaxWallMm);
         }},
        {"--marks", "", "an arrow at the entrance and at the exit",
         [](Options& o, std::string_view, std::string_view) { o.marks = true; }},
        {"--lang", "LANG", "language of the words printed on a booklet's pages, ja or en (default: from the locale)",
         [](Options& o, std::string_view n, std::string_view v) {
             static constexpr std::string_view languages[] = {"ja", "en"};
             o.language = *maze::LanguageByName(languages[ParseChoice(n, v, languages, "a language")]);
         }},
        {"--code", "CODE",
         "make again the one maze of this code, as printed under it in a booklet: size, carving and seed",
         [](Options& o, std::string_view n, std::string_view v) {
             o.code = maze::DecodeMazeCode(v);
             if (!o.code)
                 throw UsageError(std::string(n) + ": '" + std::string(v) +
                                  "' is not a maze code (a character is wrong, missing or extra)");
         }},
        {"--name", "BASE", "base name of the files in place of the time stamp: BASE_01.wmf, ...",
         [](Options& o, std::string_view n, std::string_view v) {
             if (v.empty()) throw UsageError(std::string(n) + ": missing value");
             // The files go into the output folder, never into one the name leads to.
             if (v.find_first_of("/\\") != std::string_view::npos || v == "." || v == "..")
                 throw UsageError(std::string(n) + ": '" + std::string(v) + "' is not a file name");
             o.name = std::string(v);
         }},
        {"--overwrite", "", "replace files of the same names; without it a run whose files exist writes nothing",
         [](Options& o, std::string_view, std::string_view) { o.overwrite = true; }},
        {"--algorithm", "NAME",
         "how the mazes are carved: backtracker (default), prim, kruskal, wilson, aldous-broder, hunt-and-kill, "
         "growing-tree, sidewinder, binary-tree or eller",
         [](Options& o, std::string_view n, std::string_view v) {
             o.algorithm = maze::Algorithms[ParseChoice(n, v, maze::AlgorithmNames(), "an algorithm")];
         }},
        {"--difficulty", "N",
         "every maze rated N, from 1 (easy) to 5 (hard), the carving chosen for it (from 10 x 10 up; 1 at any size)",
         [](Options& o, std::string_view n, std::string_view v) {
             o.difficulty = ParseNumber<int>(n, v, maze::MinRating, maze::MaxRating);
         }},
        {"--stats", "", "also write each maze's measures and rating into yyyymmddhhnnss.csv (BASE.csv with --name)",
         [](Options& o, std::string_view, std::string_view) { o.stats = true; }},
        {"--help", "", "show this help", [](Options& o, std::string_view, std::string_view) { o.help = true; }},
        {"--version", "", "show the version",
         [](Options& o, std::string_view, std::string_view) { o.version = true; }},
    };
    return table;
}

void PrintUsage(std::FILE* out) {
    std::string text =
        "Usage: mazegen [options]\n"
        "Makes random perfect mazes, one picture file each: a placeable Windows Metafile (.wmf) by default.\n"
        "\n";
    std::size_t column = 0;
    for (const ConsoleOption& option : OptionTable())
        column = std::max(column, option.name.size() + (option.value.empty() ? 0 : option.value.size() + 1));
    for (const ConsoleOption& option : OptionTable()) {
        std::string left = std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
        left.resize(column + 2, ' ');
        text += "  " + left + option.help + "\n";
    }
    text +=
        "\n"
        "Files are named after the local time and a running number: yyyymmddhhnnss_01.wmf, ...\n"
        "A run does not replace a file that is already there unless --overwrite is given: it fails before it\n"
        "writes anything.\n";
    std::fputs(text.c_str(), out);
}

bool Given(const Options& o, std::string_view option) {
    return std::find(o.given.begin(), o.given.end(), option) != o.given.end();
}

maze::Paper BookletPaper(const Options& o) { return o.landscape ? maze::Landscape(*o.paper) : *o.paper; }

// "a4 at 4 a page", "b5 on its side at 9 a page", and of answer pages.
std::string LayoutText(const Options& o, const maze::SlotGrid& grid, bool answers) {
    return std::string(o.paper->name) + (o.landscape ? " on its side" : "") + " at " + std::to_string(grid.perPage) +
           (answers ? " answers a page" : " a page");
}

constexpr double PointsPerMm = 72 / 25.4;

// The booklet's mazes at the size asked, or filling their places with cells
// of 1 mm at least, on the maze pages and on the answer pages; walls no
// wider than half a cell.
void CheckBookletSizes(const Options& o) {
    const maze::Paper paper = BookletPaper(o);
    const std::string size = std::to_string(o.width) + " × " + std::to_string(o.height);
    struct Layout {
        maze::SlotGrid grid;
        bool answers = false;
        maze::SlotOptions options;
    };
    std::vector<Layout> layouts{{o.perPage.value_or(maze::SlotGrid{}), false, {}}};
    if (o.answer) layouts.push_back({o.answersPerPage.value_or(layouts.front().grid), true, {}});
    for (Layout& layout : layouts) {
        layout.options.headingPoints = maze::HeadingPoints(o.title.has_value(), o.nameLine && !layout.answers);
        layout.options.wallPoints = o.wallMm.value_or(0) * PointsPerMm;
        layout.options.marks = o.marks;
    }
    // The largest maze with cells of 1 mm on every page of the booklet.
    const auto largestMaze = [&] {
        maze::MazeSide side{maze::MaxCodeSide, maze::MaxCodeSide};
        for (const Layout& layout : layouts) {
            const maze::MazeSide fits = maze::LargestMazeWithCells(paper, layout.grid, maze::MinCellMm * PointsPerMm,
                                                                   o.wallWidth, layout.options);
            side = {std::min(side.columns, fits.columns), std::min(side.rows, fits.rows)};
        }
        return std::to_string(side.columns) + " × " + std::to_string(side.rows);
    };
    for (const Layout& layout : layouts) {
        const double largest =
            maze::LargestCellPoints(paper, layout.grid, o.height, o.width, o.wallWidth, layout.options) / PointsPerMm;
        const std::string where = LayoutText(o, layout.grid, layout.answers);
        if (o.cellMm) {
            if (*o.cellMm > largest + 1e-9)
                throw UsageError("--cell-mm: a " + size + " maze of " + MillimetreText(*o.cellMm) +
                                 " cells does not fit " + where + "; the largest cells that fit are " +
                                 MillimetreText(largest));
        } else if (largest < maze::MinCellMm - 1e-9) {
            throw UsageError("--paper: the cells of a " + size + " maze on " + where + " would be " +
                             MillimetreText(largest) + ", less than 1 mm; the largest maze with cells of 1 mm on " +
                             "these pages is " + largestMaze());
        }
        const double cell = o.cellMm.value_or(largest);
        if (o.wallMm && *o.wallMm > cell / 2 + 1e-9)
            throw UsageError("--wall-mm: walls of " + MillimetreText(*o.wallMm) + " are wider than half a cell of " +
                             MillimetreText(cell) + " and would close the corridors");
    }
}

// Options that only mean something with others, and sizes a format cannot hold.
void CheckCombinations(const Options& o) {
    if (o.answerColour && !o.answer) throw UsageError("--answer-color: only with --answer");
    if (o.dpi && !o.format->raster) throw UsageError(OnlyWith("--dpi", RasterNames()));
    if (o.transparent && !o.format->raster) throw UsageError(OnlyWith("--background", RasterNames()));
    if (o.paper && !o.format->booklet) throw UsageError(OnlyWith("--paper", BookletNames()));
    if (o.perPage && !o.paper) throw UsageError("--per-page: only with --paper");
    for (const std::string_view option :
         {"--landscape", "--title", "--name-line", "--answers-per-page", "--cell-mm", "--wall-mm"}) {
        if (!o.paper && Given(o, option)) throw UsageError(std::string(option) + ": only with --paper");
    }
    if (o.answersPerPage && !o.answer) throw UsageError("--answers-per-page: only with --answer");
    if (o.code) {
        for (const std::string_view option : {"--width", "--height", "--seed", "--count", "--algorithm", "--difficulty"}) {
            if (Given(o, option)) throw UsageError("--code: not with " + std::string(option) + ", which the code holds");
        }
    }
    if (o.algorithm && o.difficulty != 0) throw UsageError("--algorithm: not with --difficulty, which chooses the carving");
    if (o.difficulty != 0 && !maze::RatingPossible(o.difficulty, o.height, o.width))
        throw UsageError("--difficulty " + std::to_string(o.difficulty) + ": a " + std::to_string(o.width) + " × " +
                         std::to_string(o.height) + " maze cannot be rated " + std::to_string(o.difficulty) +
                         "; every rating can be had from " + std::to_string(maze::RatedSide) + " × " +
                         std::to_string(maze::RatedSide) + " up");
    if (o.paper) CheckBookletSizes(o);
    // A booklet scales every maze to its page.
    if (o.paper) return;
    const std::string why = o.format->refusal(o.height, o.width, FormatOptionsOf(o));
    if (!why.empty())
        throw UsageError("--format " + std::string(o.format->name) + ": " + why + "; " + std::string(o.format->remedy));
}

// Returns the options; help and version are answered by the caller.
Options ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h") arg = "--help";
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const auto& table = OptionTable();
        const auto entry = std::find_if(table.begin(), table.end(), [name](const ConsoleOption& o) { return o.name == name; });
        if (entry == table.end()) throw UsageError("unknown option '" + std::string(arg) + "'");
        if (entry->value.empty()) {
            if (value) throw UsageError(std::string(name) + ": takes no value");
        } else if (!value) {
            if (i + 1 >= argc) throw UsageError(std::string(name) + ": missing value");
            value = argv[++i];
        }
        entry->parse(options, name, value.value_or(std::string_view()));
        options.given.push_back(entry->name);
        if (options.help || options.version) return options;
    }
    if (options.code) {
        // A carving or a rating this version does not know.
        if (options.code->algorithm >= static_cast<int>(std::size(maze::Algorithms)) ||
            options.code->difficulty > maze::MaxRating)
            throw UsageError("--code: the code's carving is not in this version of mazegen");
        options.width = options.code->width;
        options.height = options.code->height;
        options.seed = options.code->seed;
        options.count = options.code->number;
        options.difficulty = options.code->difficulty;
        // With a rating the run chooses the carving itself.
        if (options.difficulty == 0) options.algorithm = maze::Algorithms[options.code->algorithm];
    }
    CheckCombinations(options);
    return options;
}

std::string OutputFolder(const std::string& dir) {
    // File names are UTF-8 throughout, also where the system's own code page differs.
    const std::u8string cwd = dir.empty() ? std::filesystem::current_path().u8string() : std::u8string();
    return maze::AsOutputFolder(dir.empty() ? std::string(cwd.begin(), cwd.end()) : dir);
}

// Output that cannot be written is an error too: standard output is flushed
// and checked at exit, a failure is told on standard error and the status
// becomes 1 (files already written stay).
int ExitStatus(int status) {
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (!flushed || std::ferror(stdout)) {
        if (flushed)
            std::fprintf(stderr, "mazegen: cannot write to standard output\n");
        else
            std::fprintf(stderr, "mazegen: cannot write to standard output (%s)\n", std::strerror(error));
        if (status == 0) status = 1;
    }
    if ((std::fflush(stderr) != 0 || std::ferror(stderr)) && status == 0) status = 1;
    return status;
}

maze::RunSettings MakeRunSettings(const Options& o) {
    maze::RunSettings settings;
    settings.width = o.width;
    settings.height = o.height;
    settings.count = o.count;
    // A code remakes its maze alone, the mazes before it carved and passed over.
    if (o.code) settings.firstSaved = o.code->number;
    settings.marks = o.marks;
    settings.creator = std::string("mazegen ") + Version;

    settings.style.wallColour = o.colour;
    settings.style.wallWidth = o.wallWidth;
    if (o.answerColour) settings.style.answerColour = *o.answerColour;
    settings.answers = o.answer;
    settings.format = o.format;
    settings.formatOptions = FormatOptionsOf(o);
    if (o.paper) settings.booklet = maze::BookletLayout{*o.paper, o.perPage.value_or(maze::SlotGrid{})};
    settings.replace = o.overwrite ? maze::Replace::Yes : maze::Replace::No;
    settings.baseName = o.name;
    if (o.algorithm) settings.carving.algorithm = *o.algorithm;
    settings.difficulty = o.difficulty;
    settings.stats = o.stats;
    if (o.code) settings.carving.newestIn64 = static_cast<unsigned>(o.code->newestIn64);
    // A code remakes its maze alone, the mazes before it carved and passed over.
    if (o.code) settings.firstSaved = o.code->number;
    settings.marks = o.marks;
    settings.creator = std::string("mazegen ") + Version;
    if (o.paper) {
        maze::BookletLayout& layout = *settings.booklet;
        layout.paper = BookletPaper(o);
        layout.answerGrid = o.answersPerPage;
        layout.title = o.title.value_or("");
        layout.nameLine = o.nameLine;
        layout.language = o.language ? *o.language : maze::LanguageFromEnvironment();
        layout.cellPoints = o.cellMm.value_or(0) * PointsPerMm;
        layout.wallPoints = o.wallMm.value_or(0) * PointsPerMm;
    }
    return settings;
}

}  // namespace

int MazegenMain(int argc, char** argv) {
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "mazegen: %s\n\n", error.Text().c_str());
        PrintUsage(stderr);
        return ExitStatus(2);
    }
    if (options.help) {
        PrintUsage(stdout);
        return ExitStatus(0);
    }
    if (options.version) {
        std::printf("mazegen %s\n", Version);
        return ExitStatus(0);
    }

    try {
        maze::RunEnvironment environment;
        if (options.seed) environment.seed = [seed = *options.seed] { return seed; };
        environment.showMessage = [](const std::string& text) { std::printf("%s\n", text.c_str()); };
        const maze::Moment moment = maze::CurrentLocalMoment();
        maze::RunMazes(MakeRunSettings(options), OutputFolder(options.output), moment, environment);
    } catch (const maze::EFCreateError& error) {
        // The run's own text, then why the system refused.
        if (*error.Reason() != '\0')
            std::fprintf(stderr, "mazegen: %s (%s)\n", error.what(), error.Reason());
        else
            std::fprintf(stderr, "mazegen: %s\n", error.what());
        return ExitStatus(1);
    } catch (const maze::EWriteError& error) {
        // Which file, then why the system refused, as for a create error.
        if (*error.FileName() != '\0')
            std::fprintf(stderr, "mazegen: ファイル %s に書き込めません (%s)\n", error.FileName(), error.Reason());
        else
            std::fprintf(stderr, "mazegen: %s\n", error.what());
        return ExitStatus(1);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mazegen: %s\n", error.what());
        return ExitStatus(1);
    }
    return ExitStatus(0);
}

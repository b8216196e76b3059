// mazegen's options: one table that the parser, the help, the manual page
// and the read-me's list all come from, and the run's settings they make.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maze/booklet_layout.h"
#include "maze/carvings.h"
#include "maze/formats.h"
#include "maze/grids/shaped_maze.h"
#include "maze/maze_code.h"
#include "maze/grids/shaped_maze.h"
#include "maze/run.h"

namespace mazegen {

// The version set in the build's project().
extern const char* const Version;

// The options as given, checked one by one and against each other.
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
    std::optional<maze::AnswerStyle> answerStyle;
    int wallWidth = 1;
    std::optional<int> dpi;
    std::optional<bool> transparent;
    std::optional<maze::Paper> paper;
    std::optional<maze::SlotGrid> perPage;
    bool landscape = false;
    std::optional<std::string> title;
    bool nameLine = false;
    std::optional<maze::SlotGrid> answersPerPage;
    bool answersFile = false;
    std::optional<std::string> playUrl;
    bool marks = false;
    std::optional<double> cellMm;
    std::optional<double> wallMm;
    std::optional<maze::MazeCode> code;
    // The options given, by name, for those that a code or another option
    // rules out.
    std::vector<std::string_view> given;
    bool overwrite = false;
    std::optional<maze::Algorithm> algorithm;
    maze::Shape shape = maze::Shape::Square;
    // The difficulties the mazes take in turn; empty: none asked.
    std::vector<int> difficulties;
    bool stats = false;
    // --mask's file and --mask-text's text, and the mask they make, its
    // pieces joined.
    std::optional<std::string> maskFile;
    std::optional<std::string> maskText;
    std::shared_ptr<const maze::CellMask> mask;
    std::string name;  // empty: the moment's stamp
    std::optional<std::string_view> language;  // of the messages and the printed words
    bool help = false;
    bool version = false;
};

// An argument that is not understood, its text in the current language.
class UsageError {
public:
    explicit UsageError(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// One console option: its name, the placeholder of its value (empty for a
// flag), its help line in the current language, and what it does with the
// value (throwing UsageError for one it cannot take). Adding an option is an
// entry of the table and the member of Options it sets.
struct ConsoleOption {
    std::string_view name;
    std::string_view value;
    std::string (*help)();
    void (*parse)(Options& options, std::string_view name, std::string_view value);
};

// The table, in the order the help lists it.
std::span<const ConsoleOption> ConsoleOptions();

// The language that --lang names, read before the other arguments so that
// every message is in it; nothing when --lang is not given or names no
// language mazegen speaks (its parsing then tells so). argv[0] is the
// program's name.
std::optional<std::string_view> LanguageArgument(int argc, const char* const* argv);

// The options of the arguments (argv[0] the program's name); help and
// version are answered by the caller. Throws UsageError, its text in the
// current language.
Options ParseArguments(int argc, const char* const* argv);

// What mazegen says of a usage error, in two lines: the reason, and where
// to look ("詳しくは mazegen --help").
std::string UsageErrorLines(const UsageError& error);

// The whole help, in the current language.
std::string UsageText();

// The run the options ask for. The words printed on a booklet's pages are
// in the current language of the messages.
maze::RunSettings RunSettingsOf(const Options& options);

// The folder the files go into, ending with its separator: --output, else
// the current folder.
std::string OutputFolder(const Options& options);

}  // namespace mazegen

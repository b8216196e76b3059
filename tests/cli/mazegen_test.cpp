// mazegen end to end: the built executable run in a scratch folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frozen_clock.h"
#include "json_reader.h"
#include "maze/maze_code.h"
#include "maze_graph.h"
#include "temp_dir.h"

namespace {

using test::ReadBytes;
using test::ReadText;
using test::TempDir;

// The outcome of one run, read back whole once mazegen has ended, so a Result stays valid when the
// next run overwrites the output files.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps an argument in single quotes, inside which the shell expands nothing. A quote within it
// closes the string, adds an escaped quote and opens the string again: it's becomes 'it'\''s'. An
// empty argument becomes '' and so still reaches mazegen as an argument, which the cases with an
// empty value rely on.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// How the shell starts mazegen: commands before it (ulimit, say), and where
// its standard output goes instead of a file that the result reads.
struct Start {
    // Pasted into the command line unquoted, so it must bring its own separator at the end, as
    // "ulimit -v 20000 && " does.
    std::string before;
    // Empty means the file that the result reads; anything else is quoted as a path, and then out
    // holds nothing of what mazegen printed.
    std::string stdoutTo;
};

// Runs mazegen with the arguments in cwd; its output goes to files outside it.
Result RunMazegen(const TempDir& cwd, const std::vector<std::string>& args, const Start& start = {}) {
    static TempDir outputs;
    // No locale: mazegen speaks its own language unless a test says otherwise.
    std::string command = "cd " + Quote(cwd.Path().string()) + " && unset LANGUAGE LC_ALL LC_MESSAGES LANG && " +
                          start.before + Quote(MAZEGEN_PATH);
    for (const auto& arg : args) command += " " + Quote(arg);
    const auto out = outputs.Path() / "out";
    const auto err = outputs.Path() / "err";
    std::filesystem::remove(out);
    command += " >" + Quote(start.stdoutTo.empty() ? out.string() : start.stdoutTo) + " 2>" + Quote(err.string()) +
               " </dev/null";
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    return result;
}

// Reads the single file a run left. A wrong number of files fails the test but doesn't stop it:
// the first file is returned, or no bytes if there is none, and Word then throws on the empty
// vector.
std::vector<unsigned char> OnlyFile(const TempDir& dir) {
    const auto names = dir.Entries();
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? std::vector<unsigned char>{} : ReadBytes(dir.Path() / names.front());
}

// Reads a 16-bit number stored low byte first: 0x58 0x02 gives 0x0258, that is 600. The result is
// never negative, and at() throws on a file too short to hold both bytes instead of reading past
// its end.
int Word(const std::vector<unsigned char>& bytes, std::size_t offset) { return bytes.at(offset) | (bytes.at(offset + 1) << 8); }

// The pen's colour bytes: placeable header, metafile header, map mode, window
// origin and extent records, then the pen record's prefix, style and width.
constexpr std::size_t PenColourOffset = 22 + 18 + 8 + 10 + 10 + 6 + 2 + 4;

// mazegen's two languages: its own, and English from the locale.
struct Language {
    const char* name;
    std::string before;
};
const Language Languages[] = {{"ja", ""}, {"en", "LANG=en_US.UTF-8 "}};

// The help in each of the languages.
const std::string& Usage(const Language& language) {
    static const std::vector<std::string> usages = [] {
        std::vector<std::string> texts;
        for (const Language& l : Languages) {
            TempDir cwd;
            texts.push_back(RunMazegen(cwd, {"--help"}, {.before = l.before, .stdoutTo = ""}).out);
        }
        return texts;
    }();
    return usages[static_cast<std::size_t>(&language - Languages)];
}

// A usage error in each language: exit 2, on standard error the error's
// line and where to look, nothing on standard output and no file written.
void ExpectUsageError(const std::vector<std::string>& args, const std::string& jaText, const std::string& en) {
    std::string label;
    for (const auto& a : args) label += a + " ";
    SCOPED_TRACE(label);
    for (const Language& language : Languages) {
        SCOPED_TRACE(language.name);
        TempDir cwd;
        const Result r = RunMazegen(cwd, args, {.before = language.before, .stdoutTo = ""});
        EXPECT_EQ(r.status, 2);
        const bool ja = language.name == std::string("ja");
        EXPECT_EQ(r.err, "mazegen: " + (ja ? jaText : en) + "\n" + (ja ? "詳しくは mazegen --help\n" : "See mazegen --help\n"));
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(cwd.Entries().empty());
    }
}

TEST(MazegenTest, DefaultsMakeOneTenByTenBlackMazeInTheCurrentFolder) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "作成しました。\n");
    EXPECT_EQ(r.err, "");
    const auto names = cwd.Entries();
    ASSERT_EQ(names.size(), 1u);
    // The stamp depends on the clock, so only the length of the name is compared: 14 digits and
    // the 7 characters of _01.wmf make 21.
    EXPECT_EQ(names.front().size(), std::string("yyyymmddhhnnss_01.wmf").size());
    EXPECT_TRUE(names.front().ends_with("_01.wmf"));
    const auto file = ReadBytes(cwd.Path() / names.front());
    // A 22-byte header, then 2-byte words: 15 for each of the 8 × 8 interior cells and 63 besides,
    // so 22 + 2 × (960 + 63) = 2068.
    EXPECT_EQ(file.size(), 2068u);
    // The offset adds up to 80. This word and the next cover the four colour bytes, all zero for
    // black.
    EXPECT_EQ(Word(file, PenColourOffset), 0);
    EXPECT_EQ(Word(file, PenColourOffset + 2), 0);
}

TEST(MazegenTest, OptionsSetSizeCountColourAndFolder) {
    TempDir cwd, out;
    // Both ways to give a value are mixed here, as the next argument and after an equals sign, and
    // the colour has a leading # and digits in both cases.
    const Result r =
        RunMazegen(cwd, {"--width", "40", "--height=30", "--count", "3", "--color", "#1f3A93", "--output", out.Path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(cwd.Entries().empty());
    const auto names = out.Entries();
    // Stops the test on a wrong count, since names[2] is read after the loop.
    ASSERT_EQ(names.size(), 3u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto file = ReadBytes(out.Path() / name);
        // A cell is 15 units wide, so 40 columns put the right edge at 600 and 30 rows put the
        // bottom at 450.
        EXPECT_EQ(Word(file, 10), 40 * 15);  // box right
        EXPECT_EQ(Word(file, 12), 30 * 15);  // box bottom
        // Typed red first, stored red, green, blue, 0.
        EXPECT_EQ(file.at(PenColourOffset), 0x1f);
        EXPECT_EQ(file.at(PenColourOffset + 1), 0x3a);
        EXPECT_EQ(file.at(PenColourOffset + 2), 0x93);
        EXPECT_EQ(file.at(PenColourOffset + 3), 0x00);
    }
    // Holds only if Entries() returns the names in order, so that the third file is the last one
    // here.
    EXPECT_TRUE(names[2].ends_with("_03.wmf"));
}

TEST(MazegenTest, SeedMakesTheSameBatchAgain) {
    // The first two runs differ only in how the seed is typed, the third in the seed itself.
    TempDir a, b, c;
    ASSERT_EQ(RunMazegen(a, {"--seed", "77", "--width", "25"}).status, 0);
    ASSERT_EQ(RunMazegen(b, {"--seed=77", "--width", "25"}).status, 0);
    ASSERT_EQ(RunMazegen(c, {"--seed", "78", "--width", "25"}).status, 0);
    // The names carry the time of the run and may differ, so only the contents are compared. They
    // can match only if the file holds nothing that depends on the clock.
    EXPECT_EQ(OnlyFile(a), OnlyFile(b));
    EXPECT_NE(OnlyFile(a), OnlyFile(c));
}

// Zero is a valid count with the usual report and exit status, while -1 is a usage error.
TEST(MazegenTest, CountZeroWritesNothingAndStillReports) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--count", "0"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "作成しました。\n");
    EXPECT_TRUE(cwd.Entries().empty());
}

TEST(MazegenTest, LimitsOfTheSizeAreAccepted) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--width", "2184", "--height", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    // 2184 × 15 is 32760, which still fits a signed 16-bit coordinate; one more column would give
    // 32775, beyond 32767.
    EXPECT_EQ(Word(OnlyFile(cwd), 10), 2184 * 15);
}

// A usage error as the program shows it: exit 2, its line and where to look
// on standard error, nothing on standard output, no file written. The texts of
// every usage error are held against the parser itself (options_test).
TEST(MazegenTest, UsageErrorsPrintTheirMessageAndUsageExitTwoAndWriteNothing) {
    ASSERT_TRUE(Usage(Languages[0]).starts_with("使い方: mazegen [オプション]\n")) << Usage(Languages[0]);
    ASSERT_TRUE(Usage(Languages[1]).starts_with("Usage: mazegen [options]\n")) << Usage(Languages[1]);
    ExpectUsageError({"--lang", "fr"}, "--lang: 'fr' は言語ではありません（ja, en）", "--lang: 'fr' is not a language (ja, en)");
    ExpectUsageError({"--bogus"}, "不明なオプション '--bogus'", "unknown option '--bogus'");
    ExpectUsageError({"--width", "2185"}, "--width: 2185 は範囲外です（3～2184）", "--width: 2185 is out of range (3 to 2184)");
    // Bytes that are not UTF-8 reach the program as they are.
    ExpectUsageError({"--paper", "a4", "--title", "\xff\xfe"}, "--title: 値が UTF-8 ではありません（1 バイト目）",
                     "--title: the value is not UTF-8 (at byte 1)");
    // Refused after every option is read, by the combination.
    ExpectUsageError({"--format", "pdf", "--paper", "a4", "--width", "1000", "--height", "1000"},
                     "--paper: a4（1 ページ 1 個）では 1000 × 1000 の迷路のセルが 0.18 mm になり、1 mm に足りません。"
                     "このページでセルが 1 mm の最大の迷路は 181 × 262 です",
                     "--paper: the cells of a 1000 × 1000 maze on a4 at 1 a page would be 0.18 mm, less than 1 mm; the "
                     "largest maze with cells of 1 mm on these pages is 181 × 262");
}

// The run's own messages in each language: the one at the end of the run,
// and a file that cannot be created, with the system's reason after it.
TEST(MazegenTest, RunMessagesInEachLanguage) {
    const struct {
        Language language;
        std::string done;
        std::string createBefore;
        std::string createAfter;
    } cases[] = {
        {Languages[0], "作成しました。\n", "mazegen: ファイル ", " を作成できません (No such file or directory)\n"},
        {Languages[1], "Done.\n", "mazegen: cannot create the file ", " (No such file or directory)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.name);
        TempDir cwd;
        const Result done = RunMazegen(cwd, {"--count", "0"}, {.before = c.language.before, .stdoutTo = ""});
        EXPECT_EQ(done.status, 0);
        EXPECT_EQ(done.out, c.done);
        const std::string missing = (cwd.Path() / "missing").string();
        const Result failed = RunMazegen(cwd, {"--output", missing}, {.before = c.language.before, .stdoutTo = ""});
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.out, "");
        EXPECT_TRUE(failed.err.starts_with(c.createBefore + missing + "/")) << failed.err;
        EXPECT_TRUE(failed.err.ends_with(c.createAfter)) << failed.err;
        // The stamp's name, yyyymmddhhnnss_01.wmf, between them.
        EXPECT_EQ(failed.err.size(), (c.createBefore + missing + "/yyyymmddhhnnss_01.wmf" + c.createAfter).size());
    }
}

// Output that cannot be written is an error; the files written stay.
TEST(MazegenTest, StandardOutputThatCannotBeWrittenIsAnError) {
    const struct {
        std::vector<std::string> args;
        std::size_t files;
    } cases[] = {
        {{}, 1},
        {{"--count", "2"}, 2},
        {{"--help"}, 0},
        {{"--version"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.front());
        TempDir cwd;
        const Result r = RunMazegen(cwd, c.args, {.before = "", .stdoutTo = "/dev/full"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mazegen: 標準出力に書き込めません (No space left on device)\n");
        EXPECT_EQ(cwd.Entries().size(), c.files);
    }
}

// The grid of the largest maze does not fit into a small address space.
TEST(MazegenTest, RunOutOfMemorySaysWhichMazeDidNotFit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    const struct {
        Language language;
        std::string error;
    } cases[] = {
        {Languages[0], "mazegen: メモリが足りないため 2000 行 × 2184 列の迷路を作成できません\n"},
        {Languages[1], "mazegen: not enough memory for a maze of 2000 rows × 2184 columns\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.name);
        TempDir cwd;
        const Result r = RunMazegen(cwd, {"--width", "2184", "--height", "2000"},
                                    {.before = "ulimit -v 20000 && " + c.language.before, .stdoutTo = ""});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(cwd.Entries().empty());
    }
}

// In every format the memory of the maze is had before its file is opened:
// under an address-space limit that leaves the program room to start, the
// run says which maze did not fit, and an earlier file of the name it would
// replace keeps its bytes.
TEST(MazegenTest, OutOfMemoryInEveryFormatLeavesAnEarlierFileAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limits leave";
#endif
    const struct {
        std::vector<std::string> args;
        const char* limit;  // kilobytes
        const char* name;
        const char* size;   // rows × columns
    } cases[] = {
        {{"--width", "2184", "--height", "2184"}, "30000", "m_01.wmf", "2184 行 × 2184 列"},
        {{"--format", "svg", "--width", "2184", "--height", "2184"}, "30000", "m_01.svg", "2184 行 × 2184 列"},
        {{"--format", "png", "--width", "600", "--height", "600"}, "20000", "m_01.png", "600 行 × 600 列"},
        {{"--format", "pdf", "--width", "1000", "--height", "1000"}, "35000", "m_01.pdf", "1000 行 × 1000 列"},
        // The largest booklet on A3 whose cells are 1 mm.
        {{"--format", "pdf", "--paper", "a3", "--answer", "--width", "268", "--height", "385"}, "20000", "m.pdf",
         "385 行 × 268 列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.args[1]);
        TempDir cwd;
        const std::string earlier = "earlier bytes\n";
        std::ofstream(cwd.Path() / c.name) << earlier;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--name", "m", "--overwrite", "--seed", "1"});
        const Result r = RunMazegen(cwd, args, {.before = std::string("ulimit -v ") + c.limit + " && ", .stdoutTo = ""});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("mazegen: メモリが足りないため ") + c.size + "の迷路を作成できません\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(cwd.Entries(), std::vector<std::string>{c.name});
        EXPECT_EQ(ReadText(cwd.Path() / c.name), earlier);
    }
}

TEST(MazegenTest, HelpAndVersionGoToStandardOutput) {
    TempDir cwd;
    const Result help = RunMazegen(cwd, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("使い方: mazegen [オプション]\n")) << help.out;
    EXPECT_NE(help.out.find("--seed"), std::string::npos);
    const Result version = RunMazegen(cwd, {"--version"});
    EXPECT_EQ(version.status, 0);
    // The version set in project().
    EXPECT_EQ(version.out, "mazegen " MAZEGEN_VERSION "\n");
    EXPECT_TRUE(cwd.Entries().empty());
}

TEST(MazegenTest, FailedRunPrintsTheErrorAndExitsOne) {
    TempDir cwd;
    // This folder is never created, and mazegen must not create it either: the check at the end
    // finds cwd still empty.
    const std::string missing = (cwd.Path() / "missing").string();
    const Result r = RunMazegen(cwd, {"--output", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The run's text, then the system's reason.
    const std::string before = "mazegen: ファイル " + missing + "/";
    const std::string after = " を作成できません (No such file or directory)\n";
    // Must stop the test on a mismatch, because the subtraction below is unsigned and would wrap
    // round on a text shorter than the two parts.
    ASSERT_TRUE(r.err.starts_with(before) && r.err.ends_with(after)) << r.err;
    const std::string name = r.err.substr(before.size(), r.err.size() - before.size() - after.size());
    EXPECT_EQ(name.size(), std::string("yyyymmddhhnnss_01.wmf").size()) << name;
    // The first character that is no digit stands at index 14, so the stamp is exactly 14 digits.
    EXPECT_EQ(name.find_first_not_of("0123456789"), 14u) << name;
    EXPECT_TRUE(name.ends_with("_01.wmf")) << name;
    EXPECT_TRUE(cwd.Entries().empty());
}

// Sizes at the formats' limits are accepted (no maze made: count 0).
TEST(MazegenTest, SizesAtTheFormatsLimitsAreAccepted) {
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--format", "pdf", "--width", "1280", "--height", "1280"},
             std::vector<std::string>{"--format", "pdf", "--paper", "a3", "--width", "268", "--height", "385"},
             std::vector<std::string>{"--format", "png", "--width", "666", "--height", "666", "--dpi", "96"},
             std::vector<std::string>{"--format", "svg", "--width", "2184", "--height", "2184"},
         }) {
        SCOPED_TRACE(args[1] + " " + args[3]);
        TempDir cwd;
        std::vector<std::string> run = args;
        run.insert(run.end(), {"--count", "0"});
        const Result r = RunMazegen(cwd, run);
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// The size is compared first, so a file shorter than the magic is a mismatch and is not read past
// its end. The cast matters where char is signed: there '\xD7' is negative and would never equal
// the byte 0xD7.
bool StartsWith(const std::vector<unsigned char>& bytes, const std::string& magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin(),
                                                      [](char m, unsigned char b) { return static_cast<unsigned char>(m) == b; });
}

TEST(MazegenTest, EachFormatWritesItsFilesAndAnswerKeys) {
    const struct {
        const char* format;
        // Turned into a std::string for the comparison, which ends at the first zero byte, so a
        // magic listed here must not contain one.
        const char* magic;
    } formats[] = {{"wmf", "\xD7\xCD\xC6\x9A"}, {"svg", "<?xml"}, {"pdf", "%PDF-"}, {"png", "\x89PNG\r\n"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        TempDir cwd;
        const Result r = RunMazegen(cwd, {"--format", f.format, "--count", "2", "--answer", "--seed", "3"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "作成しました。\n");
        const auto names = cwd.Entries();
        ASSERT_EQ(names.size(), 4u);
        // Taken from the first name and then required in all four, so the mazes and answer keys of
        // a run must share one stamp.
        const std::string stamp = names[0].substr(0, 14);
        const std::string ext = std::string(".") + f.format;
        // The expected order is by name: a maze comes before its answer key because the dot sorts
        // before the underscore.
        EXPECT_EQ(names, (std::vector<std::string>{stamp + "_01" + ext, stamp + "_01_answer" + ext, stamp + "_02" + ext,
                                                   stamp + "_02_answer" + ext}));
        for (const auto& name : names) EXPECT_TRUE(StartsWith(ReadBytes(cwd.Path() / name), f.magic)) << name;
        // The answer key is the maze and more.
        EXPECT_GT(ReadBytes(cwd.Path() / names[1]).size(), ReadBytes(cwd.Path() / names[0]).size());
    }
}

// The maze as a graph: one file a maze, its answer inside it, a spanning
// tree with the one way; its code, plain or rated, makes the same bytes.
TEST(MazegenTest, JsonIsOneFileAMazeWithItsAnswerAndItsCodeMakesItAgain) {
    // A carving, or the difficulties each maze is rated in turn.
    const std::vector<std::string> cases[] = {
        {"--width", "21", "--height", "15", "--seed", "11", "--algorithm", "kruskal"},
        {"--width", "16", "--height", "30", "--seed", "12", "--difficulty", "2,4,5"},
    };
    for (const std::vector<std::string>& given : cases) {
        SCOPED_TRACE(given[7]);
        TempDir cwd;
        std::vector<std::string> args = given;
        args.insert(args.end(), {"--format", "json", "--count", "3", "--answer", "--name", "m"});
        const Result r = RunMazegen(cwd, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(cwd.Entries(), (std::vector<std::string>{"m_01.json", "m_02.json", "m_03.json"}));
        for (int n = 1; n <= 3; ++n) {
            const std::string name = "m_0" + std::to_string(n) + ".json";
            SCOPED_TRACE(name);
            const std::string text = ReadText(cwd.Path() / name);
            const test::JsonValue maze = test::ReadJson(text);
            EXPECT_TRUE(test::IsSpanningTreeGraph(maze));
            ASSERT_TRUE(maze.Has("answer"));
            EXPECT_EQ(maze["width"].Int(), std::stoi(given[1]));
            EXPECT_EQ(maze["height"].Int(), std::stoi(given[3]));
            if (given[6] == "--difficulty") {
                EXPECT_EQ(maze["rating"].Int(), given[7][static_cast<std::size_t>(2 * (n - 1))] - '0');
            } else {
                EXPECT_EQ(maze["carving"].String(), given[7]);
            }
            TempDir again;
            const Result remade =
                RunMazegen(again, {"--format", "json", "--answer", "--name", "m", "--code", maze["code"].String()});
            ASSERT_EQ(remade.status, 0) << remade.err;
            EXPECT_EQ(again.Entries(), std::vector<std::string>{name});
            EXPECT_EQ(ReadText(again.Path() / name), text);
        }
    }
}

TEST(MazegenTest, EveryShapeIsASpanningTreeInJsonAndTheCodeInItsTitleRemakesIt) {
    struct Case {
        std::string shape;
        std::string width;
        std::string height;
        std::size_t cells;  // as the grid's geometry has them
    };
    // A circle of 6 cells inside: rings of 6, 12, 24, 24, 24 (where a cell
    // would be more than 1.5 times wider than deep, the ring doubles).
    const Case cases[] = {{"hex", "9", "7", 63}, {"triangle", "11", "6", 66}, {"circle", "6", "5", 90},
                          {"hex", "30", "41", 1230}, {"circle", "10", "20", 0}};
    for (const Case& c : cases) {
        for (const std::string seed : {"1", "2"}) {
            SCOPED_TRACE(c.shape + " " + c.width + " x " + c.height + ", seed " + seed);
            TempDir cwd;
            const Result r = RunMazegen(cwd, {"--shape", c.shape, "--width", c.width, "--height", c.height, "--seed",
                                              seed, "--format", "json", "--answer", "--name", "m", "--algorithm",
                                              "hunt-and-kill"});
            ASSERT_EQ(r.status, 0) << r.err;
            const std::string text = ReadText(cwd.Path() / "m_01.json");
            const test::JsonValue maze = test::ReadJson(text);
            EXPECT_TRUE(test::IsSpanningTreeGraph(maze));
            EXPECT_EQ(maze["shape"].String(), c.shape);
            EXPECT_EQ(maze["width"].Int(), std::stoi(c.width));
            EXPECT_EQ(maze["height"].Int(), std::stoi(c.height));
            if (c.cells != 0) {
                EXPECT_EQ(maze["cells"].Array().size(), c.cells);
            }
            // Made again from its code, the same file; the SVG's title holds
            // the same code.
            TempDir again;
            const Result remade = RunMazegen(again, {"--format", "json", "--answer", "--name", "m", "--code",
                                                     maze["code"].String()});
            ASSERT_EQ(remade.status, 0) << remade.err;
            EXPECT_EQ(ReadText(again.Path() / "m_01.json"), text);
            TempDir svg;
            ASSERT_EQ(RunMazegen(svg, {"--shape", c.shape, "--width", c.width, "--height", c.height, "--seed", seed,
                                       "--format", "svg", "--name", "m", "--algorithm", "hunt-and-kill", "--count", "2"})
                          .status,
                      0);
            const std::string picture = ReadText(svg.Path() / "m_02.svg");
            const std::size_t at = picture.find("<title>Maze ");
            ASSERT_NE(at, std::string::npos);
            const std::string code = picture.substr(at + 12, picture.find('<', at + 1) - at - 12);
            TempDir fromCode;
            ASSERT_EQ(RunMazegen(fromCode, {"--format", "svg", "--name", "m", "--code", code}).status, 0);
            EXPECT_EQ(ReadText(fromCode.Path() / "m_02.svg"), picture);
        }
    }
}

TEST(MazegenTest, ACarvingByRowsOnAnotherShapeIsAUsageErrorInBothLanguages) {
    for (const std::string algorithm : {"binary-tree", "sidewinder", "eller"}) {
        TempDir cwd;
        const Result r = RunMazegen(cwd, {"--shape", "circle", "--algorithm", algorithm});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--algorithm " + algorithm), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--shape circle"), std::string::npos) << r.err;
        const Result en = RunMazegen(cwd, {"--lang", "en", "--shape", "hex", "--algorithm", algorithm});
        EXPECT_EQ(en.status, 2);
        EXPECT_NE(en.err.find("cannot carve a --shape hex maze"), std::string::npos) << en.err;
        EXPECT_TRUE(cwd.Entries().empty());
    }
}

TEST(MazegenTest, DifficultyAndStatsOnHexagons) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--shape", "hex", "--width", "20", "--height", "16", "--difficulty", "1-5",
                                      "--count", "5", "--stats", "--format", "json", "--name", "h", "--seed", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string table = ReadText(cwd.Path() / "h.csv");
    std::size_t rows = 0;
    for (std::size_t at = table.find("\r\n"); at != std::string::npos; at = table.find("\r\n", at + 2)) ++rows;
    EXPECT_EQ(rows, 6u);  // the header and a row a maze
    for (int n = 1; n <= 5; ++n) {
        const test::JsonValue maze = test::ReadJson(ReadText(cwd.Path() / ("h_0" + std::to_string(n) + ".json")));
        EXPECT_EQ(maze["rating"].Int(), n);
        EXPECT_EQ(maze["cells"].Array().size(), 320u);
        // The table's row: the cells, and the rating as asked.
        const std::string row = "h_0" + std::to_string(n) + ".json," + std::to_string(n) + ",";
        const std::size_t at = table.find(row);
        ASSERT_NE(at, std::string::npos) << table;
        const std::string line = table.substr(at, table.find('\r', at) - at);
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            const std::size_t comma = line.find(',', from);
            fields.push_back(line.substr(from, comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        ASSERT_GE(fields.size(), 16u);
        EXPECT_EQ(fields[6], "320");
        EXPECT_EQ(fields[15], std::to_string(n));
    }
}

TEST(MazegenTest, BookletIsOneFileForTheWholeRun) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--format", "pdf", "--paper", "a4", "--per-page", "4", "--count", "20", "--answer"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto names = cwd.Entries();
    ASSERT_EQ(names.size(), 1u);
    // Without a running number: the stamp is followed by the extension at once, unlike the names
    // of single mazes.
    EXPECT_EQ(names[0].size(), std::string("yyyymmddhhnnss.pdf").size());
    EXPECT_TRUE(names[0].ends_with(".pdf"));
    EXPECT_TRUE(StartsWith(ReadBytes(cwd.Path() / names[0]), "%PDF-"));

    // A folder of its own, since the first one already holds a booklet.
    TempDir none;
    EXPECT_EQ(RunMazegen(none, {"--format", "pdf", "--paper", "a4", "--count", "0"}).status, 0);
    EXPECT_TRUE(none.Entries().empty()) << "a run of no maze writes no booklet";
}

// The new options at their defaults change nothing in the metafile.
TEST(MazegenTest, DefaultsOfTheNewOptionsKeepTheMetafileBytes) {
    TempDir a, b;
    ASSERT_EQ(RunMazegen(a, {"--seed", "5", "--width", "17"}).status, 0);
    // Spells out the format and wall width that the first run leaves to their defaults.
    ASSERT_EQ(RunMazegen(b, {"--seed", "5", "--width", "17", "--format", "wmf", "--wall-width", "1"}).status, 0);
    EXPECT_EQ(OnlyFile(a), OnlyFile(b));
    // 17 columns by the default 10 rows have 15 × 8 interior cells at 15 words each, so the size
    // is 22 + 2 × (1800 + 63) = 3748 bytes.
    EXPECT_EQ(OnlyFile(a).size(), 22u + 2 * (15 * 15 * 8 + 63));
}

TEST(MazegenTest, WallWidthIsThePensWidthInTheMetafile) {
    TempDir cwd;
    ASSERT_EQ(RunMazegen(cwd, {"--wall-width", "3"}).status, 0);
    const auto file = OnlyFile(cwd);
    // The style word is at byte 74 and the width's x at byte 76; two more bytes follow before the
    // colour at 80.
    EXPECT_EQ(Word(file, PenColourOffset - 6), 0x0100);  // PenStyle: solid, square ends
    EXPECT_EQ(Word(file, PenColourOffset - 4), 3);       // Width.x
}

TEST(MazegenTest, FileThatCannotBeCreatedInEachFormat) {
    const struct {
        std::vector<std::string> args;
        // What follows the stamp in the name. The booklet has no number, so its ending is the
        // extension alone.
        const char* ending;
    } cases[] = {
        {{}, "_01.wmf"},
        {{"--format", "svg"}, "_01.svg"},
        {{"--format", "png"}, "_01.png"},
        {{"--format", "pdf"}, "_01.pdf"},
        {{"--format", "pdf", "--paper", "letter"}, ".pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        TempDir cwd;
        const std::string missing = (cwd.Path() / "missing").string();
        std::vector<std::string> args = c.args;
        // Although answer keys are asked for, the error must name the maze's own file, so that is
        // the one a run tries to create first.
        args.insert(args.end(), {"--output", missing, "--answer"});
        const Result r = RunMazegen(cwd, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("mazegen: ファイル " + missing + "/")) << r.err;
        EXPECT_TRUE(r.err.ends_with(std::string(c.ending) + " を作成できません (No such file or directory)\n")) << r.err;
        // The stamp alone, 14 digits, comes between the folder and the ending.
        EXPECT_EQ(r.err.size(), std::string("mazegen: ファイル " + missing + "/yyyymmddhhnnss" + c.ending +
                                            " を作成できません (No such file or directory)\n").size());
    }
}

TEST(MazegenTest, HelpListsEveryOption) {
    TempDir cwd;
    const Result help = RunMazegen(cwd, {"--help"});
    for (const char* option : {"--width N", "--height N", "--count N", "--color RRGGBB", "--output DIR", "--seed N",
                               "--format FORMAT", "--answer ", "--answer-color RRGGBB", "--wall-width N", "--dpi N",
                               "--background KIND", "--paper SIZE", "--per-page N", "--landscape", "--title TEXT",
                               "--name-line", "--answers-per-page N", "--cell-mm X", "--wall-mm X", "--marks",
                               "--lang LANG", "--code CODE", "--name BASE", "--overwrite", "--algorithm NAME",
                               "--difficulty LIST", "--stats", "--help", "--version"}) {
        EXPECT_NE(help.out.find(std::string("  ") + option), std::string::npos) << option;
    }
}

// The 1 mm floor: the largest maze the message names is accepted, one
// column or one row more is refused, for layouts of maze and answer pages.
TEST(MazegenTest, SmallestCellsAreOneMillimetreAndTheLargestMazeNamedFits) {
    const std::vector<std::vector<std::string>> layouts = {
        {"--paper", "a4"},
        {"--paper", "b5", "--landscape", "--per-page", "6", "--marks"},
        {"--paper", "letter", "--answer", "--answers-per-page", "9", "--title", "t", "--name-line"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout[1] + " " + std::to_string(layout.size()));
        TempDir cwd;
        // In English, to read the size that the refusal names.
        std::vector<std::string> args = {"--format", "pdf", "--width", "2184", "--height", "2184", "--count", "0"};
        args.insert(args.end(), layout.begin(), layout.end());
        args.insert(args.end(), {"--lang", "en"});
        const Result refused = RunMazegen(cwd, args);
        ASSERT_EQ(refused.status, 2);
        const std::string lead = "on these pages is ";
        const std::size_t at = refused.err.find(lead);
        ASSERT_NE(at, std::string::npos) << refused.err;
        int columns = 0, rows = 0;
        ASSERT_EQ(std::sscanf(refused.err.c_str() + at + lead.size(), "%d × %d", &columns, &rows), 2) << refused.err;
        for (const auto& [w, h, status] : {std::tuple{columns, rows, 0}, std::tuple{columns + 1, rows, 2},
                                           std::tuple{columns, rows + 1, 2}}) {
            SCOPED_TRACE(std::to_string(w) + " × " + std::to_string(h));
            args[3] = std::to_string(w);
            args[5] = std::to_string(h);
            args[7] = "1";
            TempDir dir;
            const Result r = RunMazegen(dir, args);
            EXPECT_EQ(r.status, status) << r.err;
            EXPECT_EQ(dir.Entries().size(), status == 0 ? 1u : 0u);
        }
    }
}

// The largest cells named by --cell-mm's refusal are accepted, a hundredth
// of a millimetre more is not.
TEST(MazegenTest, LargestCellsNamedFit) {
    TempDir cwd;
    // In English, to read the size that the refusal names.
    const std::vector<std::string> base = {"--lang", "en", "--format", "pdf", "--paper", "b4", "--width", "37",
                                           "--height", "51", "--title", "めいろ", "--cell-mm"};
    std::vector<std::string> args = base;
    args.push_back("50");
    const Result refused = RunMazegen(cwd, args);
    ASSERT_EQ(refused.status, 2);
    const std::string lead = "the largest cells that fit are ";
    const std::size_t at = refused.err.find(lead);
    ASSERT_NE(at, std::string::npos) << refused.err;
    const double largest = std::stod(refused.err.substr(at + lead.size()));
    char more[32];
    std::snprintf(more, sizeof more, "%.2f", largest + 0.01);
    for (const auto& [cell, status] : {std::pair{refused.err.substr(at + lead.size(), refused.err.find(" mm", at) - at - lead.size()), 0},
                                       std::pair{std::string(more), 2}}) {
        SCOPED_TRACE(cell);
        args.back() = cell;
        TempDir dir;
        EXPECT_EQ(RunMazegen(dir, args).status, status);
    }
}

// The code of every maze of a run remakes that maze alone, with its answer,
// into the same bytes; the file numbered as in the run. Runs of several
// sizes, seeds and numbers, in every format.
TEST(MazegenTest, CodeRemakesItsMazeByteForByte) {
    const struct {
        int width, height;
        std::uint64_t seed;
        int count;
        const char* format;
        std::vector<std::string> carving;  // its options
        int algorithm;                     // its place in the table of carvings
        int difficulty;
    } runs[] = {
        {10, 10, 1, 3, "wmf", {}, 0, 0},
        {37, 21, 86'399'999, 4, "svg", {"--algorithm", "prim"}, 1, 0},
        {3, 3, 0, 2, "wmf", {"--algorithm", "eller"}, 9, 0},
        {60, 12, 18446744073709551615u, 2, "png", {"--algorithm", "wilson"}, 3, 0},
        {25, 35, 777, 3, "pdf", {"--difficulty", "2"}, 0, 2},
        {30, 30, 12, 3, "wmf", {"--difficulty", "4"}, 0, 4},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.format) + " " + std::to_string(run.width) + " × " + std::to_string(run.height));
        TempDir all;
        std::vector<std::string> args = {"--width", std::to_string(run.width), "--height", std::to_string(run.height),
                                         "--seed", std::to_string(run.seed), "--count", std::to_string(run.count),
                                         "--format", run.format, "--answer", "--marks"};
        args.insert(args.end(), run.carving.begin(), run.carving.end());
        ASSERT_EQ(RunMazegen(all, args).status, 0);
        const auto names = all.Entries();
        ASSERT_EQ(names.size(), 2u * static_cast<std::size_t>(run.count));
        for (int number = 1; number <= run.count; ++number) {
            SCOPED_TRACE(number);
            const std::string code = maze::EncodeMazeCode(
                {run.width, run.height, run.algorithm, 32, run.difficulty, run.seed, number});
            TempDir one;
            const Result r = RunMazegen(one, {"--code", code, "--format", run.format, "--answer", "--marks"});
            ASSERT_EQ(r.status, 0) << r.err;
            const auto remade = one.Entries();
            ASSERT_EQ(remade.size(), 2u);
            for (std::size_t k = 0; k < 2; ++k) {
                const std::string& original = names[2 * static_cast<std::size_t>(number - 1) + k];
                EXPECT_EQ(remade[k].substr(14), original.substr(14)) << "named as in the run";
                std::vector<unsigned char> a = ReadBytes(all.Path() / original);
                std::vector<unsigned char> b = ReadBytes(one.Path() / remade[k]);
                if (std::string(run.format) == "pdf") {
                    // The PDF keeps the moment it was made, the one thing that differs.
                    for (auto* bytes : {&a, &b}) {
                        const std::string text(bytes->begin(), bytes->end());
                        const std::size_t at = text.find("/CreationDate (");
                        ASSERT_NE(at, std::string::npos);
                        std::fill(bytes->begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes->begin() + static_cast<std::ptrdiff_t>(at + 30), '-');
                    }
                }
                EXPECT_TRUE(a == b) << original << " and " << remade[k] << " differ";
            }
        }
    }
}

// The lines of a table, each ended by CR LF, split into fields (no field
// of ours needs quoting).
std::vector<std::vector<std::string>> CsvLines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line not ended by CR LF: " << text.substr(start);
            break;
        }
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        std::vector<std::string> fields{""};
        for (const char c : line) {
            if (c == ',')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        lines.push_back(fields);
        start = end + 2;
    }
    return lines;
}

const std::string StatsHeader =
    "file,number,algorithm,width,height,seed,cells,answer_length,answer_share,dead_ends,dead_end_share,"
    "decision_points,turns,longest_dead_end,score,rating,answer_ring_share,longest_straight";

std::string CsvIn(const TempDir& dir) {
    for (const auto& name : dir.Entries())
        if (name.ends_with(".csv")) return ReadText(dir.Path() / name);
    ADD_FAILURE() << "no table written";
    return {};
}

TEST(MazegenTest, StatsWriteOneRowAMazeBesideItsFiles) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--stats", "--count", "3", "--format", "svg", "--seed", "7", "--algorithm",
                                      "kruskal", "--width", "20", "--height", "12", "--answer"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto names = cwd.Entries();
    ASSERT_EQ(names.size(), 7u);  // three mazes, three answers, the table
    const std::string stamp = names.front().substr(0, 14);
    EXPECT_EQ(names.back(), stamp + "_03_answer.svg");
    EXPECT_EQ(names.front(), stamp + ".csv");
    const auto lines = CsvLines(CsvIn(cwd));
    ASSERT_EQ(lines.size(), 4u);
    std::string header;
    for (const auto& field : lines[0]) header += (header.empty() ? "" : ",") + field;
    EXPECT_EQ(header, StatsHeader);
    for (int i = 1; i <= 3; ++i) {
        const auto& row = lines[static_cast<std::size_t>(i)];
        ASSERT_EQ(row.size(), 18u);
        EXPECT_EQ(row[0], stamp + "_0" + std::to_string(i) + ".svg");
        EXPECT_EQ(row[1], std::to_string(i));
        EXPECT_EQ(row[2], "kruskal");
        EXPECT_EQ(row[3], "20");
        EXPECT_EQ(row[4], "12");
        EXPECT_EQ(row[5], "7");
        EXPECT_EQ(row[6], "180");
        // Shares to four decimals, whole counts, a rating from 1 to 5.
        EXPECT_EQ(row[8].size(), 6u) << row[8];
        EXPECT_GE(std::stoi(row[15]), 1);
        EXPECT_LE(std::stoi(row[15]), 5);
        EXPECT_EQ(row[16].size(), 6u) << row[16];
        EXPECT_GE(std::stoi(row[17]), 2);  // a line of two cells at least: 18 × 10 cells have no way of one
        EXPECT_LE(std::stoi(row[17]), 18);
    }
    // The same seed without the table: the same pictures.
    TempDir plain;
    ASSERT_EQ(RunMazegen(plain, {"--count", "3", "--format", "svg", "--seed", "7", "--algorithm", "kruskal", "--width",
                                 "20", "--height", "12", "--answer"})
                  .status,
              0);
    const auto plainNames = plain.Entries();
    ASSERT_EQ(plainNames.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(ReadBytes(plain.Path() / plainNames[i]), ReadBytes(cwd.Path() / names[i + 1])) << plainNames[i];
}

// The table is opened after the first maze's files, which the run holds:
// a folder at its name ends the run there, the first maze written.
TEST(MazegenTest, StatsTableThatCannotBeCreatedEndsTheRunAfterTheFirstMaze) {
    TempDir cwd;
    std::filesystem::create_directory(cwd.Path() / "t.csv");
    const Result r = RunMazegen(cwd, {"--stats", "--name", "t", "--count", "3", "--seed", "1", "--overwrite"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "mazegen: ファイル " + (cwd.Path() / "t.csv").string() + " を作成できません (Is a directory)\n");
    EXPECT_EQ(cwd.Entries(), (std::vector<std::string>{"t.csv", "t_01.wmf"}));
}

// Without --overwrite a table already at the name, as any of the run's
// names, ends the run before anything is written.
TEST(MazegenTest, StatsTableAlreadyThereEndsTheRunBeforeAnyFile) {
    TempDir cwd;
    std::ofstream(cwd.Path() / "t.csv") << "kept";
    const Result r = RunMazegen(cwd, {"--stats", "--name", "t", "--seed", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "mazegen: ファイル " + (cwd.Path() / "t.csv").string() + " を作成できません (already exists)\n");
    EXPECT_EQ(cwd.Entries(), std::vector<std::string>{"t.csv"});
    EXPECT_EQ(ReadText(cwd.Path() / "t.csv"), "kept");
}

// Every maze of a --difficulty run rates as asked, and the same seed gives
// the same files.
TEST(MazegenTest, DifficultyRatesEveryMazeAsAskedAndRepeatsWithItsSeed) {
    for (const int rating : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(rating);
        TempDir a, b;
        const std::vector<std::string> args = {"--difficulty", std::to_string(rating), "--stats", "--count", "4",
                                               "--width", "30", "--height", "30", "--seed", "11"};
        ASSERT_EQ(RunMazegen(a, args).status, 0);
        ASSERT_EQ(RunMazegen(b, args).status, 0);
        const auto lines = CsvLines(CsvIn(a));
        ASSERT_EQ(lines.size(), 5u);
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].at(15), std::to_string(rating));
        const auto namesA = a.Entries();
        const auto namesB = b.Entries();
        ASSERT_EQ(namesA.size(), 5u);
        ASSERT_EQ(namesB.size(), 5u);
        for (std::size_t i = 1; i < namesA.size(); ++i)
            EXPECT_EQ(ReadBytes(a.Path() / namesA[i]), ReadBytes(b.Path() / namesB[i])) << namesA[i];
    }
}

// A list of difficulties, or a range, the mazes take in turn, each rated
// its own; each maze's code holds its own difficulty and makes it again,
// byte for byte, alone.
TEST(MazegenTest, DifficultyListAndRangeAreTakenInTurnAndEachCodeRemakesItsMaze) {
    const struct {
        const char* value;
        std::vector<int> ratings;
    } runs[] = {{"2,4", {2, 4, 2, 4, 2}}, {"1-3", {1, 2, 3, 1, 2}}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.value);
        TempDir all;
        ASSERT_EQ(RunMazegen(all, {"--difficulty", run.value, "--stats", "--count", "5", "--width", "24", "--height",
                                   "18", "--seed", "11", "--name", "m"})
                      .status,
                  0);
        const auto lines = CsvLines(CsvIn(all));
        ASSERT_EQ(lines.size(), 6u);
        for (int number = 1; number <= 5; ++number) {
            SCOPED_TRACE(number);
            const int rating = run.ratings[static_cast<std::size_t>(number - 1)];
            EXPECT_EQ(lines[static_cast<std::size_t>(number)].at(15), std::to_string(rating));
            TempDir one;
            const std::string code = maze::EncodeMazeCode({24, 18, 0, 32, rating, 11, number});
            const Result r = RunMazegen(one, {"--code", code, "--name", "m"});
            ASSERT_EQ(r.status, 0) << r.err;
            const std::string name = "m_0" + std::to_string(number) + ".wmf";
            EXPECT_EQ(one.Entries(), std::vector<std::string>{name});
            EXPECT_EQ(ReadBytes(one.Path() / name), ReadBytes(all.Path() / name));
        }
    }
}

// Each carving repeats with its seed; the backtracker named is the default.
TEST(MazegenTest, EveryAlgorithmRepeatsWithItsSeedAndTheDefaultIsTheBacktracker) {
    TempDir byDefault;
    ASSERT_EQ(RunMazegen(byDefault, {"--seed", "3", "--width", "16", "--height", "11"}).status, 0);
    const auto defaultFile = OnlyFile(byDefault);
    for (const char* name : {"backtracker", "prim", "kruskal", "wilson", "aldous-broder", "hunt-and-kill",
                             "growing-tree", "sidewinder", "binary-tree", "eller"}) {
        SCOPED_TRACE(name);
        TempDir a, b;
        const std::vector<std::string> args = {"--algorithm", name, "--seed", "3", "--width", "16", "--height", "11"};
        ASSERT_EQ(RunMazegen(a, args).status, 0);
        ASSERT_EQ(RunMazegen(b, args).status, 0);
        EXPECT_EQ(OnlyFile(a), OnlyFile(b));
        EXPECT_EQ(OnlyFile(a) == defaultFile, std::string(name) == "backtracker");
    }
}

// ---------------------------------------------------------------- names already taken

std::filesystem::path WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Without --overwrite a run whose names are taken, any one of them, fails
// at once naming it and writes nothing; what stands there is left as it
// is. With --overwrite a file is replaced, but never what is not one.
TEST(MazegenTest, TakenNameEndsTheRunBeforeAnythingIsWrittenUnlessOverwriteIsGiven) {
    namespace fs = std::filesystem;
    const struct {
        const char* taken;
        std::function<void(const fs::path&)> make;
        std::vector<std::string> args;
        const char* overwritten;  // the reason with --overwrite; empty: replaced
    } cases[] = {
        {"m_01.wmf", [](const fs::path& at) { WriteFile(at, "earlier"); }, {}, ""},
        {"m_03.wmf", [](const fs::path& at) { WriteFile(at, "earlier"); }, {"--count", "3"}, ""},
        {"m_02_answer.svg", [](const fs::path& at) { WriteFile(at, "earlier"); },
         {"--format", "svg", "--count", "2", "--answer"}, ""},
        {"m.pdf", [](const fs::path& at) { WriteFile(at, "earlier"); }, {"--format", "pdf", "--paper", "a4", "--count", "2"},
         ""},
        {"m_01.png", [](const fs::path& at) { fs::create_directory(at); }, {"--format", "png"}, "Is a directory"},
        {"m_01.wmf", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "absent", at); }, {},
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        TempDir cwd;
        const fs::path taken = cwd.Path() / c.taken;
        c.make(taken);
        const auto before = cwd.Entries();
        const std::string text = fs::is_regular_file(taken) ? ReadText(taken) : "";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--name", "m", "--seed", "1"});
        const Result refused = RunMazegen(cwd, args);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "mazegen: ファイル " + cwd.Folder() + c.taken + " を作成できません (already exists)\n");
        EXPECT_EQ(cwd.Entries(), before);
        EXPECT_EQ(fs::is_regular_file(taken) ? ReadText(taken) : "", text);

        args.push_back("--overwrite");
        const Result replaced = RunMazegen(cwd, args);
        if (*c.overwritten == '\0') {
            EXPECT_EQ(replaced.status, 0) << replaced.err;
            EXPECT_NE(ReadText(taken), text);
        } else {
            EXPECT_EQ(replaced.status, 1);
            EXPECT_EQ(replaced.err, "mazegen: ファイル " + cwd.Folder() + c.taken + " を作成できません (" +
                                        c.overwritten + ")\n");
        }
    }
}

// The PDF names its maker with the version.
TEST(MazegenTest, PdfCreatorIsMazegenAndItsVersion) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--format", "pdf"}, std::vector<std::string>{"--format", "pdf", "--paper", "a5"}}) {
        TempDir cwd;
        ASSERT_EQ(RunMazegen(cwd, args).status, 0);
        const auto bytes = OnlyFile(cwd);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find("/Creator (mazegen " MAZEGEN_VERSION ")"), std::string::npos);
    }
}

// A script's runs in one second form the same stamped names: the second
// fails on the first's file, unless it names its files or overwrites.
TEST(MazegenTest, RunsInOneSecondNeedANameOrOverwrite) {
    TempDir cwd;
    // The clock stands still at that second.
    const Start sameSecond{.before = test::FrozenClock("2024-02-03 16:05:06"), .stdoutTo = ""};
    const Result first = RunMazegen(cwd, {"--seed", "1"}, sameSecond);
    EXPECT_EQ(first.status, 0) << first.err;
    const auto written = ReadBytes(cwd.Path() / "20240203160506_01.wmf");
    const Result second = RunMazegen(cwd, {"--seed", "2"}, sameSecond);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "mazegen: ファイル " + cwd.Folder() + "20240203160506_01.wmf を作成できません (already exists)\n");
    EXPECT_EQ(ReadBytes(cwd.Path() / "20240203160506_01.wmf"), written);
    const Result named = RunMazegen(cwd, {"--seed", "2", "--name", "second"}, sameSecond);
    EXPECT_EQ(named.status, 0) << named.err;
    const Result overwriting = RunMazegen(cwd, {"--seed", "2", "--overwrite"}, sameSecond);
    EXPECT_EQ(overwriting.status, 0) << overwriting.err;
    EXPECT_EQ(cwd.Entries(), (std::vector<std::string>{"20240203160506_01.wmf", "second_01.wmf"}));
    // Both later runs drew the same maze from the same seed.
    EXPECT_EQ(ReadBytes(cwd.Path() / "20240203160506_01.wmf"), ReadBytes(cwd.Path() / "second_01.wmf"));
    EXPECT_NE(ReadBytes(cwd.Path() / "second_01.wmf"), written);
}

// Two runs of the same names at the same moment, the second started while
// the first is writing: the first holds its first file until it ends, so the
// second fails there, before it writes anything, and every file is the
// first's own, as a run alone writes them. The second waits for nothing: a
// lock it waited on would end it by the time limit in seconds.
TEST(MazegenTest, RunStartedDuringAnotherOfTheSameNamesFailsAtItsFirstFile) {
    namespace fs = std::filesystem;
    // The clock stands still at that second, so that both runs take its
    // stamp, in the names and in the booklet, however slowly they start.
    const std::string clock = test::FrozenClock("2024-02-03 16:05:06");
    const struct {
        std::vector<std::string> args;
        const char* first;  // the run's first file
        const char* past;   // a file that, once it holds bytes, shows the run is past the start of its first
    } cases[] = {
        {{"--format", "svg", "--width", "300", "--height", "300", "--count", "40", "--answer"}, "20240203160506_01.svg",
         "20240203160506_02.svg"},
        {{"--format", "pdf", "--paper", "a4", "--per-page", "2", "--width", "60", "--height", "60", "--count", "40",
          "--answer"},
         "20240203160506.pdf", ".20240203160506.pdf.part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string args;
        for (const auto& a : c.args) args += " " + Quote(a);
        args += " --overwrite";
        TempDir alone;
        const Result reference = RunMazegen(alone, [&] {
            std::vector<std::string> a = c.args;
            a.insert(a.end(), {"--seed", "111"});
            return a;
        }(), {.before = clock, .stdoutTo = ""});
        ASSERT_EQ(reference.status, 0) << reference.err;

        TempDir cwd;
        const fs::path log = alone.Path().parent_path() / (alone.Path().filename().string() + ".log");
        // Every wait has a limit of its own: the first run's file appearing,
        // the second run, then the first.
        const std::string program = clock + Quote(MAZEGEN_PATH) + args;
        const std::string first = "timeout 60 env " + program + " --seed 111 >/dev/null 2>" +
                                  Quote(log.string() + "1");
        const std::string started =
            "timeout 20 bash -c " + Quote("while [ ! -s " + Quote(c.past) + " ]; do sleep 0.002; done");
        const std::string second = "timeout 20 env " + program + " --seed 222 >" +
                                   Quote(log.string() + "out") + " 2>" + Quote(log.string() + "2");
        const std::string status = Quote(log.string() + "status");
        // The first run is stopped once it is past its first file, so that
        // the second meets it mid-run however the two are scheduled; with job
        // control on, the first run has a process group of its own.
        const std::string script = "set -m; unset LANGUAGE LC_ALL LC_MESSAGES LANG; cd " + Quote(cwd.Folder()) +
                                   " && { " + first + " & } && " + started + "; kill -STOP -$!; " + second +
                                   "; echo $? >" + status + "; kill -CONT -$!; wait $!; echo $? >>" + status;
        ASSERT_EQ(std::system(("bash -c " + Quote(script)).c_str()), 0);
        EXPECT_EQ(ReadText(log.string() + "status"), "1\n0\n") << "the second run, then the first";
        EXPECT_EQ(ReadText(log.string() + "2"),
                  "mazegen: ファイル " + cwd.Folder() + c.first + " を作成できません (in use by another program)\n");
        EXPECT_EQ(ReadText(log.string() + "out"), "");
        EXPECT_EQ(ReadText(log.string() + "1"), "");
        ASSERT_EQ(cwd.Entries(), alone.Entries());
        for (const std::string& name : alone.Entries())
            EXPECT_TRUE(ReadBytes(cwd.Path() / name) == ReadBytes(alone.Path() / name)) << name << " is the first run's";
        for (const char* suffix : {"1", "2", "out", "status"}) fs::remove(log.string() + suffix);
    }
}

// A name too long for the folder is found before the first file: of a
// hundred mazes, the hundredth's name is the longest, and none is written.
TEST(MazegenTest, NameTooLongForTheFolderEndsTheRunBeforeAnyFile) {
    TempDir cwd;
    const std::string base(248, 'n');
    const Result r = RunMazegen(cwd, {"--count", "100", "--name", base});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "mazegen: ファイル " + cwd.Folder() + base + "_100.wmf を作成できません (File name too long)\n");
    EXPECT_TRUE(cwd.Entries().empty());
}

TEST(MazegenTest, NameIsTheBaseOfEveryFileOfTheRun) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> names;
    } cases[] = {
        {{"--count", "2", "--answer"}, {"sheet 1_01.wmf", "sheet 1_01_answer.wmf", "sheet 1_02.wmf", "sheet 1_02_answer.wmf"}},
        {{"--format", "svg"}, {"sheet 1_01.svg"}},
        {{"--format", "pdf", "--paper", "letter", "--count", "3", "--answer"}, {"sheet 1.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.front());
        TempDir cwd;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--name", "sheet 1"});
        const Result r = RunMazegen(cwd, args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(cwd.Entries(), c.names);
    }
}

// ---------------------------------------------------------------- write errors

// A file-size limit, set in a shell that leaves SIGXFSZ at its default so
// that mazegen itself must ignore it: the run ends with the write error
// naming the file and the reason, and the name keeps what it had: nothing,
// or with --overwrite the earlier file.
TEST(MazegenTest, FileSizeLimitIsAWriteErrorNamingTheFile) {
    // What the test itself was started with reaches the shell otherwise.
    signal(SIGXFSZ, SIG_DFL);
    const struct {
        std::vector<std::string> args;
        const char* name;
    } cases[] = {
        {{}, "m_01.wmf"},
        {{"--format", "svg"}, "m_01.svg"},
        {{"--format", "png"}, "m_01.png"},
        {{"--format", "pdf"}, "m_01.pdf"},
        {{"--format", "pdf", "--paper", "a3", "--count", "3"}, "m.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir cwd;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--width", "200", "--height", "200", "--name", "m"});
        // Fonts are looked up through fontconfig, which writes its cache where
        // it finds none valid, in the system's cache folder when it may (as
        // root). A configuration of the test's own, with the captions' font
        // folder alone and one cache folder that a run without the limit
        // fills, keeps those writes from the limit.
        TempDir cache, warm;
        std::ofstream(cache.Path() / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>\n  <cachedir>"
            << cache.Folder() << "fontconfig</cachedir>\n</fontconfig>\n";
        const std::string fonts = "FONTCONFIG_FILE=" + Quote(cache.Folder() + "fonts.conf") + " ";
        ASSERT_EQ(RunMazegen(warm, args, {.before = fonts, .stdoutTo = ""}).status, 0);
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(earlier ? "an earlier file" : "no earlier file");
            if (earlier) {
                std::ofstream(cwd.Path() / c.name) << "earlier";
                args.push_back("--overwrite");
            }
            // 8 blocks of 512 bytes.
            const Result r = RunMazegen(cwd, args, {.before = "ulimit -f 8 && " + fonts, .stdoutTo = ""});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "mazegen: ファイル " + cwd.Folder() + c.name + " に書き込めません (File too large)\n");
            EXPECT_EQ(cwd.Entries(), earlier ? std::vector<std::string>{c.name} : std::vector<std::string>{});
            if (earlier) {
                EXPECT_EQ(ReadText(cwd.Path() / c.name), "earlier");
            }
        }
    }
}

// The booklet's folder removed while the booklet is written: the file is
// gone with it, so the run must not end as if it were there. mazegen is
// stopped once the booklet's temporary holds bytes, the folder removed, and
// mazegen let go.
TEST(MazegenTest, BookletWhoseFolderIsRemovedMeanwhileIsAWriteError) {
    namespace fs = std::filesystem;
    TempDir cwd;
    const fs::path folder = cwd.Path() / "out";
    fs::create_directory(folder);
    const fs::path booklet = folder / "m.pdf";
    const fs::path err = cwd.Path() / "err";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!freopen(err.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(99);
        alarm(30);  // a run that never ends fails the test, not the suite
        execl(MAZEGEN_PATH, "mazegen", "--format", "pdf", "--paper", "a4", "--count", "30", "--width", "40", "--height",
              "40", "--name", "m", "--output", folder.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    struct stat status {};
    int exited = 0;
    const fs::path temporary = folder / ".m.pdf.part";
    // Once it holds bytes, the booklet is being written into it.
    while ((stat(temporary.c_str(), &status) != 0 || status.st_size == 0) && waitpid(child, &exited, WNOHANG) == 0) {
    }
    ASSERT_EQ(kill(child, SIGSTOP), 0) << "mazegen ended before the booklet was seen";
    int stopped = 0;
    ASSERT_EQ(waitpid(child, &stopped, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(stopped)) << "mazegen ended before it could be stopped";
    fs::remove_all(folder);
    kill(child, SIGCONT);
    int ended = 0;
    ASSERT_EQ(waitpid(child, &ended, 0), child);
    ASSERT_TRUE(WIFEXITED(ended));
    EXPECT_EQ(WEXITSTATUS(ended), 1);
    EXPECT_EQ(ReadText(err), "mazegen: ファイル " + booklet.string() + " に書き込めません (No such file or directory)\n");
}

}  // namespace

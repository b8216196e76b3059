// mazegen end to end: the built executable run in a scratch folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

using test::ReadBytes;
using test::TempDir;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How the shell starts mazegen: commands before it (ulimit, say), and where
// its standard output goes instead of a file that the result reads.
struct Start {
    std::string before;
    std::string stdoutTo;
};

// Runs mazegen with the arguments in cwd; its output goes to files outside it.
Result RunMazegen(const TempDir& cwd, const std::vector<std::string>& args, const Start& start = {}) {
    static TempDir outputs;
    std::string command = "cd " + Quote(cwd.Path().string()) + " && " + start.before + Quote(MAZEGEN_PATH);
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

std::vector<unsigned char> OnlyFile(const TempDir& dir) {
    const auto names = dir.Entries();
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? std::vector<unsigned char>{} : ReadBytes(dir.Path() / names.front());
}

int Word(const std::vector<unsigned char>& bytes, std::size_t offset) { return bytes.at(offset) | (bytes.at(offset + 1) << 8); }

// The pen's colour bytes: placeable header, metafile header, map mode, window
// origin and extent records, then the pen record's prefix, style and width.
constexpr std::size_t PenColourOffset = 22 + 18 + 8 + 10 + 10 + 6 + 2 + 4;

TEST(MazegenTest, DefaultsMakeOneTenByTenBlackMazeInTheCurrentFolder) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "作成しました。\n");
    EXPECT_EQ(r.err, "");
    const auto names = cwd.Entries();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.front().size(), std::string("yyyymmddhhnnss_01.wmf").size());
    EXPECT_TRUE(names.front().ends_with("_01.wmf"));
    const auto file = ReadBytes(cwd.Path() / names.front());
    EXPECT_EQ(file.size(), 2068u);
    EXPECT_EQ(Word(file, PenColourOffset), 0);
    EXPECT_EQ(Word(file, PenColourOffset + 2), 0);
}

TEST(MazegenTest, OptionsSetSizeCountColourAndFolder) {
    TempDir cwd, out;
    const Result r =
        RunMazegen(cwd, {"--width", "40", "--height=30", "--count", "3", "--color", "#1f3A93", "--output", out.Path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(cwd.Entries().empty());
    const auto names = out.Entries();
    ASSERT_EQ(names.size(), 3u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto file = ReadBytes(out.Path() / name);
        EXPECT_EQ(Word(file, 10), 40 * 15);  // box right
        EXPECT_EQ(Word(file, 12), 30 * 15);  // box bottom
        // Typed red first, stored red, green, blue, 0.
        EXPECT_EQ(file.at(PenColourOffset), 0x1f);
        EXPECT_EQ(file.at(PenColourOffset + 1), 0x3a);
        EXPECT_EQ(file.at(PenColourOffset + 2), 0x93);
        EXPECT_EQ(file.at(PenColourOffset + 3), 0x00);
    }
    EXPECT_TRUE(names[2].ends_with("_03.wmf"));
}

TEST(MazegenTest, SeedMakesTheSameBatchAgain) {
    TempDir a, b, c;
    ASSERT_EQ(RunMazegen(a, {"--seed", "77", "--width", "25"}).status, 0);
    ASSERT_EQ(RunMazegen(b, {"--seed=77", "--width", "25"}).status, 0);
    ASSERT_EQ(RunMazegen(c, {"--seed", "78", "--width", "25"}).status, 0);
    EXPECT_EQ(OnlyFile(a), OnlyFile(b));
    EXPECT_NE(OnlyFile(a), OnlyFile(c));
}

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
    EXPECT_EQ(Word(OnlyFile(cwd), 10), 2184 * 15);
}

TEST(MazegenTest, BadArgumentsPrintTheirErrorAndUsageExitTwoAndWriteNothing) {
    TempDir help;
    const std::string usage = RunMazegen(help, {"--help"}).out;
    ASSERT_TRUE(usage.starts_with("Usage: mazegen")) << usage;
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unknown option 'stray'"},
        {{"--width"}, "--width: missing value"},
        {{"--width", "2"}, "--width: 2 is out of range (3 to 2184)"},
        {{"--width", "2185"}, "--width: 2185 is out of range (3 to 2184)"},
        {{"--width=99999999999"}, "--width: 99999999999 is out of range (3 to 2184)"},
        {{"--height", "abc"}, "--height: 'abc' is not a whole number"},
        {{"--height", "10x"}, "--height: '10x' is not a whole number"},
        {{"--height", ""}, "--height: '' is not a whole number"},
        {{"--height", "-"}, "--height: '-' is not a whole number"},
        {{"--count", "-1"}, "--count: -1 is out of range (0 to 2147483647)"},
        {{"--count", "2147483648"}, "--count: 2147483648 is out of range (0 to 2147483647)"},
        {{"--color", "12345"}, "--color: '12345' is not a colour RRGGBB in hex"},
        {{"--color", "zzzzzz"}, "--color: 'zzzzzz' is not a colour RRGGBB in hex"},
        {{"--color", "#1234567"}, "--color: '#1234567' is not a colour RRGGBB in hex"},
        {{"--seed", "-1"}, "--seed: -1 is out of range (0 to 18446744073709551615)"},
        {{"--seed", "18446744073709551616"}, "--seed: 18446744073709551616 is out of range (0 to 18446744073709551615)"},
        {{"--seed", "-"}, "--seed: '-' is not a whole number"},
        {{"--seed", "-x1"}, "--seed: '-x1' is not a whole number"},
        {{"--output", ""}, "--output: missing value"},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        SCOPED_TRACE(label);
        TempDir cwd;
        const Result r = RunMazegen(cwd, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "mazegen: " + c.error + "\n\n" + usage);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(cwd.Entries().empty());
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
        EXPECT_EQ(r.err, "mazegen: cannot write to standard output (No space left on device)\n");
        EXPECT_EQ(cwd.Entries().size(), c.files);
    }
}

// The grid of the largest maze does not fit into a small address space.
TEST(MazegenTest, RunOutOfMemorySaysWhichMazeDidNotFit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--width", "2184", "--height", "2000"}, {.before = "ulimit -v 20000 && ", .stdoutTo = ""});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "mazegen: メモリが足りないため 2000 行 × 2184 列の迷路を作成できません\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(cwd.Entries().empty());
}

TEST(MazegenTest, HelpAndVersionGoToStandardOutput) {
    TempDir cwd;
    const Result help = RunMazegen(cwd, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: mazegen"), std::string::npos);
    EXPECT_NE(help.out.find("--seed"), std::string::npos);
    const Result version = RunMazegen(cwd, {"--version"});
    EXPECT_EQ(version.status, 0);
    // The version set in project().
    EXPECT_EQ(version.out, "mazegen " MAZEGEN_VERSION "\n");
    EXPECT_TRUE(cwd.Entries().empty());
}

TEST(MazegenTest, FailedRunPrintsTheErrorAndExitsOne) {
    TempDir cwd;
    const std::string missing = (cwd.Path() / "missing").string();
    const Result r = RunMazegen(cwd, {"--output", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The run's text, then the system's reason.
    const std::string before = "mazegen: ファイル " + missing + "/";
    const std::string after = " を作成できません (No such file or directory)\n";
    ASSERT_TRUE(r.err.starts_with(before) && r.err.ends_with(after)) << r.err;
    const std::string name = r.err.substr(before.size(), r.err.size() - before.size() - after.size());
    EXPECT_EQ(name.size(), std::string("yyyymmddhhnnss_01.wmf").size()) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789"), 14u) << name;
    EXPECT_TRUE(name.ends_with("_01.wmf")) << name;
    EXPECT_TRUE(cwd.Entries().empty());
}

}  // namespace

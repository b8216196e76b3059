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

// Runs mazegen with the arguments in cwd; its output goes to files outside it.
Result RunMazegen(const TempDir& cwd, const std::vector<std::string>& args) {
    static TempDir outputs;
    std::string command = "cd " + Quote(cwd.Path().string()) + " && " + Quote(MAZEGEN_PATH);
    for (const auto& arg : args) command += " " + Quote(arg);
    const auto out = outputs.Path() / "out";
    const auto err = outputs.Path() / "err";
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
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

TEST(MazegenTest, BadArgumentsPrintUsageExitTwoAndWriteNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},           {"--width"},          {"--width", "2"},      {"--width", "2185"},
        {"--height", "abc"},   {"--height", "10x"},  {"--height", ""},      {"--count", "-1"},
        {"--color", "12345"},  {"--color", "zzzzzz"}, {"--color", "#1234567"}, {"--seed", "-1"},
        {"--output", ""},      {"stray"},            {"--width=99999999999"},
    };
    for (const auto& args : cases) {
        std::string label;
        for (const auto& a : args) label += a + " ";
        SCOPED_TRACE(label);
        TempDir cwd;
        const Result r = RunMazegen(cwd, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("mazegen: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: mazegen"), std::string::npos);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(cwd.Entries().empty());
    }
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
    EXPECT_TRUE(r.err.starts_with("mazegen: ファイル " + missing + "/")) << r.err;
    EXPECT_TRUE(r.err.ends_with("_01.wmf を作成できません\n")) << r.err;
    EXPECT_TRUE(cwd.Entries().empty());
}

}  // namespace

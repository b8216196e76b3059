// mazegen ended early at any moment of a run, with an earlier file at every
// name it writes: stopped by SIGTERM, SIGINT or SIGHUP, killed by SIGKILL,
// or failing at a file-size limit or for too little memory. Every name holds
// the earlier file or the whole new one, a maze and its answer (a booklet
// and its table) both the earlier or both new, and nothing else is left but,
// after SIGKILL, a hidden temporary, which the next run of the names takes
// over. mazegen is started by this program with the stop signals at their
// defaults (a shell's background job would start with SIGINT ignored).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "frozen_clock.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using Bytes = std::vector<unsigned char>;

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A run's arguments and the names it writes, in the order it makes them,
// with the ones that go in place together.
struct RunCase {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> names;
    std::vector<std::vector<std::size_t>> together;
};

std::vector<std::string> MazeNames(const char* suffix, int count, bool stats) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        const std::string number = "m_0" + std::to_string(i);
        names.push_back(number + suffix);
        names.push_back(number + "_answer" + suffix);
    }
    if (stats) names.push_back("m.csv");
    return names;
}

std::vector<std::vector<std::size_t>> Pairs(int count, bool stats) {
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) groups.push_back({2 * i, 2 * i + 1});
    if (stats) groups.push_back({2 * static_cast<std::size_t>(count)});
    return groups;
}

RunCase Files(const char* what, std::vector<std::string> args, const char* suffix, int count, bool stats) {
    args.insert(args.end(), {"--count", std::to_string(count), "--answer"});
    if (stats) args.push_back("--stats");
    return {what, args, MazeNames(suffix, count, stats), Pairs(count, stats)};
}

const std::string EarlierText = "earlier\n";

// Fonts are looked up through fontconfig, which writes its cache where it
// finds none valid, in the system's cache folder when it may (as root): a
// configuration of the test's own, with the captions' font folder alone and
// one cache folder, keeps those writes from the limits and the system.
const std::string& Fonts() {
    static const TempDir cache;
    static const std::string setting = [] {
        std::ofstream(cache.Path() / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>\n  <cachedir>"
            << cache.Folder() << "fontconfig</cachedir>\n</fontconfig>\n";
        return "FONTCONFIG_FILE=" + Quote(cache.Folder() + "fonts.conf") + " ";
    }();
    return setting;
}

struct Ended {
    bool signalled = false;
    int status = -1;  // the exit status, or the signal's number
    std::string out;
    std::string err;
    double seconds = 0;
};

// Runs mazegen in the folder under the shell's limits (ulimit commands), its
// clock still at one moment so that every run makes the same bytes; sends
// the signal after the delay, when one is given.
Ended RunMazegen(const fs::path& folder, const std::vector<std::string>& args, const std::string& limits = "",
          int signal = 0, std::chrono::microseconds delay = {}) {
    static const TempDir logs;
    const fs::path out = logs.Path() / "out";
    const fs::path err = logs.Path() / "err";
    std::string script = limits + "exec env " + test::FrozenClock("2024-02-03 16:05:06") + Fonts() +
                         "LANGUAGE= LC_ALL= LC_MESSAGES= LANG= " + Quote(MAZEGEN_PATH);
    for (const std::string& arg : args) script += " " + Quote(arg);
    script += " --name m --seed 5 --overwrite";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) ::signal(s, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (chdir(folder.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr) ||
            !freopen("/dev/null", "r", stdin))
            _exit(120);
        alarm(60);  // a run that never ends fails the test, not the suite
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    Ended ended;
    if (child < 0) return ended;
    if (signal != 0) {
        std::this_thread::sleep_for(delay);
        kill(child, signal);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ended.signalled = WIFSIGNALED(status);
    ended.status = ended.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    ended.out = test::ReadText(out);
    ended.err = test::ReadText(err);
    return ended;
}

// What a run alone makes at each name, and how long it takes.
struct Reference {
    std::map<std::string, Bytes> files;
    double seconds = 0;
};

Reference MakeReference(const RunCase& c) {
    TempDir dir;
    Reference reference;
    const Ended ended = RunMazegen(dir.Path(), c.args);
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(dir.Entries().size(), c.names.size());
    for (const std::string& name : c.names) reference.files[name] = ReadBytes(dir.Path() / name);
    reference.seconds = ended.seconds;
    return reference;
}

void PutEarlierFiles(const RunCase& c, const fs::path& folder) {
    for (const std::string& name : c.names) std::ofstream(folder / name, std::ios::binary) << EarlierText;
}

// How a run ended, as far as what it leaves: stopped or failed, every group
// of names whole; killed, hidden temporaries beside the names, and a group
// perhaps split, as two names cannot be renamed by one call.
enum class End { Stopped, Killed };

// Which names hold the new file, in the run's order; a name that holds
// neither the earlier file nor the whole new one, a group split, a new name
// after an earlier one, or anything in the folder but the names (and, after
// a kill, the hidden temporaries of the names) fails the test.
std::vector<std::string> NewNames(const RunCase& c, const fs::path& folder, const Reference& reference,
                                  End end = End::Stopped) {
    const bool temporariesAllowed = end == End::Killed;
    std::vector<std::string> made;
    std::vector<bool> isNew;
    for (const std::string& name : c.names) {
        const Bytes bytes = ReadBytes(folder / name);
        const bool earlier = bytes == Bytes(EarlierText.begin(), EarlierText.end());
        const bool whole = bytes == reference.files.at(name);
        EXPECT_TRUE(earlier || whole) << name << " holds " << bytes.size() << " bytes, neither the earlier file nor the new one";
        isNew.push_back(whole);
        if (whole) made.push_back(name);
    }
    for (const auto& group : c.together) {
        if (end == End::Killed) break;
        for (const std::size_t i : group)
            EXPECT_EQ(isNew[i], isNew[group.front()]) << c.names[i] << " and " << c.names[group.front()] << " apart";
    }
    EXPECT_TRUE(std::is_sorted(isNew.begin(), isNew.end(), std::greater<bool>())) << "a new file after an earlier one";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(c.names.begin(), c.names.end(), name) != c.names.end()) continue;
        const bool temporary = name.starts_with(".") && name.ends_with(".part") &&
                               std::find(c.names.begin(), c.names.end(), name.substr(1, name.size() - 6)) != c.names.end();
        EXPECT_TRUE(temporariesAllowed && temporary) << "left in the folder: " << name;
    }
    return made;
}

// mazegen's message for a run stopped with these files made.
std::string StoppedMessage(const fs::path& folder, const std::vector<std::string>& made) {
    const std::string at = (folder / "").string();
    if (made.empty()) return "mazegen: 中断しました。ファイルは作成していません。\n";
    if (made.size() == 1) return "mazegen: 中断しました。作成したファイル: " + at + made.front() + "\n";
    return "mazegen: 中断しました。作成したファイル " + std::to_string(made.size()) + " 個: " + at + made.front() +
           " から " + at + made.back() + " まで\n";
}

class WholeFilesTest : public testing::TestWithParam<RunCase> {};

// Stopped at moments spread over the run's length, by each signal in turn:
// the status is 128 and the signal's number and the message names the files
// made; a run that ended first says so as a run alone does.
TEST_P(WholeFilesTest, StopAtAnyMomentLeavesEveryNameWholeOrAsItWas) {
    const RunCase& c = GetParam();
    const Reference reference = MakeReference(c);
    constexpr int Moments = 8;
    const struct {
        int signal;
        int status;
    } signals[] = {{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 129}};
    int stopped = 0;
    for (int k = 1; k <= Moments; ++k) {
        const auto& s = signals[k % 3];
        const auto delay = std::chrono::microseconds(static_cast<long long>(reference.seconds * 1e6 * k / Moments));
        SCOPED_TRACE(testing::Message() << "signal " << s.signal << " after " << delay.count() << " µs");
        TempDir dir;
        PutEarlierFiles(c, dir.Path());
        const Ended ended = RunMazegen(dir.Path(), c.args, "", s.signal, delay);
        const std::vector<std::string> made = NewNames(c, dir.Path(), reference);
        if (ended.signalled) {
            // Before mazegen's handler is in place the signal ends it, before
            // any file is opened.
            EXPECT_EQ(ended.status, s.signal);
            EXPECT_TRUE(made.empty());
        } else if (ended.status == 0) {
            EXPECT_EQ(ended.out, "作成しました。\n");
            EXPECT_EQ(made, c.names);
        } else {
            ++stopped;
            EXPECT_EQ(ended.status, s.status);
            EXPECT_EQ(ended.err, StoppedMessage(dir.Path(), made));
            EXPECT_EQ(ended.out, "");
        }
    }
    EXPECT_GT(stopped, 0) << "no run was stopped mid-way";
}

// Killed by SIGKILL at moments spread over the run: every name whole or as
// it was, and no more than the hidden temporaries left beside the names,
// which the next run takes over. (A kill in the microseconds between the
// two renames of a pair would leave the pair split: no call renames two
// names at once.)
TEST_P(WholeFilesTest, KillAtAnyMomentLeavesEveryNameWholeOrAsItWas) {
    const RunCase& c = GetParam();
    const Reference reference = MakeReference(c);
    constexpr int Moments = 6;
    for (int k = 1; k <= Moments; ++k) {
        const auto delay = std::chrono::microseconds(static_cast<long long>(reference.seconds * 1e6 * k / Moments));
        SCOPED_TRACE(testing::Message() << "after " << delay.count() << " µs");
        TempDir dir;
        PutEarlierFiles(c, dir.Path());
        const Ended killed = RunMazegen(dir.Path(), c.args, "", SIGKILL, delay);
        EXPECT_TRUE(killed.status == 0 || (killed.signalled && killed.status == SIGKILL));
        NewNames(c, dir.Path(), reference, End::Killed);
        const Ended again = RunMazegen(dir.Path(), c.args);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(NewNames(c, dir.Path(), reference), c.names);
    }
}

// A file-size limit just below each file's size in turn: the run fails at
// the first file over the limit with the write error, the files before it
// (and its partner, when it is the second of its group, stays as it was)
// put in place, those after untouched.
TEST_P(WholeFilesTest, FileSizeLimitLeavesEveryNameWholeOrAsItWas) {
    const RunCase& c = GetParam();
    const Reference reference = MakeReference(c);
    std::vector<std::size_t> limits{512};
    for (const std::string& name : c.names) {
        const std::size_t size = reference.files.at(name).size();
        if (size > 1024) limits.push_back((size - 1) / 512 * 512);
    }
    for (const std::size_t limit : limits) {
        SCOPED_TRACE(testing::Message() << "limit " << limit << " bytes");
        TempDir dir;
        PutEarlierFiles(c, dir.Path());
        const Ended ended = RunMazegen(dir.Path(), c.args, "ulimit -f " + std::to_string(limit / 512) + " && ");
        const std::vector<std::string> made = NewNames(c, dir.Path(), reference);
        const auto over = std::find_if(c.names.begin(), c.names.end(),
                                       [&](const std::string& name) { return reference.files.at(name).size() > limit; });
        if (over == c.names.end()) {
            EXPECT_EQ(ended.status, 0) << ended.err;
            continue;
        }
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.err, "mazegen: ファイル " + (dir.Path() / *over).string() + " に書き込めません (File too large)\n");
        // Every group before the one of the file over the limit.
        const auto at = static_cast<std::size_t>(over - c.names.begin());
        std::vector<std::string> before;
        for (const auto& group : c.together) {
            if (std::find(group.begin(), group.end(), at) != group.end()) break;
            for (const std::size_t i : group) before.push_back(c.names[i]);
        }
        EXPECT_EQ(made, before);
    }
}

// Too little memory at limits rising from where the run fails at its first
// maze up to where it succeeds, finer near the top, where it fails part-way:
// the run says which maze did not fit, and leaves every name whole or as it
// was.
class OutOfMemoryTest : public testing::TestWithParam<RunCase> {};

TEST_P(OutOfMemoryTest, TooLittleMemoryLeavesEveryNameWholeOrAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limits leave";
#endif
    const RunCase& c = GetParam();
    const Reference reference = MakeReference(c);
    const auto after = [&c](const char* option) { return *(std::find(c.args.begin(), c.args.end(), option) + 1); };
    const std::string size = after("--height") + " 行 × " + after("--width") + " 列";
    // Whether the run under the limit (kilobytes) succeeded; each case checked.
    const auto tryLimit = [&](int limit) {
        SCOPED_TRACE(testing::Message() << "ulimit -v " << limit);
        TempDir dir;
        PutEarlierFiles(c, dir.Path());
        const Ended ended = RunMazegen(dir.Path(), c.args, "ulimit -v " + std::to_string(limit) + " && ");
        const std::vector<std::string> made = NewNames(c, dir.Path(), reference);
        if (ended.status == 0) return true;
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.err, "mazegen: メモリが足りないため " + size + "の迷路を作成できません\n");
        return false;
    };
    constexpr int Coarse = 8192;
    constexpr int Fine = 1024;
    int limit = 24 * 1024;
    while (!tryLimit(limit) && limit < 400 * 1024) limit += Coarse;
    ASSERT_LT(limit, 400 * 1024) << "no limit let the run succeed";
    for (int fine = limit - Coarse + Fine; fine < limit; fine += Fine) tryLimit(fine);
}

const RunCase LargeCases[] = {
    Files("wmf", {"--width", "2184", "--height", "2184"}, ".wmf", 1, false),
    Files("svg", {"--format", "svg", "--width", "2184", "--height", "2184"}, ".svg", 1, false),
    Files("png", {"--format", "png", "--width", "660", "--height", "660"}, ".png", 1, false),
    Files("pdf", {"--format", "pdf", "--width", "300", "--height", "300"}, ".pdf", 1, false),
    {"booklet",
     {"--format", "pdf", "--paper", "a4", "--count", "4", "--answer", "--stats", "--width", "120", "--height", "120"},
     {"m.pdf", "m.csv"},
     {{0, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Formats, OutOfMemoryTest, testing::ValuesIn(LargeCases),
                         [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.what); });

// Two runs with names of their own into one folder at once, each with an
// earlier file at every name: their temporaries are apart, so both make
// every file whole, as each run alone makes it.
TEST(WholeFilesTogetherTest, RunsOfOtherNamesIntoOneFolderAtOnceBothSucceed) {
    const RunCase c = Files("svg", {"--format", "svg", "--width", "300", "--height", "300"}, ".svg", 4, true);
    const Reference reference = MakeReference(c);
    TempDir dir;
    std::vector<std::string> names;
    for (const char* base : {"a", "b"}) {
        for (std::string name : c.names) {
            name.replace(0, 1, base);
            names.push_back(name);
            std::ofstream(dir.Path() / name, std::ios::binary) << EarlierText;
        }
    }
    std::string script = "cd " + Quote(dir.Folder()) + " && pids=() && for base in a b; do env " +
                         test::FrozenClock("2024-02-03 16:05:06") + Quote(MAZEGEN_PATH);
    for (const std::string& arg : c.args) script += " " + Quote(arg);
    script += " --name $base --seed 5 --overwrite >/dev/null 2>$base.err & pids+=($!); done; wait ${pids[0]}; a=$?; "
              "wait ${pids[1]}; exit $((a * 4 + $?))";
    EXPECT_EQ(std::system(("bash -c " + Quote(script)).c_str()), 0);
    for (const char* base : {"a", "b"}) {
        EXPECT_EQ(test::ReadText(dir.Path() / (std::string(base) + ".err")), "");
        fs::remove(dir.Path() / (std::string(base) + ".err"));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.Entries(), names);
    for (const std::string& name : names) {
        // The table names its own files; every picture is the run's alone.
        if (name.ends_with(".csv")) continue;
        EXPECT_TRUE(ReadBytes(dir.Path() / name) == reference.files.at("m" + name.substr(1))) << name;
    }
}

const RunCase Cases[] = {
    Files("wmf", {"--width", "400", "--height", "400"}, ".wmf", 3, true),
    Files("svg", {"--format", "svg", "--width", "400", "--height", "400"}, ".svg", 3, false),
    Files("png", {"--format", "png", "--width", "120", "--height", "120"}, ".png", 3, false),
    Files("pdf", {"--format", "pdf", "--width", "200", "--height", "200"}, ".pdf", 2, false),
    {"booklet",
     {"--format", "pdf", "--paper", "a4", "--count", "8", "--answer", "--stats", "--width", "40", "--height", "40"},
     {"m.pdf", "m.csv"},
     {{0, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Formats, WholeFilesTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.what); });

}  // namespace

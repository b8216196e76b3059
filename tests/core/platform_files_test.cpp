// The file layer under every save: what may stand at a file's name,
// a file another program holds, two runs writing one folder at once, and
// writing in blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "file_limit.h"
#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/metafile.h"
#include "maze/platform.h"
#include "maze/platform_seams.h"
#include "maze/random.h"
#include "maze/run.h"
#include "maze/save_file.h"
#include "metafile_files.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using test::TempDir;

maze::TMaze RandomMaze(int rows, int columns, std::uint64_t seed) {
    maze::TMaze grid;
    maze::TRandom random(seed);
    maze::MakeMazeWith(grid, rows, columns, random);
    return grid;
}

Bytes Encoded(const maze::TMaze& grid) {
    const auto bytes = test::EncodeMetafile(grid, 0);
    return {bytes.begin(), bytes.end()};
}

std::string ReadText(const fs::path& file) {
    const Bytes bytes = test::ReadBytes(file);
    return {bytes.begin(), bytes.end()};
}

// What saving a 100 x 100 maze into the file ends with: "saved", or the
// create error's text and reason. The maze's 288,268 bytes are more than
// a pipe holds, so a write into one would block.
std::string SaveOutcome(const std::string& name) {
    try {
        test::SaveMetafile(RandomMaze(100, 100, 1), name, 0);
        return "saved";
    } catch (const maze::EFCreateError& error) {
        return std::string(error.what()) + " (" + error.Reason() + ")";
    }
}

std::string CreateErrorText(const std::string& name, const std::string& reason) {
    return "ファイル " + name + " を作成できません (" + reason + ")";
}

// ---------------------------------------------------------------- not a regular file

#ifndef _WIN32

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A link, a pipe or a device at the name is refused at once and nothing
// behind it changes. Each save runs in a child process, so that one that
// blocks fails the test instead of stalling it.
TEST(OutputFileTest, NameThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    TempDir dir;
    const fs::path victim = dir.Path() / "victim.txt";
    WriteText(victim, "not yours");
    const fs::path absent = dir.Path() / "absent.wmf";
    const struct {
        const char* what;
        fs::path name;
        const char* reason;
    } cases[] = {
        {"link to a file", dir.Path() / "link.wmf", "Too many levels of symbolic links"},
        {"link to nothing", dir.Path() / "dangling.wmf", "Too many levels of symbolic links"},
        {"link to a device", dir.Path() / "device.wmf", "Too many levels of symbolic links"},
        {"FIFO", dir.Path() / "fifo.wmf", "not a regular file"},
        {"device", "/dev/null", "not a regular file"},
        {"full device", "/dev/full", "not a regular file"},
    };
    fs::create_symlink(victim, cases[0].name);
    fs::create_symlink(absent, cases[1].name);
    fs::create_symlink("/dev/zero", cases[2].name);
    ASSERT_EQ(mkfifo(cases[3].name.c_str(), 0666), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(test::RunInChild([&] { return SaveOutcome(c.name.string()); }, 20),
                  CreateErrorText(c.name.string(), c.reason));
    }
    EXPECT_EQ(ReadText(victim), "not yours");
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_TRUE(fs::is_symlink(cases[0].name));
    EXPECT_TRUE(fs::is_fifo(cases[3].name));
}

// A terminal at the name is refused too, and opening it to look does not
// make it the process's controlling terminal.
TEST(OutputFileTest, TerminalAtTheNameDoesNotBecomeTheControllingTerminal) {
    const std::string report = test::RunInChild([] {
        if (setsid() < 0) return std::string("no new session");  // a session with no terminal
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return std::string("no terminal");
        const std::string terminal = ptsname(master);
        std::string outcome = SaveOutcome(terminal);
        if (outcome == CreateErrorText(terminal, "not a regular file")) outcome = "refused";
        const int own = open("/dev/tty", O_RDWR | O_NOCTTY);
        return outcome + (own >= 0 ? ", controlling terminal" : ", no controlling terminal");
    });
    if (report == "no terminal") GTEST_SKIP() << "the system has no pseudo-terminals";
    EXPECT_EQ(report, "refused, no controlling terminal");
}

#else

TEST(OutputFileTest, NameThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    // The null device answers to its name in every folder.
    EXPECT_EQ(SaveOutcome("NUL"), CreateErrorText("NUL", "not a regular file"));
}

#endif

// A file with another name is refused whole, as a link is: the maze would
// show through its other name. Neither name changes.
TEST(OutputFileTest, NameWithOtherHardLinksIsRefusedAndItsOtherNameUnchanged) {
    TempDir dir;
    const fs::path victim = dir.Path() / "victim.txt";
    std::ofstream(victim, std::ios::binary) << "not yours";
    const fs::path link = dir.Path() / "maze.wmf";
    fs::create_hard_link(victim, link);
    EXPECT_EQ(SaveOutcome(link.string()), CreateErrorText(link.string(), "has other hard links"));
    EXPECT_EQ(ReadText(victim), "not yours");
    EXPECT_EQ(ReadText(link), "not yours");
    // Once the other name is gone, the file is an ordinary one again.
    fs::remove(victim);
    EXPECT_EQ(SaveOutcome(link.string()), "saved");
}

// ---------------------------------------------------------------- a file held

#ifndef _WIN32

// Another process that holds the file the way a run does: open, under an
// exclusive lock, with bytes of its own, until released.
class LockHolder {
public:
    explicit LockHolder(const fs::path& file) {
        if (pipe(ready_) != 0 || pipe(release_) != 0) throw std::runtime_error("no pipe");
        child_ = fork();
        if (child_ == 0) {
            close(ready_[0]);
            close(release_[1]);
            const int fd = open(file.c_str(), O_RDWR | O_CREAT, 0666);
            const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && ftruncate(fd, 0) == 0 &&
                              write(fd, "held by another run", 19) == 19;
            const char answer = held ? 'y' : 'n';
            (void)!write(ready_[1], &answer, 1);
            char ignored;
            (void)!read(release_[0], &ignored, 1);  // until the other end closes
            _exit(0);
        }
        close(ready_[1]);
        close(release_[0]);
        char answer = 'n';
        held_ = read(ready_[0], &answer, 1) == 1 && answer == 'y';
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Held() const { return held_; }
    void Release() {
        if (child_ <= 0) return;
        close(release_[1]);
        close(ready_[0]);
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

#else

class LockHolder {
public:
    explicit LockHolder(const fs::path& file)
        : handle_(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        DWORD written = 0;
        held_ = handle_ != INVALID_HANDLE_VALUE && WriteFile(handle_, "held by another run", 19, &written, nullptr) &&
                written == 19;
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Held() const { return held_; }
    void Release() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
    bool held_ = false;
};

#endif

TEST(OutputFileTest, FileAnotherProgramHoldsIsACreateErrorAndKeepsItsBytes) {
    TempDir dir;
    const fs::path file = dir.Path() / "maze.wmf";
    LockHolder holder(file);
    ASSERT_TRUE(holder.Held());
    const auto save = [&file] {
        try {
            test::SaveMetafile(RandomMaze(10, 10, 1), file.string(), 0);
            return std::string("no error raised");
        } catch (const maze::EFCreateError& error) {
            return std::string(error.what()) + "\n" + error.Reason();
        }
    };
    const std::string expected = "ファイル " + file.string() + " を作成できません\nin use by another program";
#ifndef _WIN32
    // A save that waits for the lock would wait for the holder for ever: it
    // runs in a child that is killed after ten seconds.
    EXPECT_EQ(test::RunInChild(save, 10), expected);
#else
    EXPECT_EQ(save(), expected);
#endif
    holder.Release();
    EXPECT_EQ(ReadText(file), "held by another run");
    // Once it is let go, the file is the run's.
    const maze::TMaze grid = RandomMaze(10, 10, 1);
    test::SaveMetafile(grid, file.string(), 0);
    EXPECT_EQ(test::ReadBytes(file), Encoded(grid));
}

#ifndef _WIN32

// Two runs started at once into one folder form the same names. Whichever
// gets a file first writes it whole; the other fails on it with the create
// error. Every file left is one run's maze of that number, byte for byte.
TEST(OutputFileTest, TwoRunsAtOnceLeaveOnlyWholeMazes) {
    constexpr int Count = 100;
    constexpr int Rows = 60;
    const maze::Moment moment{2024, 2, 3, 16, 5, 6};
    const struct {
        int width;
        std::uint64_t seed;
    } runs[] = {{200, 1}, {150, 2}};
    TempDir dir;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        if (children[k] == 0) {
            close(start[1]);
            char ignored;
            (void)!read(start[0], &ignored, 1);  // both go when the pipe closes
            maze::RunEnvironment environment;
            environment.seed = [seed = runs[k].seed] { return seed; };
            try {
                maze::CreateMazes(runs[k].width, Rows, Count, 0, dir.Folder(), moment, environment);
            } catch (const maze::EFCreateError& error) {
                const std::string text = error.what();
                _exit(text.starts_with("ファイル " + dir.Folder()) && text.ends_with(".wmf を作成できません") ? 1 : 3);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
    }
    close(start[0]);
    close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) << "exit status " << WEXITSTATUS(status);
    }

    // Each run's mazes, from its seed, as the run makes them one after another.
    std::vector<Bytes> expected[2];
    for (int k = 0; k < 2; ++k) {
        maze::TRandom random(runs[k].seed);
        maze::TMaze grid;
        for (int i = 1; i <= Count; ++i) {
            maze::MakeMazeWith(grid, Rows, runs[k].width, random);
            expected[k].push_back(Encoded(grid));
        }
    }
    const std::string stamp = maze::FormatTimeStamp(moment);
    int files = 0;
    for (int i = 1; i <= Count; ++i) {
        const fs::path file = dir.Path() / maze::MazeFileName(stamp, i);
        if (!fs::exists(file)) continue;
        ++files;
        const Bytes bytes = test::ReadBytes(file);
        EXPECT_TRUE(bytes == expected[0][static_cast<std::size_t>(i - 1)] ||
                    bytes == expected[1][static_cast<std::size_t>(i - 1)])
            << "file " << i << " of " << bytes.size() << " bytes is neither run's maze";
    }
    EXPECT_EQ(dir.Entries().size(), static_cast<std::size_t>(files));
    EXPECT_GT(files, 0);
}

#endif

// ---------------------------------------------------------------- replacing

// What opening the name with OutputFile, writing "new" and closing ends
// with: "written", or the error's text and reason.
std::string WriteOutcome(const fs::path& name, maze::Replace replace) {
    try {
        maze::OutputFile file(name.string(), replace);
        file.Write("new", 3);
        file.Close();
        return "written";
    } catch (const maze::EFCreateError& error) {
        return std::string(error.what()) + " (" + error.Reason() + ")";
    }
}

// Without replacing, any name already taken is refused and what stands
// there keeps its bytes; a free name is created as with replacing.
TEST(OutputFileTest, WithoutReplacingATakenNameIsRefusedAndLeftAsItIs) {
    TempDir dir;
    const fs::path taken = dir.Path() / "taken.wmf";
    std::ofstream(taken, std::ios::binary) << "earlier";
    const fs::path empty = dir.Path() / "empty.wmf";
    std::ofstream(empty, std::ios::binary).flush();
    const fs::path free = dir.Path() / "free.wmf";
    const struct {
        const fs::path& name;
        maze::Replace replace;
        std::string outcome;
        const char* left;
    } cases[] = {
        {taken, maze::Replace::No, CreateErrorText(taken.string(), "already exists"), "earlier"},
        {empty, maze::Replace::No, CreateErrorText(empty.string(), "already exists"), ""},
        {free, maze::Replace::No, "written", "new"},
        {taken, maze::Replace::Yes, "written", "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.string());
        EXPECT_EQ(WriteOutcome(c.name, c.replace), c.outcome);
        EXPECT_EQ(ReadText(c.name), c.left);
    }
#ifndef _WIN32
    // A link at the name is taken too, and nothing is created behind it.
    const fs::path absent = dir.Path() / "absent.wmf";
    const fs::path link = dir.Path() / "link.wmf";
    fs::create_symlink(absent, link);
    EXPECT_EQ(WriteOutcome(link, maze::Replace::No), CreateErrorText(link.string(), "already exists"));
    EXPECT_FALSE(fs::exists(absent));
#endif
}

// ---------------------------------------------------------------- the temporary

// While the file is written, only its hidden temporary is in the folder;
// the name shows the earlier file until the whole new one takes its place.
TEST(OutputFileTest, NameKeepsTheEarlierFileUntilTheWholeFileIsPutInPlace) {
    TempDir dir;
    const fs::path name = dir.Path() / "maze.wmf";
    std::ofstream(name, std::ios::binary) << "earlier";
    {
        maze::OutputFile file(name.string());
        file.Write("new", 3);
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{".maze.wmf.part", "maze.wmf"}));
        EXPECT_EQ(ReadText(name), "earlier");
#ifdef _WIN32
        // Hidden by its attribute too, where a leading dot hides nothing.
        const DWORD attributes = GetFileAttributesW(fs::path(maze::TemporaryName(name.string())).c_str());
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0);
#endif
        file.Finish();
        EXPECT_EQ(ReadText(name), "earlier");
        file.PutInPlace();
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.wmf"});
    EXPECT_EQ(ReadText(name), "new");
#ifdef _WIN32
    EXPECT_EQ(GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#endif
    // A file never put in place goes with its temporary; the name keeps
    // what it had.
    {
        maze::OutputFile file(name.string());
        file.Write("newer", 5);
        file.Finish();
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.wmf"});
    EXPECT_EQ(ReadText(name), "new");
}

// A name taken while the file is written, when taken names are refused: the
// file is not put in place, and what took the name stays.
TEST(OutputFileTest, NameTakenMeanwhileIsRefusedWhenPutInPlaceWithoutReplacing) {
    TempDir dir;
    const fs::path name = dir.Path() / "maze.wmf";
    std::string outcome;
    try {
        maze::OutputFile file(name.string(), maze::Replace::No);
        file.Write("new", 3);
        std::ofstream(name, std::ios::binary) << "other";
        file.Close();
    } catch (const maze::EFCreateError& error) {
        outcome = std::string(error.what()) + " (" + error.Reason() + ")";
    }
    EXPECT_EQ(outcome, CreateErrorText(name.string(), "already exists"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.wmf"});
    EXPECT_EQ(ReadText(name), "other");
}

#ifndef _WIN32

// A temporary left by a run that was killed is taken over by the next run
// of the name, whatever stands at the hidden name: a file cut short, or a
// link or a second name of another file, which lose the hidden name and are
// otherwise left as they are.
TEST(OutputFileTest, StaleTemporaryIsTakenOverAndWhatItLeadsToIsLeftAsItIs) {
    const struct {
        const char* what;
        std::function<void(const fs::path& temporary, const fs::path& victim)> leave;
    } cases[] = {
        {"cut short", [](const fs::path& t, const fs::path&) { std::ofstream(t, std::ios::binary) << "cut sh"; }},
        {"link", [](const fs::path& t, const fs::path& victim) { fs::create_symlink(victim, t); }},
        {"hard link", [](const fs::path& t, const fs::path& victim) { fs::create_hard_link(victim, t); }},
        {"FIFO", [](const fs::path& t, const fs::path&) { mkfifo(t.c_str(), 0666); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path name = dir.Path() / "maze.wmf";
        const fs::path victim = dir.Path() / "victim.txt";
        WriteText(victim, "not yours");
        std::ofstream(name, std::ios::binary) << "earlier";
        c.leave(maze::TemporaryName(name.string()), victim);
        EXPECT_EQ(test::RunInChild([&] { return WriteOutcome(name, maze::Replace::Yes); }, 20), "written");
        EXPECT_EQ(ReadText(name), "new");
        EXPECT_EQ(ReadText(victim), "not yours");
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"maze.wmf", "victim.txt"}));
    }
}

// The file put in place has the permissions of the one it replaces.
TEST(OutputFileTest, ReplacingKeepsTheEarlierFilesPermissions) {
    TempDir dir;
    const fs::path name = dir.Path() / "maze.wmf";
    std::ofstream(name, std::ios::binary) << "earlier";
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(WriteOutcome(name, maze::Replace::Yes), "written");
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

#endif

// A temporary another run holds (it is writing that file) is a create
// error, and neither the temporary nor the name changes.
TEST(OutputFileTest, TemporaryAnotherRunHoldsIsACreateError) {
    TempDir dir;
    const fs::path name = dir.Path() / "maze.wmf";
    std::ofstream(name, std::ios::binary) << "earlier";
    const fs::path temporary = maze::TemporaryName(name.string());
    LockHolder holder(temporary);
    ASSERT_TRUE(holder.Held());
#ifndef _WIN32
    EXPECT_EQ(test::RunInChild([&] { return WriteOutcome(name, maze::Replace::Yes); }, 10),
              CreateErrorText(name.string(), "in use by another program"));
#else
    EXPECT_EQ(WriteOutcome(name, maze::Replace::Yes), CreateErrorText(name.string(), "in use by another program"));
#endif
    holder.Release();
    EXPECT_EQ(ReadText(temporary), "held by another run");
    EXPECT_EQ(ReadText(name), "earlier");
}

// A kept lock holds the file from every other OutputFile after its own is
// closed, whoever holds the lock object, and lets it go with the object.
TEST(OutputFileTest, KeptLockHoldsTheFileAfterClosingUntilItIsDestroyed) {
    TempDir dir;
    const fs::path name = dir.Path() / "first.wmf";
    const std::string held = CreateErrorText(name.string(), "in use by another program");
    maze::FileLock kept;
    EXPECT_FALSE(kept.Held());
    {
        maze::OutputFile file(name.string());
        file.Write("first", 5);
        maze::FileLock lock = file.KeepLock();
        file.Close();
        EXPECT_EQ(WriteOutcome(name, maze::Replace::Yes), held);
        kept = std::move(lock);
        EXPECT_FALSE(lock.Held());
    }
    ASSERT_TRUE(kept.Held());
    EXPECT_EQ(WriteOutcome(name, maze::Replace::Yes), held);
    kept = maze::FileLock();
    // Read once the lock is gone: on Windows it keeps out readers too.
    EXPECT_EQ(ReadText(name), "first");
    EXPECT_EQ(WriteOutcome(name, maze::Replace::Yes), "written");
    EXPECT_EQ(ReadText(name), "new");
}

#ifndef _WIN32

// The file is written under its temporary name, and what was written must
// still be there when it is put in place: a temporary unlinked or replaced
// meanwhile, or its folder removed, is a write error naming the file, with
// the reason. A link put at the name meanwhile is refused there as when the
// file is opened. Whatever the end, the run's temporary is gone.
TEST(OutputFileTest, TemporaryThatNoLongerLeadsToTheFileWrittenIsAWriteError) {
    const struct {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& name)> meanwhile;
        const char* outcome;
    } cases[] = {
        {"unlinked", [](const fs::path&, const fs::path& name) { fs::remove(maze::TemporaryName(name.string())); },
         "ストリームへの書き込みエラー (No such file or directory)"},
        {"replaced",
         [](const fs::path& folder, const fs::path& name) {
             std::ofstream(folder / "other", std::ios::binary) << "other";
             fs::rename(folder / "other", maze::TemporaryName(name.string()));
         },
         "ストリームへの書き込みエラー (no longer at its name)"},
        {"folder removed", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); },
         "ストリームへの書き込みエラー (No such file or directory)"},
        {"link at the name", [](const fs::path& folder, const fs::path& name) { fs::create_symlink(folder / "x", name); },
         "ファイル {name} を作成できません (Too many levels of symbolic links)"},
        {"kept", [](const fs::path&, const fs::path&) {}, "maze"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path folder = dir.Path() / "out";
        fs::create_directory(folder);
        const fs::path name = folder / "maze.wmf";
        std::string outcome;
        try {
            maze::OutputFile file(name.string());
            file.Write("ma", 2);
            c.meanwhile(folder, name);
            file.Write("ze", 2);
            file.Close();
            outcome = ReadText(name);
        } catch (const maze::EWriteError& error) {
            EXPECT_EQ(error.FileName(), name.string());
            outcome = std::string(error.what()) + " (" + error.Reason() + ")";
        } catch (const maze::EFCreateError& error) {
            outcome = std::string(error.what()) + " (" + error.Reason() + ")";
        }
        std::string expected = c.outcome;
        if (const auto at = expected.find("{name}"); at != std::string::npos) expected.replace(at, 6, name.string());
        EXPECT_EQ(outcome, expected);
        // Another file put at the temporary's name is not the run's to remove.
        if (c.what == std::string("replaced"))
            EXPECT_EQ(ReadText(maze::TemporaryName(name.string())), "other");
        else
            EXPECT_FALSE(fs::exists(maze::TemporaryName(name.string())));
    }
}

#endif

// A name longer than the system's old limit of 260 characters is written
// and read back like any other.
TEST(OutputFileTest, NameOfThreeHundredCharactersIsWritten) {
    TempDir dir;
    fs::path folder = dir.Path();
    while (folder.string().size() < 240) folder /= std::string(40, 'f');
    fs::create_directories(folder);
    std::string name = (folder / "").string();
    name += std::string(300 - name.size() - 4, 'm') + ".wmf";
    ASSERT_EQ(name.size(), 300u);
    EXPECT_EQ(WriteOutcome(name, maze::Replace::No), "written");
    EXPECT_EQ(ReadText(fs::u8path(name)), "new");
    EXPECT_EQ(WriteOutcome(name, maze::Replace::No), CreateErrorText(name, "already exists"));
}

// The thrown text of CheckNameFits for the name, empty when it fits; the
// reason as the system words it, on Windows in its own language.
std::string NameFitOutcome(const std::string& name) {
    try {
        maze::CheckNameFits(name);
    } catch (const maze::EFCreateError& error) {
#ifdef _WIN32
        return std::string(error.what()) + (*error.Reason() != '\0' ? " (too long)" : " (no reason)");
#else
        return std::string(error.what()) + " (" + error.Reason() + ")";
#endif
    }
    return {};
}

// A name whose temporary (six characters longer) is as long as the folder
// takes fits, one character more does not; a folder that is not there is
// left to the create to tell.
TEST(CheckNameFitsTest, NameLongerThanItsFolderTakesIsACreateError) {
    TempDir dir;
#ifdef _WIN32
    const std::string tooLong = "too long";
#else
    const std::string tooLong = "File name too long";
#endif
    const std::string longest = dir.Folder() + std::string(255 - 6 - 4, 'm') + ".wmf";
    EXPECT_EQ(NameFitOutcome(longest), "");
    EXPECT_EQ(WriteOutcome(longest, maze::Replace::No), "written");
    const std::string over = dir.Folder() + std::string(256 - 6 - 4, 'm') + ".wmf";
    EXPECT_EQ(NameFitOutcome(over), CreateErrorText(over, tooLong));
    EXPECT_EQ(NameFitOutcome(dir.Folder() + "missing/" + std::string(10, 'm')), "");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{fs::path(longest).filename().string()});
}

#ifdef _WIN32

// What another program meets when it opens the file with full sharing for
// reading, for writing or for deleting: ERROR_SHARING_VIOLATION, or "opened".
std::vector<std::string> OpenedByAnother(const fs::path& file) {
    std::vector<std::string> outcomes;
    for (const DWORD access : std::initializer_list<DWORD>{GENERIC_READ, GENERIC_WRITE, DELETE}) {
        const HANDLE other = CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
        outcomes.push_back(other != INVALID_HANDLE_VALUE      ? "opened"
                           : error == ERROR_SHARING_VIOLATION ? "sharing violation"
                                                              : "error " + std::to_string(error));
    }
    return outcomes;
}

fs::path openedDuringTheSave;
std::vector<std::string> duringTheSave;

BOOL WINAPI WriteFileOpenedByAnother(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    if (duringTheSave.empty()) duringTheSave = OpenedByAnother(maze::TemporaryName(openedDuringTheSave.string()));
    return WriteFile(file, data, size, written, overlapped);
}

// Share mode FILE_SHARE_DELETE alone: while the file is written under its
// temporary name, and once in place while its lock is kept, another program
// can neither read nor write it however much it shares itself; it can only
// open it to delete or rename it, as the move into place does.
TEST(OutputFileTest, AnotherProgramMeetsASharingViolationDuringTheSave) {
    TempDir dir;
    openedDuringTheSave = dir.Path() / "maze.wmf";
    duringTheSave.clear();
    const std::vector<std::string> refused{"sharing violation", "sharing violation", "opened"};
    maze::FileLock lock;
    {
        maze::seams::Replaced opening(maze::seams::WriteFileCall, &WriteFileOpenedByAnother);
        maze::OutputFile file(openedDuringTheSave.string());
        file.Write("maze", 4);
        lock = file.KeepLock();
        file.Close();
    }
    EXPECT_EQ(duringTheSave, refused);
    EXPECT_EQ(OpenedByAnother(openedDuringTheSave), refused);
    lock = maze::FileLock();
    EXPECT_EQ(OpenedByAnother(openedDuringTheSave), std::vector<std::string>(3, "opened"));
}

#endif

// ---------------------------------------------------------------- blocks

std::vector<std::size_t> writeSizes;

#ifdef _WIN32
BOOL WINAPI RecordingWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    writeSizes.push_back(size);
    return WriteFile(file, data, size, written, overlapped);
}
#else
ssize_t RecordingWrite(int fd, const void* data, std::size_t size) {
    writeSizes.push_back(size);
    return write(fd, data, size);
}
#endif

// The file is never held in memory whole: it goes out in blocks of at most
// 1 MiB, and the bytes are those of the file encoded at once.
TEST(OutputFileTest, LargeMazeIsWrittenInBlocksOfAtMostOneMebibyte) {
    TempDir dir;
    const fs::path file = dir.Path() / "maze.wmf";
    for (const int side : {10, 700, 1000}) {
        SCOPED_TRACE(side);
        const maze::TMaze grid = RandomMaze(side, side, 5);
        writeSizes.clear();
        {
#ifdef _WIN32
            maze::seams::Replaced recording(maze::seams::WriteFileCall, &RecordingWriteFile);
#else
            maze::seams::Replaced recording(maze::seams::WriteCall, &RecordingWrite);
#endif
            test::SaveMetafile(grid, file.string(), 0);
        }
        const Bytes whole = Encoded(grid);
        EXPECT_EQ(test::ReadBytes(file), whole);
        ASSERT_FALSE(writeSizes.empty());
        EXPECT_LE(*std::max_element(writeSizes.begin(), writeSizes.end()), maze::WriteBlockSize);
        // Blocks are filled a row of cells at a time: all but the last hold
        // more than 1 MiB less the longest row.
        for (std::size_t i = 0; i + 1 < writeSizes.size(); ++i)
            EXPECT_GT(writeSizes[i], maze::WriteBlockSize - 30 * 2184) << "block " << i;
        std::size_t total = 0;
        for (const std::size_t size : writeSizes) total += size;
        EXPECT_EQ(total, whole.size());
    }
}

}  // namespace

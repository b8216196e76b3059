#include "maze/run.h"
#include "maze/save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "file_limit.h"
#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/sink.h"
#include "maze/platform.h"
#include "maze/platform_seams.h"
#include "maze/random.h"
#include "metafile_files.h"
#include "temp_dir.h"
#include "unknown_executable.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using maze::Moment;
using test::ReadBytes;
using test::TempDir;

const Moment kMoment{2024, 2, 3, 16, 5, 6};
const std::string kStamp = "20240203160506";

// The reasons, in the system's words, of a write that meets the file-size
// limit (or on Windows a full disk) and of a delayed write error.
#ifdef _WIN32
const std::string FullDiskReason = "Disk full";  // as Wine words them
const std::string DelayedReason = "Network name deleted";
#else
const std::string FullDiskReason = "File too large";
const std::string DelayedReason = "Input/output error";
#endif

// A run's surroundings that record what the run asked of them.
struct RecordingEnvironment {
    std::uint64_t seed = 42;
    int seedReads = 0;
    int deviceReads = 0;
    // The mazes each report told, one report a run.
    std::vector<int> messages;

    maze::RunEnvironment Get() {
        maze::RunEnvironment env;
        env.seed = [this] {
            ++seedReads;
            return seed;
        };
        env.finished = [this](const maze::RunReport& report) { messages.push_back(report.mazes); };
        env.referenceDevice = [this] {
            ++deviceReads;
            return maze::ReferenceDevice{};
        };
        return env;
    }
};

// Builds the expected names in numeric order, and an empty list when last is below first. Up to 99
// this is alphabetical order too, because the numbers are padded to two digits.
std::vector<std::string> NumberedNames(int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(maze::MazeFileName(kStamp, i));
    return names;
}

// The bounding box's right and bottom edge from a file's placeable header.
std::pair<int, int> BoxOf(const std::vector<unsigned char>& file) {
    // Both edges are 16-bit values with the low byte first: a right edge of 1500 is stored as 0xDC
    // 0x05, and 220 + 5 * 256 = 1500. at() throws on a file too short to hold the header, so a
    // truncated file fails the test instead of being read past its end.
    return {file.at(10) | (file.at(11) << 8), file.at(12) | (file.at(13) << 8)};
}

// The fixed width matters as much as the digits: midnight must give 00, not 12 or 24, and the year
// 999 needs a leading zero to keep the stamp at fourteen characters.
TEST(TimeStampTest, FourteenDigitsPaddedOnTheTwentyFourHourClock) {
    const struct {
        Moment moment;
        const char* stamp;
    } cases[] = {
        {{2024, 2, 3, 16, 5, 6}, "20240203160506"},
        {{2024, 12, 31, 0, 15, 0}, "20241231001500"},  // a quarter past midnight
        {{2025, 1, 1, 13, 0, 59}, "20250101130059"},
        {{999, 9, 9, 9, 9, 9}, "09990909090909"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(maze::FormatTimeStamp(c.moment), c.stamp);
    }
}

// Two digits are a minimum, not a limit: 9 is padded to 09, while 100 and 1234 keep all their
// digits.
TEST(FileNameTest, NumberHasAtLeastTwoDigits) {
    const struct {
        int number;
        const char* name;
    } cases[] = {{1, "base_01.wmf"}, {9, "base_09.wmf"}, {10, "base_10.wmf"}, {50, "base_50.wmf"},
                 {100, "base_100.wmf"}, {1234, "base_1234.wmf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(maze::MazeFileName("base", c.number), c.name);
    }
}

// The separator stays on the folder so that a file name can be appended directly. A bare name has
// no folder part and gives an empty string.
TEST(FolderOfTest, KeepsEverythingUpToTheLastSeparator) {
    EXPECT_EQ(maze::FolderOf("/usr/local/bin/mazemaker"), "/usr/local/bin/");
    EXPECT_EQ(maze::FolderOf("/mazemaker"), "/");
    EXPECT_EQ(maze::FolderOf("mazemaker"), "");
    // In UTF-8 no byte of a multi-byte character equals a slash or backslash, so a search by bytes
    // still cuts at a real separator.
    EXPECT_EQ(maze::FolderOf("/home/迷路/表示.exe"), "/home/迷路/");
}

// The result must be ready for a file name to be appended, so a separator already there is not
// doubled. On Windows either slash counts as one, and only a single letter before the colon makes
// a drive: "C:" stays as it is, while "ab:" is a folder name and gets its backslash.
TEST(AsOutputFolderTest, AddsTheSeparatorWhereItIsMissing) {
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {
#ifdef _WIN32
        {"C:", "C:"},  // the current folder of drive C, not its root
        {"C:\\", "C:\\"},
        {"C:\\mazes", "C:\\mazes\\"},
        {"C:/mazes/", "C:/mazes/"},
        {"mazes", "mazes\\"},
        {"\\\\server\\share", "\\\\server\\share\\"},
        {"ab:", "ab:\\"},
#else
        {"/home/迷路", "/home/迷路/"},
        {"/home/mazes/", "/home/mazes/"},
        {"/", "/"},
        {"mazes", "mazes/"},
        {"C:", "C:/"},  // a name like any other
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(maze::AsOutputFolder(c.folder), c.expected);
    }
}

// A plain loop on i <= last cannot end at INT_MAX, since the increment after the last number
// overflows. A last number below the first means no calls at all, not a count downwards.
TEST(ForEachNumberTest, RunsFromFirstToLastWithoutOverflowAtTheTop) {
    const struct {
        int first, last;
        std::vector<int> expected;
    } cases[] = {
        {1, 3, {1, 2, 3}},
        {1, 1, {1}},
        {1, 0, {}},
        {1, -5, {}},
        {INT_MAX - 2, INT_MAX, {INT_MAX - 2, INT_MAX - 1, INT_MAX}},
        {INT_MAX, INT_MAX, {INT_MAX}},
        {INT_MIN, INT_MIN + 1, {INT_MIN, INT_MIN + 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
        std::vector<int> seen;
        // The guard lets one surplus number be recorded before it throws. With three expected, a
        // fourth call is stored and shows up as a difference in the comparison below, and a fifth
        // throws.
        maze::ForEachNumber(c.first, c.last, [&](int i) {
            // A loop that wraps round would never stop.
            if (seen.size() > c.expected.size()) throw std::runtime_error("past the last number");
            seen.push_back(i);
        });
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(ExecutableFolderTest, IsTheFolderOfTheRunningExecutable) {
    const std::optional<std::string> path = maze::FindExecutablePath();
    ASSERT_TRUE(path.has_value());
    // The path is held as UTF-8. Going through u8string tells filesystem so; a plain narrow string
    // would be read in the active code page on Windows and could miss a folder with non-ASCII
    // characters.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::u8string(path->begin(), path->end()))));
    EXPECT_EQ(maze::ExecutablePath(), *path);
    const std::string folder = maze::ExecutableFolder();
    EXPECT_EQ(folder, maze::FolderOf(*path));
    EXPECT_EQ(folder.back(), maze::PathSeparator);
}

TEST(ExecutableFolderTest, UnknownPathIsAnErrorNotTheCurrentFolder) {
    test::UnknownExecutable unknown;
    // The lookup reports an unknown path as an empty optional, while the two functions called
    // below turn the same condition into an exception.
    EXPECT_EQ(maze::FindExecutablePath(), std::nullopt);
    const std::string text = "実行ファイルのフォルダが分からないため、迷路を保存できません";
    // Each lambda has a type of its own, so both are wrapped in std::function to fit into one
    // list.
    for (const auto& call : {std::function<void()>([] { maze::ExecutablePath(); }),
                             std::function<void()>([] { maze::ExecutableFolder(); })}) {
        try {
            call();
            // ADD_FAILURE lets the loop go on to the second call, where FAIL would leave the test
            // at once.
            ADD_FAILURE() << "no error raised";
        } catch (const maze::EExecutableFolderUnknown& error) {
            EXPECT_EQ(error.what(), text);
        }
    }
}

TEST(CreateMazesTest, OneMazeWritesOneFileThenShowsTheMessage) {
    TempDir dir;
    RecordingEnvironment env;
    maze::CreateMazes(10, 10, 1, 0, dir.Folder(), kMoment, env.Get());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kStamp + "_01.wmf"});
    EXPECT_EQ(env.messages, std::vector<int>{1});
    EXPECT_EQ(ReadBytes(dir.Path() / (kStamp + "_01.wmf")).size(), 2068u);
}

TEST(CreateMazesTest, FiftyMazesShareTheStampAndAreNumberedInOrder) {
    TempDir dir;
    RecordingEnvironment env;
    maze::CreateMazes(10, 10, 50, 0, dir.Folder(), kMoment, env.Get());
    EXPECT_EQ(dir.Entries(), NumberedNames(1, 50));
    // Seeded once per run; the device is read for every maze.
    EXPECT_EQ(env.seedReads, 1);
    EXPECT_EQ(env.deviceReads, 50);
    EXPECT_EQ(env.messages.size(), 1u);
}

TEST(CreateMazesTest, HundredthFileHasThreeDigits) {
    TempDir dir;
    RecordingEnvironment env;
    maze::CreateMazes(3, 3, 100, 0, dir.Folder(), kMoment, env.Get());
    const auto names = dir.Entries();
    ASSERT_EQ(names.size(), 100u);
    // In alphabetical order _100 falls between _10 and _11, unlike in the numeric order of
    // NumberedNames, so the check is by count and by the two names on either side of the change in
    // width.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / (kStamp + "_100.wmf")));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / (kStamp + "_99.wmf")));
}

TEST(CreateMazesTest, CountBelowOneWritesNothingButSeedsAndReports) {
    for (int count : {0, -1}) {
        SCOPED_TRACE(count);
        TempDir dir;
        RecordingEnvironment env;
        maze::CreateMazes(10, 10, count, 0, dir.Folder(), kMoment, env.Get());
        EXPECT_TRUE(dir.Entries().empty());
        EXPECT_EQ(env.seedReads, 1);
        EXPECT_EQ(env.messages, std::vector<int>{0});
    }
}

// The sides must differ for this to prove anything. With width and height swapped the box would be
// 150 by 1500.
TEST(CreateMazesTest, WidthIsColumnsAndHeightIsRows) {
    TempDir dir;
    RecordingEnvironment env;
    maze::CreateMazes(100, 10, 1, 0, dir.Folder(), kMoment, env.Get());
    // At 96 pixels per inch the box is the picture: 100 columns and 10 rows of 15 units.
    EXPECT_EQ(BoxOf(ReadBytes(dir.Path() / (kStamp + "_01.wmf"))), std::make_pair(1500, 150));
}

// Only the moment differs between the two runs, so equal bytes show that the stamp reaches the
// file name but not the content. The last check would fail if the generator were seeded again for
// each maze.
TEST(CreateMazesTest, SameSeedGivesSameMazesWhateverTheStamp) {
    TempDir first, second;
    RecordingEnvironment env;
    env.seed = 12345678;
    maze::CreateMazes(20, 15, 3, 0xFF, first.Folder(), kMoment, env.Get());
    maze::CreateMazes(20, 15, 3, 0xFF, second.Folder(), Moment{2030, 6, 7, 8, 9, 10}, env.Get());
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadBytes(first.Path() / maze::MazeFileName(kStamp, i)),
                  ReadBytes(second.Path() / maze::MazeFileName("20300607080910", i)));
    }
    // The mazes of one run follow one another in the sequence, so they differ.
    EXPECT_NE(ReadBytes(first.Path() / maze::MazeFileName(kStamp, 1)),
              ReadBytes(first.Path() / maze::MazeFileName(kStamp, 2)));
}

TEST(CreateMazesTest, LaterRunInTheSameSecondReplacesFilesOfTheSameNumbers) {
    TempDir dir;
    RecordingEnvironment env;
    env.seed = 1;
    maze::CreateMazes(30, 30, 3, 0, dir.Folder(), kMoment, env.Get());
    const auto third = ReadBytes(dir.Path() / maze::MazeFileName(kStamp, 3));
    // Takes effect in the next run because the environment's callback reads this field. The run
    // into the fresh folder uses the same seed and serves as the reference for what files 1 and 2
    // must now hold.
    env.seed = 2;
    maze::CreateMazes(30, 30, 2, 0, dir.Folder(), kMoment, env.Get());

    TempDir fresh;
    maze::CreateMazes(30, 30, 2, 0, fresh.Folder(), kMoment, env.Get());
    EXPECT_EQ(dir.Entries(), NumberedNames(1, 3));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(ReadBytes(dir.Path() / maze::MazeFileName(kStamp, i)),
                  ReadBytes(fresh.Path() / maze::MazeFileName(kStamp, i)));
    }
    // The shorter second run must leave the file numbered beyond its count as the first run wrote
    // it, so the folder ends up with mazes from both seeds.
    EXPECT_EQ(ReadBytes(dir.Path() / maze::MazeFileName(kStamp, 3)), third);
}

// Five mazes are asked for and the third fails, which leaves two before it that must survive and
// two after it that must never be started.
TEST(CreateMazesTest, FileThatCannotBeCreatedEndsTheRunAtItsMaze) {
    TempDir dir;
    // A folder standing at the third file's name.
    const std::string third = dir.Folder() + maze::MazeFileName(kStamp, 3);
    std::filesystem::create_directory(third);
    RecordingEnvironment env;
    try {
        maze::CreateMazes(10, 10, 5, 0, dir.Folder(), kMoment, env.Get());
        FAIL() << "no error raised";
    } catch (const maze::EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + third + " を作成できません");
    }
    EXPECT_EQ(dir.Entries(), NumberedNames(1, 3));  // 01, 02 and the folder; no 04
    EXPECT_TRUE(std::filesystem::is_directory(third));
    EXPECT_TRUE(env.messages.empty());
}

TEST(CreateMazesTest, MissingOutputFolderFailsAtTheFirstFile) {
    TempDir dir;
    // The run does not create the output folder, so the first file already fails and its full path
    // appears in the error text.
    const std::string folder = dir.Folder() + "missing/";
    RecordingEnvironment env;
    try {
        maze::CreateMazes(10, 10, 3, 0, folder, kMoment, env.Get());
        FAIL() << "no error raised";
    } catch (const maze::EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + folder + kStamp + "_01.wmf を作成できません");
        // The system's reason comes apart from the text.
#ifdef _WIN32
        EXPECT_STRNE(error.Reason(), "");
#else
        EXPECT_STREQ(error.Reason(), "No such file or directory");
#endif
    }
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_TRUE(env.messages.empty());
}

// The system takes part of a write and refuses the rest: the run raises the
// write error, shows no message, makes no further maze, and the name keeps
// the earlier file, however long it was; nothing else is left.
TEST(CreateMazesTest, ShortWriteRaisesTheWriteErrorAndKeepsTheEarlierFile) {
    const struct {
        int side;
        std::size_t limit;
    } cases[] = {
        {10, 1001},       // within the first and only block
        {100, 100000},    // the file is smaller than one block
        {300, 1572865},   // in the second block of 1 MiB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " x " << c.side << ", limit " << c.limit);
        TempDir dir;
        const std::string earlier(4000000, 'x');
        std::ofstream(dir.Path() / maze::MazeFileName(kStamp, 1)) << earlier;
        const std::string report = test::WithFileSizeLimit(c.limit, [&] {
            RecordingEnvironment env;
            env.seed = 99;
            try {
                maze::CreateMazes(c.side, c.side, 3, 0, dir.Folder(), kMoment, env.Get());
            } catch (const maze::EWriteError& error) {
                return std::string(error.what()) + " " + error.FileName() + " (" + error.Reason() +
                       "), messages: " + std::to_string(env.messages.size());
            }
            return std::string("no error, messages: ") + std::to_string(env.messages.size());
        });
        EXPECT_EQ(report, "ストリームへの書き込みエラー " + dir.Folder() + maze::MazeFileName(kStamp, 1) + " (" +
                              FullDiskReason + "), messages: 0");
        EXPECT_EQ(dir.Entries(), NumberedNames(1, 1));
        EXPECT_EQ(ReadBytes(dir.Path() / maze::MazeFileName(kStamp, 1)), std::vector<unsigned char>(earlier.begin(), earlier.end()));
    }
}

#ifdef _WIN32
BOOL WINAPI CloseFailingSecond(HANDLE handle) {
    static int closes = 0;
    const BOOL closed = CloseHandle(handle);
    if (++closes != 2) return closed;
    SetLastError(ERROR_NETNAME_DELETED);
    return FALSE;
}

// Flushing the second file fails as a delayed write to a share that went away.
BOOL WINAPI FlushFailingSecond(HANDLE handle) {
    static int flushes = 0;
    if (++flushes != 2) return FlushFileBuffers(handle);
    SetLastError(ERROR_NETNAME_DELETED);
    return FALSE;
}
#else
// Closes the file, but reports a delayed write error for the second file.
int CloseFailingSecond(int fd) {
    static int closes = 0;
    const int closed = close(fd);
    if (++closes != 2) return closed;
    errno = EIO;
    return -1;
}

// Flushes, but reports a delayed write error for the second file (folders
// are flushed as they are).
int FlushFailingSecond(int fd) {
    static int flushes = 0;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ++flushes != 2) return fsync(fd);
    errno = EIO;
    return -1;
}
#endif

// A delayed write error ends the run at its maze with the write error naming
// that file: on flushing, before the file is put in place, which it then is
// not; on closing, once it is.
TEST(CreateMazesTest, FailedCloseRaisesTheWriteErrorAndEndsTheRunAtItsMaze) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "close" : "flush");
        TempDir dir;
        RecordingEnvironment env;
#ifdef _WIN32
        maze::seams::Replaced failing(way == 0 ? maze::seams::CloseHandleCall : maze::seams::FlushFileBuffersCall,
                                      way == 0 ? &CloseFailingSecond : &FlushFailingSecond);
#else
        maze::seams::Replaced failing(way == 0 ? maze::seams::CloseCall : maze::seams::FsyncCall,
                                      way == 0 ? &CloseFailingSecond : &FlushFailingSecond);
#endif
        try {
            maze::CreateMazes(10, 10, 4, 0, dir.Folder(), kMoment, env.Get());
            ADD_FAILURE() << "no error raised";
        } catch (const maze::EWriteError& error) {
            EXPECT_STREQ(error.what(), "ストリームへの書き込みエラー");
            EXPECT_EQ(error.FileName(), dir.Folder() + maze::MazeFileName(kStamp, 2));
            EXPECT_EQ(error.Reason(), DelayedReason);
        }
        EXPECT_EQ(dir.Entries(), NumberedNames(1, way == 0 ? 2 : 1));
        EXPECT_TRUE(env.messages.empty());
    }
}

TEST(CreateMazesTest, DefaultSeedComesFromTheClock) {
    // Without a seed of its own the run seeds from the UTC time of day: two
    // runs a few milliseconds apart give different mazes.
    TempDir first, second;
    maze::RunEnvironment env;
    maze::CreateMazes(60, 60, 1, 0, first.Folder(), kMoment, env);
    const auto a = ReadBytes(first.Path() / maze::MazeFileName(kStamp, 1));
    std::vector<unsigned char> b;
    // Two runs may fall within the same clock reading and draw the same maze, so equal files are
    // retried, up to 100 times. The moment is fixed, so each try replaces the same file.
    for (int tries = 0; tries < 100; ++tries) {
        maze::CreateMazes(60, 60, 1, 0, second.Folder(), kMoment, env);
        b = ReadBytes(second.Path() / maze::MazeFileName(kStamp, 1));
        if (b != a) break;
    }
    EXPECT_NE(a, b);
}

// The run hands each picture to the format's writer under the format's
// suffix, and with answers the maze's answer right after the maze.
TEST(RunMazesTest, WriterGetsEachMazeThenItsAnswer) {
    struct Saved {
        std::string name;
        bool answer;
        int wallWidth;
        std::size_t points;
    };
    // Each prepared picture writes the one byte of its number.
    struct Prepared : maze::PreparedPicture {
        explicit Prepared(std::uint8_t n) : number(n) {}
        void WriteTo(maze::Sink& sink) override { sink.Write(&number, 1); }
        std::uint8_t number;
    };
    std::vector<Saved> saved;
    maze::PictureFormat format{"xyz", ".xyz", false, nullptr, {}, nullptr, nullptr};
    format.prepare = [&saved](const maze::MazePicture& picture, const maze::FormatOptions& options) {
        EXPECT_EQ(picture.grid.Rows(), 9);
        EXPECT_EQ(picture.grid.Columns(), 12);
        EXPECT_EQ(options.dpi, 300);
        saved.push_back({"", picture.answer != nullptr, picture.style.wallWidth,
                         picture.answer ? picture.answer->size() : 0});
        return std::make_unique<Prepared>(static_cast<std::uint8_t>(saved.size()));
    };
    maze::RunSettings settings;
    settings.width = 12;
    settings.height = 9;
    settings.count = 3;
    settings.style.wallWidth = 3;
    settings.answers = true;
    settings.format = &format;
    settings.formatOptions.dpi = 300;
    RecordingEnvironment env;
    maze::MemoryFiles files;
    maze::RunEnvironment environment = env.Get();
    environment.open = files.Open();
    maze::RunMazes(settings, "out/", kMoment, environment);
    ASSERT_EQ(saved.size(), 6u);
    ASSERT_EQ(files.Files().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const maze::MemoryFiles::File& file = files.Files()[i];
        saved[i].name = file.name;
        EXPECT_EQ(file.bytes, std::vector<std::uint8_t>{static_cast<std::uint8_t>(i + 1)}) << "prepared, then written";
        EXPECT_TRUE(file.closed) << file.name;
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Saved& maze = saved[static_cast<std::size_t>(2 * i)];
        const Saved& answer = saved[static_cast<std::size_t>(2 * i + 1)];
        EXPECT_EQ(maze.name, "out/" + maze::MazeFileName(kStamp, i + 1, ".xyz"));
        EXPECT_EQ(answer.name, "out/" + maze::MazeFileName(kStamp, i + 1, "_answer.xyz"));
        EXPECT_FALSE(maze.answer);
        EXPECT_TRUE(answer.answer);
        EXPECT_GE(answer.points, 2u);
        EXPECT_EQ(maze.wallWidth, 3);
    }
    EXPECT_EQ(env.deviceReads, 3) << "the device is read once a maze, for the maze and its answer";
    EXPECT_EQ(env.messages, std::vector<int>{3});
}

// A document takes the whole run: every maze in order, then its end.
TEST(RunMazesTest, DocumentTakesEveryMazeThenFinishes) {
    struct Log {
        std::string file;
        std::vector<int> numbers;
        bool finished = false;
    } log;
    struct Document : maze::RunDocument {
        Log& log;
        explicit Document(Log& l) : log(l) {}
        void AddMaze(const maze::RunMaze& maze) override {
            const maze::TMaze& grid = maze.grid;
            const int number = maze.number;
            const maze::CarvedMaze& carved = maze.carved;
            log.numbers.push_back(number);
            // The generator's state before the maze carves it again.
            maze::TRandom again = carved.carvedFrom;
            maze::TMaze copy;
            maze::MakeMazeWith(copy, grid.Rows(), grid.Columns(), carved.carving, again);
            EXPECT_TRUE(std::equal(copy.Cells().begin(), copy.Cells().end(), grid.Cells().begin())) << number;
        }
        void Finish() override { log.finished = true; }
    };
    maze::PictureFormat format{"book", ".pdf", false, nullptr, {}, nullptr, nullptr};
    format.prepare = [](const maze::MazePicture&, const maze::FormatOptions&) -> std::unique_ptr<maze::PreparedPicture> {
        ADD_FAILURE() << "a picture of its own";
        return nullptr;
    };
    Log* into = &log;
    format.booklet = [&into](const maze::BookletSettings& booklet, const maze::Opener&, const std::string& file) {
        into->file = file;
        EXPECT_TRUE(booklet.answers);
        EXPECT_EQ(booklet.stamp, kStamp);
        EXPECT_EQ(booklet.layout.grid.perPage, 4);
        return std::make_unique<Document>(*into);
    };
    maze::RunSettings settings;
    settings.count = 4;
    settings.format = &format;
    settings.answers = true;
    settings.booklet = maze::BookletLayout{maze::Papers().front(), *maze::FindSlotGrid(4)};
    RecordingEnvironment env;
    maze::RunMazes(settings, "out/", kMoment, env.Get());
    EXPECT_EQ(log.file, "out/" + kStamp + ".pdf");
    EXPECT_EQ(log.numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(log.finished);

    Log none;
    settings.count = 0;
    into = &none;
    maze::RunMazes(settings, "out/", kMoment, env.Get());
    EXPECT_EQ(none.file, "") << "a run of no maze makes no document";
}

// A maze's two files, its own and its answer's, are both prepared, their
// memory had, before either is opened; the table is opened after the first
// maze's files, and every maze goes to the files before the table.
TEST(RunMazesTest, MazeAndAnswerArePreparedTogetherBeforeEitherFileOpens) {
    std::vector<std::string> log;
    struct Prepared : maze::PreparedPicture {
        std::vector<std::string>& log;
        std::string what;
        Prepared(std::vector<std::string>& l, std::string w) : log(l), what(std::move(w)) {}
        void WriteTo(maze::Sink& sink) override {
            log.push_back("write " + what);
            sink.Write("x", 1);
        }
    };
    maze::PictureFormat format{"xyz", ".xyz", false, nullptr, {}, nullptr, nullptr};
    format.prepare = [&log](const maze::MazePicture& picture,
                            const maze::FormatOptions&) -> std::unique_ptr<maze::PreparedPicture> {
        const std::string what = picture.answer ? "answer" : "maze";
        log.push_back("prepare " + what);
        return std::make_unique<Prepared>(log, what);
    };
    maze::RunSettings settings;
    settings.count = 2;
    settings.answers = true;
    settings.stats = true;
    settings.format = &format;
    RecordingEnvironment env;
    maze::MemoryFiles files;
    maze::RunEnvironment environment = env.Get();
    environment.open = [&log, open = files.Open()](const std::string& name) {
        log.push_back("open " + name);
        return open(name);
    };
    maze::RunMazes(settings, "", kMoment, environment);
    const std::string maze1 = maze::MazeFileName(kStamp, 1, ".xyz");
    const std::string maze2 = maze::MazeFileName(kStamp, 2, ".xyz");
    EXPECT_EQ(log, (std::vector<std::string>{
                       "prepare maze", "prepare answer", "open " + maze1, "write maze",
                       "open " + maze::MazeFileName(kStamp, 1, "_answer.xyz"), "write answer", "open " + kStamp + ".csv",
                       "prepare maze", "prepare answer", "open " + maze2, "write maze",
                       "open " + maze::MazeFileName(kStamp, 2, "_answer.xyz"), "write answer"}));
    ASSERT_NE(files.Find(kStamp + ".csv"), nullptr);
    EXPECT_TRUE(files.Find(kStamp + ".csv")->closed);
}

// A run from a later first saved maze passes over the ones before it: the
// mazes it saves, numbered as in the whole run, are the whole run's, for
// files and for a booklet alike; each picture carries its code as title,
// the run's moment and its maker, and the booklet the count it gets.
TEST(RunMazesTest, FirstSavedMazeIsTheWholeRunsMazeOfThatNumber) {
    struct Saved {
        std::vector<std::uint8_t> cells;
        std::string title;
    };
    struct Prepared : maze::PreparedPicture {
        void WriteTo(maze::Sink& sink) override { sink.Write("x", 1); }
    };
    const auto run = [](int firstSaved, std::vector<std::string>& names) {
        std::vector<Saved> saved;
        maze::PictureFormat format{"xyz", ".xyz", false, nullptr, {}, nullptr, nullptr};
        format.prepare = [&saved](const maze::MazePicture& picture, const maze::FormatOptions&) {
            EXPECT_EQ(picture.created, "2024-02-03T16:05:06");
            EXPECT_EQ(picture.creator, "mazegen 0.1");
            std::vector<std::uint8_t> cells;
            for (int r = 0; r < picture.grid.Rows(); ++r)
                for (int c = 0; c < picture.grid.Columns(); ++c) cells.push_back(picture.grid[r][c]);
            saved.push_back({cells, picture.title});
            return std::make_unique<Prepared>();
        };
        maze::RunSettings settings;
        settings.width = 14;
        settings.height = 11;
        settings.count = 5;
        settings.answers = true;
        settings.firstSaved = firstSaved;
        settings.creator = "mazegen 0.1";
        settings.format = &format;
        RecordingEnvironment env;
        maze::MemoryFiles files;
        maze::RunEnvironment environment = env.Get();
        environment.open = files.Open();
        maze::RunMazes(settings, "out/", kMoment, environment);
        for (const maze::MemoryFiles::File& file : files.Files()) names.push_back(file.name);
        return saved;
    };
    std::vector<std::string> wholeNames;
    const std::vector<Saved> whole = run(1, wholeNames);
    ASSERT_EQ(whole.size(), 10u);
    for (const int first : {1, 2, 5}) {
        SCOPED_TRACE(first);
        std::vector<std::string> names;
        const std::vector<Saved> part = run(first, names);
        ASSERT_EQ(part.size(), 2u * static_cast<std::size_t>(6 - first));
        ASSERT_EQ(names.size(), part.size());
        for (std::size_t i = 0; i < part.size(); ++i) {
            const std::size_t at = 2 * static_cast<std::size_t>(first - 1) + i;
            EXPECT_EQ(names[i], wholeNames[at]);
            EXPECT_EQ(part[i].cells, whole[at].cells);
            EXPECT_EQ(part[i].title, whole[at].title);
        }
    }
    // The titles: "Maze " and "Answer " and the code of the maze's number.
    for (int number = 1; number <= 5; ++number) {
        const std::string code = maze::EncodeMazeCode({14, 11, 0, 32, 0, 42, number});
        EXPECT_EQ(whole[2 * static_cast<std::size_t>(number - 1)].title, "Maze " + code);
        EXPECT_EQ(whole[2 * static_cast<std::size_t>(number - 1) + 1].title, "Answer " + code);
    }

    struct Document : maze::RunDocument {
        std::vector<int>& numbers;
        explicit Document(std::vector<int>& n) : numbers(n) {}
        void AddMaze(const maze::RunMaze& maze) override { numbers.push_back(maze.number); }
        void Finish() override {}
    };
    std::vector<int> numbers;
    maze::PictureFormat format{"book", ".pdf", false, nullptr, {}, nullptr, nullptr};
    format.booklet = [&numbers](const maze::BookletSettings& booklet, const maze::Opener&, const std::string&) {
        EXPECT_EQ(booklet.count, 3) << "the mazes it gets";
        EXPECT_EQ(booklet.code(4), maze::EncodeMazeCode({10, 10, 0, 32, 0, 42, 4}));
        EXPECT_EQ(booklet.created, "2024-02-03T16:05:06");
        return std::make_unique<Document>(numbers);
    };
    maze::RunSettings settings;
    settings.count = 6;
    settings.firstSaved = 4;
    settings.format = &format;
    settings.booklet = maze::BookletLayout{};
    RecordingEnvironment env;
    maze::MemoryFiles files;
    maze::RunEnvironment environment = env.Get();
    environment.open = files.Open();
    maze::RunMazes(settings, "out/", kMoment, environment);
    EXPECT_EQ(numbers, (std::vector<int>{4, 5, 6}));
}

// How each maze was carved reaches the document, which carves it again from
// that alone, whatever the carving, a rated one too; with a table or a
// difficulty it also learns the maze's rating, the one its measures give.
TEST(RunMazesTest, DocumentCarvesEachMazeAgainAndLearnsItsRating) {
    struct Document : maze::RunDocument {
        std::vector<int>& ratings;
        explicit Document(std::vector<int>& r) : ratings(r) {}
        void AddMaze(const maze::RunMaze& maze) override {
            const maze::TMaze& grid = maze.grid;
            const int number = maze.number;
            const maze::CarvedMaze& carved = maze.carved;
            maze::TRandom again = carved.carvedFrom;
            maze::TMaze copy;
            maze::MakeMazeWith(copy, grid.Rows(), grid.Columns(), carved.carving, again);
            EXPECT_TRUE(std::equal(copy.Cells().begin(), copy.Cells().end(), grid.Cells().begin())) << number;
            if (carved.rating != 0) {
                EXPECT_EQ(maze::RateMaze(maze::MeasureMaze(grid), grid.Rows(), grid.Columns()), carved.rating);
            }
            ratings.push_back(carved.rating);
        }
        void Finish() override {}
    };
    const struct {
        const char* name;
        bool stats;
        int difficulty;
    } cases[] = {{"plain", false, 0}, {"table", true, 0}, {"difficulty", false, 4}, {"difficulty 1", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<int> ratings;
        maze::PictureFormat format{"book", ".pdf", false, nullptr, {}, nullptr, nullptr};
        format.booklet = [&ratings](const maze::BookletSettings&, const maze::Opener&, const std::string&) {
            return std::make_unique<Document>(ratings);
        };
        maze::RunSettings settings;
        settings.count = 3;
        settings.width = 20;
        settings.height = 20;
        settings.format = &format;
        settings.booklet = maze::BookletLayout{maze::Papers().front(), *maze::FindSlotGrid(1)};
        settings.stats = c.stats;
        if (c.difficulty != 0) settings.difficulties = {c.difficulty};
        if (c.difficulty == 0) settings.carving.algorithm = maze::Algorithm::Wilson;
        RecordingEnvironment env;
        maze::RunMazes(settings, dir.Folder(), kMoment, env.Get());
        ASSERT_EQ(ratings.size(), 3u);
        for (const int r : ratings) {
            if (c.difficulty != 0)
                EXPECT_EQ(r, c.difficulty);
            else if (c.stats)
                EXPECT_GE(r, 1);
            else
                EXPECT_EQ(r, 0);
        }
    }
}

// Without replacing, every name the run would write is looked at before the
// first file is opened: one taken, whichever, ends the run with the create
// error naming it, and nothing is written.
TEST(RunMazesTest, WithoutReplacingATakenNameEndsTheRunBeforeAnyFileIsOpened) {
    namespace fs = std::filesystem;
    const struct {
        const char* taken;
        bool folder;
        int count;
        bool answers;
    } cases[] = {
        {"sheet_03.wmf", false, 3, false},
        {"sheet_02_answer.wmf", false, 2, true},
        {"sheet_01.wmf", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        TempDir dir;
        if (c.folder)
            fs::create_directory(dir.Path() / c.taken);
        else
            std::ofstream(dir.Path() / c.taken) << "earlier";
        maze::RunSettings settings;
        settings.count = c.count;
        settings.answers = c.answers;
        settings.replace = maze::Replace::No;
        settings.baseName = "sheet";
        RecordingEnvironment env;
        try {
            maze::RunMazes(settings, dir.Folder(), kMoment, env.Get());
            ADD_FAILURE() << "no error raised";
        } catch (const maze::EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()) + " (" + error.Reason() + ")",
                      "ファイル " + dir.Folder() + c.taken + " を作成できません (already exists)");
        }
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{c.taken});
        if (!c.folder) {
            EXPECT_EQ(test::ReadText(dir.Path() / c.taken), "earlier");
        }
        EXPECT_TRUE(env.messages.empty());
    }
    // Names that are free are written as ever, under the base name.
    TempDir dir;
    maze::RunSettings settings;
    settings.count = 2;
    settings.answers = true;
    settings.replace = maze::Replace::No;
    settings.baseName = "sheet";
    RecordingEnvironment env;
    maze::RunMazes(settings, dir.Folder(), kMoment, env.Get());
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"sheet_01.wmf", "sheet_01_answer.wmf", "sheet_02.wmf", "sheet_02_answer.wmf"}));
    EXPECT_EQ(env.messages, std::vector<int>{2});
}

}  // namespace

namespace {

// FNV-1a, 64 bits: enough to tell a file's bytes from any other's here.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

}  // namespace

// Codes that mazegen 1.1.0 printed for rated mazes, each with the hash of
// the metafile it wrote for that maze: made again the 1.1.0 way, from the
// code's fields alone as --code does (the mazes before it carved and passed
// over), every one has the same bytes.
TEST(RunMazesTest, RatedCodesOfOnePointOneMakeTheirMazesTheWayItDid) {
    const struct {
        const char* code;
        std::uint64_t hash;
    } cases[] = {
        {"0080-4081-1T2X", 0x745a63474f34ef88u},  // 5 × 7, difficulty 1, maze 2
        {"0140-W081-29G", 0xd32cab79e6b8645bu},   // 12 × 31, difficulty 1, maze 3
        {"00W0-7082-21X", 0xb03fcc8fca48e016u},   // 10 × 10, difficulty 2
        {"06R0-M082-1ZZV-NPJ5-9", 0x01e7af719d1347cbu},  // 57 × 23, difficulty 2, seed 86399999
        {"04M0-V083-2C5", 0x08d3b2a8b02d3e4au},   // 40 × 30, difficulty 3
        {"02R0-P083-1ZZZ-ZZZZ-ZZZZ-ZZZZ-FZ", 0x91eb89dd2028d3d3u},  // 25 × 25, difficulty 3, seed 2^64 - 1
        {"0C43-1084-17V", 0x94d62aec757da152u},   // 100 × 100, difficulty 4
        {"03C0-F084-25Y", 0xc1e9704e2b340456u},   // 30 × 18, difficulty 4
        {"00W0-7085-23P", 0x19f88d6dc0d2642au},   // 10 × 10, difficulty 5
        {"07M1-D085-1RN2-Q", 0x1bb4c5ce6f6d9e42u},  // 64 × 48, difficulty 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<maze::MazeCode> code = maze::DecodeMazeCode(c.code);
        ASSERT_TRUE(code);
        maze::RunSettings settings;
        settings.width = code->width;
        settings.height = code->height;
        settings.difficulties = {code->difficulty};
        settings.count = code->number;
        settings.firstSaved = code->number;
        settings.ratingScheme = maze::RatingScheme::LengthOnly;
        maze::MemoryFiles files;
        maze::RunEnvironment environment;
        environment.seed = [&code] { return code->seed; };
        environment.open = files.Open();
        maze::RunMazesThrough(files.Open(), settings, "out/", kMoment, environment);
        ASSERT_EQ(files.Files().size(), 1u);
        EXPECT_EQ(Fnv1a(files.Files()[0].bytes), c.hash);
    }
}

namespace {

// Names that a table must quote: a comma, a quote, a line break, a quote
// doubled; read back by a CSV reader of its own, each file's name is its own.
TEST(RunMazesTest, StatsTableQuotesNamesThatNeedItAndReadsBackWhole) {
    for (const std::string name : {"a,b", "say \"hi\"", "two\nlines", "\"\"", "plain"}) {
        SCOPED_TRACE(name);
        maze::RunSettings settings;
        settings.count = 2;
        settings.stats = true;
        settings.baseName = name;
        maze::MemoryFiles files;
        maze::RunEnvironment environment;
        environment.seed = [] { return std::uint64_t{4}; };
        maze::RunMazesThrough(files.Open(), settings, "", kMoment, environment);
        const maze::MemoryFiles::File* table = files.Find(name + ".csv");
        ASSERT_NE(table, nullptr);
        const std::optional<std::vector<test::CsvRecord>> records =
            test::ReadCsv(std::string(table->bytes.begin(), table->bytes.end()));
        ASSERT_TRUE(records) << std::string(table->bytes.begin(), table->bytes.end());
        ASSERT_EQ(records->size(), 3u);
        EXPECT_EQ((*records)[0][0], "file");
        for (std::size_t i = 1; i < records->size(); ++i) {
            EXPECT_EQ((*records)[i].size(), (*records)[0].size());
            EXPECT_EQ((*records)[i][0], name + "_0" + std::to_string(i) + ".wmf");
            EXPECT_EQ((*records)[i][1], std::to_string(i));
        }
    }
}

}  // namespace

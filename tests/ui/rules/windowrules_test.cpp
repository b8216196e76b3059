// The rules both windows follow: the title, the error box's text, the
// spinners' reading and stepping, the colour chooser's memory, the screen as
// reference device, the designed layout and the create button's run.
#include "windowrules.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formlayout.h"
#include "frozen_clock.h"
#include "formrun.h"
#include "maze/errors.h"
#include "maze/platform.h"
#include "maze/run.h"
#include "temp_dir.h"
#include "unknown_executable.h"

namespace {

// One executable name and the title it must yield; each row is used twice, bare and behind a
// folder path.
struct TitleCase {
    const char* path;
    const char* title;
};

// The first character keeps its case and the rest is lowered by character, not by byte: 𝐀BC keeps
// its four-byte first character and becomes 𝐀bc. A name that begins with a dot is cut at once, so
// .hidden gives an empty title.
TEST(DeriveTitleTest, NameAfterLastSeparatorCutAtFirstDotLoweredAfterFirstCharacter) {
    const std::string sep(1, maze::PathSeparator);
    const TitleCase cases[] = {
        {"SAMPLE.EXE", "Sample"},
        {"Tool.Main.exe", "Tool"},
        {"mazemaker", "mazemaker"},
        {"mazemaker.exe", "mazemaker"},
        {"TOOL.bin", "Tool"},
        {".hidden", ""},
        {"ÉCOLE.bin", "École"},
        {"MÄRCHEN", "Märchen"},
        {"ÀÞ×Ÿ", "Àþ×ÿ"},
        {"AĀĹŹŸ", "Aāĺźÿ"},
        {"ΑΒΓ", "Αβγ"},
        {"ДОМ", "Дом"},
        {"迷路MAKER.exe", "迷路maker"},
        {"ＭＡＺＥ", "Ｍａｚｅ"},
        {"𝐀BC", "𝐀bc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DeriveTitle(c.path), c.title);
        // The folder v1.2 holds a dot of its own, so this fails if the name is cut at the first
        // dot before the folders are taken off.
        EXPECT_EQ(DeriveTitle(sep + "opt" + sep + "v1.2" + sep + c.path), c.title) << "a dot in a folder counts not";
    }
}

// Bytes that form no valid UTF-8 pass through unchanged, while the valid letters around them are
// still lowered. The second case is a three-byte character that lacks its last byte.
TEST(DeriveTitleTest, MalformedBytesStayAsTheyAre) {
    // The literals are split because B and b are hex digits: written in one piece, the escape
    // would take them in as part of its number.
    EXPECT_EQ(DeriveTitle("A\xFF" "B"), "A\xFF" "b");
    EXPECT_EQ(DeriveTitle("\xE8\xBF"), "\xE8\xBF");
}

using test::UnknownExecutable;

TEST(ApplicationTitleTest, DerivedFromTheExecutableOrAFixedNameWhenItIsUnknown) {
    EXPECT_EQ(ApplicationTitle(), DeriveTitle(maze::ExecutablePath()));
    // Ties the test to its program's file name; renaming the program breaks this line.
    EXPECT_EQ(ApplicationTitle(), "windowrules_test");
    // Takes effect from here to the end of the test, so the checks that need the real path must
    // stand above it.
    UnknownExecutable unknown;
    EXPECT_EQ(ApplicationTitle(), "mazemaker");
}

// The last byte is compared as an unsigned value with the dot, 0x2E. Japanese text ends in a byte
// of 0x80 or more and so gets a dot, even after its own full stop 。, which ends in 0x82; a space
// (0x20) or an exclamation mark (0x21) sorts lower and gets none.
TEST(FormatErrorTextTest, AppendsADotWhenTheLastByteSortsAfterIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"ファイル /x/20240203160506_01.wmf を作成できません", "ファイル /x/20240203160506_01.wmf を作成できません."},
        {"ストリームへの書き込みエラー", "ストリームへの書き込みエラー."},
        {"Stopped.", "Stopped."},
        {"Stopped", "Stopped."},
        {"a/", "a/."},  // '/' is just after '.'
        {"a-", "a-"},   // '-' is just before it
        {"Done!", "Done!"},
        {"a ", "a "},
        {"作成しました。", "作成しました。."},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(FormatErrorText(text), shown) << text;
}

// A thrown value that is no std::exception, such as the int 42, has no message to show and gets a
// fixed text instead.
TEST(ErrorBoxTextTest, MessageOfTheEscapedError) {
    const std::pair<std::exception_ptr, const char*> cases[] = {
        {std::make_exception_ptr(std::runtime_error("ストリームへの書き込みエラー")), "ストリームへの書き込みエラー."},
        {std::make_exception_ptr(std::logic_error("Stopped.")), "Stopped."},
        {std::make_exception_ptr(42), "Unknown error."},
    };
    for (const auto& [error, shown] : cases) EXPECT_EQ(ErrorBoxText(error), shown);
}

// A number too large for an int is held at INT_MAX instead of being refused or wrapping round, so
// a caller's range check still sees it as too large. Signs, spaces, separators and full-width
// digits make the whole text no number.
TEST(ParseWholeDecimalTest, AsciiDigitsOnly) {
    const std::pair<std::u16string_view, std::optional<int>> cases[] = {
        {u"10", 10},
        {u"0", 0},
        {u"0050", 50},
        {u"123456789012345678901234567890", INT_MAX},
        {u"", std::nullopt},
        {u"+5", std::nullopt},
        {u"-5", std::nullopt},
        {u" 5", std::nullopt},
        {u"5 ", std::nullopt},
        {u"1,000", std::nullopt},
        {u"1e2", std::nullopt},
        {u"１０", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        // Cuts each UTF-16 unit down to one char, which is good enough for a trace; full-width
        // digits come out garbled there.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_EQ(ParseWholeDecimal(text), value);
    }
}

// Text that is no number or lies outside the range leaves the earlier position standing and is not
// clamped: 101 in a width of 10 to 100 keeps 57, it does not become 100. Both ends of the range
// are accepted.
TEST(SpinnerTest, ReadTakesOverOnlyWholeNumbersInRange) {
    const SpinnerRange width{10, 100, true};
    const SpinnerRange count{1, 50, true};
    struct Case {
        SpinnerRange range;
        std::u16string_view text;
        std::int16_t before;
        std::int16_t after;
    };
    const Case cases[] = {
        {width, u"5", 10, 10},   {width, u"100", 10, 100}, {width, u"101", 57, 57}, {width, u"10", 100, 10},
        {width, u"0042", 10, 42}, {width, u"abc", 33, 33},  {width, u"", 33, 33},    {count, u"0", 7, 7},
        {count, u"51", 7, 7},    {count, u"50", 7, 50},    {count, u"", 7, 7},      {count, u"99999999999", 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(ReadPosition(c.text, c.before, c.range), c.after);
    }
}

TEST(SpinnerTest, StepsWrapAtBothEndsOrStopWithoutWrap) {
    const SpinnerRange wrapping{10, 100, true};
    EXPECT_EQ(StepPosition(10, +1, wrapping), 11);
    EXPECT_EQ(StepPosition(11, -1, wrapping), 10);
    EXPECT_EQ(StepPosition(100, +1, wrapping), 10);
    EXPECT_EQ(StepPosition(10, -1, wrapping), 100);
    const SpinnerRange count{1, 50, true};
    EXPECT_EQ(StepPosition(50, +1, count), 1);
    EXPECT_EQ(StepPosition(1, -1, count), 50);
    // The third value of the range turns wrapping off, so a step past either end stays on that
    // end.
    const SpinnerRange stopping{1, 50, false};
    EXPECT_EQ(StepPosition(50, +1, stopping), 50);
    EXPECT_EQ(StepPosition(1, -1, stopping), 1);
}

TEST(ColorChoiceTest, StartsBlackAndUnsetAndKeepsWhatOkConfirms) {
    ColorChoice choice;
    EXPECT_EQ(choice.Color(), 0u);
    for (const std::uint32_t slot : choice.CustomColors()) EXPECT_EQ(slot, ColorChoice::Unset);
    // A copy, so the edit below reaches the choice only through Confirm, as with a dialog that is
    // left with OK.
    ColorChoice::CustomColorSlots edited = choice.CustomColors();
    edited[3] = 0x00123456u;
    choice.Confirm(0x00ABCDEFu, edited);
    EXPECT_EQ(choice.Color(), 0x00ABCDEFu);
    EXPECT_EQ(choice.CustomColors(), edited);
    choice.SetColor(0xFF010203u);
    EXPECT_EQ(choice.Color(), 0x00010203u) << "only RGB is kept";
}

// One size that is zero or negative discards the whole report: with 300 mm by 0 mm the valid width
// is dropped too, so that measured and default values are never mixed.
TEST(ReferenceDeviceTest, ScreenAsReportedOrTheDefaultWhenUnknown) {
    struct Case {
        int mmX, mmY, pxX, pxY;
        maze::ReferenceDevice expected;
    };
    const maze::ReferenceDevice fallback{};
    const Case cases[] = {
        {344, 194, 1920, 1080, {344, 194, 1920, 1080}},
        {0, 0, 1920, 1080, fallback},
        {300, 0, 1920, 1080, fallback},
        {344, 194, 0, 1080, fallback},
        {-1, 194, 1920, 1080, fallback},
    };
    for (const auto& c : cases) {
        const maze::ReferenceDevice d = MakeReferenceDevice(c.mmX, c.mmY, c.pxX, c.pxY);
        EXPECT_EQ((std::vector<int>{d.horzSizeMm, d.vertSizeMm, d.horzRes, d.vertRes}),
                  (std::vector<int>{c.expected.horzSizeMm, c.expected.vertSizeMm, c.expected.horzRes,
                                    c.expected.vertRes}));
    }
    // Pins the default to 96 pixels per inch both ways: 508 mm are 20 inches for 1920 pixels, 381
    // mm are 15 inches for 1440.
    EXPECT_EQ((std::vector<int>{fallback.horzSizeMm, fallback.vertSizeMm, fallback.horzRes, fallback.vertRes}),
              (std::vector<int>{508, 381, 1920, 1440}));
}

TEST(FormLayoutTest, LabelsStandLeftOfTheirFieldsInOneColumnWithLabel1) {
    for (const form::SpinField* f : {&form::Width, &form::Height, &form::Count}) {
        const form::Rect label = form::PlaceLeftLabel(f->field, form::LabelWidth, form::LabelHeight);
        EXPECT_EQ(label.left, form::Label1.left);
        EXPECT_EQ(label.left + label.width + form::LabelSpacing, f->field.left);
        EXPECT_EQ(label.top, f->field.top + 4);
        // The spinner stands against the field's right edge.
        EXPECT_EQ(f->spinner.left, f->field.left + f->field.width);
        EXPECT_EQ(f->spinner.top, f->field.top);
        EXPECT_EQ(f->spinner.height, f->field.height);
    }
    // Worked through: the spacing is 3, so left is 72 - 3 - 42 = 27; the label is centred in
    // height, so top is 16 + (22 - 13) / 2 = 16 + 4 = 20, with the half dropped.
    EXPECT_EQ(form::PlaceLeftLabel({72, 16, 41, 22}, 42, 13), (form::Rect{27, 20, 42, 13})) << "remainder dropped";
}

TEST(RunFromFormTest, WritesBesideTheExecutableWithTheSettingsReadAfterTheMoment) {
    const std::filesystem::path folder = std::filesystem::u8path(maze::FolderOf(maze::ExecutablePath()));
    const auto mazes = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".wmf") found.push_back(entry.path());
        return found;
    };
    // Files left by an earlier, broken-off run would be counted below, so every .wmf file beside
    // the test program is removed first.
    for (const auto& leftover : mazes()) std::filesystem::remove(leftover);
    std::vector<int> shown;
    maze::RunEnvironment environment;
    // Collects one entry per call, so the check for a single 2 proves that the completion notice
    // comes once for the whole run, not once per maze.
    environment.finished = [&](const maze::RunReport& report) { shown.push_back(report.mazes); };
    int reads = 0;
    RunFromForm(
        [&] {
            // Counts the readings of the form: two mazes must still come from one reading of the
            // settings.
            ++reads;
            return FormSettings{12, 11, 2, 0x000000FFu};
        },
        environment);
    const auto written = mazes();
    std::vector<std::uintmax_t> sizes;
    for (const auto& file : written) {
        // The size has to be taken before the file is removed on the next line.
        sizes.push_back(std::filesystem::file_size(file));
        std::filesystem::remove(file);
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(shown, std::vector<int>{2});
    // 12 columns and 11 rows: 10 x 9 interior cells, three records each.
    const std::uintmax_t size = 22 + 2 * (9 + 34 + 5 * (3 * 10 * 9 + 4));
    // For these settings the formula gives 22 + 2 * (9 + 34 + 5 * 274) = 2848 bytes. Both files
    // must have it, since the size depends on the rows and columns and not on the random course of
    // the maze.
    EXPECT_EQ(sizes, (std::vector<std::uintmax_t>{size, size}));
}

TEST(RunFromFormTest, UnknownExecutableFolderIsAnErrorAndNothingIsReadOrWritten) {
    // Must exist before the run starts, as the run asks for the executable's folder first; the two
    // flags below show that it stops there, before the form is read.
    UnknownExecutable unknown;
    bool read = false;
    bool shown = false;
    maze::RunEnvironment environment;
    environment.finished = [&](const maze::RunReport&) { shown = true; };
    try {
        RunFromForm(
            [&] {
                read = true;
                return FormSettings{10, 10, 1, 0};
            },
            environment);
        ADD_FAILURE() << "no error raised";
    } catch (const maze::EExecutableFolderUnknown& error) {
        EXPECT_EQ(FormatErrorText(error.what()), "実行ファイルのフォルダが分からないため、迷路を保存できません.");
    }
    EXPECT_FALSE(read);
    EXPECT_FALSE(shown);
}

#ifndef _WIN32
// One window's run in a process of its own, the test program started again
// by the test below under a fixed clock: MAZE_WINDOW_RUN names the folder of
// its signals and MAZE_WINDOW_ROLE whether it is the first or the second
// window. The first keeps its completion box open until the test closes it.
// It runs before any test, and the process ends with it.
bool RunAsAWindowWhenAsked() {
    const char* signals = std::getenv("MAZE_WINDOW_RUN");
    const char* role = std::getenv("MAZE_WINDOW_ROLE");
    // Both variables are needed; an ordinary start of the test program returns here and goes on to
    // its tests.
    if (!signals || !role) return false;
    const std::filesystem::path folder(signals);
    const std::string name(role);
    maze::RunEnvironment environment;
    // The two roles draw different mazes, so a file of the first run that the second had
    // overwritten would show in the byte comparison of the test below.
    environment.seed = [&name] { return name == "first" ? std::uint64_t{111} : std::uint64_t{222}; };
    environment.finished = [&](const maze::RunReport&) {
        std::ofstream(folder / (name + ".shown")).close();
        // Stands for the open box: holds the run inside its completion call until the file named
        // close appears, for 2000 * 10 ms, about 20 s, at the most.
        for (int i = 0; i < 2000 && !std::filesystem::exists(folder / "close"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    try {
        RunFromForm([] { return FormSettings{30, 20, 5, 0}; }, environment);
        std::ofstream(folder / (name + ".done")).close();
    } catch (const maze::EFCreateError& error) {
        // The failure is handed over as a file and the process still ends with 0, so the exit
        // status tells only whether the process came to its own end.
        std::ofstream(folder / (name + ".error")) << error.what() << " (" << error.Reason() << ")";
    }
    std::exit(0);
}

// Initialised before main, which is what lets a window process do its run and exit without
// starting the test framework's run. In an ordinary start it is simply false.
const bool RanAsAWindow = RunAsAWindowWhenAsked();

// Two windows pressed in the same second form the same names: the second
// run, started while the first's box is still open, fails at its first file
// before it writes anything, and every file is the first run's own. Both
// processes have a time limit of their own: a lock that waited would end
// them in seconds. The faked wall clock stands still at that second, and the
// system's own timed waits keep the real monotonic clock: a running fake
// clock now and then held the second process for good.
TEST(RunFromFormTest, WindowRunsOfOneMomentInTwoProcessesStayWhole) {
    namespace fs = std::filesystem;
    // A copy of this program in a folder of its own, where its runs write,
    // so that no other test's files meet them.
    test::TempDir place;
    const fs::path folder = place.Path();
    const std::string executable = (folder / "windowrules_test").string();
    fs::copy_file(fs::u8path(maze::ExecutablePath()), executable);
    // The same second as the frozen clock and the Moment further down, in the form the file names
    // begin with; the three must be changed together.
    const std::string stamp = "20240203160506";
    const auto ours = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(stamp)) found.push_back(entry.path());
        // A directory is listed in no fixed order.
        std::sort(found.begin(), found.end());
        return found;
    };
    test::TempDir signals;
    // The time limit stands outside the faked clock, so it counts real time. When it strikes,
    // timeout returns a status other than 0, which the checks on both processes report.
    const auto command = [&](const std::string& role) {
        return "MAZE_WINDOW_RUN='" + signals.Folder() + "' MAZE_WINDOW_ROLE=" + role +
               " timeout 20 env " + test::FrozenClock("2024-02-03 16:05:06") + "'" + executable + "' >'" +
               signals.Folder() + role + ".log' 2>&1";
    };
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        execl("/bin/sh", "sh", "-c", command("first").c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell cannot be started. _exit leaves out the exit handlers and
        // buffers copied from the parent, which would otherwise run or be written twice.
        _exit(127);
    }
    for (int i = 0; i < 2000 && !fs::exists(signals.Path() / "first.shown"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Expected, not asserted: the test must go on to write the close file and collect the child
    // process even when this fails.
    EXPECT_TRUE(fs::exists(signals.Path() / "first.shown"))
        << "the first window's run did not end: " << test::ReadText(signals.Path() / "first.log");
    // Waits for the second process to end, so its whole run falls within the time the first one's
    // box is open. The close file may be written only after this.
    EXPECT_EQ(std::system(command("second").c_str()), 0);
    std::ofstream(signals.Path() / "close").close();
    int status = -1;
    // The first run writes its done file after the box closes, so the files are checked only once
    // it has ended.
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(signals.Path() / "first.done"));
    EXPECT_FALSE(fs::exists(signals.Path() / "second.done"));
    EXPECT_EQ(test::ReadText(signals.Path() / "second.error"),
              "ファイル " + (folder / (stamp + "_01.wmf")).string() + " を作成できません (in use by another program)");

    // The same run alone, elsewhere.
    test::TempDir alone;
    maze::RunEnvironment environment;
    // The first window's seed, with the same settings and moment, so names and bytes must match
    // that window's files exactly.
    environment.seed = [] { return std::uint64_t{111}; };
    maze::CreateMazes(30, 20, 5, 0, alone.Folder(), maze::Moment{2024, 2, 3, 16, 5, 6}, environment);
    const auto written = ours();
    // Five files in all also shows that the second run added none under another name.
    ASSERT_EQ(written.size(), 5u);
    // Compared inside EXPECT_TRUE so that a difference prints the file's name and not its binary
    // content.
    for (const fs::path& file : written)
        EXPECT_TRUE(test::ReadBytes(file) == test::ReadBytes(alone.Path() / file.filename())) << file;
}

#endif  // _WIN32: the other window runs under libfaketime, a library of POSIX systems

}  // namespace

// mazegen.exe stopped by Ctrl+Break and Ctrl+C, as the console sends them:
// the run removes its unfinished file, says it was stopped and which files
// it made, and ends with status 130; every name holds the earlier file or
// the whole new one, and nothing else is left.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The run's names, and what an earlier run left at each.
const char* const Names[] = {"k_01.svg", "k_01_answer.svg", "k_02.svg", "k_02_answer.svg"};
constexpr const char* Earlier = "earlier";

struct Stopped {
    DWORD status = 0;
    std::string err;
    bool sent = false;
    DWORD error = 0;
    bool seen = false;
};

// This program's own answer to the events it sends its console: taken, so
// that only mazegen stops.
BOOL WINAPI Taken(DWORD) { return TRUE; }

// Starts mazegen on this program's console, sends the console's event to
// every process on it once mazegen's first temporary is there, and waits for
// mazegen to end.
Stopped StopRun(const test::TempDir& dir, DWORD event) {
    Stopped result;
    const fs::path err = dir.Path() / ".." / (dir.Path().filename().wstring() + L".err");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE errFile = CreateFileW(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    std::wstring command = L"\"" MAZEGEN_EXE L"\" --format svg --width 2000 --height 2000 --count 2 --answer --name k "
                           L"--overwrite --output \"" +
                           dir.Path().wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = errFile;
    startup.hStdError = errFile;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(errFile);
    if (!started) return result;
    const fs::path temporary = dir.Path() / ".k_01.svg.part";
    for (int i = 0; i < 4000 && !fs::exists(temporary); ++i) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(2);
    }
    result.seen = fs::exists(temporary);
    SetConsoleCtrlHandler(Taken, TRUE);
    result.sent = GenerateConsoleCtrlEvent(event, 0) != 0;
    result.error = GetLastError();
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &result.status);
    // The event reaches this program on a thread of its own, perhaps later.
    Sleep(200);
    SetConsoleCtrlHandler(Taken, FALSE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.err = ReadText(err);
    fs::remove(err);
    return result;
}

TEST(StopTest, CtrlBreakAndCtrlCStopTheRunAndLeaveEveryNameWholeOrAsItWas) {
    // A program started without a console has none to send the event in;
    // one that has keeps it (AllocConsole then fails).
    AllocConsole();
    for (const DWORD event : {DWORD{CTRL_BREAK_EVENT}, DWORD{CTRL_C_EVENT}}) {
        SCOPED_TRACE(event == CTRL_C_EVENT ? "Ctrl+C" : "Ctrl+Break");
        test::TempDir dir;
        for (const char* name : Names) std::ofstream(dir.Path() / name, std::ios::binary) << Earlier;
        const Stopped stopped = StopRun(dir, event);
        ASSERT_TRUE(stopped.seen) << "the run ended before its first temporary was seen";
        // Wine's console without a terminal of its own takes no events.
        if (!stopped.sent) GTEST_SKIP() << "the console cannot send its events here, error " << stopped.error;
        EXPECT_EQ(stopped.status, 130u) << stopped.err;
        EXPECT_TRUE(stopped.err.starts_with("mazegen: 中断しました。")) << stopped.err;
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(dir.Path())) entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, std::vector<std::string>(std::begin(Names), std::end(Names)));
        // Each name the earlier file or a whole new SVG, and the message
        // names the new ones.
        int made = 0;
        for (const char* name : Names) {
            const std::string text = ReadText(dir.Path() / name);
            if (text == Earlier) continue;
            ++made;
            EXPECT_TRUE(text.starts_with("<?xml") && text.ends_with("</svg>\n")) << name << " is cut short";
        }
        const std::string none = "mazegen: 中断しました。ファイルは作成していません。\n";
        if (made == 0) {
            EXPECT_EQ(stopped.err, none);
        }
        if (made > 1) {
            EXPECT_NE(stopped.err.find("作成したファイル " + std::to_string(made) + " 個"), std::string::npos)
                << stopped.err;
        }
    }
}

}  // namespace

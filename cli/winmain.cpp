// mazegen's entry on Windows. The narrow arguments of main are in the ANSI code
// page, which cannot hold every file name; the wide ones are converted to the
// UTF-8 the rest of the program uses.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "maze/platform.h"
#include "maze/stop.h"
#include "mazegen.h"

namespace {

// The messages go out as UTF-8 bytes, as on other systems, so a file or pipe
// they are redirected to holds the same text everywhere. A console decodes
// what is written to it by its output code page (932 on a Japanese system):
// while mazegen runs that is UTF-8, and the user's own comes back at the end.
class Utf8Console {
public:
    Utf8Console() : previous_(GetConsoleOutputCP()) {
        // 0: no console attached, both streams go elsewhere.
        if (previous_ == 0) return;
        if (previous_ != CP_UTF8) SetConsoleOutputCP(CP_UTF8);
        for (std::FILE* stream : {stdout, stderr}) {
            DWORD mode = 0;
            if (!GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode)) continue;
            // In text mode the run-time library converts bytes written to a
            // console from its own locale's code page, which is not UTF-8.
            _setmode(_fileno(stream), _O_BINARY);
            // A console decodes each write by itself, so a character split
            // over two would come out as two wrong ones: the whole output in
            // one buffer, written at the end.
            std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);
        }
    }
    ~Utf8Console() {
        if (previous_ == 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        if (previous_ != CP_UTF8) SetConsoleOutputCP(previous_);
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_;
};

// Set once the run has ended, so that a console being closed waits for the
// run to remove its unfinished file: the system ends the program as soon as
// the handler returns.
HANDLE runEnded = nullptr;

// Ctrl+C and Ctrl+Break stop the run as SIGINT does elsewhere (status 130),
// a closed console as SIGHUP does (129): at its next write or maze, its
// unfinished file removed.
BOOL WINAPI Stop(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        maze::RequestStop(130);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        maze::RequestStop(129);
        // The system allows a few seconds before it ends the program.
        if (runEnded != nullptr) WaitForSingleObject(runEnded, 4000);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) arguments.push_back(maze::Narrow(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    const Utf8Console console;
    runEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(Stop, TRUE);
    const int status = MazegenMain(argc, pointers.data());
    if (runEnded != nullptr) SetEvent(runEnded);
    return status;
}

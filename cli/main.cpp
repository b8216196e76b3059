// mazegen: makes maze pictures from the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "maze/platform.h"
#include "maze/run.h"
#include "maze/formats.h"
#include "maze/save_file.h"
#include "maze/stop.h"
#ifdef MAZE_HAVE_CAIRO
#include "maze/cairo_table.h"
#endif

#include "mazegen.h"
#include "messages.h"
#include "options.h"

namespace {

using mazegen::Text;

// Output that cannot be written is an error too: standard output is flushed
// and checked at exit, a failure is told on standard error and the status
// becomes 1 (files already written stay).
// A write that failed before, its errno in writeError, is told with its
// reason too.
int ExitStatus(int status, int writeError = 0) {
    const bool flushed = std::fflush(stdout) == 0;
    const int error = flushed ? writeError : errno;
    if (!flushed || std::ferror(stdout)) {
        if (error == 0)
            std::fprintf(stderr, "mazegen: %s\n", Text("標準出力に書き込めません"));
        else
            std::fprintf(stderr, "mazegen: %s\n", Text("標準出力に書き込めません (%1$s)", std::strerror(error)).c_str());
        if (status == 0) status = 1;
    }
    if ((std::fflush(stderr) != 0 || std::ferror(stderr)) && status == 0) status = 1;
    return status;
}

// A run stopped from outside: that it was, and which files it made, those
// of a run of many files by their number and the first and last name.
std::string StoppedText(const std::vector<std::string>& made) {
    if (made.empty()) return std::string(Text("中断しました。ファイルは作成していません。"));
    if (made.size() == 1) return Text("中断しました。作成したファイル: %1$s", made.front());
    return Text("中断しました。作成したファイル %1$s 個: %2$s から %3$s まで", std::to_string(made.size()), made.front(),
                made.back());
}

}  // namespace

int MazegenMain(int argc, char** argv) {
#ifdef MAZE_HAVE_CAIRO
    // pdf and png join the table before the options read it.
    maze::RegisterCairoFormats();
#endif
    mazegen::SetLanguage(mazegen::LanguageArgument(argc, argv).value_or(mazegen::LanguageFromEnvironment()));
    mazegen::Options options;
    try {
        options = mazegen::ParseArguments(argc, argv);
    } catch (const mazegen::UsageError& error) {
        std::fputs(mazegen::UsageErrorLines(error).c_str(), stderr);
        return ExitStatus(2);
    }
    if (options.help) {
        // A text longer than the stream's buffer reaches the file during
        // fputs, so a failure's reason is known there rather than at the flush.
        const bool written = std::fputs(mazegen::UsageText().c_str(), stdout) != EOF;
        return ExitStatus(0, written ? 0 : errno);
    }
    if (options.version) {
        std::printf("mazegen %s\n", mazegen::Version);
        return ExitStatus(0);
    }

    // The files the run has put in place, for the message of a run stopped.
    std::vector<std::string> made;
    try {
        maze::RunEnvironment environment;
        environment.made = [&made](const std::string& fileName) { made.push_back(fileName); };
        if (options.seed) environment.seed = [seed = *options.seed] { return seed; };
        environment.finished = [](const maze::RunReport&) { std::printf("%s\n", Text("作成しました。")); };
        const maze::Moment moment = maze::CurrentLocalMoment();
        maze::RunMazes(mazegen::RunSettingsOf(options), mazegen::OutputFolder(options), moment, environment);
    } catch (const maze::ERunStopped& stopped) {
        std::fprintf(stderr, "mazegen: %s\n", StoppedText(made).c_str());
        return ExitStatus(stopped.Status());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mazegen: %s\n", mazegen::ErrorText(error).c_str());
        return ExitStatus(1);
    }
    return ExitStatus(0);
}

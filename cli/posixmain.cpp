// The arguments arrive in the locale's encoding, which is UTF-8 wherever file names are.
#include <signal.h>

#include "maze/stop.h"
#include "mazegen.h"

namespace {

// The run stops at its next write or maze, its unfinished file removed, and
// the program ends with 128 and the signal's number, as a shell reports a
// program the signal ended. The handler lasts for one signal: a second one
// ends the program at once.
void Stop(int signal) { maze::RequestStop(128 + signal); }

void StopOn(int signal) {
    struct sigaction action {};
    // A signal ignored from the start (nohup's SIGHUP, SIGINT in a background
    // job) stays ignored, as the one who started the program asked.
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
    action = {};
    action.sa_handler = Stop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write that waits ends, so that the stop is seen.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // A file that reaches the file-size limit is then a write error with its
    // message, not a silent end by the signal.
    signal(SIGXFSZ, SIG_IGN);
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) StopOn(stop);
    return MazegenMain(argc, argv);
}

// A request from outside the run to stop it (a signal, Ctrl+C, the console
// closing): the front end's handler records it, and the run, at its next
// write or maze, ends with ERunStopped, its unfinished files removed.
#pragma once

#include <stdexcept>

namespace maze {

// Records a request to stop, with the exit status the program then ends
// with (130 for SIGINT, say). Safe to call from a signal handler or another
// thread; the first request's status stands.
void RequestStop(int status) noexcept;

// The status of the request to stop, or 0 when none was made.
int StopRequested() noexcept;

// Throws ERunStopped when a stop was requested.
void StopIfRequested();

// The run was stopped at a request from outside before its end.
class ERunStopped : public std::runtime_error {
public:
    explicit ERunStopped(int status);

    // The exit status asked for with the request.
    int Status() const noexcept { return status_; }

private:
    int status_;
};

}  // namespace maze

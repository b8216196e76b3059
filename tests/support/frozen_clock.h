// A child process whose wall clock stands still at one moment (UTC), for
// runs that must take the same time stamp however slowly they start.
#pragma once

#include <string>

#ifndef _WIN32
namespace test {

// The environment to put before a command in a shell: libfaketime loaded
// into that one program, without the faketime wrapper and the semaphore it
// shares between processes. The monotonic clock, which timed waits read,
// stays real. In the sanitizer build the run-time accepts the library loaded
// ahead of it, and the leak check at exit is left to the runs of a real
// clock: under libfaketime it ends in a fatal futex error once cairo has run.
inline std::string FrozenClock(const std::string& moment) {
    return "LD_PRELOAD=" FAKETIME_LIBRARY " FAKETIME='" + moment +
           "' FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=UTC ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 ";
}

}  // namespace test
#endif

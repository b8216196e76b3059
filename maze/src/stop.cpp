#include "maze/stop.h"

#include <atomic>

namespace maze {

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void RequestStop(int status) noexcept {
    int none = 0;
    requested.compare_exchange_strong(none, status);
}

int StopRequested() noexcept { return requested.load(std::memory_order_relaxed); }

void StopIfRequested() {
    if (const int status = StopRequested()) throw ERunStopped(status);
}

ERunStopped::ERunStopped(int status) : std::runtime_error("中断しました。"), status_(status) {}

}  // namespace maze

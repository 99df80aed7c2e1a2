#include "console/writes_in_flight.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace kw {
namespace {

std::atomic<int> gWritesInFlight{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

long millisecondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
}

}  // namespace

void writeHandedOver() noexcept {
    gWritesInFlight.fetch_add(1);
}

void writeEnded() noexcept {
    gWritesInFlight.fetch_sub(1);
}

int writesInFlight() noexcept {
    return gWritesInFlight.load();
}

void waitForWritesBeforeSignalExit() noexcept {
    // Only clock_gettime and nanosleep, both safe in a handler; a millisecond between looks
    // costs nothing next to the write itself.
    const int saved = errno;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (gWritesInFlight.load() > 0 && millisecondsSince(start) < kSignalWaitForWritesMs) {
        const timespec step{0, 1000000};
        nanosleep(&step, nullptr);
    }
    errno = saved;
}

}  // namespace kw

/*
 * The first holder points both descriptors at /dev/null and keeps duplicates of the real ones; the
 * last one out puts them back, under one mutex-guarded count shared by all threads.
 */
#include "console/term/quiet_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace kw::term {

namespace {

constexpr int kFds[2] = {STDOUT_FILENO, STDERR_FILENO};

struct Hush {
    std::mutex mutex;
    int holders = 0;
    int saved[2] = {-1, -1};
};

Hush& hush() {
    static Hush h;
    return h;
}

}  // namespace

QuietOutput::QuietOutput() {
    Hush& h = hush();
    const std::lock_guard lock(h.mutex);
    if (h.holders++ > 0) return;
    // Text buffered before the hush still reaches the real output.
    std::fflush(stdout);
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    for (int i = 0; i < 2; ++i) {
        h.saved[i] = ::fcntl(kFds[i], F_DUPFD_CLOEXEC, 3);
        if (h.saved[i] >= 0) ::dup2(null, kFds[i]);
    }
    ::close(null);
}

QuietOutput::~QuietOutput() {
    Hush& h = hush();
    const std::lock_guard lock(h.mutex);
    if (--h.holders > 0) return;
    // Text buffered during the hush goes to /dev/null, not onto the screen afterwards.
    std::fflush(stdout);
    std::fflush(stderr);
    for (int i = 0; i < 2; ++i) {
        // No duplicate was kept, so this descriptor was never redirected.
        if (h.saved[i] < 0) continue;
        ::dup2(h.saved[i], kFds[i]);
        ::close(h.saved[i]);
        h.saved[i] = -1;
    }
}

}  // namespace kw::term

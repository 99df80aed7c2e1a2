/*
 * Hands the terminal calls straight to the system, leaving errno for the caller to read, and adds
 * one loop that writes a whole buffer. That loop calls write and poll through the object it is
 * given, so an override decides how each step ends.
 */
#include "console/term/system_calls.h"

#include <unistd.h>

#include <cerrno>

namespace kw::term {

bool SystemCalls::isTerminal(int fd) {
    return ::isatty(fd) == 1;
}

ssize_t SystemCalls::read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t SystemCalls::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int SystemCalls::poll(pollfd* fds, nfds_t count, int timeoutMs) {
    return ::poll(fds, count, timeoutMs);
}

int SystemCalls::ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
    return ::ppoll(fds, count, timeout, mask);
}

int SystemCalls::windowSize(int fd, winsize* size) {
    return ::ioctl(fd, TIOCGWINSZ, size);
}

int SystemCalls::getAttributes(int fd, termios* settings) {
    return ::tcgetattr(fd, settings);
}

int SystemCalls::setAttributes(int fd, int when, const termios* settings) {
    return ::tcsetattr(fd, when, settings);
}

pid_t SystemCalls::sessionOf(int fd) {
    return ::tcgetsid(fd);
}

SystemCalls& realSystemCalls() {
    static SystemCalls calls;
    return calls;
}

bool writeFully(SystemCalls& calls, int fd, const char* data, std::size_t size) {
    // A terminal that stays full this long is not being read: giving up loses one frame, and
    // the next one draws whatever it missed.
    constexpr int kFullWaitMs = 1000;
    // If write takes 4 of 10 bytes, data moves on by 4 and the next round offers the other 6. A
    // size of zero succeeds without a call.
    while (size > 0) {
        const ssize_t n = calls.write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{fd, POLLOUT, 0};
            int ready = -1;
            // An interrupted poll starts over with the full wait, so signals can stretch it past
            // kFullWaitMs.
            do {
                ready = calls.poll(&out, 1, kFullWaitMs);
            } while (ready < 0 && errno == EINTR);
            // Zero means the wait ran out. Poll reports errors and hang-ups unasked, with a
            // positive result, so revents is checked too.
            if (ready <= 0 || (out.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
            continue;
        }
        return false;  // EIO, a hang-up, or a write of nothing
    }
    return true;
}

}  // namespace kw::term

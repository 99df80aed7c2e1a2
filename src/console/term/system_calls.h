#pragma once
// The terminal's system calls behind one seam, so that tests can make any of them fail the way
// a real terminal does (EINTR, EIO, EAGAIN, a short write, a hang-up) without a terminal.

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>
#include <time.h>

#include <cstddef>

namespace kw::term {

class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    virtual bool isTerminal(int fd);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int poll(pollfd* fds, nfds_t count, int timeoutMs);
    virtual int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask);
    virtual int windowSize(int fd, winsize* size);  // ioctl TIOCGWINSZ
    virtual int getAttributes(int fd, termios* settings);
    virtual int setAttributes(int fd, int when, const termios* settings);
    virtual pid_t sessionOf(int fd);  // tcgetsid: the session the terminal belongs to
};

// The calls as the kernel answers them.
SystemCalls& realSystemCalls();

// Writes all of `data`, going on after an interruption, a short write or a full buffer.
// Returns false when the terminal refuses the bytes for good (EIO, a hang-up).
bool writeFully(SystemCalls& calls, int fd, const char* data, std::size_t size);

}  // namespace kw::term

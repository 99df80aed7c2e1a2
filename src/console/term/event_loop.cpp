// The session's turn in the game's loop: the clock, the keys read from standard input, the
// wait that gives the processor away until a key, a deadline or a signal, and the page shown.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <utility>

#include "console/term/signal_handlers.h"
#include "console/term/terminal.h"
#include "console/term/terminfo.h"

namespace kw::term {
namespace {

signals::TerminalState& g = signals::terminal;

// How long a wait without a deadline sleeps when the poll itself fails, before it tries again.
constexpr double kBrokenPollPauseSeconds = 0.5;

timespec timespecOf(double seconds) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    return ts;
}

}  // namespace

void TerminalSession::readPaneSize() {
    winsize ws{};
    if (calls_.windowSize(g.tty, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        pane_ = PaneSize{ws.ws_row, ws.ws_col};
        return;
    }
    // No size from the terminal driver: the size its description gives.
    pane_ = PaneSize{terminfo::number("lines"), terminfo::number("cols")};
}

double TerminalSession::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double TerminalSession::secondsSinceMidnight() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(ts.tv_nsec) / 1e9;
}

void TerminalSession::readInput(KeyQueue& keys, std::optional<short> polled) {
    for (int round = 0; round < 16; ++round) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (round == 0 && polled) {
            // The wait's own poll has just answered for standard input: asking again would
            // only cost the key's answer another system call.
            in.revents = *polled;
            if (in.revents == 0) break;
        } else {
            const int ready = calls_.poll(&in, 1, 0);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
        }
        if (in.revents & POLLNVAL) signals::endAsHangUp(calls_);
        // Hung up with nothing left to read.
        if (!(in.revents & POLLIN)) signals::endAsHangUp(calls_);
        char buffer[4096];
        const ssize_t n = calls_.read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) signals::endAsHangUp(calls_);  // end of file or EIO: the terminal is gone
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now(), keys);
        actOnSignalKeys(keys);
        if (static_cast<std::size_t>(n) < sizeof buffer) break;
    }
    decoder_.tick(now(), keys);
    actOnSignalKeys(keys);
}

void TerminalSession::actOnSignalKeys(KeyQueue& keys) {
    while (const std::optional<SignalKey> key = decoder_.takeSignal()) {
        // The same signal the terminal would have sent, so that it ends or stops the game by
        // the same road: the terminal given back, and the status a shell expects.
        switch (*key) {
            case SignalKey::interrupt:
                raise(SIGINT);
                break;
            case SignalKey::quit:
                raise(SIGQUIT);
                break;
            case SignalKey::suspend:
                if (g.canBeStopped) raise(SIGTSTP);
                break;
        }
        decoder_.tick(now(), keys);
    }
}

void TerminalSession::drainWakeups() {
    if (g.wakeRead < 0) return;
    char drain[64];
    while (calls_.read(g.wakeRead, drain, sizeof drain) > 0) {
    }
}

void TerminalSession::handleWakeups() {
    // The handlers set their flag before they write to the pipe: without a flag there is
    // nothing to drain, and a wait that finds the pipe readable drains it itself.
    if (g.resized || g.resumed) drainWakeups();
    bool redraw = false;
    if (g.resized) {
        g.resized = 0;
        readPaneSize();
        redraw = true;
    }
    if (g.resumed) {
        // The stop gave the terminal back with its cursor showing and plain attributes: the
        // page is drawn again whole, and the cursor hidden or shaped again.
        g.resumed = 0;
        redraw = true;
    }
    if (redraw && presenter_) {
        presenter_->invalidate();
        presentFrame(shown_);
    }
}

void TerminalSession::collectKeys(KeyQueue& keys) {
    handleWakeups();
    readInput(keys);
}

void TerminalSession::waitUntil(double deadline, WakeOn wake, KeyQueue& keys) {
    const std::uint64_t before = keys.arrivals();
    // The page has been shown and the game has nothing to do for now: the time to get the
    // presenter's strings ready for the answers to come.
    if (presenter_) presenter_->prepare();
    std::optional<short> stdinEvents;  // what the last poll of the wait found on standard input
    for (;;) {
        handleWakeups();
        readInput(keys, std::exchange(stdinEvents, std::nullopt));
        if (wake != WakeOn::time && keys.arrivals() != before) return;
        const double t = now();
        if (t >= deadline) return;
        double until = deadline;
        if (auto held = decoder_.deadline()) until = std::min(until, *held);
        // Without a deadline the poll has no timeout: a key, a signal or a resize ends it.
        const bool timed = std::isfinite(until);
        const timespec ts = timespecOf(timed ? std::max(0.0, until - t) : 0.0);
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g.wakeRead, POLLIN, 0}};
        const int ready =
            calls_.ppoll(fds, g.wakeRead >= 0 ? 2 : 1, timed ? &ts : nullptr, nullptr);
        if (ready < 0 && errno != EINTR) {
            // Never spin on a broken poll.
            const timespec pause = timed ? ts : timespecOf(kBrokenPollPauseSeconds);
            nanosleep(&pause, nullptr);
        }
        if (ready > 0 && (fds[1].revents & POLLIN)) drainWakeups();
        if (ready >= 0) stdinEvents = fds[0].revents;
    }
}

void TerminalSession::present(const TextScreen& screen) {
    // Copied straight into the frame kept for repaints: a key's answer copies the page once.
    shown_.assign(screen);
    presentFrame(shown_);
}

void TerminalSession::presentFrame(const Frame& frame) {
    if (&frame != &shown_) shown_ = frame;
    if (closed_ || !presenter_) return;
    const std::string bytes = presenter_->update(frame, pane_);
    if (bytes.empty()) return;
    // A terminal that refused the bytes shows something else now: the next update draws whole.
    if (!writeFully(calls_, g.tty, bytes.data(), bytes.size())) presenter_->invalidate();
}

}  // namespace kw::term

// The terminal session over system calls that fail as a real terminal's do: interrupted,
// refused for now, written in part, broken, hung up. The calls are scripted; no terminal is
// needed, and the terminfo entry is xterm's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/keyboard.h"
#include "console/term/terminal.h"

namespace {

using kw::term::SetUpFailure;
using kw::term::SystemCalls;
using kw::term::TerminalSession;

// One scripted answer of a call: its result and the error number it leaves.
struct Result {
    ssize_t value = 0;
    int error = 0;
    std::string data;   // for read: the bytes it delivers
    short revents = 0;  // for poll
};
Result fails(int error) {
    return Result{-1, error, "", 0};
}
Result takes(ssize_t bytes) {
    return Result{bytes, 0, "", 0};
}
Result delivers(const std::string& data) {
    return Result{static_cast<ssize_t>(data.size()), 0, data, 0};
}
Result ready(short revents) {
    return Result{1, 0, "", revents};
}

class ScriptedCalls : public SystemCalls {
public:
    bool terminal = true;
    int getAttributesError = 0;  // non-zero: tcgetattr fails with it
    int setAttributesError = 0;  // non-zero: the first tcsetattr fails with it
    std::deque<Result> writes;   // answers to write, in order; then every write succeeds whole
    std::deque<Result> reads;    // answers to read of standard input; then EAGAIN
    std::deque<Result> polls;    // answers to poll; then nothing ready
    std::string written;
    std::vector<termios> settingsSet;
    int writeCalls = 0;

    bool isTerminal(int) override { return terminal; }
    int getAttributes(int, termios* settings) override {
        if (getAttributesError) return errno = getAttributesError, -1;
        *settings = termios{};
        settings->c_lflag = ICANON | ECHO | ISIG;
        settings->c_iflag = ICRNL | IXON;
        settings->c_oflag = OPOST | ONLCR;
        return 0;
    }
    int setAttributes(int, int, const termios* settings) override {
        if (setAttributesError && settingsSet.empty()) return errno = setAttributesError, -1;
        settingsSet.push_back(*settings);
        return 0;
    }
    ssize_t write(int, const void* data, std::size_t size) override {
        ++writeCalls;
        Result r;
        if (!writes.empty()) {
            r = writes.front();
            writes.pop_front();
        } else {
            r.value = static_cast<ssize_t>(size);
        }
        if (r.value < 0) return errno = r.error, -1;
        const std::size_t n = std::min(size, static_cast<std::size_t>(r.value));
        written.append(static_cast<const char*>(data), n);
        return static_cast<ssize_t>(n);
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override {
        if (fd != STDIN_FILENO || reads.empty()) return errno = EAGAIN, -1;
        Result r = reads.front();
        reads.pop_front();
        if (r.value < 0) return errno = r.error, -1;
        const std::size_t n = std::min(size, r.data.size());
        std::copy_n(r.data.data(), n, static_cast<char*>(buffer));
        return static_cast<ssize_t>(n);
    }
    int poll(pollfd* fds, nfds_t, int) override {
        if (polls.empty()) return 0;
        Result r = polls.front();
        polls.pop_front();
        if (r.value < 0) return errno = r.error, -1;
        fds[0].revents = r.revents;
        return static_cast<int>(r.value);
    }
    // Each wait's timeout in seconds, none for a wait without one; then what happens meanwhile.
    std::vector<std::optional<double>> ppollTimeouts;
    std::function<void()> duringPpoll;
    std::optional<short> ppollFinds;  // what every wait then finds on standard input
    // Standard input is found readable once a read is scripted.
    int ppoll(pollfd* fds, nfds_t, const timespec* timeout, const sigset_t*) override {
        std::optional<double> seconds;
        if (timeout)
            seconds =
                static_cast<double>(timeout->tv_sec) + static_cast<double>(timeout->tv_nsec) / 1e9;
        ppollTimeouts.push_back(seconds);
        if (duringPpoll) duringPpoll();
        if (ppollFinds) {
            fds[0].revents = *ppollFinds;
            return 1;
        }
        fds[0].revents = reads.empty() ? 0 : POLLIN;
        return reads.empty() ? 0 : 1;
    }
    pid_t sessionOf(int) override { return getsid(0); }  // the game's own terminal
    int windowSize(int, winsize* size) override {
        *size = winsize{};
        size->ws_row = 25;
        size->ws_col = 40;
        return 0;
    }
};

class Session : public ::testing::Test {
protected:
    void SetUp() override { setenv("TERM", "xterm-256color", 1); }

    std::unique_ptr<TerminalSession> open() {
        auto opened = TerminalSession::open(calls);
        if (auto* failure = std::get_if<SetUpFailure>(&opened)) {
            ADD_FAILURE() << failure->message;
            return nullptr;
        }
        return std::move(std::get<std::unique_ptr<TerminalSession>>(opened));
    }
    SetUpFailure refusal() {
        auto opened = TerminalSession::open(calls);
        if (auto* failure = std::get_if<SetUpFailure>(&opened)) return *failure;
        ADD_FAILURE() << "the session opened";
        return {};
    }
    static struct sigaction handlerOf(int sig) {
        struct sigaction now {};
        sigaction(sig, nullptr, &now);
        return now;
    }

    ScriptedCalls calls;
};

TEST_F(Session, SetsTheKeysModesAndGivesTheFoundSettingsBack) {
    auto session = open();
    ASSERT_TRUE(session);
    ASSERT_EQ(calls.settingsSet.size(), 1u);
    const termios playing = calls.settingsSet[0];
    EXPECT_EQ(playing.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(playing.c_lflag & ISIG, 0u) << "Ctrl-C, Ctrl-Z and Ctrl-\\ stay signals";
    EXPECT_EQ(playing.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(playing.c_oflag & ONLCR, 0u);
    EXPECT_NE(calls.written.find("\x1b[?1049h"), std::string::npos) << "the alternate screen";
    session->close();
    ASSERT_EQ(calls.settingsSet.size(), 2u);
    EXPECT_EQ(calls.settingsSet[1].c_lflag, ICANON | ECHO | ISIG);
    EXPECT_NE(calls.written.find("\x1b[?1049l"), std::string::npos) << "back to the main screen";
    EXPECT_EQ(handlerOf(SIGINT).sa_handler, SIG_DFL);
}

// A failure half-way through the set-up undoes exactly what was done, and says why.
TEST_F(Session, NotATerminalIsRefusedUntouched) {
    calls.terminal = false;
    const SetUpFailure f = refusal();
    EXPECT_EQ(f.message, "kalderwinkle: standard input and output must be a terminal");
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(calls.writeCalls, 0);
}

TEST_F(Session, UnreadableSettingsAreReportedAndNothingIsChanged) {
    calls.getAttributesError = EIO;
    const SetUpFailure f = refusal();
    EXPECT_EQ(f.message, "kalderwinkle: cannot read the terminal's settings: Input/output error");
    EXPECT_EQ(f.status, 1);
    EXPECT_TRUE(calls.settingsSet.empty());
    EXPECT_EQ(calls.writeCalls, 0);
    EXPECT_EQ(handlerOf(SIGINT).sa_handler, SIG_DFL);
}

TEST_F(Session, RefusedSettingsUndoTheHandlersAndSendNothing) {
    calls.setAttributesError = EIO;
    const SetUpFailure f = refusal();
    EXPECT_EQ(f.message, "kalderwinkle: cannot set the terminal's settings: Input/output error");
    EXPECT_TRUE(calls.settingsSet.empty()) << "nothing was set, so nothing is set back";
    EXPECT_EQ(calls.writeCalls, 0);
    EXPECT_EQ(handlerOf(SIGINT).sa_handler, SIG_DFL);
    EXPECT_EQ(handlerOf(SIGWINCH).sa_handler, SIG_DFL);
}

TEST_F(Session, UnknownTerminalIsRefused) {
    setenv("TERM", "kw-no-such-terminal", 1);
    EXPECT_EQ(refusal().message,
              "kalderwinkle: this terminal (TERM=kw-no-such-terminal) is not known");
    EXPECT_EQ(calls.writeCalls, 0);
}

// Every frame arrives whole, whatever the writes do on the way.
TEST_F(Session, FrameArrivesWholeThroughInterruptedShortAndFullWrites) {
    auto session = open();
    ASSERT_TRUE(session);
    kw::term::Frame frame;
    frame.cursorVisible = false;
    const std::string title = "interrupted, short and refused writes";
    for (std::size_t i = 0; i < title.size(); ++i)
        frame.cells[0][i] = kw::Cell{static_cast<std::uint8_t>(title[i]), 15, 0};
    const std::size_t before = calls.written.size();
    calls.writes = {fails(EINTR), takes(5), fails(EAGAIN), takes(3), fails(EINTR)};
    calls.polls = {ready(POLLOUT)};
    session->presentFrame(frame);
    const std::string sent = calls.written.substr(before);
    EXPECT_NE(sent.find(title), std::string::npos) << sent;
    // Once drawn, the same frame sends nothing more.
    session->presentFrame(frame);
    EXPECT_EQ(calls.written.size(), before + sent.size());
}

TEST_F(Session, BrokenWriteRepaintsWholeNextTime) {
    auto session = open();
    ASSERT_TRUE(session);
    kw::term::Frame frame;
    frame.cells[0][0] = kw::Cell{'A', 7, 0};
    calls.writes = {fails(EIO)};
    session->presentFrame(frame);
    const std::size_t before = calls.written.size();
    session->presentFrame(frame);
    EXPECT_NE(calls.written.find("\x1b[2J", before), std::string::npos)
        << "cleared and drawn again";
}

TEST_F(Session, KeysComeThroughInterruptionsAndEmptyReads) {
    auto session = open();
    ASSERT_TRUE(session);
    calls.polls = {fails(EINTR), ready(POLLIN), ready(POLLIN)};
    calls.reads = {fails(EINTR), delivers("x")};
    kw::KeyQueue keys;
    session->collectKeys(keys);
    EXPECT_EQ(keys.poll().pcForm(), "x");
}

// A wait with no deadline sleeps in the poll until a key (or a signal) comes, with no timeout
// that would wake the game for nothing; a wait with one sleeps for the time left.
TEST_F(Session, AWaitWithoutADeadlineSleepsUntilAKeyComes) {
    auto session = open();
    ASSERT_TRUE(session);
    calls.duringPpoll = [&] { calls.reads = {delivers("k")}; };
    kw::KeyQueue keys;
    session->waitUntil(kw::kNoDeadline, kw::WakeOn::idleKeyWait, keys);
    session->waitUntil(session->now() + 30, kw::WakeOn::idleKeyWait, keys);
    ASSERT_EQ(calls.ppollTimeouts.size(), 2u);
    EXPECT_FALSE(calls.ppollTimeouts[0]);
    ASSERT_TRUE(calls.ppollTimeouts[1]);
    EXPECT_NEAR(*calls.ppollTimeouts[1], 30, 1);
    EXPECT_EQ(keys.poll().pcForm(), "k");
    EXPECT_EQ(keys.poll().pcForm(), "k");
}

// A terminal that hangs up or breaks ends the game as a hang-up does, never in a spin.
void readAfter(ScriptedCalls& calls, const Result& poll) {
    calls.polls = {poll};
    calls.reads = {fails(EIO)};
    auto opened = TerminalSession::open(calls);
    kw::KeyQueue keys;
    std::get<std::unique_ptr<TerminalSession>>(opened)->collectKeys(keys);
    std::exit(0);
}

// The same when the wait's own poll finds the hang-up, as it does while the game waits for a key.
void waitThrough(ScriptedCalls& calls, short found) {
    calls.ppollFinds = found;
    calls.reads = {fails(EIO)};
    auto opened = TerminalSession::open(calls);
    kw::KeyQueue keys;
    std::get<std::unique_ptr<TerminalSession>>(opened)->waitUntil(kw::kNoDeadline,
                                                                  kw::WakeOn::idleKeyWait, keys);
    std::exit(0);
}

TEST_F(Session, HangUpOrBrokenReadEndsAsAHangUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readAfter(calls, ready(POLLHUP)), ::testing::KilledBySignal(SIGHUP), "");
    EXPECT_EXIT(readAfter(calls, ready(POLLIN)), ::testing::KilledBySignal(SIGHUP), "");
    EXPECT_EXIT(waitThrough(calls, POLLHUP), ::testing::KilledBySignal(SIGHUP), "");
    EXPECT_EXIT(waitThrough(calls, POLLIN), ::testing::KilledBySignal(SIGHUP), "");
}

}  // namespace

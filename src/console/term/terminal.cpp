#include "console/term/terminal.h"

#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "console/writes_in_flight.h"

// term.h names every capability as a macro; these clash with names of our own.
#undef lines
#undef columns

namespace kw::term {
namespace {

// Everything a signal handler may touch: plain data, prepared before any handler is installed.
struct SignalState {
    // A descriptor of our own for the terminal, taken from standard output at start: the
    // settings are read and given back through it, so that closing or replacing standard input
    // (or output) under the game cannot leave the terminal raw.
    int tty = -1;
    termios found{};      // the tty settings as the program found them
    termios playing{};    // the settings while the game runs, for resuming after a stop
    char restore[256]{};  // resets the attributes, shows the cursor, leaves the alternate screen
    std::size_t restoreLength = 0;
    char resume[128]{};  // enters the alternate screen again after a stop
    std::size_t resumeLength = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t resumed = 0;
};
SignalState g;
TerminalSession* gSession = nullptr;
// Whether a suspend key read by the game itself may stop it (see the set-up).
bool gCanBeStopped = true;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction gOldActions[NSIG];

// Safe inside a signal handler: only write(2).
void writeFromHandler(const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(g.tty, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void wake(char why) {
    if (g.wakeWrite >= 0) {
        const int saved = errno;
        [[maybe_unused]] ssize_t n = ::write(g.wakeWrite, &why, 1);
        errno = saved;
    }
}

// Safe inside a signal handler: only write(2) and tcsetattr.
void restoreFromHandler() {
    if (!g.active) return;
    writeFromHandler(g.restore, g.restoreLength);
    tcsetattr(g.tty, TCSANOW, &g.found);
}

void setDefaultAndRaise(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

// The text the program wants on standard output after the game, kept ready for a signal that
// ends it: the handler can only write what is already there. Two buffers, so that the handler
// always finds a whole text while the next is being put in the other.
constexpr std::size_t kTextAfterSignalBytes = 4096;
char gTextAfterSignal[2][kTextAfterSignalBytes]{};
std::size_t gTextAfterSignalLength[2]{};
volatile sig_atomic_t gTextAfterSignalReady = -1;

bool endsTheGameWithWords(int sig) {
    return sig == SIGINT || sig == SIGTERM || sig == SIGHUP;
}

// Safe inside a signal handler: write(2) only. The text goes through the terminal's own
// descriptor, as standard output was at start: standard output itself may be pointed at
// /dev/null for the moment while the speaker opens its device.
void writeTextAfterSignal() {
    waitForWritesBeforeSignalExit();
    const int ready = gTextAfterSignalReady;
    if (ready < 0) return;
    writeFromHandler(gTextAfterSignal[ready], gTextAfterSignalLength[ready]);
}

void onFatal(int sig) {
    const bool wasActive = g.active != 0;
    restoreFromHandler();
    g.active = 0;
    if (wasActive && endsTheGameWithWords(sig)) writeTextAfterSignal();
    setDefaultAndRaise(sig);
}

void onResize(int) {
    g.resized = 1;
    wake('w');
}

void onContinue(int) {
    if (!g.active) return;
    tcsetattr(g.tty, TCSANOW, &g.playing);
    writeFromHandler(g.resume, g.resumeLength);
    g.resumed = 1;
    wake('c');
}

void installHandler(int sig, void (*handler)(int));

void onStop(int sig) {
    const int saved = errno;
    restoreFromHandler();
    setDefaultAndRaise(sig);  // stops here until continued
    installHandler(SIGTSTP, onStop);
    onContinue(SIGCONT);
    errno = saved;
}

void installHandler(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(sig, &sa, nullptr);
}

std::string capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

bool flag(const char* name) {
    return tigetflag(const_cast<char*>(name)) > 0;
}

void append(char* out, std::size_t capacity, std::size_t& length, const std::string& text) {
    if (length + text.size() >= capacity) return;
    // The buffer is written out by its length, never read as a C string.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(out + length, text.data(), text.size());
    length += text.size();
}

TerminalStrings readTerminalStrings() {
    TerminalStrings s;
    s.cursorAddress = capability("cup");
    s.columnAddress = capability("hpa");
    s.rowAddress = capability("vpa");
    s.cursorRight = capability("cuf");
    s.cursorLeft = capability("cub");
    s.cursorDown = capability("cud");
    s.cursorUp = capability("cuu");
    s.cursorRightOne = capability("cuf1");
    s.cursorLeftOne = capability("cub1");
    s.cursorDownOne = capability("cud1");
    s.cursorUpOne = capability("cuu1");
    s.carriageReturn = capability("cr");
    s.clearScreen = capability("clear");
    s.plainAttributes = capability("sgr0");
    s.setAttributes = capability("sgr");
    s.bold = capability("bold");
    s.blink = capability("blink");
    s.reverse = capability("rev");
    s.foreground = capability("setaf");
    s.background = capability("setab");
    s.hideCursor = capability("civis");
    s.normalCursor = capability("cnorm");
    s.blockCursor = capability("cvvis");
    s.marginsOff = capability("rmam");
    s.marginsOn = capability("smam");
    s.colours = std::max(0, tigetnum(const_cast<char*>("colors")));
    s.autoMargins = flag("am");
    s.lateWrap = flag("xenl");
    s.backgroundErase = flag("bce");
    return s;
}

void addTerminfoKeys(KeyDecoder& decoder) {
    struct Named {
        const char* name;
        std::uint8_t scanCode;
    };
    static constexpr Named kKeys[] = {
        {"kf1", 59},
        {"kf2", 60},
        {"kf3", 61},
        {"kf4", 62},
        {"kf5", 63},
        {"kf6", 64},
        {"kf7", 65},
        {"kf8", 66},
        {"kf9", 67},
        {"kf10", 68},
        {"kf11", scan::kF11},
        {"kf12", scan::kF12},
        {"kpp", scan::kPageUp},
        {"knp", scan::kPageDown},
        {"khome", scan::kHome},
        {"kend", scan::kEnd},
        {"kich1", scan::kInsert},
        {"kdch1", scan::kDelete},
        {"kcbt", scan::kShiftTab},
        {"kcuu1", scan::kUp},
        {"kcud1", scan::kDown},
        {"kcuf1", scan::kRight},
        {"kcub1", scan::kLeft},
        {"kbeg", scan::kHome},
    };
    for (const Named& k : kKeys) {
        const std::string value = capability(k.name);
        if (!value.empty()) decoder.addSequence(value.c_str(), k.scanCode);
    }
}

// Whether the game's own process can be stopped and resumed by a shell: only with a
// controlling terminal. The system will not stop a process that nobody could continue.
bool hasControllingTerminal() {
    const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The key bytes that the terminal turns into signals, as its settings name them.
void teachSignalKeys(KeyDecoder& decoder, const termios& mode) {
    const auto byteOf = [&mode](int index) -> std::optional<std::uint8_t> {
        const cc_t c = mode.c_cc[index];
        if (c == _POSIX_VDISABLE) return std::nullopt;
        return static_cast<std::uint8_t>(c);
    };
    decoder.setSignalByte(SignalKey::interrupt, byteOf(VINTR));
    decoder.setSignalByte(SignalKey::quit, byteOf(VQUIT));
    decoder.setSignalByte(SignalKey::suspend, byteOf(VSUSP));
}

void atExitRestore() {
    if (gSession) gSession->close();
}

[[noreturn]] void terminalGone(SystemCalls& calls) {
    // The terminal has closed, or standard input was closed or replaced under the game: no key
    // can come any more. End as a hang-up would; the terminal itself is still given back
    // through our own descriptor of it.
    const bool wasActive = g.active != 0;
    if (g.active) {
        writeFully(calls, g.tty, g.restore, g.restoreLength);
        calls.setAttributes(g.tty, TCSANOW, &g.found);
    }
    g.active = 0;
    if (wasActive) writeTextAfterSignal();
    setDefaultAndRaise(SIGHUP);
    _exit(128 + SIGHUP);
}

std::string termName() {
    const char* name = std::getenv("TERM");
    return name ? name : "";
}

// Looks the terminal up before anything is sent to it or changed, so that a refusal leaves it
// untouched. Every page is drawn by moving the cursor to a cell: a terminal that cannot do that
// (TERM=dumb, a hard-copy terminal) would show a scroll of garbled rows.
std::optional<SetUpFailure> lookUpTerminal() {
    // setupterm's verdict: 1 for a hard-copy terminal, 0 for one that is not in the database.
    int verdict = 0;
    const bool known = setupterm(nullptr, STDOUT_FILENO, &verdict) == 0;  // 0 is OK
    if (!known && verdict != 1)
        return SetUpFailure{"kalderwinkle: this terminal (TERM=" + termName() + ") is not known",
                            1};
    if (!known || capability("cup").empty())
        return SetUpFailure{"kalderwinkle: this terminal (TERM=" + termName() +
                                ") cannot move its cursor to a given place, which the game needs",
                            1};
    return std::nullopt;
}

// How long a wait without a deadline sleeps when the poll itself fails, before it tries again.
constexpr double kBrokenPollPauseSeconds = 0.5;

timespec timespecOf(double seconds) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    return ts;
}

SetUpFailure failedCall(const char* what) {
    return SetUpFailure{std::string("kalderwinkle: cannot ") + what + ": " + std::strerror(errno),
                        1};
}

}  // namespace

OpenedSession TerminalSession::open(SystemCalls& calls) {
    if (!calls.isTerminal(STDIN_FILENO) || !calls.isTerminal(STDOUT_FILENO))
        return SetUpFailure{"kalderwinkle: standard input and output must be a terminal", 1};
    if (auto refused = lookUpTerminal()) return *refused;
    std::unique_ptr<TerminalSession> session(new TerminalSession(calls));
    if (auto failed = session->setUp()) return *failed;  // the destructor undoes the steps done
    return session;
}

TerminalSession::TerminalSession(SystemCalls& calls) : calls_(calls) {}

std::optional<SetUpFailure> TerminalSession::setUp() {
    g.tty = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (g.tty < 0) {
        g.tty = STDOUT_FILENO;
    } else {
        undo_.push_back([] {
            ::close(g.tty);
            g.tty = STDOUT_FILENO;
        });
    }
    if (calls_.getAttributes(g.tty, &g.found) != 0)
        return failedCall("read the terminal's settings");

    const TerminalStrings strings = readTerminalStrings();
    presenter_.emplace(strings);
    addTerminfoKeys(decoder_);
    teachSignalKeys(decoder_, g.found);
    g.restoreLength = g.resumeLength = 0;
    for (const std::string* part : {&strings.plainAttributes, &strings.normalCursor})
        append(g.restore, sizeof g.restore, g.restoreLength, *part);
    append(g.restore, sizeof g.restore, g.restoreLength, capability("op"));
    append(g.restore, sizeof g.restore, g.restoreLength, capability("rmcup"));
    const std::string enter = capability("smcup");
    append(g.resume, sizeof g.resume, g.resumeLength, enter);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) == 0) {
        g.wakeRead = pipeEnds[0];
        g.wakeWrite = pipeEnds[1];
        undo_.push_back([] {
            ::close(g.wakeRead);
            ::close(g.wakeWrite);
            g.wakeRead = g.wakeWrite = -1;
        });
    }

    // The handlers first, so that a signal during the rest of the set-up gives the terminal back.
    for (int sig : kFatalSignals) sigaction(sig, nullptr, &gOldActions[sig]);
    for (int sig : kOtherSignals) sigaction(sig, nullptr, &gOldActions[sig]);
    g.active = 1;
    for (int sig : kFatalSignals) installHandler(sig, onFatal);
    installHandler(SIGWINCH, onResize);
    installHandler(SIGTSTP, onStop);
    installHandler(SIGCONT, onContinue);
    undo_.push_back([] {
        g.active = 0;
        for (int sig : kFatalSignals) sigaction(sig, &gOldActions[sig], nullptr);
        for (int sig : kOtherSignals) sigaction(sig, &gOldActions[sig], nullptr);
    });

    // Keys one at a time, unechoed and untranslated (Enter stays 13, Ctrl-J 10); Ctrl-C, Ctrl-Z
    // and Ctrl-\ stay signals. Output flow control off: a Ctrl-S typed or pasted would stop
    // every update until a Ctrl-Q. Output untranslated, so that a line feed only moves down.
    g.playing = g.found;
    g.playing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    g.playing.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    g.playing.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
    g.playing.c_cc[VMIN] = 1;
    g.playing.c_cc[VTIME] = 0;
    // A terminal that is not the game's controlling one (the game was started with setsid, or
    // on another terminal's descriptors) would send its signals to whoever leads it, never to
    // the game: there the game reads those keys itself and sends the signals to itself.
    if (calls_.sessionOf(g.tty) != getsid(0)) {
        g.playing.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        gCanBeStopped = hasControllingTerminal();
    }
    if (calls_.setAttributes(g.tty, TCSANOW, &g.playing) != 0)
        return failedCall("set the terminal's settings");
    undo_.push_back([this] { calls_.setAttributes(g.tty, TCSADRAIN, &g.found); });

    const std::string start = enter + capability("civis");
    writeFully(calls_, g.tty, start.data(), start.size());
    undo_.push_back([this] { writeFully(calls_, g.tty, g.restore, g.restoreLength); });

    gSession = this;
    static bool atExitInstalled = false;
    if (!atExitInstalled) {
        std::atexit(atExitRestore);
        atExitInstalled = true;
    }
    readPaneSize();
    return std::nullopt;
}

TerminalSession::~TerminalSession() {
    close();
}

void TerminalSession::setTextAfterSignal(std::string_view text) {
    const int next = gTextAfterSignalReady == 0 ? 1 : 0;
    // A text too long for its buffer is cut after its last whole line.
    std::size_t length = std::min(text.size(), kTextAfterSignalBytes);
    if (length < text.size()) {
        const std::size_t lastLine = text.substr(0, length).rfind('\n');
        length = lastLine == std::string_view::npos ? 0 : lastLine + 1;
    }
    std::memcpy(gTextAfterSignal[next], text.data(), length);
    gTextAfterSignalLength[next] = length;
    gTextAfterSignalReady = next;
}

void TerminalSession::close() {
    if (closed_) return;
    closed_ = true;
    while (!undo_.empty()) {
        const auto step = std::move(undo_.back());
        undo_.pop_back();
        step();
    }
    if (gSession == this) gSession = nullptr;
}

void TerminalSession::readPaneSize() {
    winsize ws{};
    if (calls_.windowSize(g.tty, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        pane_ = PaneSize{ws.ws_row, ws.ws_col};
        return;
    }
    // No size from the terminal driver: the size its description gives.
    pane_ = PaneSize{std::max(0, tigetnum(const_cast<char*>("lines"))),
                     std::max(0, tigetnum(const_cast<char*>("cols")))};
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
        if (in.revents & POLLNVAL) terminalGone(calls_);
        if (!(in.revents & POLLIN)) terminalGone(calls_);  // hung up with nothing left to read
        char buffer[4096];
        const ssize_t n = calls_.read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) terminalGone(calls_);  // end of file or EIO: the terminal is gone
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
                if (gCanBeStopped) raise(SIGTSTP);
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

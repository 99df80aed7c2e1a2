// Taking the terminal over and giving it back: the session's steps, each with its undoing.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "console/term/signal_handlers.h"
#include "console/term/terminal.h"
#include "console/term/terminal_description.h"
#include "console/term/terminfo.h"

namespace kw::term {
namespace {

signals::TerminalState& g = signals::terminal;
TerminalSession* gSession = nullptr;

void append(char* out, std::size_t capacity, std::size_t& length, const std::string& text) {
    if (length + text.size() >= capacity) return;
    // The buffer is written out by its length, never read as a C string.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(out + length, text.data(), text.size());
    length += text.size();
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
    append(g.restore, sizeof g.restore, g.restoreLength, terminfo::text("op"));
    append(g.restore, sizeof g.restore, g.restoreLength, terminfo::text("rmcup"));
    const std::string enter = terminfo::text("smcup");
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
    signals::install();
    undo_.push_back([] { signals::uninstall(); });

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
        g.canBeStopped = hasControllingTerminal();
    }
    if (calls_.setAttributes(g.tty, TCSANOW, &g.playing) != 0)
        return failedCall("set the terminal's settings");
    undo_.push_back([this] { calls_.setAttributes(g.tty, TCSADRAIN, &g.found); });

    const std::string start = enter + terminfo::text("civis");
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
    signals::setTextAfterSignal(text);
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

}  // namespace kw::term

#include "console/term/signal_handlers.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/writes_in_flight.h"

namespace kw::term::signals {

TerminalState terminal;

namespace {

TerminalState& g = terminal;

// The signals whose default action ends the program: each gives the terminal back first,
// then ends the program as the signal would have, with its status. Those that the terminal
// and the game's own keys send, and the faults (a bad address, an illegal instruction ...),
// are always caught. The others are caught only when the program was started with their
// default action: one ignored by whoever started the game (nohup, a shell's background job),
// or handled by a library loaded into it, is left as it was found. SIGXFSZ is not here: the
// program ignores it, so that a write past the file-size limit fails as any other. The
// real-time signals are left as they are.
struct Fatal {
    int signal;
    bool always;
};
constexpr Fatal kFatalSignals[] = {
    {SIGHUP, true},     {SIGINT, true},   {SIGQUIT, true},  {SIGILL, true},  {SIGTRAP, true},
    {SIGABRT, true},    {SIGBUS, true},   {SIGFPE, true},   {SIGSEGV, true}, {SIGUSR1, false},
    {SIGUSR2, false},   {SIGPIPE, false}, {SIGALRM, false}, {SIGTERM, true}, {SIGXCPU, false},
    {SIGVTALRM, false}, {SIGPROF, false}, {SIGSYS, true},
};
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

}  // namespace

void install() {
    for (const Fatal& f : kFatalSignals) sigaction(f.signal, nullptr, &gOldActions[f.signal]);
    for (int sig : kOtherSignals) sigaction(sig, nullptr, &gOldActions[sig]);
    g.active = 1;
    for (const Fatal& f : kFatalSignals) {
        if (f.always || gOldActions[f.signal].sa_handler == SIG_DFL)
            installHandler(f.signal, onFatal);
    }
    installHandler(SIGWINCH, onResize);
    installHandler(SIGTSTP, onStop);
    installHandler(SIGCONT, onContinue);
}

void uninstall() {
    g.active = 0;
    for (const Fatal& f : kFatalSignals) sigaction(f.signal, &gOldActions[f.signal], nullptr);
    for (int sig : kOtherSignals) sigaction(sig, &gOldActions[sig], nullptr);
}

void setTextAfterSignal(std::string_view text) {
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

void endAsHangUp(SystemCalls& calls) {
    // The terminal itself is still given back through our own descriptor of it.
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

}  // namespace kw::term::signals

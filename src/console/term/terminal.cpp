#include "console/term/terminal.h"

#include <curses.h>
#include <term.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/cp437.h"

// ncurses defines these as macros; they clash with names in our own code.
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
    termios found{};     // the tty settings as the program found them
    termios playing{};   // the settings while the game runs, for resuming after a stop
    char restore[256]{}; // leaves the alternate screen, shows the cursor, resets colours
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
// Whether a suspend key read by the game itself may stop it (see the constructor).
bool gCanBeStopped = true;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction gOldActions[NSIG];

void writeAll(const char* data, std::size_t length) {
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
    writeAll(g.restore, g.restoreLength);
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

bool endsTheGameWithWords(int sig) { return sig == SIGINT || sig == SIGTERM || sig == SIGHUP; }

// Safe inside a signal handler: write(2) only. The text goes through the terminal's own
// descriptor, as standard output was at start: standard output itself may be pointed at
// /dev/null for the moment while the speaker opens its device.
void writeTextAfterSignal() {
    const int ready = gTextAfterSignalReady;
    if (ready < 0) return;
    writeAll(gTextAfterSignal[ready], gTextAfterSignalLength[ready]);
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
    writeAll(g.resume, g.resumeLength);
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

void appendCapability(char* out, std::size_t capacity, std::size_t& length, const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
    const std::size_t n = std::strlen(value);
    if (length + n >= capacity) return;
    // The buffer is written out by its length, never read as a C string.
    std::memcpy(out + length, value, n);  // NOLINT(bugprone-not-null-terminated-result)
    length += n;
}

void atExitRestore() {
    if (gSession) gSession->close();
}

// Without a UTF-8 locale the wide-character curses draws every glyph blank.
void chooseLocale() {
    auto isUtf8 = [] {
        const char* codeset = nl_langinfo(CODESET);
        return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    };
    if (std::setlocale(LC_ALL, "") && isUtf8()) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) && isUtf8()) return;
    }
}

// PC colour order (blue first) to curses order (red first).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class Palette { none, eight, sixteen };
Palette gPalette = Palette::none;

// With sixteen colours every combination has a pair of its own from 1 up, so even blank cells
// carry an explicit black background. Eight-colour terminals often offer only 64 pairs: there
// pair 0 is made light grey on black (assume_default_colors) and the combination that would have
// been 0 takes its number instead.
short pairNumber(int foreground, int background) {
    if (gPalette == Palette::sixteen) return static_cast<short>(background * 16 + foreground + 1);
    const int lightGrey = 7;
    int n = background * 8 + foreground;
    if (n == lightGrey) n = 0;
    else if (n == 0) n = lightGrey;
    return static_cast<short>(n);
}

attr_t blankAttributes() { return gPalette == Palette::none ? A_NORMAL : COLOR_PAIR(pairNumber(7, 0)); }

void setUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS > 128) gPalette = Palette::sixteen;
    else if (COLOR_PAIRS >= 64) gPalette = Palette::eight;
    // With sixteen colours no cell uses pair 0, so it can stay the terminal's own colours:
    // curses goes back to pair 0 after every update, and the way back is then shorter.
    if (gPalette == Palette::sixteen) assume_default_colors(-1, -1);
    else assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    if (gPalette == Palette::none) return;
    const int foregrounds = gPalette == Palette::sixteen ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < foregrounds; ++fg) {
            const short pair = pairNumber(fg, bg);
            if (pair == 0) continue;
            const short cfg = static_cast<short>(kCursesColour[fg & 7] + (fg >= 8 ? 8 : 0));
            init_pair(pair, cfg, kCursesColour[bg]);
        }
    }
}

void addTerminfoKeys(KeyDecoder& decoder) {
    struct Named {
        const char* name;
        std::uint8_t scanCode;
    };
    static constexpr Named kKeys[] = {
        {"kf1", 59},  {"kf2", 60},  {"kf3", 61},  {"kf4", 62},  {"kf5", 63},
        {"kf6", 64},  {"kf7", 65},  {"kf8", 66},  {"kf9", 67},  {"kf10", 68},
        {"kf11", scan::kF11}, {"kf12", scan::kF12},
        {"kpp", scan::kPageUp}, {"knp", scan::kPageDown}, {"khome", scan::kHome},
        {"kend", scan::kEnd}, {"kich1", scan::kInsert}, {"kdch1", scan::kDelete},
        {"kcbt", scan::kShiftTab}, {"kcuu1", scan::kUp}, {"kcud1", scan::kDown},
        {"kcuf1", scan::kRight}, {"kcub1", scan::kLeft}, {"kbeg", scan::kHome},
    };
    for (const Named& k : kKeys) {
        char* value = tigetstr(const_cast<char*>(k.name));
        if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
        decoder.addSequence(value, k.scanCode);
    }
}

// Without colours a blank on a background is drawn in reverse video, where the foreground's
// brightness shows: there every cell is compared whole.
bool isBlank(const Cell& cell) {
    return gPalette != Palette::none && cp437::toUnicode(cell.code) == U' ';
}

// Whether a cell drawn as `drawn` already shows `wanted`.
bool showsAs(const Cell& drawn, const Cell& wanted, bool exact) {
    if (drawn == wanted) return true;
    return !exact && isBlank(drawn) && isBlank(wanted) && drawn.background == wanted.background;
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

void terminalGone() {
    // The terminal has closed, or standard input was closed or replaced under the game: no key
    // can come any more. End as a hang-up would; the terminal itself is still given back
    // through our own descriptor of it.
    const bool wasActive = g.active != 0;
    restoreFromHandler();
    g.active = 0;
    if (wasActive) writeTextAfterSignal();
    setDefaultAndRaise(SIGHUP);
    _exit(128 + SIGHUP);
}

enum class TerminalAbility { unknown, noCursorAddressing, enough };

// Looks the terminal up before anything is sent to it or changed, so that a refusal leaves it
// untouched. Every page is drawn by moving the cursor to a cell: a terminal that cannot do that
// (TERM=dumb, a hard-copy terminal) would show a scroll of garbled rows.
TerminalAbility whatTerminalCanDo() {
    // setupterm's verdict: 1 for a hard-copy terminal, 0 for one that is not in the database.
    int verdict = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &verdict) != OK)
        return verdict == 1 ? TerminalAbility::noCursorAddressing : TerminalAbility::unknown;
    const char* move = tigetstr(const_cast<char*>("cup"));
    const bool canMove = move != nullptr && move != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);  // newterm sets up its own
    return canMove ? TerminalAbility::enough : TerminalAbility::noCursorAddressing;
}

}  // namespace

Frame Frame::of(const TextScreen& screen) {
    Frame f;
    const int page = screen.visiblePage();
    for (int r = 1; r <= TextScreen::kRows; ++r)
        for (int c = 1; c <= TextScreen::kColumns; ++c) f.cells[r - 1][c - 1] = screen.cell(page, r, c);
    int row = screen.pageCursorRow(page);
    int column = screen.pageCursorColumn(page);
    if (column > TextScreen::kColumns) {  // a full row: the cursor waits at the next row's start
        ++row;
        column = 1;
    }
    f.cursorRow = std::clamp(row, 1, TextScreen::kRows);
    f.cursorColumn = std::clamp(column, 1, TextScreen::kColumns);
    f.cursorVisible = screen.cursorVisible();
    f.cursorBlock = screen.cursorShapeLast() - screen.cursorShapeFirst() >= 3;
    return f;
}

std::unique_ptr<TerminalSession> TerminalSession::open() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kalderwinkle: standard input and output must be a terminal\n", stderr);
        std::exit(1);
    }
    const char* name = std::getenv("TERM");
    switch (whatTerminalCanDo()) {
        case TerminalAbility::unknown:
            std::fprintf(stderr, "kalderwinkle: this terminal (TERM=%s) is not known\n",
                         name ? name : "");
            std::exit(1);
        case TerminalAbility::noCursorAddressing:
            std::fprintf(stderr,
                         "kalderwinkle: this terminal (TERM=%s) cannot move its cursor to a given "
                         "place, which the game needs\n",
                         name ? name : "");
            std::exit(1);
        case TerminalAbility::enough:
            break;
    }
    return std::unique_ptr<TerminalSession>(new TerminalSession());
}

TerminalSession::TerminalSession() {
    chooseLocale();
    g.tty = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (g.tty < 0) g.tty = STDOUT_FILENO;
    tcgetattr(g.tty, &g.found);

    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        const char* name = std::getenv("TERM");
        std::fprintf(stderr, "kalderwinkle: this terminal (TERM=%s) is not known\n", name ? name : "");
        std::exit(1);
    }
    set_term(screen);
    // Keys are read from standard input directly; curses only draws. Ctrl-C stays a signal.
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);  // a waiting key must not cut a screen update short
    setUpColours();
    bkgdset(' ' | blankAttributes());
    // Output flow control off: a Ctrl-S typed or pasted would stop every update until a Ctrl-Q.
    // curses is told, so that coming back from endwin keeps it off.
    tcgetattr(g.tty, &g.playing);
    g.playing.c_iflag &= ~static_cast<tcflag_t>(IXON);
    // A terminal that is not the game's controlling one (the game was started with setsid, or
    // on another terminal's descriptors) would send its signals to whoever leads it, never to
    // the game: there the game reads those keys itself and sends the signals to itself.
    if (tcgetsid(g.tty) != getsid(0)) {
        g.playing.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        gCanBeStopped = hasControllingTerminal();
    }
    tcsetattr(g.tty, TCSANOW, &g.playing);
    def_prog_mode();

    appendCapability(g.restore, sizeof g.restore, g.restoreLength, "sgr0");
    appendCapability(g.restore, sizeof g.restore, g.restoreLength, "op");
    appendCapability(g.restore, sizeof g.restore, g.restoreLength, "cnorm");
    appendCapability(g.restore, sizeof g.restore, g.restoreLength, "rmcup");
    appendCapability(g.resume, sizeof g.resume, g.resumeLength, "smcup");
    addTerminfoKeys(decoder_);
    teachSignalKeys(decoder_, g.found);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) == 0) {
        g.wakeRead = pipeEnds[0];
        g.wakeWrite = pipeEnds[1];
    }
    for (int sig : kFatalSignals) sigaction(sig, nullptr, &gOldActions[sig]);
    for (int sig : kOtherSignals) sigaction(sig, nullptr, &gOldActions[sig]);
    g.active = 1;
    for (int sig : kFatalSignals) installHandler(sig, onFatal);
    installHandler(SIGWINCH, onResize);
    installHandler(SIGTSTP, onStop);
    installHandler(SIGCONT, onContinue);

    gSession = this;
    static bool atExitInstalled = false;
    if (!atExitInstalled) {
        std::atexit(atExitRestore);
        atExitInstalled = true;
    }

    rows_ = LINES;
    columns_ = COLS;
    erase();
    curs_set(0);
    refresh();
    // Until curses has once come back from endwin, it counts the screen as not yet set up and
    // hands every cursor movement to the terminal in a write of its own: one key's answer
    // would go out in five or six pieces. Leaving and coming back once, before anything is
    // drawn, makes each update a single write.
    endwin();
    refresh();

}

TerminalSession::~TerminalSession() { close(); }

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
    for (int sig : kFatalSignals) sigaction(sig, &gOldActions[sig], nullptr);
    for (int sig : kOtherSignals) sigaction(sig, &gOldActions[sig], nullptr);
    attrset(A_NORMAL);
    curs_set(1);
    endwin();
    tcsetattr(g.tty, TCSADRAIN, &g.found);
    g.active = 0;
    if (g.tty != STDOUT_FILENO) ::close(g.tty);
    g.tty = STDOUT_FILENO;
    if (g.wakeRead >= 0) ::close(g.wakeRead);
    if (g.wakeWrite >= 0) ::close(g.wakeWrite);
    g.wakeRead = g.wakeWrite = -1;
    if (gSession == this) gSession = nullptr;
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
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ts.tv_nsec) / 1e9;
}

void TerminalSession::readInput(KeyQueue& keys) {
    for (int round = 0; round < 16; ++round) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&in, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (in.revents & POLLNVAL) terminalGone();
        if (!(in.revents & POLLIN)) terminalGone();  // hung up with nothing left to read
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) terminalGone();  // end of file or EIO: the terminal is gone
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
            case SignalKey::interrupt: raise(SIGINT); break;
            case SignalKey::quit: raise(SIGQUIT); break;
            case SignalKey::suspend:
                if (gCanBeStopped) raise(SIGTSTP);
                break;
        }
        decoder_.tick(now(), keys);
    }
}

void TerminalSession::handleWakeups() {
    if (g.wakeRead >= 0) {
        char drain[64];
        while (::read(g.wakeRead, drain, sizeof drain) > 0) {
        }
    }
    bool redraw = false;
    if (g.resized) {
        g.resized = 0;
        winsize ws{};
        if (ioctl(g.tty, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            resizeterm(ws.ws_row, ws.ws_col);
        rows_ = LINES;
        columns_ = COLS;
        redraw = true;
    }
    if (g.resumed) {
        g.resumed = 0;
        // The stop gave the terminal back with its cursor showing, unknown to curses: told so,
        // curses sends the hiding (or the shape) again when the page is drawn.
        curs_set(1);
        redraw = true;
    }
    if (redraw) {
        clearok(curscr, TRUE);
        drawnValid_ = false;
        noticeShown_ = false;
        presentFrame(shown_);
    }
}

void TerminalSession::collectKeys(KeyQueue& keys) {
    handleWakeups();
    readInput(keys);
}

void TerminalSession::waitUntil(double deadline, WakeOn wake, KeyQueue& keys) {
    const std::uint64_t before = keys.arrivals();
    for (;;) {
        collectKeys(keys);
        if (wake != WakeOn::time && keys.arrivals() != before) return;
        const double t = now();
        if (t >= deadline) return;
        double until = deadline;
        if (auto held = decoder_.deadline()) until = std::min(until, *held);
        const double seconds = std::max(0.0, until - t);
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(seconds);
        ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g.wakeRead, POLLIN, 0}};
        const int ready = ::ppoll(fds, g.wakeRead >= 0 ? 2 : 1, &ts, nullptr);
        if (ready < 0 && errno != EINTR) nanosleep(&ts, nullptr);  // never spin on a broken poll
    }
}

bool TerminalSession::fits() const {
    return rows_ >= TextScreen::kRows && columns_ >= TextScreen::kColumns;
}

void TerminalSession::present(const TextScreen& screen) { presentFrame(Frame::of(screen)); }

void TerminalSession::drawCell(int row, int column, const Cell& cell) {
    const int foreground = cell.foreground & 15;
    const bool blink = cell.foreground >= 16;
    const int background = cell.background & 7;
    attr_t attrs = blink ? A_BLINK : A_NORMAL;
    short pair = 0;
    switch (gPalette) {
        case Palette::sixteen:
            pair = pairNumber(foreground, background);
            break;
        case Palette::eight:
            pair = pairNumber(foreground & 7, background);
            if (foreground >= 8) attrs |= A_BOLD;
            break;
        case Palette::none:
            if (background != 0) attrs |= A_REVERSE;
            if (foreground >= 8) attrs |= A_BOLD;
            break;
    }
    wchar_t glyph[2] = {static_cast<wchar_t>(cp437::toUnicode(cell.code)), L'\0'};
    cchar_t cc;
    setcchar(&cc, glyph, attrs, pair, nullptr);
    mvadd_wch(top_ + row, left_ + column, &cc);
}

void TerminalSession::presentFrame(const Frame& frame) {
    shown_ = frame;
    if (closed_) return;
    if (!fits()) {
        if (!noticeShown_) {
            bkgdset(' ' | blankAttributes());
            erase();
            attrset(A_NORMAL);
            if (columns_ >= 39) {
                mvaddstr(0, 0, "Please make the window at least 40 x 25");
            } else {
                mvaddnstr(0, 0, "Please make the window", columns_);
                mvaddnstr(1, 0, "at least 40 x 25", columns_);
            }
            curs_set(0);
            refresh();
            noticeShown_ = true;
            drawnValid_ = false;
        }
        return;
    }
    if (!drawnValid_) {
        bkgdset(' ' | blankAttributes());
        erase();
        top_ = (rows_ - TextScreen::kRows) / 2;
        left_ = (columns_ - TextScreen::kColumns) / 2;
        noticeShown_ = false;
    }
    // A blank shows nothing of its foreground or blinking, except under a visible cursor,
    // which many terminals draw in the cell's colours. So a blank that keeps its background
    // is left alone, and one that must be drawn takes the colours of the cell drawn just
    // before it where it can: that spares the terminal a change of colours. drawn_ keeps what
    // the terminal really shows.
    const auto underCursor = [&frame](int r, int c) {
        return frame.cursorVisible && r == frame.cursorRow - 1 && c == frame.cursorColumn - 1;
    };
    bool havePen = false;
    Cell pen{};
    for (int r = 0; r < TextScreen::kRows; ++r) {
        for (int c = 0; c < TextScreen::kColumns; ++c) {
            const Cell& cell = frame.cells[r][c];
            const bool exact = underCursor(r, c);
            if (drawnValid_ && showsAs(drawn_.cells[r][c], cell, exact)) continue;
            Cell put = cell;
            if (!exact && isBlank(cell)) {
                // Plain light grey when nothing was drawn before: blinking would cost more.
                if (havePen && pen.background == cell.background) put.foreground = pen.foreground;
                else if (!havePen) put.foreground = 7;
            }
            drawCell(r, c, put);
            drawn_.cells[r][c] = put;
            pen = put;
            havePen = true;
        }
    }
    drawn_.cursorRow = frame.cursorRow;
    drawn_.cursorColumn = frame.cursorColumn;
    drawn_.cursorVisible = frame.cursorVisible;
    drawn_.cursorBlock = frame.cursorBlock;
    drawnValid_ = true;
    drawCursor();
    refresh();
}

void TerminalSession::drawCursor() {
    // A hidden cursor is left where the last drawn cell put it: moving it costs bytes and
    // shows nothing.
    if (!shown_.cursorVisible) {
        curs_set(0);
        return;
    }
    move(top_ + shown_.cursorRow - 1, left_ + shown_.cursorColumn - 1);
    if (!shown_.cursorBlock) {
        curs_set(1);
        return;
    }
    const int before = curs_set(2);
    if (before == ERR) {
        curs_set(1);
    } else if (before == 0) {
        // The very-visible string of some terminals (tmux-256color, screen) changes only the
        // shape and leaves a hidden cursor hidden: the cursor is shown first, then made tall.
        curs_set(1);
        curs_set(2);
    }
}

}  // namespace kw::term

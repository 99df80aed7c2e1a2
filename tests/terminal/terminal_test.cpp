// The console demo in a real terminal: a private tmux server per test, the pane read back
// with its colours. Every wait is bounded, and the server is killed even when a check fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/cp437.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Everything between single quotes is literal to sh, so only the quote itself needs care: it
// closes the string, adds an escaped quote and opens it again. The text it's becomes 'it'\''s',
// and an empty string becomes '', still one argument.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// Blocks until the command closes its standard output. The exit status is dropped and a failed
// popen gives an empty string, so a caller that needs either must have the command print it.
// Standard error is included only when the command redirects it.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

// A file that cannot be opened reads as an empty string. The polling callers lean on this: a pid
// file not yet there gives atoi of nothing, which is 0.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The condition runs once per 10 ms step, so it must bear being repeated. The last call after the
// limit catches a change that came during the final sleep. The limit is checked between calls and
// does not cut short a condition that blocks.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// One cell of the captured pane.
struct Shown {
    char32_t glyph = U' ';
    int foreground = -1;  // 0-15, -1 for the terminal default
    int background = -1;
    bool bold = false;
    bool blink = false;
};
using Grid = std::vector<std::vector<Shown>>;

// Reads `capture-pane -p -e`: UTF-8 text with SGR sequences; attributes carry across lines.
Grid parseCapture(const std::string& text, int width) {
    Grid grid;
    std::vector<Shown> row;
    Shown pen;
    std::size_t i = 0;
    // Short rows are padded to the full width with default cells, not with the current pen, so a
    // column below the width can be indexed in any row. A longer row is cut.
    auto endRow = [&] {
        row.resize(static_cast<std::size_t>(width));
        grid.push_back(row);
        row.clear();
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            endRow();
            ++i;
        } else if (c == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            // For ESC [ 1 ; 3 1 m, j stops at the m and the parameters are "1;31". A sequence with
            // another final byte is passed over without touching the pen.
            std::size_t j = i + 2;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ';')) ++j;
            const std::string params = text.substr(i + 2, j - i - 2);
            if (j < text.size() && text[j] == 'm') {
                std::vector<int> ps;
                std::stringstream ss(params);
                std::string item;
                while (std::getline(ss, item, ';')) ps.push_back(item.empty() ? 0 : std::stoi(item));
                // ESC [ m has no parameters at all and means a reset, the same as 0.
                if (ps.empty()) ps.push_back(0);
                // The codes apply from left to right: 0;1;95 clears the pen, sets bold, then sets
                // the foreground to 95 - 90 + 8 = 13.
                for (std::size_t k = 0; k < ps.size(); ++k) {
                    const int p = ps[k];
                    if (p == 0) pen = Shown{};
                    else if (p == 1) pen.bold = true;
                    else if (p == 22) pen.bold = false;
                    else if (p == 5) pen.blink = true;
                    else if (p == 25) pen.blink = false;
                    else if (p >= 30 && p <= 37) pen.foreground = p - 30;
                    else if (p >= 90 && p <= 97) pen.foreground = p - 90 + 8;
                    else if (p == 39) pen.foreground = -1;
                    else if (p >= 40 && p <= 47) pen.background = p - 40;
                    else if (p >= 100 && p <= 107) pen.background = p - 100 + 8;
                    else if (p == 49) pen.background = -1;
                    else if ((p == 38 || p == 48) && k + 2 < ps.size() && ps[k + 1] == 5) {
                        (p == 38 ? pen.foreground : pen.background) = ps[k + 2];
                        // Passes over the 5 and the colour number already used. In 38;5;9 the 5
                        // would otherwise be read as blink.
                        k += 2;
                    }
                }
            }
            // Steps past the final byte. When the text ends inside a sequence, j is the text's
            // size and the loop ends.
            i = j + 1;
        } else {
            // A byte that does not decode takes one cell as '?' and moves the loop on by one byte,
            // so later columns are still filled.
            const auto d = kw::cp437::decodeUtf8(std::string_view(text).substr(i));
            const std::size_t used = d ? d->used : 1;
            Shown cell = pen;
            cell.glyph = d ? d->codePoint : U'?';
            row.push_back(cell);
            i += used;
        }
    }
    // Text after the last newline still makes a row; a capture that ends in a newline adds no
    // empty one.
    if (!row.empty()) endRow();
    return grid;
}

// curses colour numbers of the PC colours (PC 1 is blue, curses 1 is red).
int cursesColour(int pc) {
    // The table swaps bits 0 and 2, since blue and red change places, and bit 3 is added back for
    // the bright half: PC 9 is kBase[1] + 8 = 12.
    static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kBase[pc & 7] + (pc & 8);
}

// Joins a tmux server, reached by its socket name, to a scratch folder of the same name. The
// script made by start leaves the files before, pid, after and status there, and tests read them
// while they send keys and capture pane 0. Call start first, then wait for a text the demo shows
// before relying on the screen.
class Tmux {
public:
    explicit Tmux(const std::string& term) : term_(term) {
        // The process id keeps test programs running side by side apart, and the counter keeps the
        // panes of one program apart.
        static int counter = 0;
        socket_ = "kwtest-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        dir_ = fs::temp_directory_path() / socket_;
        fs::create_directories(dir_);
    }
    ~Tmux() {
        run(tmux() + " kill-server 2>/dev/null");
        // With an error code, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Starts the demo in a 40 x 25 pane under a small shell that records the tty settings
    // before and after, and the demo's exit status.
    void start(const std::string& mode) {
        const std::string d = dir_.string();
        // The traps run a no-op instead of ignoring the signals. A caught signal returns to its
        // default in a program the shell starts, while an ignored one stays ignored, so the demo
        // can still be ended by a signal that the shell survives to report on.
        std::ofstream script(dir_ / "run.sh");
        // The inner sh writes its own process id and then becomes the demo through exec, so the id
        // in the file is the demo's. The status is moved into place last: once it exists it is
        // complete, and so is the file after. The closing sleep keeps the pane open for checks
        // made after the demo has ended.
        script << "ulimit -c 0\n"
           << "trap ':' INT HUP TERM QUIT\n"
               << "stty -g > " << quote(d + "/before") << "\n"
               << "echo main-screen-marker\n"
               << "TERM=" << quote(term_) << " LC_ALL=C sh -c 'echo $$ > \"$0\"; exec \"$1\" \"$2\"' "
               << quote(d + "/pid") << " " << quote(KW_DEMO_PATH) << " " << quote(mode) << "\n"
               << "echo $? > " << quote(d + "/status.tmp") << "\n"
               << "stty -g > " << quote(d + "/after") << "\n"
               << "mv " << quote(d + "/status.tmp") << " " << quote(d + "/status") << "\n"
               << "sleep 60\n";
        // The script must be on disk before tmux starts a shell on it; until the close, text may
        // still sit in the stream's buffer.
        script.close();
        // The empty configuration file keeps the user's own tmux settings out. The escaped
        // semicolon reaches tmux as its command separator, so the option is set in the same call.
        run("LC_ALL=C.UTF-8 TERM=xterm " + tmux() + " -f /dev/null new-session -d -x 40 -y 25 " +
            quote("sh " + (dir_ / "run.sh").string()) + " \\; set -g escape-time 0 2>&1");
    }
    std::string command(const std::string& args) { return run(tmux() + " " + args + " 2>&1"); }
    // The names go in unquoted, so the shell splits "Up Down" into two keys.
    void keys(const std::string& names) { command("send-keys -t 0 " + names); }
    // With -l the text is sent as characters, so a word such as Enter is not looked up as a key
    // name.
    void literal(const std::string& text) { command("send-keys -t 0 -l " + quote(text)); }
    // -e keeps the colour sequences for parseCapture, and -N keeps trailing spaces, which carry a
    // background colour here.
    std::string capture() { return command("capture-pane -p -e -N -t 0"); }
    std::string plain() { return command("capture-pane -p -t 0"); }
    std::string format(const std::string& f) {
        std::string s = command("display-message -p -t 0 " + quote(f));
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // The text must stand within one row, because the capture puts a newline between rows.
    bool waitFor(const std::string& text) {
        return eventually([&] { return plain().find(text) != std::string::npos; });
    }
    fs::path file(const std::string& name) const { return dir_ / name; }
    // The shell creates the file before it fills it, so an empty one counts as not ready. Returns
    // 0 when the time runs out; check for that before a kill, as process 0 means the caller's own
    // group.
    pid_t demoPid() {
        pid_t pid = 0;
        eventually([&] {
            pid = static_cast<pid_t>(std::atoi(readFile(file("pid")).c_str()));
            return pid > 0;
        });
        return pid;
    }
    // The last `n` non-blank lines of the pane.
    std::vector<std::string> lastLines(std::size_t n) {
        std::vector<std::string> lines;
        std::stringstream ss(plain());
        std::string line;
        while (std::getline(ss, line)) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
        // With fewer than n lines all are returned, so a comparison made too early fails and can
        // be polled again.
        if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<long>(n));
        return lines;
    }

private:
    std::string tmux() const { return "tmux -L " + socket_; }
    std::string term_;
    std::string socket_;
    fs::path dir_;
};

// The glyph page of the demo: codes 0-255 in rows 1-8, then every colour pair in rows 10-17.
void expectGlyphPage(const Grid& grid, int top, int left, bool sixteenColours) {
    // The cells below are read without bounds checks. The lowest row used is top + 9 + 7, and the
    // columns run from left to left + 31, which must be inside the parsed width.
    ASSERT_GE(grid.size(), static_cast<std::size_t>(top + 20));
    for (int code = 0; code < 256; ++code) {
        // There are 32 codes to a row: code 65 is at row 65 / 32 = 2, column 65 % 32 = 1.
        const Shown& s = grid[top + code / 32][left + code % 32];
        const char32_t want = code == 0 ? U' ' : kw::cp437::toUnicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(static_cast<std::uint32_t>(s.glyph), static_cast<std::uint32_t>(want)) << "code " << code;
    }
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 32; ++fg) {
            const Shown& s = grid[top + 9 + bg][left + fg];
            // The low four bits of fg are the colour and bit 4 is blink. For fg 26, pc is 10 with
            // blink: sixteen colours expect colour 10, eight colours expect colour 2 with bold.
            const int pc = fg & 15;
            const int wantColour = sixteenColours ? cursesColour(pc) : cursesColour(pc & 7);
            EXPECT_EQ(s.glyph, U'#');
            EXPECT_EQ(s.foreground, wantColour) << "fg " << fg << " bg " << bg;
            EXPECT_EQ(s.background, cursesColour(bg)) << "fg " << fg << " bg " << bg;
            EXPECT_EQ(s.blink, fg >= 16) << "fg " << fg << " bg " << bg;
            EXPECT_EQ(s.bold, !sixteenColours && pc >= 8) << "fg " << fg << " bg " << bg;
        }
    }
}

// The flag chooses how bright colours are expected: as numbers 8 to 15, or as bold on 0 to 7.
struct TermCase {
    const char* term;
    bool sixteenColours;
};

// GoogleTest finds this by its signature and prints the name in place of the struct's raw bytes.
void PrintTo(const TermCase& c, std::ostream* os) { *os << c.term; }

class GlyphsAndColours : public ::testing::TestWithParam<TermCase> {};

TEST_P(GlyphsAndColours, EveryGlyphAndColourPairShows) {
    Tmux tmux(GetParam().term);
    tmux.start("glyphs");
    ASSERT_TRUE(tmux.waitFor("glyphs ready")) << tmux.plain();
    expectGlyphPage(parseCapture(tmux.capture(), 40), 0, 0, GetParam().sixteenColours);
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "0") << "the glyph page hides its cursor";
    // The blank code 0 and the space sit on a real black background, not the default one.
    const Grid grid = parseCapture(tmux.capture(), 40);
    // Code 32, the space, is at row 1, column 0. A default background would read as -1.
    EXPECT_EQ(grid[0][0].background, 0);
    EXPECT_EQ(grid[1][0].background, 0);
}

// The names come from the flag because a test name may not hold the hyphen of xterm-256color.
INSTANTIATE_TEST_SUITE_P(Terminals, GlyphsAndColours,
                         ::testing::Values(TermCase{"xterm-256color", true}, TermCase{"screen", false}),
                         [](const auto& tp) { return tp.param.sixteenColours ? "SixteenColours" : "EightColours"; });

TEST(Terminal, KeysArriveInPcForm) {
    for (const char* term : {"xterm-256color", "screen"}) {
        SCOPED_TRACE(term);
        Tmux tmux(term);
        tmux.start("keys");
        ASSERT_TRUE(tmux.waitFor("keys ready"));
        struct Batch {
            std::string send;  // send-keys arguments
            bool literal;
            std::vector<std::string> shown;
        };
        // Each key is expected on a line of its own. Accented letters arrive as code page 437
        // bytes, so é is 130. The euro sign has no line: 151 for ù is followed directly by 33 for
        // the exclamation mark, which shows that input goes on after it.
        const std::vector<Batch> batches = {
            {"PPage NPage F1 F10 F11 F12", false, {"0,73", "0,81", "0,59", "0,68", "0,133", "0,134"}},
            {"Up Down Left Right Home End IC DC", false,
             {"0,72", "0,80", "0,75", "0,77", "0,71", "0,79", "0,82", "0,83"}},
            {"BTab Tab BSpace C-h Enter", false, {"0,15", "9", "8", "8", "13"}},
            {"aZ\xc3\xa9\xc3\xa7\xc3\x87\xc3\xb9\xe2\x82\xac!", true, {"97", "90", "130", "135", "128", "151", "33"}},
        };
        for (const Batch& b : batches) {
            if (b.literal) tmux.literal(b.send);
            else tmux.keys(b.send);
            EXPECT_TRUE(eventually([&] { return tmux.lastLines(b.shown.size()) == b.shown; }))
                << b.send << "\n" << tmux.plain();
        }
        // Esc on its own is a key well before 50 ms have passed: a letter typed 50 ms later is a
        // key of its own, not part of an Alt combination.
        tmux.keys("Escape");
        std::this_thread::sleep_for(50ms);
        tmux.literal("x");
        const std::vector<std::string> esc = {"27", "120"};
        EXPECT_TRUE(eventually([&] { return tmux.lastLines(2) == esc; })) << tmux.plain();
    }
}

// The key is used only when the signal is 0. The status is the one the shell writes, 128 plus the
// signal number for a signalled end, so SIGTERM (15) gives 143.
struct Ending {
    const char* name;
    int signal;       // 0: the demo ends by itself after the key
    const char* key;  // q returns from main, X calls exit()
    int status;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class TerminalRestored : public ::testing::TestWithParam<Ending> {};

TEST_P(TerminalRestored, SettingsCursorAndMainScreenComeBack) {
    Tmux tmux("xterm-256color");
    tmux.start("keys");
    ASSERT_TRUE(tmux.waitFor("keys ready"));
    // The hardware cursor stands at the page's cursor, the start of the row under the title.
    EXPECT_EQ(tmux.format("#{alternate_on} #{cursor_flag} #{cursor_x},#{cursor_y}"), "1 1 0,1");
    const pid_t pid = tmux.demoPid();
    ASSERT_GT(pid, 0);
    const Ending& e = GetParam();
    // Ctrl-C goes in through the pane as a user would type it; the other signals go straight to
    // the demo's process.
    if (e.signal == SIGINT) tmux.keys("C-c");
    else if (e.signal != 0) kill(pid, e.signal);
    else tmux.literal(e.key);
    ASSERT_TRUE(eventually([&] { return fs::exists(tmux.file("status")); })) << tmux.plain();
    EXPECT_EQ(std::atoi(readFile(tmux.file("status")).c_str()), e.status);
    EXPECT_EQ(readFile(tmux.file("after")), readFile(tmux.file("before")));
    // Two missing files would also compare equal, as both read as empty, so the equality above
    // needs this check.
    EXPECT_FALSE(readFile(tmux.file("before")).empty());
    // The alternate screen is off and the cursor is shown again. The marker was printed before the
    // demo started, so finding it means the old screen contents are back.
    EXPECT_EQ(tmux.format("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_NE(tmux.plain().find("main-screen-marker"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalRestored,
                         ::testing::Values(Ending{"Normal", 0, "q", 0}, Ending{"Exit", 0, "X", 0},
                                           Ending{"Term", SIGTERM, "", 128 + SIGTERM},
                                           Ending{"Hangup", SIGHUP, "", 128 + SIGHUP},
                                           Ending{"CtrlC", SIGINT, "", 128 + SIGINT},
                                           Ending{"Quit", SIGQUIT, "", 128 + SIGQUIT},
                                           Ending{"Crash", SIGSEGV, "", 128 + SIGSEGV}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Terminal, RefusesToRunWithoutATerminal) {
    // The order of the redirections matters: standard error is first joined to the pipe, then
    // standard output alone is sent away. The result holds the message and the status line from
    // echo.
    const std::string out = run(quote(KW_DEMO_PATH) +
                                " keys </dev/null 2>&1 >/dev/null; echo status=$?");
    EXPECT_EQ(out, "kalderwinkle: standard input and output must be a terminal\nstatus=1\n");
}

TEST(Terminal, SmallWindowShowsNoticeThenWholeScreen) {
    Tmux tmux("xterm-256color");
    tmux.start("glyphs");
    ASSERT_TRUE(tmux.waitFor("glyphs ready"));
    // Both sides are now below the 40 x 25 the page needs. The later 50 x 29 leaves (29 - 25) / 2
    // = 2 rows above and (50 - 40) / 2 = 5 columns to the left.
    tmux.command("resize-window -t 0 -x 30 -y 10");
    EXPECT_TRUE(tmux.waitFor("Please make the window")) << tmux.plain();
    EXPECT_TRUE(tmux.waitFor("at least 40 x 25")) << tmux.plain();
    tmux.command("resize-window -t 0 -x 50 -y 29");
    ASSERT_TRUE(tmux.waitFor("glyphs ready")) << tmux.plain();
    // Centred: two rows down, five columns in.
    expectGlyphPage(parseCapture(tmux.capture(), 50), 2, 5, true);
    EXPECT_EQ(tmux.plain().find("Please"), std::string::npos);
}

}  // namespace

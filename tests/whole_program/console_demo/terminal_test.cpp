// The console demo in a real terminal: a private tmux server per test, the pane read back
// with its colours. Every wait is bounded, and the server is killed even when a check fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "support/tmux_pane.h"

namespace {

using namespace kw::testing;

// The demo in a 40 x 25 pane with the given TERM, and any other settings given.
class Tmux : public TmuxPane {
public:
    explicit Tmux(const std::string& term, const std::string& settings = "")
        : term_(term), settings_(settings) {}
    void start(const std::string& mode) {
        PaneProgram demo;
        demo.argv = {KW_DEMO_PATH, mode};
        demo.environment = "TERM=" + shellQuote(term_) + " LC_ALL=C " + settings_;
        TmuxPane::start(demo);
    }
    pid_t demoPid() { return programPid(); }

private:
    std::string term_;
    std::string settings_;
};

enum class Colours { sixteen, eight, none };

// The glyph page of the demo: codes 0-255 in rows 1-8, then every colour pair in rows 10-17.
// Eight colours show the bright half bold; without colours a coloured background is reverse
// video and a bright foreground bold.
void expectGlyphPage(const Grid& grid, int top, int left, Colours colours) {
    ASSERT_GE(grid.size(), static_cast<std::size_t>(top + 20));
    for (int code = 0; code < 256; ++code) {
        const Shown& s = grid[top + code / 32][left + code % 32];
        const char32_t want =
            code == 0 ? U' ' : kw::cp437::toUnicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(static_cast<std::uint32_t>(s.glyph), static_cast<std::uint32_t>(want))
            << "code " << code;
    }
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 32; ++fg) {
            const Shown& s = grid[top + 9 + bg][left + fg];
            const int pc = fg & 15;
            EXPECT_EQ(s.glyph, U'#');
            EXPECT_EQ(s.blink, fg >= 16) << "fg " << fg << " bg " << bg;
            EXPECT_EQ(s.bold, colours != Colours::sixteen && pc >= 8)
                << "fg " << fg << " bg " << bg;
            if (colours == Colours::none) {
                EXPECT_EQ(s.foreground, -1) << "fg " << fg << " bg " << bg;
                EXPECT_EQ(s.background, -1) << "fg " << fg << " bg " << bg;
                EXPECT_EQ(s.reverse, bg != 0) << "fg " << fg << " bg " << bg;
                continue;
            }
            const int wantColour =
                colours == Colours::sixteen ? cursesColour(pc) : cursesColour(pc & 7);
            EXPECT_EQ(s.foreground, wantColour) << "fg " << fg << " bg " << bg;
            EXPECT_EQ(s.background, cursesColour(bg)) << "fg " << fg << " bg " << bg;
            EXPECT_FALSE(s.reverse) << "fg " << fg << " bg " << bg;
        }
    }
}

struct TermCase {
    const char* term;
    Colours colours;
};

void PrintTo(const TermCase& c, std::ostream* os) {
    *os << c.term;
}

class GlyphsAndColours : public ::testing::TestWithParam<TermCase> {};

TEST_P(GlyphsAndColours, EveryGlyphAndColourPairShows) {
    Tmux tmux(GetParam().term);
    tmux.start("glyphs");
    ASSERT_TRUE(tmux.waitFor("glyphs ready")) << tmux.plain();
    expectGlyphPage(parseCapture(tmux.capture(), 40), 0, 0, GetParam().colours);
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "0") << "the glyph page hides its cursor";
    // The blank code 0 and the space sit on a real black background, not the default one.
    const Grid grid = parseCapture(tmux.capture(), 40);
    EXPECT_EQ(grid[0][0].background, 0);
    EXPECT_EQ(grid[1][0].background, 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, GlyphsAndColours,
                         ::testing::Values(TermCase{"xterm-256color", Colours::sixteen},
                                           TermCase{"screen", Colours::eight}),
                         [](const auto& tp) {
                             return tp.param.colours == Colours::sixteen ? "SixteenColours"
                                                                         : "EightColours";
                         });

// A terminal entry of our own, xterm's without any colour, compiled into a scratch folder.
class TerminfoWithoutColours {
public:
    TerminfoWithoutColours() {
        std::string pattern = (fs::temp_directory_path() / "kw-terminfo-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        std::ofstream(dir_ / "kw-mono.src")
            << "kw-mono|xterm without colours,\n"
               "\tcolors@, pairs@, setaf@, setab@, setf@, setb@, op@, use=xterm-256color,\n";
        compiled_ =
            runCommand("tic -x -o " + shellQuote(dir_.string()) + " " +
                       shellQuote((dir_ / "kw-mono.src").string()) + " 2>&1 && echo compiled")
                .find("compiled") != std::string::npos;
    }
    ~TerminfoWithoutColours() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    bool compiled() const { return compiled_; }
    std::string setting() const { return "TERMINFO=" + shellQuote(dir_.string()); }

private:
    fs::path dir_;
    bool compiled_ = false;
};

TEST(Terminal, WithoutColoursReverseVideoAndBoldShowEveryPair) {
    const TerminfoWithoutColours entry;
    ASSERT_TRUE(entry.compiled());
    Tmux tmux("kw-mono", entry.setting());
    tmux.start("glyphs");
    ASSERT_TRUE(tmux.waitFor("glyphs ready")) << tmux.plain();
    expectGlyphPage(parseCapture(tmux.capture(), 40), 0, 0, Colours::none);
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "0");
}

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
        const std::vector<Batch> batches = {
            {"PPage NPage F1 F10 F11 F12",
             false,
             {"0,73", "0,81", "0,59", "0,68", "0,133", "0,134"}},
            {"Up Down Left Right Home End IC DC",
             false,
             {"0,72", "0,80", "0,75", "0,77", "0,71", "0,79", "0,82", "0,83"}},
            {"BTab Tab BSpace C-h Enter", false, {"0,15", "9", "8", "8", "13"}},
            {"aZ\xc3\xa9\xc3\xa7\xc3\x87\xc3\xb9\xe2\x82\xac!",
             true,
             {"97", "90", "130", "135", "128", "151", "33"}},
        };
        for (const Batch& b : batches) {
            if (b.literal) tmux.literal(b.send);
            else tmux.keys(b.send);
            EXPECT_TRUE(eventually([&] { return tmux.lastLines(b.shown.size()) == b.shown; }))
                << b.send << "\n"
                << tmux.plain();
        }
        // Esc on its own is a key without waiting for what follows: it is shown before the next
        // key is typed, and the letter after it is a key of its own, not part of an Alt
        // combination.
        tmux.keys("Escape");
        EXPECT_TRUE(eventually([&] { return tmux.lastLines(1) == std::vector<std::string>{"27"}; }))
            << tmux.plain();
        tmux.literal("x");
        const std::vector<std::string> esc = {"27", "120"};
        EXPECT_TRUE(eventually([&] { return tmux.lastLines(2) == esc; })) << tmux.plain();
    }
}

struct Ending {
    const char* name;
    int signal;       // 0: the demo ends by itself after the key
    const char* key;  // q returns from main, X calls exit()
    int status;
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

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
    if (e.signal == SIGINT) tmux.keys("C-c");
    else if (e.signal != 0) kill(pid, e.signal);
    else tmux.literal(e.key);
    ASSERT_TRUE(eventually([&] { return fs::exists(tmux.file("status")); })) << tmux.plain();
    EXPECT_EQ(std::atoi(readTextFile(tmux.file("status")).c_str()), e.status);
    EXPECT_EQ(readTextFile(tmux.file("after")), readTextFile(tmux.file("before")));
    EXPECT_FALSE(readTextFile(tmux.file("before")).empty());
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
    const std::string out =
        runCommand(shellQuote(KW_DEMO_PATH) + " keys </dev/null 2>&1 >/dev/null; echo status=$?");
    EXPECT_EQ(out, "kalderwinkle: standard input and output must be a terminal\nstatus=1\n");
}

TEST(Terminal, SmallWindowShowsNoticeThenWholeScreen) {
    Tmux tmux("xterm-256color");
    tmux.start("glyphs");
    ASSERT_TRUE(tmux.waitFor("glyphs ready"));
    tmux.command("resize-window -t 0 -x 30 -y 10");
    EXPECT_TRUE(tmux.waitFor("Please make the window")) << tmux.plain();
    EXPECT_TRUE(tmux.waitFor("at least 40 x 25")) << tmux.plain();
    tmux.command("resize-window -t 0 -x 50 -y 29");
    ASSERT_TRUE(tmux.waitFor("glyphs ready")) << tmux.plain();
    // Centred: two rows down, five columns in.
    expectGlyphPage(parseCapture(tmux.capture(), 50), 2, 5, Colours::sixteen);
    EXPECT_EQ(tmux.plain().find("Please"), std::string::npos);
}

}  // namespace

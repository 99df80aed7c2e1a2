// How the built game treats its terminal beyond drawing pages: where its cursor stands and
// whether it shows, flow control, a stop and a continue, a standard input taken away, and
// terminals it cannot drive.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_pane.h"

namespace kw::testing {
namespace {

const std::vector<WordEntry> kTwoWords = {{"chat", "félin domestique"}, {"loup", "canidé sauvage"}};

struct CursorCase {
    const char* term;
    int width;
    int height;
};

void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << c.term << " " << c.width << "x" << c.height;
}

class DiskErrorCursor : public ::testing::TestWithParam<CursorCase> {};

// The missing word file's message ends with "and hit any key." on row 3: the tall cursor
// stands in column 17 behind it, counted from wherever the window puts the page.
TEST_P(DiskErrorCursor, ShowsBehindTheMessageAndHidesOnceTheGameGoesOn) {
    const CursorCase& c = GetParam();
    GamePane game(kTwoWords);
    // The built program would find the built word file beside it: a copy elsewhere has none.
    game.useCopyOfTheProgram();
    game.launch(c.width, c.height, std::string("TERM=") + c.term + " SDL_AUDIODRIVER=dummy", false,
                false);
    Page shown;
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.row(3).starts_with("and hit any key."); }, shown))
        << shown.dump();
    const int left = (c.width - 40) / 2;
    const int top = (c.height - 25) / 2;
    const std::string behindTheMessage =
        "1 " + std::to_string(left + 16) + "," + std::to_string(top + 2);
    EXPECT_TRUE(eventually([&] {
        return game.format("#{cursor_flag} #{cursor_x},#{cursor_y}") == behindTheMessage;
    })) << game.format("#{cursor_flag} #{cursor_x},#{cursor_y}")
        << ", wants " << behindTheMessage;

    game.writeWordFile();
    game.literal("x");
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    EXPECT_TRUE(eventually([&] { return game.format("#{cursor_flag}") == "0"; }));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, DiskErrorCursor,
    ::testing::Values(CursorCase{"xterm-256color", 40, 25}, CursorCase{"tmux-256color", 40, 25},
                      CursorCase{"screen", 40, 25}, CursorCase{"tmux-256color", 52, 31},
                      CursorCase{"screen", 47, 28}),
    [](const auto& tp) {
        std::string name = tp.param.term;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name + "_" + std::to_string(tp.param.width) + "x" + std::to_string(tp.param.height);
    });

// Leaves the word through Esc and the closing screen, and checks the terminal came back.
void quitAndExpectTheTerminalBack(GamePane& game) {
    game.keys("Escape");
    Page shown;
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.text(2, 8, 23) == " KALDERWINKLE - French "; }, shown))
        << shown.dump();
    game.literal("q");
    EXPECT_EQ(game.exitStatus(), 0) << game.plain();
    EXPECT_TRUE(game.ttySettingsRestored());
    EXPECT_EQ(game.format("#{alternate_on} #{cursor_flag}"), "0 1");
}

// With output flow control on, a Ctrl-S (typed, or in a paste) stops every update of the page
// until a Ctrl-Q, and the game looks frozen.
TEST(TerminalModes, CtrlSDoesNotStopThePage) {
    GamePane game(kTwoWords);
    game.launch();
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();

    // The key itself is an illegal entry: its notice comes, and is over before the next key.
    game.keys("C-s");
    ASSERT_TRUE(
        game.waitForPage([](const Page& p) { return p.text(21, 1, 7) == "Illegal"; }, shown))
        << shown.dump();
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return GamePane::isPlayPage(p) && p.text(21, 1, 7) == "       "; },
        shown))
        << shown.dump();
    game.keys("PPage");
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.row(1).starts_with("At the top of the screen are 5 boxes."); },
        shown))
        << shown.dump();
    game.keys("PPage");
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) {
            return p.row(1).starts_with("using each letter in the same order as");
        },
        shown))
        << shown.dump();
    game.keys("PPage");
    ASSERT_TRUE(game.waitForPage(GamePane::isPlayPage, shown)) << shown.dump();
    quitAndExpectTheTerminalBack(game);
}

// Ctrl-Z gives the terminal back with its cursor; `fg` has the game take it again as it was:
// the page whole and the cursor hidden. The game runs under a shell with job control, as a
// player's shell would; the shell waits for the test before its `fg`.
TEST(TerminalModes, StopAndContinueHideTheCursorAgain) {
    GamePane game(kTwoWords);
    game.writeWordFile();
    PaneProgram program;
    program.argv = {"bash", "-mc", "\"$0\"; while [ ! -e \"$1\" ]; do sleep 0.01; done; fg",
                    KW_GAME_PATH, game.file("continue").string()};
    program.environment =
        "TERM=tmux-256color LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy XDG_STATE_HOME=" +
        shellQuote(game.stateHome().string());
    program.workingDirectory = game.playDirectory();
    game.start(program);
    Page before;
    ASSERT_TRUE(game.waitForWord(1, before)) << before.dump();
    EXPECT_TRUE(eventually([&] { return game.format("#{cursor_flag}") == "0"; }));

    game.keys("C-z");
    EXPECT_TRUE(game.waitFor("Stopped")) << game.plain();
    EXPECT_EQ(game.format("#{alternate_on} #{cursor_flag}"), "0 1");

    std::ofstream(game.file("continue")) << "fg\n";
    Page after;
    EXPECT_TRUE(game.waitForPage([&](const Page& p) { return p.looksLike(before); }, after))
        << after.dump() << before.dump();
    EXPECT_TRUE(eventually([&] { return game.format("#{alternate_on} #{cursor_flag}") == "1 0"; }))
        << game.format("#{alternate_on} #{cursor_flag}");
    quitAndExpectTheTerminalBack(game);
}

struct InputLoss {
    const char* name;
    const char* how;  // what the preloaded helper does to standard input
};

void PrintTo(const InputLoss& l, std::ostream* os) {
    *os << l.name;
}

class StandardInputTaken : public ::testing::TestWithParam<InputLoss> {};

// No key can come any more, so the game ends as on a hang-up; the terminal it drew on is still
// there and gets its settings, cursor and main screen back.
TEST_P(StandardInputTaken, TheGameEndsAndGivesTheTerminalBack) {
    GamePane game(kTwoWords);
    game.launch(40, 25,
                "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" +
                    shellQuote(KW_INPUT_SWAP_PATH) + " KW_INPUT_SWAP=" + GetParam().how);
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    const pid_t pid = game.programPid();
    ASSERT_GT(pid, 0);

    kill(pid, SIGUSR1);
    EXPECT_EQ(game.exitStatus(), 128 + SIGHUP) << game.plain();
    EXPECT_TRUE(game.ttySettingsRestored());
    EXPECT_EQ(game.format("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_TRUE(game.waitFor("main-screen-marker"));
}

INSTANTIATE_TEST_SUITE_P(Ways, StandardInputTaken,
                         ::testing::Values(InputLoss{"Closed", "close"},
                                           InputLoss{"DevNull", "null"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct Refusal {
    const char* term;
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.term;
}

class UnusableTerminal : public ::testing::TestWithParam<Refusal> {};

// A terminal that is unknown or cannot place its cursor is refused before anything is sent to
// it: a message, status 1, and the terminal as it was.
TEST_P(UnusableTerminal, IsRefusedWithAMessageAndLeftAsItWas) {
    GamePane game(kTwoWords);
    game.launch(120, 25, "TERM=" + shellQuote(GetParam().term) + " SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(game.exitStatus(), 1) << game.plain();
    EXPECT_TRUE(game.waitFor(GetParam().message)) << game.plain();
    EXPECT_TRUE(game.ttySettingsRestored());
    EXPECT_EQ(game.format("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_NE(game.format("#{pane_title}"), "retitled");
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, UnusableTerminal,
    ::testing::Values(
        Refusal{"dumb",
                "kalderwinkle: this terminal (TERM=dumb) cannot move its cursor to a given place"},
        Refusal{
            "glasstty",
            "kalderwinkle: this terminal (TERM=glasstty) cannot move its cursor to a given place"},
        Refusal{"kw-no-such-terminal",
                "kalderwinkle: this terminal (TERM=kw-no-such-terminal) is not known"},
        // A name that would retitle the window and clear it, were it printed as it is.
        Refusal{"kw\x1b]2;retitled\x07\x1b[2J",
                "kalderwinkle: this terminal (TERM=kw\\x1b]2;retitled\\x07\\x1b[2J) is not known"}),
    [](const auto& tp) {
        std::string name = tp.param.term;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace kw::testing

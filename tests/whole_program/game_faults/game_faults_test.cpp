// The built game in tmux when its terminal is closed under it, and without a sound device.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_pane.h"

namespace kw::testing {
namespace {

const std::vector<WordEntry> kWords = {{"maison", "house"}, {"jardin", "garden"}};
const std::string kNoSoundDevice = "SDL_AUDIODRIVER=alsa AUDIODEV=kw_no_such_device";

// The state letter and the processor time (user + system, in clock ticks) of a process; 'X'
// once it is gone. A process that has ended but is not yet reaped shows 'Z'.
struct ProcessState {
    char state = 'X';
    long ticks = 0;
};
ProcessState processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(text.substr(close + 2));
    ProcessState s;
    std::string skip;
    fields >> s.state;
    for (int i = 0; i < 10; ++i) fields >> skip;  // ppid to cmajflt
    long user = 0, system = 0;
    fields >> user >> system;
    s.ticks = user + system;
    return s;
}
bool ended(pid_t pid) {
    const char state = processState(pid).state;
    return state == 'X' || state == 'Z';
}

// Starts the game with no sound device; in a session of its own it is no longer hung up on
// when its terminal closes, and only sees its input end.
void launch(GamePane& game, bool ownSession) {
    game.writeWordFile();
    PaneProgram program;
    if (ownSession) program.argv = {"setsid", "-w"};
    program.argv.push_back(KW_GAME_PATH);
    program.environment = "TERM=tmux-256color LC_ALL=C.UTF-8 XDG_STATE_HOME=" +
                          shellQuote(game.stateHome().string()) + " " + kNoSoundDevice;
    program.workingDirectory = game.playDirectory();
    game.start(program);
}

class TerminalClosed : public ::testing::TestWithParam<bool> {};

TEST_P(TerminalClosed, TheGameEndsAndNeverSpins) {
    GamePane game(kWords);
    launch(game, GetParam());
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    const pid_t pid = game.programPid();
    ASSERT_GT(pid, 0);
    if (GetParam()) {
        ASSERT_EQ(getsid(pid), pid) << "the game leads no session of its own";
    }
    // Waiting for a key costs next to nothing: once the game is asleep, a hundred looks at it
    // find it asleep at each, and its processor time grows by at most a tenth of the time they
    // took. A game that spins is found running, or its time grows with the wait, however
    // loaded the machine.
    ASSERT_TRUE(eventually([&] { return processState(pid).state == 'S'; }))
        << "state " << processState(pid).state;
    const long idleBefore = processState(pid).ticks;
    const auto idleFrom = std::chrono::steady_clock::now();
    int awake = 0;
    for (int look = 0; look < 100; ++look) {
        if (processState(pid).state != 'S') ++awake;
        std::this_thread::sleep_for(10ms);
    }
    const double idleSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - idleFrom).count();
    EXPECT_LE(awake, 5);
    EXPECT_LE(static_cast<double>(processState(pid).ticks - idleBefore),
              idleSeconds * static_cast<double>(sysconf(_SC_CLK_TCK)) / 10);

    // The pane's shell keeps running after the hang-up (it records the exit status); it goes
    // once the game has been seen to end.
    const pid_t shell = static_cast<pid_t>(std::atoi(game.format("#{pane_pid}").c_str()));
    game.command("kill-server");
    const auto closed = std::chrono::steady_clock::now();
    // How soon is printed below; bounded here only against a hang.
    EXPECT_TRUE(eventually([&] { return ended(pid); }))
        << "still running, state " << processState(pid).state;
    std::printf("[ closed ] the game ended %lld ms after its terminal\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - closed)
                                           .count()));
    if (shell > 0) kill(shell, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalClosed, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "EndOfInput" : "HangUp"; });

TEST(NoSoundDevice, TheGamePlaysSilentlyAndPrintsNothingOnTheScreen) {
    GamePane game(kWords);
    launch(game, false);
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    // A wrong key makes its tones; the notice of an illegal entry comes and goes as ever. A digit
    // is never among the hidden row's letters, whatever fillers the row drew.
    game.literal("7");
    ASSERT_TRUE(
        game.waitForPage([](const Page& p) { return p.text(21, 1, 7) == "Illegal"; }, shown))
        << shown.dump();
    ASSERT_TRUE(
        game.waitForPage([](const Page& p) { return p.text(21, 1, 7) == "       "; }, shown))
        << shown.dump();
    EXPECT_TRUE(GamePane::isPlayPage(shown)) << shown.dump();
    const std::string text = game.plain();
    for (const char* stray : {"ALSA", "alsa", "SDL", "rror", "audio"})
        EXPECT_EQ(text.find(stray), std::string::npos) << stray << " on the screen:\n" << text;
}

}  // namespace
}  // namespace kw::testing

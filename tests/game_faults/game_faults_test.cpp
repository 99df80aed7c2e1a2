// The game in tmux when its terminal is closed under it, and without a sound device. Every
// wait is bounded and the server is killed even when a check fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// The state letter and the processor time (user + system, in clock ticks) of a process; 'X'
// once it is gone. A process that has ended but is not yet reaped shows 'Z'.
struct ProcessState {
    char state = 'X';
    long ticks = 0;
};
ProcessState processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

// The game in a 40 x 25 tmux pane, in a scratch directory holding its word file, with a sound
// device that cannot be opened.
class GameInTmux {
public:
    explicit GameInTmux(bool ownSession) {
        socket_ = "kwfault-" + std::to_string(getpid()) + "-" + std::to_string(counter_++);
        dir.writeFile("freneng.F2", kw::testing::wordFileBytes({{"maison", "house"}, {"jardin", "garden"}}));
        const std::string d = dir.path().string();
        // Without a session of its own the game leads the pane's session and is hung up on
        // when the pane closes; in a session of its own it only sees its input end.
        std::ofstream(dir.path() / "run.sh")
            << "cd '" << d << "'\n"
            << "export TERM=xterm-256color LC_ALL=C.UTF-8 SDL_AUDIODRIVER=alsa AUDIODEV=kw_no_such_device\n"
            << "exec " << (ownSession ? "setsid -w " : "") << "sh -c 'echo $$ > pid; exec \"$0\"' '"
            << KW_GAME_PATH << "'\n";
        run(tmux() + " -f /dev/null new-session -d -x 40 -y 25 'sh " + d + "/run.sh' 2>&1");
    }
    ~GameInTmux() { closeTerminal(); }
    void closeTerminal() { run(tmux() + " kill-server 2>/dev/null"); }
    std::string screen() { return run(tmux() + " capture-pane -p -t 0 2>&1"); }
    void keys(const std::string& literal) { run(tmux() + " send-keys -t 0 -l '" + literal + "'"); }
    pid_t pid() {
        pid_t pid = 0;
        eventually([&] {
            std::ifstream in(dir.path() / "pid");
            in >> pid;
            return pid > 0;
        }, 5000ms);
        return pid;
    }
    bool waitForPlayPage() {
        return eventually([&] { return screen().find("WORD%") != std::string::npos; }, 15000ms);
    }

    kw::testing::ScratchDirectory dir;

private:
    std::string tmux() const { return "tmux -L " + socket_; }
    std::string socket_;
    static inline int counter_ = 0;
};

class TerminalClosed : public ::testing::TestWithParam<bool> {};

TEST_P(TerminalClosed, TheGameEndsWithinASecondAndNeverSpins) {
    GameInTmux game(GetParam());
    const pid_t pid = game.pid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(game.waitForPlayPage()) << game.screen();
    // Waiting for a key costs next to nothing.
    const long idleBefore = processState(pid).ticks;
    std::this_thread::sleep_for(1s);
    EXPECT_LE(processState(pid).ticks - idleBefore, sysconf(_SC_CLK_TCK) / 10);

    game.closeTerminal();
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_TRUE(eventually([&] { return ended(pid); }, 1000ms))
        << "still running " << processState(pid).state;
    std::printf("[ closed ] the game ended %lld ms after its terminal\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - closed).count()));
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalClosed, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "EndOfInput" : "HangUp"; });

TEST(NoSoundDevice, TheGamePlaysSilentlyAndPrintsNothingOnTheScreen) {
    GameInTmux game(false);
    ASSERT_TRUE(game.waitForPlayPage()) << game.screen();
    // Wrong keys make tones; the notice of an illegal entry comes and goes as ever.
    game.keys("w");
    EXPECT_TRUE(eventually([&] { return game.screen().find("Illegal") != std::string::npos; }, 3000ms))
        << game.screen();
    EXPECT_TRUE(eventually([&] { return game.screen().find("Illegal") == std::string::npos; }, 3000ms))
        << game.screen();
    const std::string shown = game.screen();
    for (const char* stray : {"ALSA", "alsa", "SDL", "rror", "audio"})
        EXPECT_EQ(shown.find(stray), std::string::npos) << stray << " on the screen:\n" << shown;
    EXPECT_NE(shown.find("WORD%"), std::string::npos) << shown;
}

}  // namespace

#pragma once
// A program in a real terminal: a private tmux server per test, its pane read back with its
// glyphs and colours. Every wait is bounded, and the server is killed even when a check fails.

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/cp437.h"

namespace kw::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

inline std::string runCommand(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

inline std::string readTextFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = 5000ms) {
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
    bool reverse = false;
};
using Grid = std::vector<std::vector<Shown>>;

// Reads `capture-pane -p -e`: UTF-8 text with SGR sequences; attributes carry across lines.
inline Grid parseCapture(const std::string& text, int width) {
    Grid grid;
    std::vector<Shown> row;
    Shown pen;
    std::size_t i = 0;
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
            std::size_t j = i + 2;
            while (j < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ';'))
                ++j;
            const std::string params = text.substr(i + 2, j - i - 2);
            if (j < text.size() && text[j] == 'm') {
                std::vector<int> ps;
                std::stringstream ss(params);
                std::string item;
                while (std::getline(ss, item, ';'))
                    ps.push_back(item.empty() ? 0 : std::stoi(item));
                if (ps.empty()) ps.push_back(0);
                for (std::size_t k = 0; k < ps.size(); ++k) {
                    const int p = ps[k];
                    if (p == 0) pen = Shown{};
                    else if (p == 1) pen.bold = true;
                    else if (p == 22) pen.bold = false;
                    else if (p == 5) pen.blink = true;
                    else if (p == 25) pen.blink = false;
                    else if (p == 7) pen.reverse = true;
                    else if (p == 27) pen.reverse = false;
                    else if (p >= 30 && p <= 37) pen.foreground = p - 30;
                    else if (p >= 90 && p <= 97) pen.foreground = p - 90 + 8;
                    else if (p == 39) pen.foreground = -1;
                    else if (p >= 40 && p <= 47) pen.background = p - 40;
                    else if (p >= 100 && p <= 107) pen.background = p - 100 + 8;
                    else if (p == 49) pen.background = -1;
                    else if ((p == 38 || p == 48) && k + 2 < ps.size() && ps[k + 1] == 5) {
                        (p == 38 ? pen.foreground : pen.background) = ps[k + 2];
                        k += 2;
                    }
                }
            }
            i = j + 1;
        } else {
            const auto d = cp437::decodeUtf8(std::string_view(text).substr(i));
            const std::size_t used = d ? d->used : 1;
            Shown cell = pen;
            cell.glyph = d ? d->codePoint : U'?';
            row.push_back(cell);
            i += used;
        }
    }
    if (!row.empty()) endRow();
    return grid;
}

// curses colour numbers of the PC colours (PC 1 is blue, curses 1 is red).
inline int cursesColour(int pc) {
    static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kBase[pc & 7] + (pc & 8);
}

// How a pane's program is started.
struct PaneProgram {
    std::vector<std::string> argv;
    std::string environment;    // shell assignments put before the program, quoted already
    fs::path workingDirectory;  // empty: the pane's scratch directory
    bool waitForGo = false;     // the program starts only once go() has been called
    int width = 40;
    int height = 25;
};

class TmuxPane {
public:
    TmuxPane() {
        static int counter = 0;
        socket_ = "kwtest-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        dir_ = fs::temp_directory_path() / socket_;
        fs::create_directories(dir_);
    }
    ~TmuxPane() {
        // The pane's shell outlives a hang-up by design, so it is killed outright first; the
        // hang-up that follows ends whatever it was running, and nothing writes here after.
        const pid_t shell = static_cast<pid_t>(std::atoi(format("#{pane_pid}").c_str()));
        if (shell > 0) kill(shell, SIGKILL);
        runCommand(tmux() + " kill-server 2>/dev/null");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // Starts the program in a pane of its own under a small shell that records the tty
    // settings before and after, and the program's exit status.
    void start(const PaneProgram& program) {
        const std::string d = dir_.string();
        const fs::path cwd = program.workingDirectory.empty() ? dir_ : program.workingDirectory;
        std::string argv;
        for (const std::string& a : program.argv) argv += " " + shellQuote(a);
        std::ofstream script(dir_ / "run.sh");
        script << "ulimit -c 0\n"
               << "trap ':' INT HUP TERM QUIT\n"
               << "cd " << shellQuote(cwd.string()) << "\n"
               << "stty -g > " << shellQuote(d + "/before") << "\n"
               << "echo main-screen-marker\n";
        if (program.waitForGo)
            script << "while [ ! -e " << shellQuote(d + "/go") << " ]; do sleep 0.01; done\n";
        script << program.environment << " sh -c 'echo $$ > \"$0\"; exec \"$@\"' "
               << shellQuote(d + "/pid") << argv << "\n"
               << "echo $? > " << shellQuote(d + "/status.tmp") << "\n"
               << "stty -g > " << shellQuote(d + "/after") << "\n"
               << "mv " << shellQuote(d + "/status.tmp") << " " << shellQuote(d + "/status") << "\n"
               << "sleep 60\n";
        script.close();
        runCommand("LC_ALL=C.UTF-8 TERM=xterm " + tmux() + " -f /dev/null new-session -d -x " +
                   std::to_string(program.width) + " -y " + std::to_string(program.height) + " " +
                   shellQuote("sh " + (dir_ / "run.sh").string()) +
                   " \\; set -g escape-time 0 2>&1");
    }
    // Lets a program started with waitForGo begin.
    void go() { std::ofstream(dir_ / "go") << "go\n"; }

    std::string command(const std::string& args) {
        return runCommand(tmux() + " " + args + " 2>&1");
    }
    void keys(const std::string& names) { command("send-keys -t 0 " + names); }
    void literal(const std::string& text) { command("send-keys -t 0 -l " + shellQuote(text)); }
    std::string capture() { return command("capture-pane -p -e -N -t 0"); }
    std::string plain() { return command("capture-pane -p -t 0"); }
    std::string format(const std::string& f) {
        std::string s = command("display-message -p -t 0 " + shellQuote(f));
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    bool waitFor(const std::string& text, std::chrono::milliseconds limit = 5000ms) {
        return eventually([&] { return plain().find(text) != std::string::npos; }, limit);
    }
    // Everything the pane's program writes from now on is appended to the named file.
    void recordOutput(const fs::path& to) {
        command("pipe-pane -o -t 0 " + shellQuote("cat >> " + shellQuote(to.string())));
    }

    const fs::path& dir() const { return dir_; }
    fs::path file(const std::string& name) const { return dir_ / name; }
    pid_t programPid() {
        pid_t pid = 0;
        eventually([&] {
            pid = static_cast<pid_t>(std::atoi(readTextFile(file("pid")).c_str()));
            return pid > 0;
        });
        return pid;
    }
    // The program's exit status once it has ended, as the shell reports it (128 + n for
    // signal n).
    std::optional<int> exitStatus(std::chrono::milliseconds limit = 5000ms) {
        if (!eventually([&] { return fs::exists(file("status")); }, limit)) return std::nullopt;
        return std::atoi(readTextFile(file("status")).c_str());
    }
    bool ttySettingsRestored() {
        const std::string before = readTextFile(file("before"));
        return !before.empty() && readTextFile(file("after")) == before;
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
        if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<long>(n));
        return lines;
    }

private:
    std::string tmux() const { return "tmux -L " + socket_; }
    std::string socket_;
    fs::path dir_;
};

}  // namespace kw::testing

#pragma once
// Runs the console demo in a pseudo-terminal of our own, for the terminal benchmarks.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

class PtyDemo {
public:
    explicit PtyDemo(const char* mode, const char* term = "xterm-256color") {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 40;
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            setenv("TERM", term, 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(KW_DEMO_PATH, KW_DEMO_PATH, mode, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PtyDemo() {
        kill(pid_, SIGTERM);
        drainFor(0.05);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }
    pid_t pid() const { return pid_; }

    void send(const std::string& bytes) {
        [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    }
    // Reads output until it contains `needle` (true) or `limit` seconds pass (false).
    bool readUntil(const std::string& needle, double limit, std::string* out = nullptr) {
        std::string got;
        const auto start = Clock::now();
        while (secondsSince(start) < limit) {
            readSome(got, 0.01);
            if (got.find(needle) != std::string::npos) {
                if (out) *out = got;
                return true;
            }
        }
        if (out) *out = got;
        return false;
    }
    // Reads until nothing has come for `quiet` seconds; returns what came.
    std::string readQuiet(double quiet) {
        std::string got;
        while (readSome(got, quiet)) {
        }
        return got;
    }
    void drainFor(double seconds) {
        std::string got;
        const auto start = Clock::now();
        while (secondsSince(start) < seconds) {
            readSome(got, 0.01);
            got.clear();
        }
    }

private:
    bool readSome(std::string& into, double wait) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait * 1000)) <= 0) return false;
        char buffer[8192];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    int master_ = -1;
    pid_t pid_ = -1;
};

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// A line of /proc/<pid>/status, such as VmHWM.
inline std::string procStatus(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) {
            const std::string value = line.substr(key.size() + 1);
            return value.substr(std::min(value.find_first_not_of(" \t"), value.size()));
        }
    return "?";
}

// Nanoseconds the process has spent on a processor.
inline double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns / 1e9;
}

}  // namespace bench

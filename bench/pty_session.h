#pragma once
// Runs a program in a pseudo-terminal of our own and reads what it draws, for the terminal
// benchmarks: the console demo, the game itself and the peer program they are compared with.

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct PtyCommand {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string directory;          // working directory; empty keeps ours
    std::vector<std::pair<std::string, std::string>> environment;  // set in the child
    std::vector<std::string> unset;                                // removed in the child
    std::string term = "xterm-256color";
    unsigned short rows = 25;
    unsigned short columns = 40;
};

// What a program wrote in answer to some bytes: how long until its first byte, until its last
// byte before it fell quiet, and everything it wrote.
struct Answer {
    double firstByteSeconds = -1;  // -1 when nothing came
    double lastByteSeconds = -1;
    std::string bytes;
};

class PtySession {
public:
    explicit PtySession(const PtyCommand& command) : started_(Clock::now()) {
        winsize ws{};
        ws.ws_row = command.rows;
        ws.ws_col = command.columns;
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            setenv("TERM", command.term.c_str(), 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            for (const auto& name : command.unset) unsetenv(name.c_str());
            for (const auto& [name, value] : command.environment)
                setenv(name.c_str(), value.c_str(), 1);
            if (!command.directory.empty() && chdir(command.directory.c_str()) != 0) _exit(126);
            std::vector<char*> argv;
            for (const auto& a : command.argv) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~PtySession() {
        kill(pid_, SIGTERM);
        drainFor(0.05);
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return pid_; }
    // Everything the program has written so far.
    const std::string& transcript() const { return transcript_; }
    // When the program was started.
    Clock::time_point started() const { return started_; }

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
    // Writes `bytes` and times the answer: it ends once nothing has come for `quiet` seconds,
    // or after `limit` seconds.
    Answer answer(const std::string& bytes, double quiet, double limit = 5.0) {
        Answer a;
        const auto start = Clock::now();
        send(bytes);
        while (secondsSince(start) < limit) {
            const double wait = a.firstByteSeconds < 0 ? limit - secondsSince(start) : quiet;
            if (!readSome(a.bytes, wait)) {
                if (a.firstByteSeconds >= 0) break;
                continue;
            }
            const double t = secondsSince(start);
            if (a.firstByteSeconds < 0) a.firstByteSeconds = t;
            a.lastByteSeconds = t;
        }
        return a;
    }

private:
    bool readSome(std::string& into, double wait) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait * 1000)) <= 0) return false;
        char buffer[8192];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
        transcript_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    std::string transcript_;
    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point started_;
};

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::llround(p * static_cast<double>(v.size() - 1)));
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

// A figure of /proc/<pid>/status in KiB, such as VmHWM; -1 when it is not there.
inline long procStatusKiB(pid_t pid, const std::string& key) {
    const std::string value = procStatus(pid, key);
    return value == "?" ? -1 : std::atol(value.c_str());
}

// Seconds the process's main thread has spent on a processor.
inline double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns / 1e9;
}

// Processor time of all a process's threads, with nanosecond resolution: an audio thread
// counts as much as the main one. A thread's time is gone from /proc once it ends, so the
// meter reads every thread at each sample and keeps the last figure of those that ended.
class ProcessCpuMeter {
public:
    explicit ProcessCpuMeter(pid_t pid) : pid_(pid) {
        sample();
        start_ = last_;
    }
    void sample() {
        const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
        if (DIR* dir = opendir(tasks.c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (entry->d_name[0] == '.') continue;
                std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
                double ns = 0;
                if (in >> ns) last_[std::atoi(entry->d_name)] = ns;
            }
            closedir(dir);
        }
    }
    // Seconds used since the meter was made, up to the last sample.
    double usedSeconds() const {
        double ns = 0;
        for (const auto& [tid, value] : last_) {
            const auto before = start_.find(tid);
            ns += value - (before == start_.end() ? 0.0 : before->second);
        }
        return ns / 1e9;
    }

private:
    pid_t pid_;
    std::map<int, double> start_, last_;
};

}  // namespace bench

/*
 * Forks a child that opens the database, begins an immediate transaction, reports the outcome as
 * one byte over a pipe and then stops itself. The constructor waits for the byte and then for the
 * stop, so held() is settled when it returns. release(), which the destructor also runs, kills and
 * reaps the child.
 */
#pragma once
// Another game that took the record's write lock and was then stopped (Ctrl-Z, a debugger): it
// holds the lock until it is killed.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace kw::record::testing {

class StoppedLockHolder {
public:
    explicit StoppedLockHolder(const std::filesystem::path& file) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            sqlite3* database = nullptr;
            const bool held =
                sqlite3_open(file.c_str(), &database) == SQLITE_OK &&
                sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            const char answer = held ? 'y' : 'n';
            [[maybe_unused]] const auto written = write(ready[1], &answer, 1);
            raise(SIGSTOP);
            _exit(0);
        }
        close(ready[1]);
        char answer = 'n';
        held_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
        int status = 0;
        // The byte can arrive before the child has stopped; WUNTRACED makes waitpid report the
        // stop as well as an exit.
        held_ = held_ && waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
    }
    ~StoppedLockHolder() { release(); }
    StoppedLockHolder(const StoppedLockHolder&) = delete;
    StoppedLockHolder& operator=(const StoppedLockHolder&) = delete;

    bool held() const { return held_; }
    void release() {
        // Without this guard a second call would pass -1 to kill(), which signals every process
        // the caller may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

}  // namespace kw::record::testing

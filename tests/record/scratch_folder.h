/*
 * Gives the record tests a temporary directory, whole-file byte helpers and builders for moments
 * and finished words. A test keeps a ScratchFolder alive for as long as it uses paths made with
 * its / operator, since the destructor deletes the whole tree. The builders fill in defaults, so a
 * test spells out just the values it checks.
 */
#pragma once
// A fresh folder for each test's record files, removed afterwards.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "record/finished_word.h"

namespace kw::record::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kw-record-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer itself, so the pattern has to be a mutable
        // string; path_ is set after success and otherwise stays empty.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        // With an error code, a failed removal is not thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would share one folder, and the first to be destroyed would delete it under the
    // other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A moment given in UTC.
inline std::chrono::system_clock::time_point utc(int year, unsigned month, unsigned day,
                                                 int hour = 12, int minute = 0) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
           hours{hour} + minutes{minute};
}

inline FinishedWord finishedWord(std::string word, WordOutcome outcome, float score = 100,
                                 std::chrono::system_clock::time_point when = utc(2026, 12, 24),
                                 std::string clue = "a clue", std::string language = "fr") {
    FinishedWord finished;
    finished.finishedAt = when;
    finished.languageCode = std::move(language);
    finished.word = std::move(word);
    finished.clue = std::move(clue);
    finished.outcome = outcome;
    // A lost word scores 0 whatever the caller passes: lost with the default 100 gives 0 percent
    // and 3 misses.
    finished.finalWordScorePercent = outcome == WordOutcome::lost ? 0 : score;
    finished.missCount = outcome == WordOutcome::lost ? 3 : 0;
    return finished;
}

}  // namespace kw::record::testing

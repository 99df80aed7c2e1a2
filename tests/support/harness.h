#pragma once
// A scripted game: a word file made by the test in a scratch directory, a key script on the
// virtual clock, the sound recorder, and the page model read back.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "game/game.h"
#include "words/record_format.h"

namespace kw::testing {

struct WordEntry {
    std::string word;  // UTF-8 in the test; stored as CP437
    std::string clue;
};

// The bytes of a word file made of these entries.
inline std::string wordFileBytes(const std::vector<WordEntry>& entries) {
    std::string bytes;
    for (const auto& e : entries)
        bytes +=
            words::encodeRecord(cp437::fromUtf8(e.word).value(), cp437::fromUtf8(e.clue).value());
    return bytes;
}

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

class GameHarness {
public:
    static constexpr const char* kWordFile = "freneng.F2";

    explicit GameHarness(const std::vector<WordEntry>& words = {{"chat", "cat"}},
                         bool writeWordFile = true) {
        if (writeWordFile) dir.writeFile(kWordFile, wordFileBytes(words));
    }

    void writeWordFile(const std::vector<WordEntry>& words) const {
        dir.writeFile(kWordFile, wordFileBytes(words));
    }

    // Runs the game until it ends (its exit status) or the key script runs out (-1).
    int run() {
        try {
            return game.run();
        } catch (const ScriptEnded&) {
            return -1;
        }
    }

    std::string page(int number) const { return console.screen().pageText(number); }
    std::string pageWithColours(int number) const {
        return console.screen().pageTextWithColours(number);
    }
    std::string row(int page, int row) const { return console.screen().rowText(page, row); }
    GameState& state() { return game.state(); }

    ScratchDirectory dir;
    VirtualEvents events;
    RecorderSink sound;
    PosixFileSystem realFiles{dir.path()};
    FaultPlan files{realFiles};
    ScriptedRandom random;
    Console console{ConsoleBackends{events, sound, files, random, nullptr}};
    Game game{console};
};

}  // namespace kw::testing

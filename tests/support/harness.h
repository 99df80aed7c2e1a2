#pragma once
// The one rig of the scripted games: a word file made by the test in a scratch directory, a key
// script on the virtual clock (whose key reading can be made to fail), the sound recorder, the
// files with their fault plan, and every screen the player saw each time the game waited.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/posix/posix_files.h"
#include "game/game.h"
#include "words/language_set.h"
#include "words/word_file_record.h"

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

struct Seen {
    int visiblePage = 0;
    std::string page;  // the visible page as text
    std::string pageWithColours;
    bool cursorVisible = false;
    int cursorFirstLine = 0;
    int cursorLastLine = 0;
    int cursorRow = 0;
    int cursorColumn = 0;
    std::string row(int n) const {
        std::size_t at = 0;
        for (int r = 1; r < n; ++r) at = page.find('\n', at) + 1;
        return page.substr(at, page.find('\n', at) - at);
    }
};

class SnapshotDisplay : public Display {
public:
    void present(const TextScreen& screen) override {
        if (!keepScreens) return;
        const int page = screen.visiblePage();
        seen.push_back(Seen{page, screen.pageText(page), screen.pageTextWithColours(page),
                            screen.cursorVisible(), screen.cursorShapeFirst(),
                            screen.cursorShapeLast(), screen.pageCursorRow(page),
                            screen.pageCursorColumn(page)});
        if (onPresent) onPresent(seen.back());
    }
    // What the game says for a screen reader, the parts in the game's language in braces with
    // the language given: "Solved: {fr:chat}, cat. GAME% 100.0."
    void announce(const Announcement& sentence, std::string_view gameLanguage) override {
        std::string text;
        for (const Announcement::Part& part : sentence.parts) {
            if (part.voice == Announcement::Voice::gameLanguage) {
                text += "{" + std::string(gameLanguage) + ":" + part.text + "}";
            } else {
                text += part.text;
            }
        }
        said.push_back(std::move(text));
    }
    std::vector<std::string> said;
    // The screens that showed the given page.
    std::vector<Seen> onPage(int page) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.visiblePage == page) out.push_back(s);
        return out;
    }
    std::vector<Seen> seen;
    std::function<void(const Seen&)> onPresent;
    // Off where only the time of a game counts (the benchmarks).
    bool keepScreens = true;
};

// Virtual events whose key reading can be made to fail, as a terminal that hangs up would.
class FlakyEvents : public VirtualEvents {
public:
    void collectKeys(KeyQueue& keys) override {
        if (failWhile && failWhile()) {
            failWhile = nullptr;
            errors->report(kDeviceIoError);
        }
        VirtualEvents::collectKeys(keys);
    }
    ErrorChannel* errors = nullptr;
    std::function<bool()> failWhile;
};

class GameHarness {
public:
    static constexpr const char* kWordFile = "freneng.F2";

    // The game plays the language's own word file, made of these words.
    // A voice, when given, says the finished words.
    explicit GameHarness(const std::vector<WordEntry>& words = {{"chat", "cat"}},
                         bool writeWordFile = true,
                         const words::LanguageSet& language = words::defaultLanguageSet(),
                         SpeechOutput* voice = nullptr)
        : wordFileChoice{language, std::string(language.wordFileName)},
          console{ConsoleBackends{events, sound, files, random, &display, voice}} {
        if (writeWordFile) dir.writeFile(wordFileChoice.wordFileName, wordFileBytes(words));
        events.errors = &console.errors();
    }
    void removeWordFile() const {
        std::filesystem::remove(dir.path() / wordFileChoice.wordFileName);
    }

    void writeWordFile(const std::vector<WordEntry>& words) const {
        dir.writeFile(wordFileChoice.wordFileName, wordFileBytes(words));
    }

    // Runs the game until it ends: its exit status, or kGameStoppedStatus (-1) when the key
    // script ran out first.
    int run() { return game.run(); }

    std::string page(int number) const { return console.screen().pageText(number); }
    std::string pageWithColours(int number) const {
        return console.screen().pageTextWithColours(number);
    }
    std::string row(int page, int row) const { return console.screen().rowText(page, row); }

    words::WordFileChoice wordFileChoice;
    ScratchDirectory dir;
    FlakyEvents events;
    RecorderSink sound;
    PosixFileSystem realFiles{dir.path()};
    FaultPlan files{realFiles};
    ScriptedRandom random;
    SnapshotDisplay display;
    Console console{ConsoleBackends{events, sound, files, random, &display}};
    Game game{console, wordFileChoice};
};

}  // namespace kw::testing

#pragma once
// A scripted start-up that also keeps what the player saw each time the game waited, so that a
// screen shown only while waiting for a key (the disk-error screen) can be checked afterwards.

#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"

namespace kw::testing {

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
        const int page = screen.visiblePage();
        seen.push_back(Seen{page, screen.pageText(page), screen.pageTextWithColours(page),
                            screen.cursorVisible(), screen.cursorShapeFirst(),
                            screen.cursorShapeLast(), screen.pageCursorRow(page),
                            screen.pageCursorColumn(page)});
        if (onPresent) onPresent(seen.back());
    }
    // The screens that showed the given page.
    std::vector<Seen> onPage(int page) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.visiblePage == page) out.push_back(s);
        return out;
    }
    std::vector<Seen> seen;
    std::function<void(const Seen&)> onPresent;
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

class StartupRig {
public:
    explicit StartupRig(const std::vector<WordEntry>& words = {{"chat", "cat"}}) {
        dir.writeFile(GameHarness::kWordFile, wordFileBytes(words));
        events.errors = &console.errors();
    }
    void removeWordFile() const { std::filesystem::remove(dir.path() / GameHarness::kWordFile); }
    GameState& state() { return game.state(); }

    ScratchDirectory dir;
    FlakyEvents events;
    RecorderSink sound;
    PosixFileSystem realFiles{dir.path()};
    FaultPlan files{realFiles};
    ScriptedRandom random;
    SnapshotDisplay display;
    Console console{ConsoleBackends{events, sound, files, random, &display}};
    Game game{console};
};

}  // namespace kw::testing

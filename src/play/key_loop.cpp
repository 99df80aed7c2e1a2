// The key loop: the only place where keys are read while a word is played.
#include <cstdint>

#include "game/game.h"
#include "screens/play_page_layout.h"

namespace kw {

namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kPageUpScan = 73;
constexpr std::uint8_t kPageDownScan = 81;

constexpr double kRejectedHz = 3000;
constexpr double kRejectedTicks = 2.0;
constexpr double kJudgedHz = 50;
constexpr double kJudgedTicks = 1.0;

}  // namespace

void Game::drainKeys() {
    // Polls only while a key waits: an empty poll right after another one would make the
    // console wait for the next key, and a drain must never wait (nor swallow that key).
    for (;;) {
        c_.events().collectKeys(c_.keys());
        if (c_.keys().empty()) return;
        c_.pollKey();
    }
}

Game::WordOutcome Game::runKeyLoop() {
    for (;;) {
        s_.keyText = c_.pollKey();
        // An empty poll goes straight back to polling; the console gives the processor away
        // when polls keep finding nothing.
        if (s_.keyText.empty()) continue;
        const auto code = [this](std::size_t i) {
            return static_cast<std::uint8_t>(s_.keyText[i]);
        };
        const bool extended = s_.keyText.size() == 2;

        if (code(0) == kBackspace || code(0) == kTab) {
            c_.tone(kRejectedHz, kRejectedTicks);
            drainKeys();
            continue;
        }
        if (extended && code(1) == kPageUpScan) {
            showHelp();
            continue;
        }
        if (extended && code(1) == kPageDownScan) {
            showSpecialPage();
            continue;
        }
        if (!extended && code(0) == kEscape) showClosingScreen();
        if (extended) {
            c_.tone(kRejectedHz, kRejectedTicks);
            drainKeys();
            continue;
        }

        // The key is echoed as typed, before the judging folds its case.
        s_.savedCursorRow = c_.cursorRow();
        s_.savedCursorColumn = c_.cursorColumn();
        c_.setColour(playpage::kEchoColour, playpage::kBlack);
        c_.moveCursor(playpage::kEchoRow, playpage::kEchoColumn);
        c_.writeLine(s_.keyText);
        c_.moveCursor(s_.savedCursorRow, s_.savedCursorColumn);

        judgeKey();
        if (s_.wordLost == 1) return WordOutcome::lost;
        if (checkWordComplete()) return WordOutcome::solved;
        c_.tone(kJudgedHz, kJudgedTicks);
    }
}

}  // namespace kw

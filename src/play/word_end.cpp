// The end of a word: the completion test read back from the page, the celebration of a solved
// word, the sweep and the reveal of a lost one, and the score total behind GAME%.
#include <string>

#include "console/glyphs.h"
#include "game/game.h"
#include "play/third_level.h"
#include "screens/play_page_layout.h"

namespace kw {

namespace {

using namespace playpage;

constexpr const char* kSolvedTune = "MBt255MLL64O5CC#DD#EFF#GG#AA#B";
constexpr int kTuneRepeats = 10;
constexpr int kTuneDelayStep = 75;
constexpr int kIdleCountBound = 500;
constexpr int kSolvedPauseSeconds = 2;

constexpr int kSweepHighHz = 2000;
constexpr int kSweepLowHz = 100;
constexpr int kSweepStepHz = 50;
constexpr double kSweepTicks = 1.0;
constexpr double kRevealHz = 3000;
constexpr double kRevealTicks = 4.0;
constexpr int kRevealPauseSeconds = 1;
constexpr int kLostPauseSeconds = 2;
constexpr int kBlankPageSeconds = 1;

std::string one(char c) {
    return std::string(1, c);
}

}  // namespace

bool Game::checkWordComplete() {
    // The page is the state: the letters placed are whatever stands on the third level.
    s_.placedLetters.clear();
    const int lastColumn = 2 * static_cast<int>(s_.hiddenRow.size()) + 1;
    for (int column = cellColumn(1); column <= lastColumn; column += 2) {
        const int code = c_.cellChar(kThirdLevelRow, column);
        if (code != 32) s_.placedLetters += static_cast<char>(code);
    }
    s_.placedCount = static_cast<int>(s_.placedLetters.size());

    if (s_.placedLetters == thirdLevelForm(s_.word)) {
        redrawTypedLettersBox();
        return true;
    }
    s_.savedCursorRow = c_.cursorRow();
    s_.savedCursorColumn = c_.cursorColumn();
    c_.setCursorVisible(false);
    redrawTypedLettersBox();
    c_.moveCursor(kTypedBoxMiddle, kTypedLettersColumn);
    c_.setColour(kTypedLettersColour, kBlack);
    c_.writeGlyphs(s_.placedLetters);
    c_.moveCursor(s_.savedCursorRow, s_.savedCursorColumn);
    s_.placedLetters.clear();
    return false;
}

void Game::redrawTypedLettersBox() {
    const int n = static_cast<int>(s_.placedLetters.size());
    const int right = kTypedLettersColumn + n;
    c_.setForeground(s_.firstBoxColour);
    c_.moveCursor(kTypedBoxTop, kTypedBoxLeft);
    c_.writeLine(one(glyph::kLightTopLeft));
    c_.moveCursor(kTypedBoxMiddle, kTypedBoxLeft);
    c_.writeLine(one(glyph::kLightVertical));
    c_.moveCursor(kTypedBoxBottom, kTypedBoxLeft);
    c_.write(one(glyph::kLightBottomLeft));
    for (int x = kTypedLettersColumn; x < right; ++x) {
        c_.moveCursor(kTypedBoxTop, x);
        c_.write(one(glyph::kLightHorizontal));
    }
    c_.moveCursor(kTypedBoxTop, right);
    c_.write(one(glyph::kLightTopRight));
    for (int x = kTypedLettersColumn; x < right; ++x) {
        c_.moveCursor(kTypedBoxBottom, x);
        c_.write(one(glyph::kLightHorizontal));
    }
    c_.moveCursor(kTypedBoxBottom, right);
    c_.write(one(glyph::kLightBottomRight));
    c_.moveCursor(kTypedBoxMiddle, right);
    c_.writeLine(one(glyph::kLightVertical));
}

void Game::celebrateSolvedWord() {
    c_.moveCursor(kTypedBoxMiddle, kTypedLettersColumn);
    c_.setColour(kBlinkingYellow, kBlack);
    c_.writeGlyphs(s_.placedLetters);
    c_.setColour(kRed, kBlack);
    c_.moveCursor(kCorrectRow, kCorrectColumn);
    c_.writeLine(" is correct");

    for (int i = 1; i <= kTuneRepeats; ++i) {
        s_.tuneDelay += kTuneDelayStep;
        c_.playTune(kSolvedTune);
        // An idle count that shrinks with every repetition: the first tunes are handed over
        // with a little space between them, the last ones at once.
        volatile int count = 0;
        while (count < kIdleCountBound - s_.tuneDelay) count = count + 1;
    }
    c_.pause(kSolvedPauseSeconds);

    s_.placedLetters.clear();
    s_.searchStart = 0;
    s_.placedCount = 0;
    s_.missCount = 0;
    drainKeys();
    finishWord();
}

void Game::playLostSweep() {
    for (int f = kSweepHighHz; f >= kSweepLowHz; f -= kSweepStepHz) c_.tone(f, kSweepTicks);
    // The clock only moves on while the game waits, so the wait for the queue is made of
    // short waits, each showing the screen first.
    EventSource& events = c_.events();
    while (c_.tuneNotesPending() > 0) {
        c_.present();
        events.waitUntil(events.now() + Speaker::kTickSeconds, WakeOn::time, c_.keys());
    }
}

void Game::revealWord() {
    c_.pause(kRevealPauseSeconds);
    c_.setColour(kRed, kBlack);
    int s = 1;
    for (const char letter : s_.word) {
        const std::size_t found = s >= 1 ? s_.hiddenRow.find(letter, s - 1) : std::string::npos;
        s = found == std::string::npos ? 0 : static_cast<int>(found) + 1;
        const int column = cellColumn(s);
        c_.moveCursor(kHiddenRowRow, column);
        c_.write(" ");
        c_.moveCursor(kThirdLevelRow, column);
        // Letters the player placed are passed over; only the missing ones appear. A blank of
        // the word already looks like itself on an empty cell, so it is passed over too.
        const char placed = thirdLevelForm(letter);
        const int shown = c_.cellChar(kThirdLevelRow, column);
        if (shown != static_cast<unsigned char>(placed) &&
            shown != static_cast<unsigned char>(letter)) {
            c_.setColour(kBlinkingYellow, kBlack);
            c_.writeGlyphs(one(placed));
            c_.tone(kRevealHz, kRevealTicks);
            c_.pause(kRevealPauseSeconds);
        }
        c_.setColour(kRed, kBlack);
        s = s + 1;
    }
}

void Game::finishWord() {
    c_.setCursorVisible(false);
    if (s_.wordLost == 1) {
        playLostSweep();
        revealWord();
        c_.pause(kLostPauseSeconds);
        c_.clearPage();
        drainKeys();
    }
    s_.scoreTotal = s_.scoreTotal + s_.wordScore;

    s_.searchStart = 0;
    s_.missCount = 0;
    s_.placedCount = 0;
    s_.tuneDelay = 0;
    s_.word.clear();
    s_.hiddenRow.clear();
    s_.keyText.clear();

    if (s_.wordLost == 1) {
        s_.wordLost = 0;
        c_.pause(kBlankPageSeconds);
    }
}

}  // namespace kw

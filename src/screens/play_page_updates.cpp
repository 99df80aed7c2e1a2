// What the play of a word shows on the play page once it is drawn: the key echoed, a drop, a
// wrong letter, the illegal-entry notice, WORD%, the typed letters, the solved word and the
// reveal of a lost one.
#include <string>
#include <vector>

#include "console/glyphs.h"
#include "screens/play_page.h"
#include "screens/play_page_layout.h"

namespace kw {

namespace {

using namespace playpage;

std::string one(char c) {
    return std::string(1, c);
}

}  // namespace

// The key is echoed as typed, before the round folds its case.
void PlayPageView::echoKey(char typed) {
    c_.setColour(kEchoColour, kBlack);
    c_.moveCursor(kEchoRow, kEchoColumn);
    c_.writeLine(std::string(1, typed));
}

// Positions count from 1, so position 4 has its cells in column 9 on all three levels. The letter
// appears on the third level and the two cells above it are overwritten with blanks.
// thirdLevelForm turns a dropped blank into code 255, which keeps it distinct from a cell where
// nothing has dropped yet.
void PlayPageView::showDrop(int position, char letter) {
    const int column = cellColumn(position);
    c_.moveCursor(kThirdLevelRow, column);
    c_.setColour(kDroppedLetterColour, kBlack);
    c_.writeGlyphs(one(thirdLevelForm(letter)));
    c_.moveCursor(kHiddenRowRow, column);
    c_.write(" ");
    c_.moveCursor(kFirstLevelRow, column);
    c_.setForeground(kBlinkingRed);
    c_.write(" ");
    c_.setColour(kWhite, kBlack);
}

// The letter is painted on the first level above each of the given positions. With no positions
// nothing is drawn and the colours stay as they were; otherwise green on red stays set when this
// returns, unlike in showDrop, which goes back to white on black.
void PlayPageView::showWrongLetter(char letter, const std::vector<int>& positions) {
    for (const int p : positions) {
        c_.moveCursor(kFirstLevelRow, cellColumn(p));
        c_.setColour(kWrongLetterForeground, kWrongLetterBackground);
        c_.writeLine(one(letter));
    }
}

void PlayPageView::showIllegalEntry() {
    c_.setColour(kBlinkingYellow, kBlack);
    c_.moveCursor(kEntryRow, kNoticeColumn);
    c_.writeLine("Entry");
    c_.moveCursor(kIllegalRow, kNoticeColumn);
    c_.writeLine("Illegal");
}

// The 5 and 7 blanks are the lengths of "Entry" and "Illegal", so a longer notice needs longer
// blanks here. No colour is set, so the blanks take whichever colours were set last.
void PlayPageView::clearIllegalEntry() {
    c_.moveCursor(kEntryRow, kNoticeColumn);
    c_.writeLine(std::string(5, ' '));
    c_.moveCursor(kIllegalRow, kNoticeColumn);
    c_.writeLine(std::string(7, ' '));
}

void PlayPageView::showWordScore(float wordScore) {
    c_.moveCursor(kWordScoreRow, kWordScoreColumn);
    c_.setColour(kWordScoreForeground, kWordScoreBackground);
    c_.writeScore(wordScore);
    c_.setColour(kWhite, kBlack);
}

void PlayPageView::redrawTypedLettersBox(const std::string& placedLetters, int firstBoxColour) {
    const int n = static_cast<int>(placedLetters.size());
    // The right wall stands just past the last letter: 3 letters fill columns 4 to 6 and the wall
    // goes in column 7. With no letters it stands in column 4, right beside the left wall, and
    // neither loop below draws anything.
    const int right = kTypedLettersColumn + n;
    c_.setForeground(firstBoxColour);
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
    // The cells between the walls are not written here. When the box grows by one letter, the old
    // right wall is still in the middle row until showTypedLetters or showSolved writes text over
    // it.
    c_.moveCursor(kTypedBoxMiddle, right);
    c_.writeLine(one(glyph::kLightVertical));
}

void PlayPageView::showTypedLetters(const std::string& placedLetters, int firstBoxColour) {
    // The cursor stays hidden on return; nothing here turns it on again.
    c_.setCursorVisible(false);
    redrawTypedLettersBox(placedLetters, firstBoxColour);
    c_.moveCursor(kTypedBoxMiddle, kTypedLettersColumn);
    c_.setColour(kTypedLettersColour, kBlack);
    c_.writeGlyphs(thirdLevelForm(placedLetters));
}

void PlayPageView::showSolved(const std::string& word) {
    c_.moveCursor(kTypedBoxMiddle, kTypedLettersColumn);
    c_.setColour(kBlinkingYellow, kBlack);
    c_.writeGlyphs(thirdLevelForm(word));
    c_.setColour(kRed, kBlack);
    c_.moveCursor(kCorrectRow, kCorrectColumn);
    c_.writeLine(" is correct");
}

void PlayPageView::revealWord(const std::string& word, const std::string& hiddenRow,
                              int placedCount, const std::function<void()>& afterLastLetter) {
    constexpr double kRevealHz = 3000;
    constexpr double kRevealTicks = 4.0;
    constexpr int kRevealPauseSeconds = 1;
    // The placed letters are taken to be the first placedCount of the word: with 2 placed in
    // "house", indexes 2 to 4 are the missing ones.
    const auto revealed = [&](int i) {
        return i >= placedCount && word[static_cast<std::size_t>(i)] != ' ';
    };
    // Found before the loop, because afterLastLetter has to run between the last letter's tone and
    // its pause. The index need not be the end of the word, since blanks are not revealed; -1
    // means that no letter is missing.
    int lastRevealed = -1;
    for (int i = 0; i < static_cast<int>(word.size()); ++i)
        if (revealed(i)) lastRevealed = i;

    c_.pause(kRevealPauseSeconds);
    c_.setColour(kRed, kBlack);
    int s = 1;
    for (int i = 0; i < static_cast<int>(word.size()); ++i) {
        const char letter = word[static_cast<std::size_t>(i)];
        // Each letter is looked for from position s on, so the word is matched from left to right
        // along the hidden row. For "cat" in "xcbaat", c is found at position 2 (column 5), a at 4
        // (column 9) and t at 6 (column 13); the second a is passed over.
        const std::size_t found =
            s >= 1 ? hiddenRow.find(letter, static_cast<std::size_t>(s - 1)) : std::string::npos;
        s = found == std::string::npos ? 0 : static_cast<int>(found) + 1;
        const int column = cellColumn(s);
        // The hidden-row cell is blanked for every letter, placed or not, while the third level is
        // written for missing letters only.
        c_.moveCursor(kHiddenRowRow, column);
        c_.write(" ");
        c_.moveCursor(kThirdLevelRow, column);
        // Letters the player placed are passed over; only the missing ones appear. A blank of
        // the word already looks like itself on an empty cell, so it is passed over too.
        if (revealed(i)) {
            c_.setColour(kBlinkingYellow, kBlack);
            c_.writeGlyphs(one(thirdLevelForm(letter)));
            c_.tone(kRevealHz, kRevealTicks);
            if (i == lastRevealed && afterLastLetter) afterLastLetter();
            c_.pause(kRevealPauseSeconds);
        }
        c_.setColour(kRed, kBlack);
        // The next search starts one cell further on, so a doubled letter takes two different
        // cells.
        s = s + 1;
    }
    if (lastRevealed < 0 && afterLastLetter) afterLastLetter();
}

}  // namespace kw

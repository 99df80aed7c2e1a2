// Judging a key: a correct letter drops into the third level, a wrong key costs a miss and
// lowers WORD%, a key the hidden row lacks is announced as an illegal entry.
#include <cstdint>
#include <string>

#include "game/game.h"
#include "play/third_level.h"
#include "screens/play_page_layout.h"

namespace kw {

namespace {

using namespace playpage;

constexpr double kWrongKeyHz = 150;
constexpr double kWrongKeyTicks = 3.0;
constexpr int kIllegalNoticeSeconds = 1;

char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
char toUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

}  // namespace

void Game::judgeKey() {
    const bool haveExpected =
        s_.placedCount >= 0 && s_.placedCount < static_cast<int>(s_.word.size());
    const char expected = haveExpected ? s_.word[s_.placedCount] : '\0';

    // The key takes the case of the expected letter; only A to Z and a to z are folded.
    const bool lowerExpected = static_cast<std::uint8_t>(expected) > 96;
    for (char& c : s_.keyText) c = lowerExpected ? toLower(c) : toUpper(c);

    if (!haveExpected || s_.keyText != std::string(1, expected)) {
        markWrongKey();
        if (s_.illegalEntry != 1) ++s_.missCount;
        // Single precision with every step rounded, so that the score is 0.0 exactly at the
        // miss that equals the letter count.
        float q = static_cast<float>(s_.missCount) / static_cast<float>(s_.letterCount);
        q = q * 100.0f;
        s_.wordScore = 100.0f - q;

        const int row = c_.cursorRow();
        const int column = c_.cursorColumn();
        c_.moveCursor(kWordScoreRow, kWordScoreColumn);
        c_.setColour(kWordScoreForeground, kWordScoreBackground);
        c_.writeScore(s_.wordScore);
        if (s_.wordScore == 0.0f) s_.wordLost = 1;
        c_.tone(kWrongKeyHz, kWrongKeyTicks);
        c_.setColour(kWhite, kBlack);
        c_.moveCursor(row, column);
        drainKeys();
        return;
    }

    // The drop goes under the first occurrence of the very letter expected at or after the
    // search start. The hidden row holds the word's letters in order, so one is always found;
    // position 0 (on the border) only guards against a row that lacks it.
    if (s_.searchStart == 0) s_.searchStart = 1;
    const std::size_t found = s_.hiddenRow.find(expected, s_.searchStart - 1);
    const int p = found == std::string::npos ? 0 : static_cast<int>(found) + 1;
    s_.searchStart = p + 1;

    const int column = cellColumn(p);
    c_.moveCursor(kThirdLevelRow, column);
    c_.setColour(kDroppedLetterColour, kBlack);
    c_.writeGlyphs(std::string(1, thirdLevelForm(expected)));
    c_.moveCursor(kHiddenRowRow, column);
    c_.write(" ");
    c_.moveCursor(kFirstLevelRow, column);
    c_.setForeground(kBlinkingRed);
    c_.write(" ");
    c_.setColour(kWhite, kBlack);
}

void Game::markWrongKey() {
    s_.illegalEntry = 0;
    if (s_.hiddenRow.find(s_.keyText) == std::string::npos) {
        c_.beep();
        s_.illegalEntry = 1;
        c_.setColour(kBlinkingYellow, kBlack);
        c_.moveCursor(kEntryRow, kNoticeColumn);
        c_.writeLine("Entry");
        c_.moveCursor(kIllegalRow, kNoticeColumn);
        c_.writeLine("Illegal");
        c_.pause(kIllegalNoticeSeconds);
        c_.moveCursor(kEntryRow, kNoticeColumn);
        c_.writeLine(std::string(5, ' '));
        c_.moveCursor(kIllegalRow, kNoticeColumn);
        c_.writeLine(std::string(7, ' '));
        return;
    }

    const int row = c_.cursorRow();
    const int column = c_.cursorColumn();
    // A letter of the word typed out of turn is shown nowhere; any other letter of the row
    // is shown above every place where it stands.
    if (s_.word.find(s_.keyText) == std::string::npos) {
        for (std::size_t j = 0; j < s_.hiddenRow.size(); ++j) {
            if (s_.hiddenRow[j] != s_.keyText[0]) continue;
            c_.moveCursor(kFirstLevelRow, cellColumn(static_cast<int>(j) + 1));
            c_.setColour(kWrongLetterForeground, kWrongLetterBackground);
            c_.writeLine(s_.keyText);
        }
    }
    c_.moveCursor(row, column);
}

}  // namespace kw

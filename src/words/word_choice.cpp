// Word choice: a record drawn at random, kept from coming back too soon, read and trimmed.
#include <algorithm>
#include <string>

#include "game/game.h"
#include "words/rules.h"

namespace kw {
namespace {

constexpr int kWordFile = 1;
constexpr int kBoxColours = 15;        // frame colours 1 to 15 ...
constexpr int kExcludedBoxColour = 8;  // ... but never dark grey

}  // namespace

void Game::chooseWord() {
    for (;;) {
        // A file with nothing playable is caught at start-up; here it can only be a file that
        // changed under the game until no word of it is left.
        if (s_.playableRecords.empty()) showUnplayableFile("has no word of 3 to 8 letters.");
        const int playable = static_cast<int>(s_.playableRecords.size());
        do {
            c_.reseed(c_.clockSeconds());
            // The word and clue fields are copied out of the record buffer once it is read.
            c_.reseed(c_.clockSeconds());
            s_.recordNumber = s_.playableRecords[words::drawBelow(c_.random(), playable)];
        } while (!checkRecentWords());

        do {
            s_.firstBoxColour = words::drawBelow(c_.random(), kBoxColours) + 1;
        } while (s_.firstBoxColour == kExcludedBoxColour);

        c_.readRecord(kWordFile, s_.recordNumber);
        const auto buffer = c_.recordBuffer(kWordFile);
        const char* bytes = reinterpret_cast<const char*>(buffer.data());
        s_.word.assign(bytes, words::kWordFieldLength);
        s_.clue.assign(bytes + words::kWordFieldLength, words::kClueFieldLength);
        trimWordAndClue();
        if (words::isPlayableWord(s_.word)) return;

        // The file changed under the game (cut short or overwritten) and this record no longer
        // holds a word that can be finished: it leaves the draw, and the choice is made again
        // as if it had never been given.
        s_.recentWords[s_.recentFill] = 0;
        --s_.recentFill;
        --s_.wordsPlayed;
        s_.playableRecords.erase(
            std::find(s_.playableRecords.begin(), s_.playableRecords.end(), s_.recordNumber));
    }
}

bool Game::checkRecentWords() {
    // The window comes from the number of playable records, which is wordCount when every
    // record can be played.
    s_.recentWindow = words::recentWindowFor(static_cast<int>(s_.playableRecords.size()));
    const auto first = s_.recentWords.begin() + 1;
    // The list is full when it holds the window's count; it can hold more only when records
    // have left the draw since (a file changed under the game), which must empty it as well.
    if (s_.recentFill >= s_.recentWindow) {
        std::fill(first, first + s_.recentFill, 0);
        s_.recentFill = 0;
    }
    if (std::find(first, first + s_.recentFill, s_.recordNumber) != first + s_.recentFill)
        return false;
    ++s_.recentFill;
    ++s_.wordsPlayed;
    s_.recentWords[s_.recentFill] = s_.recordNumber;
    return true;
}

void Game::trimWordAndClue() {
    s_.word = words::withoutTrailingBlanks(s_.word);
    s_.clue = words::withoutTrailingBlanks(s_.clue);
    // The digit is the last character of the number's decimal text, which has a leading blank
    // for a number that is not negative ("5" from " 5").
    const std::string lengthText = " " + std::to_string(s_.word.size());
    s_.letterCountText = lengthText.substr(lengthText.size() - 1);
    s_.letterCount = s_.letterCountText[0] - '0';
}

}  // namespace kw

// The hidden row: the word's letters in order, each followed by a run of filler letters, with
// a run of up to four in front; rows that do not come out at 16 to 18 letters are composed again.
#include <string>

#include "game/game.h"
#include "words/rules.h"

namespace kw {
namespace {

constexpr int kGridTop = 8;
constexpr int kShortestRow = 16;
constexpr int kLongestRow = 18;
constexpr int kRunLengths = 3;         // a run after a letter has 1 to 3 fillers
constexpr int kLeadingRunLengths = 5;  // the leading run has 0 to 4

}  // namespace

void Game::composeHiddenRow() {
    // A word of fewer than 3 characters would be composed again without end. Start-up only
    // offers playable records, so this is met only if the file changed under the game.
    if (!words::isPlayableWord(s_.word))
        showUnplayableFile("has changed: record " + std::to_string(s_.recordNumber) +
                           " is too short.");

    const std::string& pool = s_.fillerPool;
    const int poolLength = static_cast<int>(pool.size());
    // A run from a random start, cut short where the pool ends.
    auto run = [&](int start, int length) { return pool.substr(start - 1, length); };

    c_.reseed(c_.clockSeconds());
    s_.gridTop = kGridTop;
    s_.hiddenRow.clear();  // the row of the last word never carries over
    for (;;) {
        s_.clueLength = static_cast<int>(s_.clue.size());
        s_.placedLetters.clear();
        s_.wordLength = static_cast<int>(s_.word.size());
        for (int i = 0; i < s_.wordLength; ++i) {
            s_.hiddenRow += s_.word[i];
            const int start = words::drawBelow(c_.random(), poolLength) + 1;
            const int length = words::drawBelow(c_.random(), kRunLengths) + 1;
            s_.hiddenRow += run(start, length);
        }
        const int start = words::drawBelow(c_.random(), poolLength) + 1;
        const int length = words::drawBelow(c_.random(), kLeadingRunLengths);
        s_.hiddenRow.insert(0, run(start, length));

        const int rowLength = static_cast<int>(s_.hiddenRow.size());
        if (rowLength >= kShortestRow && rowLength <= kLongestRow) break;
        s_.hiddenRow.clear();
    }
    s_.rowLength = static_cast<int>(s_.hiddenRow.size());
}

}  // namespace kw

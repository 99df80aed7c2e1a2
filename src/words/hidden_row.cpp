// The hidden row: the word's letters in order, each followed by a run of filler letters, with
// a run of up to four in front; rows that do not come out at 16 to 18 letters are composed again.
#include <algorithm>
#include <array>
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

    c_.reseed(c_.clockSeconds());
    s_.gridTop = kGridTop;
    s_.hiddenRow.clear();  // the row of the last word never carries over

    // An attempt is built in a fixed buffer, the leading run going in front of the rest once it
    // is drawn; only an accepted row becomes the hidden row. Rows of 8-letter words are thrown
    // away about 500 times for every one kept, so the attempt is kept free of allocations.
    constexpr int kLongestLeadingRun = kLeadingRunLengths - 1;
    constexpr int kLongestAttempt = kLongestLeadingRun + words::kLongestPlayableWord * (1 + kRunLengths);
    std::array<char, kLongestAttempt> attempt{};
    auto appendRun = [&](int& end, int start, int length) {
        const int cut = std::min(length, poolLength - start + 1);  // the pool may end first
        for (int k = 0; k < cut; ++k) attempt[end++] = pool[start - 1 + k];
    };
    for (;;) {
        s_.clueLength = static_cast<int>(s_.clue.size());
        s_.placedLetters.clear();
        s_.wordLength = static_cast<int>(s_.word.size());
        int end = kLongestLeadingRun;
        for (int i = 0; i < s_.wordLength; ++i) {
            attempt[end++] = s_.word[i];
            const int start = words::drawBelow(c_.random(), poolLength) + 1;
            const int length = words::drawBelow(c_.random(), kRunLengths) + 1;
            appendRun(end, start, length);
        }
        const int start = words::drawBelow(c_.random(), poolLength) + 1;
        const int length = words::drawBelow(c_.random(), kLeadingRunLengths);
        const int leadingLength = std::min(length, poolLength - start + 1);
        int begin = kLongestLeadingRun - leadingLength;
        appendRun(begin, start, leadingLength);
        begin = kLongestLeadingRun - leadingLength;

        const int rowLength = end - begin;
        if (rowLength >= kShortestRow && rowLength <= kLongestRow) {
            s_.hiddenRow.assign(attempt.data() + begin, static_cast<std::size_t>(rowLength));
            break;
        }
    }
    s_.rowLength = static_cast<int>(s_.hiddenRow.size());
}

}  // namespace kw

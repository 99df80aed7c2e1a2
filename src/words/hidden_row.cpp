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

    // An attempt is built in a fixed buffer and only an accepted row becomes the hidden row:
    // an 8-letter word throws about 500 attempts away for every row it keeps. Each run is copied
    // as its longest possible length from a pool padded at both ends, and only the end moves by
    // the run's true length, so that the random lengths cost no mispredicted branches.
    constexpr int kLongestLeadingRun = kLeadingRunLengths - 1;
    constexpr int kPad = kLongestLeadingRun;
    constexpr int kLongestAttempt =
        kLongestLeadingRun + words::kLongestPlayableWord * (1 + kRunLengths);
    const std::string padded = std::string(kPad, ' ') + pool + std::string(kPad, ' ');
    std::array<char, kLongestAttempt + kRunLengths> attempt{};
    for (;;) {
        s_.clueLength = static_cast<int>(s_.clue.size());
        s_.placedLetters.clear();
        s_.wordLength = static_cast<int>(s_.word.size());
        int end = kLongestLeadingRun;  // the leading run goes in front once it is drawn
        for (int i = 0; i < s_.wordLength; ++i) {
            attempt[end++] = s_.word[i];
            const int start = words::drawBelow(c_.random(), poolLength) + 1;
            const int length = words::drawBelow(c_.random(), kRunLengths) + 1;
            for (int k = 0; k < kRunLengths; ++k) attempt[end + k] = padded[kPad + start - 1 + k];
            end += std::min(length, poolLength - start + 1);  // the pool may end first
        }
        const int start = words::drawBelow(c_.random(), poolLength) + 1;
        const int length = words::drawBelow(c_.random(), kLeadingRunLengths);
        const int leadingLength = std::min(length, poolLength - start + 1);
        // The run's characters end right before the first letter: attempt[kPad - leadingLength]
        // holds pool character `start`.
        for (int k = 0; k < kLongestLeadingRun; ++k)
            attempt[k] = padded[kPad + start - 1 + k - (kLongestLeadingRun - leadingLength)];
        const int begin = kLongestLeadingRun - leadingLength;

        const int rowLength = end - begin;
        if (rowLength >= kShortestRow && rowLength <= kLongestRow) {
            s_.hiddenRow.assign(attempt.data() + begin, static_cast<std::size_t>(rowLength));
            break;
        }
    }
    s_.rowLength = static_cast<int>(s_.hiddenRow.size());
}

}  // namespace kw

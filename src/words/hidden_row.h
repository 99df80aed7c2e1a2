#pragma once
// The hidden row: the word's letters in order, each followed by a run of filler letters, with
// a run of up to four in front; rows that do not come out at 16 to 18 letters are composed again.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "words/rules.h"

namespace kw {
namespace words {

inline constexpr int kShortestRow = 16;
inline constexpr int kLongestRow = 18;
inline constexpr int kRunLengths = 3;         // a run after a letter has 1 to 3 fillers
inline constexpr int kLeadingRunLengths = 5;  // the leading run has 0 to 4

}  // namespace words

// Composes the hidden row of a playable word from the filler pool, drawing each random value
// in [0, 1) from `nextRandom`. Empty for a word that cannot be played, and for a pool too short
// to fill a row of 16 letters around the word.
template <class NextRandom>
std::string composeHiddenRow(std::string_view word, std::string_view pool,
                             NextRandom&& nextRandom) {
    using namespace words;
    // A word of fewer than 3 characters would be composed again without end: there is no row.
    if (!isPlayableWord(word)) return {};
    const int poolLength = static_cast<int>(pool.size());
    const int wordLength = static_cast<int>(word.size());
    // Each run is cut where the pool ends, so with too few fillers (none at all, most plainly)
    // every attempt would come out too short and be composed again without end.
    const int longestRun = std::min(kRunLengths, poolLength);
    const int longestLeadingRun = std::min(kLeadingRunLengths - 1, poolLength);
    if (wordLength * (1 + longestRun) + longestLeadingRun < kShortestRow) return {};

    // An attempt is built in a fixed buffer and only an accepted row becomes the hidden row:
    // an 8-letter word throws about 500 attempts away for every row it keeps. Each run is copied
    // as its longest possible length from a pool padded at both ends, and only the end moves by
    // the run's true length, so that the random lengths cost no mispredicted branches.
    constexpr int kLongestLeadingRun = kLeadingRunLengths - 1;
    constexpr int kPad = kLongestLeadingRun;
    constexpr int kLongestAttempt = kLongestLeadingRun + kLongestPlayableWord * (1 + kRunLengths);
    const std::string padded = std::string(kPad, ' ') + std::string(pool) + std::string(kPad, ' ');
    std::array<char, kLongestAttempt + kRunLengths> attempt{};
    for (;;) {
        int end = kLongestLeadingRun;  // the leading run goes in front once it is drawn
        for (int i = 0; i < wordLength; ++i) {
            attempt[end++] = word[static_cast<std::size_t>(i)];
            const int start = drawBelow(nextRandom(), poolLength) + 1;
            const int length = drawBelow(nextRandom(), kRunLengths) + 1;
            for (int k = 0; k < kRunLengths; ++k) attempt[end + k] = padded[kPad + start - 1 + k];
            end += std::min(length, poolLength - start + 1);  // the pool may end first
        }
        const int start = drawBelow(nextRandom(), poolLength) + 1;
        const int length = drawBelow(nextRandom(), kLeadingRunLengths);
        const int leadingLength = std::min(length, poolLength - start + 1);
        // The run's characters end right before the first letter: attempt[kPad - leadingLength]
        // holds pool character `start`.
        for (int k = 0; k < kLongestLeadingRun; ++k)
            attempt[k] = padded[kPad + start - 1 + k - (kLongestLeadingRun - leadingLength)];
        const int begin = kLongestLeadingRun - leadingLength;

        const int rowLength = end - begin;
        if (rowLength >= kShortestRow && rowLength <= kLongestRow) {
            return std::string(attempt.data() + begin, static_cast<std::size_t>(rowLength));
        }
    }
}

}  // namespace kw

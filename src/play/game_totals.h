#pragma once
// What the game keeps of the words played so far, and the GAME% it gives: the one place that
// computes it, for the play page and the summary after the game alike.

#include <optional>

namespace kw {

// The average score of the finished words, in single precision as the score boxes have it.
inline float averageWordScore(float scoreTotal, int finishedWords) {
    return scoreTotal / static_cast<float>(finishedWords);
}

struct GameTotals {
    int wordsPlayed = 0;   // the word in play among them
    float scoreTotal = 0;  // of the finished words

    void startWord() { ++wordsPlayed; }
    void finishWord(float wordScore) { scoreTotal = scoreTotal + wordScore; }
    // Once a word has been finished: the page of the first word shows none. Asked for when a
    // page is drawn, so that it is the average of the words finished before the one in play.
    std::optional<float> gameScore() const {
        if (wordsPlayed <= 1) return std::nullopt;
        return averageWordScore(scoreTotal, wordsPlayed - 1);
    }
};

}  // namespace kw

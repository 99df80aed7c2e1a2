#include "play/round.h"

#include <utility>

namespace kw {

Round::Round(std::string word, std::string hiddenRow, int letterCount, words::LetterCase letterCase)
    : word_(std::move(word)),
      hiddenRow_(std::move(hiddenRow)),
      letterCount_(letterCount),
      letterCase_(letterCase) {}

Judgement Round::judge(const Key& key) {
    Judgement j;
    j.wordScore = wordScore_;
    j.outcome = outcome_;
    if (!key.isCharacter() || key.code == kBackspaceCode || key.code == kTabCode) return j;

    const bool haveExpected = placedCount_ < static_cast<int>(word_.size());
    const char expected = haveExpected ? word_[placedCount_] : '\0';
    // The key takes the case of the expected letter; only the language's pairs of letters
    // are folded.
    j.letter = letterCase_.foldToCaseOf(static_cast<char>(key.code), expected);

    if (!haveExpected || j.letter != expected) {
        if (hiddenRow_.find(j.letter) == std::string::npos) {
            j.verdict = Verdict::illegalEntry;
        } else {
            ++missCount_;
            if (word_.find(j.letter) == std::string::npos) {
                j.verdict = Verdict::wrong;
                for (std::size_t i = 0; i < hiddenRow_.size(); ++i)
                    if (hiddenRow_[i] == j.letter)
                        j.wrongPositions.push_back(static_cast<int>(i) + 1);
            } else {
                j.verdict = Verdict::outOfTurn;
            }
        }
        // Single precision with every step rounded, so that the score is 0.0 exactly at the
        // miss that equals the letter count.
        float q = static_cast<float>(missCount_) / static_cast<float>(letterCount_);
        q = q * 100.0f;
        wordScore_ = 100.0f - q;
        if (wordScore_ == 0.0f) outcome_ = RoundOutcome::lost;
        j.wordScore = wordScore_;
        j.outcome = outcome_;
        return j;
    }

    // The drop goes under the first occurrence of the very letter expected at or after the
    // search start. A composed row holds the word's letters in order, so one is always found;
    // position 0 (on the border) only guards against a row that lacks it, and a letter
    // dropped there does not count as placed.
    j.verdict = Verdict::correct;
    if (searchStart_ == 0) searchStart_ = 1;
    const std::size_t found = hiddenRow_.find(expected, static_cast<std::size_t>(searchStart_ - 1));
    j.position = found == std::string::npos ? 0 : static_cast<int>(found) + 1;
    searchStart_ = j.position + 1;
    if (j.position > 0) {
        ++placedCount_;
        placedPositions_.push_back(j.position);
    }
    if (placedCount_ == static_cast<int>(word_.size())) outcome_ = RoundOutcome::solved;
    j.outcome = outcome_;
    return j;
}

}  // namespace kw

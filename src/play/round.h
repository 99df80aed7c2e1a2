#pragma once
// The play of one word as a model: the word, its hidden row, the letters placed so far, where
// the next search starts, the misses and WORD%. It judges a key and says what happened; the
// key loop draws that and plays its tones, so every decision here is tested without a page.

#include <cstdint>
#include <string>
#include <vector>

#include "console/key.h"
#include "words/letter_case.h"

namespace kw {

enum class Verdict {
    correct,       // the expected letter: it drops into the third level at `position`
    wrong,         // a letter of the row that the word lacks: shown above `wrongPositions`
    outOfTurn,     // a letter of the word, but not the one expected: shown nowhere
    illegalEntry,  // a character the hidden row lacks: announced, and no miss is counted
    rejected,      // no character at all (Backspace, Tab, an extended key): only a tone
};

enum class RoundOutcome { playing, solved, lost };

struct Judgement {
    Verdict verdict = Verdict::rejected;
    // The key as judged: it takes the case of the expected letter.
    char letter = '\0';
    // For a correct letter, the hidden-row position (1 on) of the drop; 0 when the row lacks
    // the letter, which a composed row never does.
    int position = 0;
    // For a wrong letter, every position of the hidden row that holds it, in order.
    std::vector<int> wrongPositions;
    float wordScore = 100.0f;
    RoundOutcome outcome = RoundOutcome::playing;
};

class Round {
public:
    // The hidden row holds the word's letters in order; `letterCount` is the count shown on
    // the page, which WORD% divides by. A typed key is folded to the expected letter's case by
    // the language's own pairs of letters.
    Round(std::string word, std::string hiddenRow, int letterCount,
          words::LetterCase letterCase = words::LetterCase{});

    Judgement judge(const Key& key);

    const std::string& word() const { return word_; }
    const std::string& hiddenRow() const { return hiddenRow_; }
    // The letters of the word placed so far, in the word's order.
    std::string placedLetters() const {
        return word_.substr(0, static_cast<std::size_t>(placedCount_));
    }
    int placedCount() const { return placedCount_; }
    int searchStart() const { return searchStart_; }
    int missCount() const { return missCount_; }
    int letterCount() const { return letterCount_; }
    float wordScore() const { return wordScore_; }
    RoundOutcome outcome() const { return outcome_; }
    // The hidden-row position of each placed letter, in the word's order.
    const std::vector<int>& placedPositions() const { return placedPositions_; }

private:
    std::string word_;
    std::string hiddenRow_;
    int letterCount_ = 0;
    words::LetterCase letterCase_;
    int placedCount_ = 0;
    int searchStart_ = 0;
    int missCount_ = 0;
    float wordScore_ = 100.0f;
    RoundOutcome outcome_ = RoundOutcome::playing;
    std::vector<int> placedPositions_;
};

}  // namespace kw

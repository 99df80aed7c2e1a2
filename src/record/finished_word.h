#pragma once
// One finished word as the learner's record keeps it. The game hands these over as each word
// ends; the summary, the record and the review schedule all read the same shape.

#include <chrono>
#include <cstdint>
#include <string>

namespace kw::record {

enum class WordOutcome { solved, lost };

struct FinishedWord {
    std::chrono::system_clock::time_point finishedAt{};
    std::string languageCode;  // the language set's code: "fr"
    // CP437 bytes, as the word file holds them, trailing blanks removed.
    std::string word;
    std::string clue;
    WordOutcome outcome = WordOutcome::lost;
    float finalWordScorePercent = 0;  // WORD% when the word ended; 0 for a lost word
    int missCount = 0;
    // The list the word came from: empty for the game's own words, else the list's name (the
    // file's name given to --words, or the name of the list the page was given).
    std::string listName;
};

// One earlier finish of a word, as the record gives it back, oldest first.
struct HistoryEntry {
    std::string word;  // UTF-8, as stored
    WordOutcome outcome = WordOutcome::lost;
    std::int64_t finishedAtUnixSeconds = 0;
    int missCount = 0;  // the review grades a solved word by whether it was missed on the way
};

}  // namespace kw::record

#pragma once
// The few lines printed once the terminal is given back: how the game went, the words to look
// at again, and what the record could not do.

#include <span>
#include <string>

#include "record/finished_word.h"

namespace kw::record {

// The missed words listed at most; the rest are counted.
inline constexpr int kSummaryMissedWords = 10;

// Words are CP437 as the word file gives them; the text is UTF-8 and ends with a new line.
// GAME% is the mean final WORD% of the finished words, summed in single precision in the order
// they ended, as the play page computes it. The notes follow, one a line.
std::string formatGameSummary(std::span<const FinishedWord> finished,
                              std::span<const std::string> notes);

}  // namespace kw::record

#pragma once
// The few lines printed once the terminal is given back: how the game went, the words to look
// at again, and what the record could not do.

#include <span>
#include <string>

#include "record/finished_word.h"
#include "record/review_schedule.h"

namespace kw::record {

// The missed words listed at most; the rest are counted.
inline constexpr int kSummaryMissedWords = 10;

// Words are CP437 as the word file gives them; the text is UTF-8 and ends with a new line.
// GAME% is the mean final WORD% of the finished words, summed in single precision in the order
// they ended, as the play page computes it. With the review on, what it holds at `now` follows
// ("Due for review: ..."), then the notes, one a line.
std::string formatGameSummary(std::span<const FinishedWord> finished,
                              std::span<const std::string> notes,
                              const std::optional<ReviewOutlook>& review = std::nullopt,
                              std::int64_t nowUnixSeconds = 0);

}  // namespace kw::record

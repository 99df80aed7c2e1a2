#pragma once
// --stats: what the record says about each language, read by queries and written out by a
// pure formatter, so that the text is tested from plain values as well as from a database.

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "record/learner_record.h"

namespace kw::record {

inline constexpr int kStatisticsMissedWords = 10;
inline constexpr int kStatisticsDays = 30;

struct MissedWordCount {
    std::string word;  // UTF-8, as stored
    std::string clue;  // the latest clue the word was shown with
    int lostCount = 0;
    int finishedCount = 0;
};

struct DayScore {
    std::chrono::year_month_day day{};
    int finishedCount = 0;       // 0: nothing was played that day
    float gameScorePercent = 0;  // the mean final WORD% of that day's words
};

struct LanguageStatistics {
    std::string languageCode;
    std::string languageName;  // as the game names it; the code when the game does not know it
    int wordsSeen = 0;         // distinct words
    int finishedCount = 0;     // every finish, a word seen twice counted twice
    int solvedCount = 0;
    std::vector<MissedWordCount> mostMissed;  // most lost first, at most kStatisticsMissedWords
    std::vector<DayScore> lastDays;  // kStatisticsDays local days, oldest first, today last
};

// One entry per language in the record, in order of their codes. Days are the learner's local
// days (the TZ of the process), the last of them the day of `now`.
std::vector<LanguageStatistics> queryStatistics(const LearnerRecord& record,
                                                std::chrono::system_clock::time_point now);

// The text of --stats, UTF-8, every line within 80 columns.
std::string formatStatistics(std::span<const LanguageStatistics> languages);

}  // namespace kw::record

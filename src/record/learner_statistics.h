#pragma once
// What the record says about each language: the figures of --stats, and of the browser's
// progress view, as a pure function of the record's rows. Each edition reads its own rows (the
// terminal from SQLite, the browser from IndexedDB) and hands them here, so both show the same
// figures, review ones included, and the text of --stats is tested from plain values.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "record/finished_word.h"

namespace kw::record {

inline constexpr int kStatisticsMissedWords = 10;
inline constexpr int kStatisticsDays = 30;
inline constexpr int kForecastDays = 14;

// One finished word as the record keeps it. Texts are UTF-8, as stored, and may be anything:
// the record is a file anyone can edit.
struct HistoryRow {
    std::string languageCode;
    std::string word;
    std::string clue;
    WordOutcome outcome = WordOutcome::lost;
    float wordScorePercent = 0;  // WORD% when the word ended
    int missCount = 0;
    std::int64_t finishedAtUnixSeconds = 0;
    std::string listName;  // empty for the game's own words
};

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

// What the review holds for the language, from its schedule (record/review_schedule.h).
struct ReviewFigures {
    int dueNow = 0;   // in their steps, or their day has come
    int learned = 0;  // a stability of kLearnedStabilityDays or more
    // What FSRS expects the learner to recall today, on average over the words seen, 0 to 100.
    double averageRetrievabilityPercent = 0;
    // The reviews due on each of the next kForecastDays local days, today first; today's
    // include the words already due and those in their steps.
    std::vector<int> dueOnDay;
};

// The words of one list of the learner's own, counted apart within their language.
struct ListStatistics {
    std::string listName;
    int wordsSeen = 0;
    int finishedCount = 0;
    int solvedCount = 0;
};

struct LanguageStatistics {
    std::string languageCode;
    std::string languageName;  // as the game names it; the code when the game does not know it
    int wordsSeen = 0;         // distinct words
    int finishedCount = 0;     // every finish, a word seen twice counted twice
    int solvedCount = 0;
    std::vector<ListStatistics> lists;  // in order of their names; the game's own words in none
    std::vector<MissedWordCount> mostMissed;  // most lost first, at most kStatisticsMissedWords
    std::vector<DayScore> lastDays;  // kStatisticsDays local days, oldest first, today last
    std::optional<ReviewFigures> review;
};

// One entry per language in the rows, in order of their codes. The rows are in the order the
// words were finished, as the record keeps them. Days are the learner's local days (the TZ of
// the process), the last of them the day of `now`.
std::vector<LanguageStatistics> statisticsOfHistory(std::span<const HistoryRow> rows,
                                                    std::chrono::system_clock::time_point now);

// The text of --stats, UTF-8, every line within 80 columns.
std::string formatStatistics(std::span<const LanguageStatistics> languages);

}  // namespace kw::record

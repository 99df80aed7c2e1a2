/*
 * Turns the rows of finished words into figures for each language, and those figures into the text
 * of --stats. statisticsOfHistory groups pointers to the caller's rows by language code, keeping
 * their order, and runs listsOf, mostMissedOf, lastDaysOf and reviewOf over each group.
 * formatStatistics then writes the results without needing the rows again. The two halves meet
 * only in LanguageStatistics, so the charts rely on the shape it is given here: one entry a day,
 * no gaps, today last in lastDays.
 */
#include "record/learner_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

#include "record/printable_text.h"
#include "record/review_schedule.h"

namespace kw::record {
namespace {

namespace chrono = std::chrono;

// The chart: four rows of eight levels each, one column of two characters a day.
constexpr int kChartRows = 4;
constexpr int kLevelsPerRow = 8;
// Indexed by how many eighths of a character cell are filled, from 0 (blank) to 8 (full block),
// hence one entry more than there are levels in a row.
constexpr const char* kBlocks[kLevelsPerRow + 1] = {
    " ", "\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"};
constexpr const char* kChartIndent = "  ";
// These three widths belong together: a word of 16, the dash with its blanks of 3 and a clue of 28
// make 47 characters, which fit the 48 that the entry is padded to. Widening one alone would push
// the "lost" column out of line.
constexpr std::size_t kMissedEntryCharacters = 48;
constexpr std::size_t kMissedWordCharacters = 16;
constexpr std::size_t kMissedClueCharacters = 28;
// "  List ", 24 characters and ": " take 33 columns, which leaves 47 of the 80 for the counts.
constexpr std::size_t kListNameCharacters = 24;

std::string isoDate(chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Drops the year and its hyphen, so 2026-03-10 becomes 03-10. The result is ASCII, so its size in
// bytes is also its width in columns, which the date lines under both charts count on.
std::string monthAndDay(chrono::year_month_day day) {
    return isoDate(day).substr(5);
}

chrono::year_month_day localDay(chrono::system_clock::time_point when) {
    const std::time_t seconds = chrono::system_clock::to_time_t(when);
    std::tm local{};
    // Fills in the tm of this call instead of a shared one. Its years count from 1900 and its
    // months from 0, so 126 and 2 mean March 2026; the additions below undo that.
    localtime_r(&seconds, &local);
    return chrono::year_month_day{chrono::year{local.tm_year + 1900},
                                  chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                  chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

// The first `characters` characters of a UTF-8 text.
std::string clipped(std::string_view utf8, std::size_t characters) {
    // Counts only the bytes that begin a character and cuts where the first one too many begins,
    // so a character is never split. "aéb" clipped to 2 characters stops at byte 3 and keeps both
    // bytes of the é.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (seen == characters) return std::string(utf8.substr(0, i));
        ++seen;
    }
    return std::string(utf8);
}

chrono::year_month_day localDayOf(std::int64_t unixSeconds) {
    return localDay(chrono::system_clock::time_point{chrono::seconds{unixSeconds}});
}

std::int64_t unixSecondsOf(chrono::system_clock::time_point when) {
    return chrono::duration_cast<chrono::seconds>(when.time_since_epoch()).count();
}

std::vector<ListStatistics> listsOf(std::span<const HistoryRow* const> rows) {
    // The keys are views into the rows' own strings, which outlive both maps. Moving a
    // ListStatistics out below therefore leaves the keys intact.
    std::map<std::string_view, ListStatistics> byName;
    std::map<std::string_view, std::map<std::string_view, bool>> seen;
    for (const HistoryRow* row : rows) {
        if (row->listName.empty()) continue;
        auto& list = byName[row->listName];
        list.listName = row->listName;
        ++list.finishedCount;
        if (row->outcome == WordOutcome::solved) ++list.solvedCount;
        // The inner map serves as a set: only its number of keys is read, so a word finished three
        // times in a list counts once as seen and three times as finished.
        seen[row->listName][row->word] = true;
    }
    std::vector<ListStatistics> lists;
    for (auto& [name, list] : byName) {
        list.wordsSeen = static_cast<int>(seen[name].size());
        lists.push_back(std::move(list));
    }
    return lists;
}

std::string countsText(int wordsSeen, int finishedCount, int solvedCount) {
    // The division drops the fraction, so 2 solved of 3 gives 66%. With nothing finished the share
    // is 0 instead of a division by zero.
    const int solvedPercent = finishedCount == 0 ? 0 : solvedCount * 100 / finishedCount;
    return std::to_string(wordsSeen) + (wordsSeen == 1 ? " word" : " words") + " seen, " +
           std::to_string(finishedCount) + " finished, " + std::to_string(solvedPercent) +
           "% solved.";
}

// Gathers the counts by word over the whole language, whichever list a row came from, and keeps
// the words lost at least once. The rows must come oldest first, since each one overwrites the
// clue of the one before.
std::vector<MissedWordCount> mostMissedOf(std::span<const HistoryRow* const> rows) {
    std::map<std::string, MissedWordCount, std::less<>> byWord;
    for (const HistoryRow* row : rows) {
        auto& count = byWord[row->word];
        count.word = row->word;
        count.clue = row->clue;  // the latest row's
        ++count.finishedCount;
        if (row->outcome == WordOutcome::lost) ++count.lostCount;
    }
    std::vector<MissedWordCount> missed;
    for (auto& [word, count] : byWord) {
        if (count.lostCount > 0) missed.push_back(std::move(count));
    }
    // For equal losses the word finished fewer times comes first, as it was lost more often in
    // proportion: 2 of 3 stands before 2 of 5. The word itself settles what is still equal, so the
    // order is the same on every run.
    std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) {
        if (a.lostCount != b.lostCount) return a.lostCount > b.lostCount;
        if (a.finishedCount != b.finishedCount) return a.finishedCount < b.finishedCount;
        return a.word < b.word;
    });
    if (missed.size() > kStatisticsMissedWords) missed.resize(kStatisticsMissedWords);
    return missed;
}

// Builds one entry for every day of the window first, played or not, so that an entry's index is
// its distance from the first day. The charts draw one column per entry and need the empty days
// too.
std::vector<DayScore> lastDaysOf(std::span<const HistoryRow* const> rows,
                                 chrono::year_month_day today) {
    const chrono::sys_days last{today};
    // Today counts as one of the 30 days, so the window begins 29 days back: with today 2026-03-10
    // it begins on 2026-02-09, and today has index 29.
    const chrono::sys_days first = last - chrono::days{kStatisticsDays - 1};
    std::vector<DayScore> days;
    std::vector<double> scoreTotals(kStatisticsDays, 0);
    for (auto day = first; day <= last; day += chrono::days{1})
        days.push_back({chrono::year_month_day{day}, 0, 0});
    for (const HistoryRow* row : rows) {
        const chrono::sys_days day{localDayOf(row->finishedAtUnixSeconds)};
        // Rows outside the window are left out before the index is formed, including those dated
        // after today, as when the clock has since been set back.
        if (day < first || day > last) continue;
        const auto index = static_cast<std::size_t>((day - first).count());
        ++days[index].finishedCount;
        // Sums are kept as doubles and divided once at the end: words of 100 and 50 make a day of
        // 75. A day without words keeps its 0 and is never divided.
        scoreTotals[index] += row->wordScorePercent;
    }
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (days[i].finishedCount > 0)
            days[i].gameScorePercent = static_cast<float>(scoreTotals[i] / days[i].finishedCount);
    }
    return days;
}

// Replays the language's rows through a fresh ReviewPlan, so the schedule follows from the history
// alone and nothing of it is stored here. `now` and `today` must stand for the same moment, or a
// word could be due by the one and not by the other.
ReviewFigures reviewOf(std::span<const HistoryRow* const> rows, std::int64_t now,
                       chrono::year_month_day today) {
    ReviewPlan plan;
    for (const HistoryRow* row : rows)
        plan.noteFinished(row->word, row->outcome, row->missCount, row->finishedAtUnixSeconds);
    ReviewFigures figures;
    figures.dueOnDay.assign(kForecastDays, 0);
    double retrievabilityTotal = 0;
    for (const auto& [word, state] : plan.states()) {
        if (countsAsDue(state, now)) ++figures.dueNow;
        if (state.memory.stability >= kLearnedStabilityDays) ++figures.learned;
        retrievabilityTotal += retrievabilityAt(state, now, plan.scheduler());
        // A word already due stays on day 0, however long ago its day came. For the others the
        // local calendar days are subtracted, not the seconds: at 23:00, a word due from 01:00 the
        // next day belongs to day 1, though only two hours away.
        std::int64_t day = 0;
        if (!countsAsDue(state, now)) {
            day = (chrono::sys_days{localDayOf(state.dueFromUnixSeconds)} - chrono::sys_days{today})
                      .count();
        }
        // Words due beyond the forecast appear in no column, yet still count in the learned figure
        // and the average.
        if (day >= 0 && day < kForecastDays) ++figures.dueOnDay[static_cast<std::size_t>(day)];
    }
    if (!plan.states().empty())
        figures.averageRetrievabilityPercent =
            100 * retrievabilityTotal / static_cast<double>(plan.states().size());
    return figures;
}

// Draws the chart from the top row down. `days` must not be empty, because the date line reads its
// first and last entries.
void appendChart(std::string& out, std::span<const DayScore> days) {
    std::vector<int> levels;
    for (const auto& day : days) {
        const double share =
            std::clamp(static_cast<double>(day.gameScorePercent) / 100.0, 0.0, 1.0);
        // Turns the score into 0 to 32 levels: 62.5% becomes 20.
        levels.push_back(static_cast<int>(std::lround(share * kChartRows * kLevelsPerRow)));
    }
    for (int row = kChartRows; row >= 1; --row) {
        char label[8];
        std::snprintf(label, sizeof label, "%3d", row * 100 / kChartRows);
        std::string line = std::string(kChartIndent) + label + " \u2502";
        for (std::size_t i = 0; i < days.size(); ++i) {
            // The part of the column that falls in this row, once the rows below it are taken off.
            // For a level of 20 the two lowest rows are full (8 each), row 3 gets 20 - 16 = 4 and
            // row 4 gets 20 - 24, held at 0.
            const int fill =
                days[i].finishedCount == 0
                    ? 0
                    : std::clamp(levels[i] - (row - 1) * kLevelsPerRow, 0, kLevelsPerRow);
            line += kBlocks[fill];
            line += ' ';
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    // The axis marks every day that was played, so that a day at 0% shows too.
    std::string axis = std::string(kChartIndent) + "    \u2514";
    for (const auto& day : days)
        axis += std::string(day.finishedCount > 0 ? "\u2534" : "\u2500") + "\u2500";
    out += axis + "\n";

    // The column of the first day: the indent of 2, a label of 3, a blank and the axis line, 7 in
    // all. It is counted by hand because the axis line takes more bytes than columns.
    const std::size_t firstColumn = std::string(kChartIndent).size() + 5;
    const std::string first = monthAndDay(days.front().day);
    const std::string last = monthAndDay(days.back().day);
    std::string dates = std::string(firstColumn, ' ') + first;
    // Each day takes two columns and the last needs only its first. With 30 days the end is 7 + 58
    // + 1 = 66, and blanks are added until the last date ends right under the last day.
    const std::size_t lastEnd = firstColumn + 2 * (days.size() - 1) + 1;
    while (dates.size() + last.size() < lastEnd) dates.push_back(' ');
    out += dates + last + "\n";
}

// The forecast: as tall as the GAME% chart, scaled to the busiest day, whose count labels
// the top row; a day with any review due shows at least its lowest level.
void appendForecast(std::string& out, std::span<const int> counts, chrono::year_month_day today) {
    // `counts` must not be empty, as the result of max_element is read directly; appendReview sees
    // to that. A floor of 1 keeps the division below from being by zero when no review is due.
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    std::vector<int> levels;
    for (const int count : counts) {
        // With 100 reviews on the busiest day, a day with one gets 0.32 of a level, which rounds
        // to 0; it is raised to 1 so that it still shows.
        const int level = static_cast<int>(
            std::lround(static_cast<double>(count) * kChartRows * kLevelsPerRow / most));
        levels.push_back(count > 0 ? std::max(level, 1) : 0);
    }
    for (int row = kChartRows; row >= 1; --row) {
        char label[16] = "   ";
        // Held at 999 so that the label stays three characters wide and the axis stays straight.
        // The other rows keep their three blanks for the same reason.
        if (row == kChartRows) std::snprintf(label, sizeof label, "%3d", std::min(most, 999));
        std::string line = std::string(kChartIndent) + label + " \u2502";
        for (const int level : levels) {
            line += kBlocks[std::clamp(level - (row - 1) * kLevelsPerRow, 0, kLevelsPerRow)];
            line += ' ';
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    std::string axis = std::string(kChartIndent) + "    \u2514";
    for (const int count : counts) axis += std::string(count > 0 ? "\u2534" : "\u2500") + "\u2500";
    out += axis + "\n";
    const std::size_t firstColumn = std::string(kChartIndent).size() + 5;
    const std::string first = monthAndDay(today);
    // The first count is today's, so 14 counts end 13 days after today.
    const std::string last = monthAndDay(
        chrono::year_month_day{chrono::sys_days{today} + chrono::days{counts.size() - 1}});
    std::string dates = std::string(firstColumn, ' ') + first;
    const std::size_t lastEnd = firstColumn + 2 * (counts.size() - 1) + 1;
    while (dates.size() + last.size() < lastEnd) dates.push_back(' ');
    out += dates + last + "\n";
}

// The caller must have checked that `review` is set and `lastDays` is not empty: the first is read
// at once, and the last entry of the second supplies today's date for the forecast.
void appendReview(std::string& out, const LanguageStatistics& language) {
    const ReviewFigures& review = *language.review;
    out += "Review: " + std::to_string(review.dueNow) + " due now, " +
           std::to_string(review.learned) + " learned (stable for " +
           std::to_string(static_cast<int>(kLearnedStabilityDays)) + " days or more).\n";
    out += "Expected recall today of the words seen: " +
           std::to_string(std::lround(review.averageRetrievabilityPercent)) + "%.\n";
    if (review.dueOnDay.empty()) return;
    out += "Reviews due, the next " + std::to_string(review.dueOnDay.size()) + " days:\n";
    appendForecast(out, review.dueOnDay, language.lastDays.back().day);
}

}  // namespace

std::vector<LanguageStatistics> statisticsOfHistory(std::span<const HistoryRow> rows,
                                                    chrono::system_clock::time_point now) {
    // Holds pointers into `rows`, which must stay in place until the function returns. Each group
    // keeps the order of the rows, on which the latest clue and the replay of the reviews depend.
    std::map<std::string, std::vector<const HistoryRow*>> byLanguage;
    for (const auto& row : rows) byLanguage[row.languageCode].push_back(&row);
    // Taken once, so that all languages share the same last day.
    const auto today = localDay(now);
    std::vector<LanguageStatistics> languages;
    for (const auto& [code, languageRows] : byLanguage) {
        LanguageStatistics language;
        language.languageCode = code;
        // The code stands in as the name, since the rows carry no other.
        language.languageName = code;
        std::map<std::string_view, bool> seen;
        for (const HistoryRow* row : languageRows) {
            seen[row->word] = true;
            ++language.finishedCount;
            if (row->outcome == WordOutcome::solved) ++language.solvedCount;
        }
        language.wordsSeen = static_cast<int>(seen.size());
        language.lists = listsOf(languageRows);
        language.mostMissed = mostMissedOf(languageRows);
        language.lastDays = lastDaysOf(languageRows, today);
        language.review = reviewOf(languageRows, unixSecondsOf(now), today);
        languages.push_back(std::move(language));
    }
    return languages;
}

std::string formatStatistics(std::span<const LanguageStatistics> languages) {
    if (languages.empty()) return "The record holds no finished word yet.\n";
    std::string out;
    for (const auto& language : languages) {
        if (&language != &languages.front()) out += "\n";
        out += printableUtf8(language.languageName) + ": " +
               countsText(language.wordsSeen, language.finishedCount, language.solvedCount) + "\n";
        // A list of the learner's own is counted apart too, on a line of its own: its name is
        // clipped so that the line keeps within 80 columns.
        for (const auto& list : language.lists) {
            out += "  List " + clipped(printableUtf8(list.listName), kListNameCharacters) + ": " +
                   countsText(list.wordsSeen, list.finishedCount, list.solvedCount) + "\n";
        }

        if (!language.mostMissed.empty()) {
            out += "Most missed:\n";
            for (const auto& missed : language.mostMissed) {
                // Made printable before it is clipped, so that the limit counts the characters
                // really shown, replacements included.
                std::string entry = clipped(printableUtf8(missed.word), kMissedWordCharacters);
                if (!missed.clue.empty())
                    entry +=
                        " \u2014 " + clipped(printableUtf8(missed.clue), kMissedClueCharacters);
                out += "  " + padded(entry, kMissedEntryCharacters) + "  lost " +
                       std::to_string(missed.lostCount) + " of " +
                       std::to_string(missed.finishedCount) + "\n";
            }
        }

        // lastDays holds an entry even for days without play, so its being non-empty says nothing
        // about play; the counts have to be looked at.
        const bool anyDay = std::any_of(language.lastDays.begin(), language.lastDays.end(),
                                        [](const DayScore& day) { return day.finishedCount > 0; });
        if (!anyDay) {
            out += "No word finished in the last " + std::to_string(kStatisticsDays) + " days.\n";
        } else {
            out +=
                "GAME% per day, the last " + std::to_string(language.lastDays.size()) + " days:\n";
            appendChart(out, language.lastDays);
        }
        // Both conditions are what appendReview relies on. The review is shown even when no word
        // was finished in the last 30 days, as reviews go on falling due.
        if (language.review && !language.lastDays.empty()) appendReview(out, language);
    }
    return out;
}

}  // namespace kw::record

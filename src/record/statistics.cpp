/*
 * Turns the rows of finished_word into per-language figures and those figures into text, in two
 * separate stages. The first stage runs one grouped query that creates an entry per language, then
 * fills each entry's missed words and recent days with two more queries bound to its language
 * code. The second stage touches no database: it reads only the filled entries and writes a
 * summary, a list of missed words and a bar chart for each. The two stages share nothing but the
 * LanguageStatistics values, so the formatter also works on entries built by hand.
 */
#include "record/statistics.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "record/printable_text.h"

namespace kw::record {
namespace {

namespace chrono = std::chrono;

// The chart: four rows of eight levels each, one column of two characters a day.
constexpr int kChartRows = 4;
constexpr int kLevelsPerRow = 8;
// Indexed by how many eighths of a cell are filled: 0 is a blank, 8 the full block. Each entry is
// one column wide, though the blocks take several bytes in UTF-8.
constexpr const char* kBlocks[kLevelsPerRow + 1] = {
    " ", "\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"};
constexpr const char* kChartIndent = "  ";
// The clipped word, the three-character dash separator and the clipped clue come to at most 16 + 3
// + 28 = 47 characters, so an entry fits this width and the "lost" column lines up. Change the
// three widths together.
constexpr std::size_t kMissedEntryCharacters = 48;
constexpr std::size_t kMissedWordCharacters = 16;
constexpr std::size_t kMissedClueCharacters = 28;

// SQLite gives a null pointer for SQL NULL, which std::string must not be built from. The text is
// copied because SQLite's pointer lasts only until the next step or finalize.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// The zero padding matters: it makes text order equal date order for the BETWEEN in queryLastDays,
// and it matches the form that SQLite's date() returns.
std::string isoDate(chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Drops the year and its hyphen: 2024-03-07 becomes 03-07.
std::string monthAndDay(chrono::year_month_day day) {
    return isoDate(day).substr(5);
}

chrono::year_month_day localDay(chrono::system_clock::time_point when) {
    const std::time_t seconds = chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, while chrono wants the real year and months from
    // 1.
    return chrono::year_month_day{chrono::year{local.tm_year + 1900},
                                  chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                  chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

// The first `characters` characters of a UTF-8 text.
std::string clipped(std::string_view utf8, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. The cut therefore
        // falls just before a lead byte and never splits a character.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (seen == characters) return std::string(utf8.substr(0, i));
        ++seen;
    }
    return std::string(utf8);
}

void queryMostMissed(sqlite3* database, LanguageStatistics& language) {
    // max(id) makes SQLite take the clue from the word's latest row.
    constexpr const char* kQuery =
        "SELECT word, clue, max(id), sum(outcome = 'lost') AS lost, count(*) AS finished"
        " FROM finished_word WHERE language = ?1 GROUP BY word HAVING lost > 0"
        " ORDER BY lost DESC, finished ASC, word ASC LIMIT ?2";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, kQuery, -1, &statement, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(statement, 1, language.languageCode.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, kStatisticsMissedWords);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Column 2, max(id), is skipped: it is selected only to steer which row the clue comes
        // from.
        language.mostMissed.push_back({columnText(statement, 0), columnText(statement, 1),
                                       sqlite3_column_int(statement, 3),
                                       sqlite3_column_int(statement, 4)});
    }
    sqlite3_finalize(statement);
}

void queryLastDays(sqlite3* database, chrono::year_month_day today, LanguageStatistics& language) {
    const chrono::sys_days last{today};
    // Both ends count, so 30 days reach back 29 from today.
    const chrono::sys_days first = last - chrono::days{kStatisticsDays - 1};
    // Every day gets an entry before the query runs, since GROUP BY returns no row for a day
    // without finishes. Such days keep their zeros.
    for (auto day = first; day <= last; day += chrono::days{1})
        language.lastDays.push_back({chrono::year_month_day{day}, 0, 0});

    // 'localtime' puts the grouping on the same local calendar as localDay; with UTC days, a word
    // finished near midnight could land in the wrong column.
    constexpr const char* kQuery =
        "SELECT date(finished_at, 'localtime') AS day, count(*), avg(word_score)"
        " FROM finished_word WHERE language = ?1 AND day BETWEEN ?2 AND ?3 GROUP BY day";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, kQuery, -1, &statement, nullptr) != SQLITE_OK) return;
    const std::string from = isoDate(chrono::year_month_day{first});
    const std::string to = isoDate(today);
    sqlite3_bind_text(statement, 1, language.languageCode.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, to.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string day = columnText(statement, 0);
        for (auto& entry : language.lastDays) {
            if (isoDate(entry.day) != day) continue;
            entry.finishedCount = sqlite3_column_int(statement, 1);
            entry.gameScorePercent = static_cast<float>(sqlite3_column_double(statement, 2));
        }
    }
    sqlite3_finalize(statement);
}

// Needs at least one day, because the date line reads front() and back(); formatStatistics calls
// it only when some day was played.
void appendChart(std::string& out, std::span<const DayScore> days) {
    std::vector<int> levels;
    for (const auto& day : days) {
        const double share =
            std::clamp(static_cast<double>(day.gameScorePercent) / 100.0, 0.0, 1.0);
        // Levels run from 0 to 32. A score of 55% gives 17.6, rounded to 18: rows 1 and 2 are
        // full, row 3 gets 18 - 16 = 2 eighths and row 4 stays blank.
        levels.push_back(static_cast<int>(std::lround(share * kChartRows * kLevelsPerRow)));
    }
    for (int row = kChartRows; row >= 1; --row) {
        char label[8];
        // Each label is the score at the top of its row: 100, 75, 50 and 25 from the top down.
        std::snprintf(label, sizeof label, "%3d", row * 100 / kChartRows);
        std::string line = std::string(kChartIndent) + label + " \u2502";
        for (std::size_t i = 0; i < days.size(); ++i) {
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

    // The indent, a three-character label, a space and the bar put the first day at offset 7. This
    // is counted by hand because the bar is longer in bytes than on screen.
    const std::size_t firstColumn = std::string(kChartIndent).size() + 5;
    const std::string first = monthAndDay(days.front().day);
    const std::string last = monthAndDay(days.back().day);
    std::string dates = std::string(firstColumn, ' ') + first;
    // Just past the last day's block, so the last date ends under it: 7 + 2 * 29 + 1 = 66 for 30
    // days. With too few days for both dates, no padding is added.
    const std::size_t lastEnd = firstColumn + 2 * (days.size() - 1) + 1;
    while (dates.size() + last.size() < lastEnd) dates.push_back(' ');
    out += dates + last + "\n";
}

}  // namespace

std::vector<LanguageStatistics> queryStatistics(const LearnerRecord& record,
                                                chrono::system_clock::time_point now) {
    std::vector<LanguageStatistics> languages;
    sqlite3* database = record.database();
    if (database == nullptr) return languages;
    constexpr const char* kQuery =
        "SELECT language, count(DISTINCT word), count(*), sum(outcome = 'solved')"
        " FROM finished_word GROUP BY language ORDER BY language";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, kQuery, -1, &statement, nullptr) != SQLITE_OK)
        return languages;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        LanguageStatistics language;
        language.languageCode = columnText(statement, 0);
        // The queries know only the code, so it serves as the name here.
        language.languageName = language.languageCode;
        language.wordsSeen = sqlite3_column_int(statement, 1);
        language.finishedCount = sqlite3_column_int(statement, 2);
        language.solvedCount = sqlite3_column_int(statement, 3);
        languages.push_back(std::move(language));
    }
    sqlite3_finalize(statement);
    const auto today = localDay(now);
    // By reference, as both helpers append to the entry's own lists.
    for (auto& language : languages) {
        queryMostMissed(database, language);
        queryLastDays(database, today, language);
    }
    return languages;
}

std::string formatStatistics(std::span<const LanguageStatistics> languages) {
    if (languages.empty()) return "The record holds no finished word yet.\n";
    std::string out;
    for (const auto& language : languages) {
        // Comparing addresses finds the first entry, so blank lines come only between languages;
        // the loop variable must stay a reference.
        if (&language != &languages.front()) out += "\n";
        // Integer division rounds down: 2 solved of 3 gives 66. The zero test guards the division
        // for entries built by hand.
        const int solvedPercent =
            language.finishedCount == 0 ? 0 : language.solvedCount * 100 / language.finishedCount;
        out += printableUtf8(language.languageName) + ": " + std::to_string(language.wordsSeen) +
               (language.wordsSeen == 1 ? " word" : " words") + " seen, " +
               std::to_string(language.finishedCount) + " finished, " +
               std::to_string(solvedPercent) + "% solved.\n";

        if (!language.mostMissed.empty()) {
            out += "Most missed:\n";
            for (const auto& missed : language.mostMissed) {
                std::string entry = clipped(printableUtf8(missed.word), kMissedWordCharacters);
                if (!missed.clue.empty())
                    entry +=
                        " \u2014 " + clipped(printableUtf8(missed.clue), kMissedClueCharacters);
                out += "  " + padded(entry, kMissedEntryCharacters) + "  lost " +
                       std::to_string(missed.lostCount) + " of " +
                       std::to_string(missed.finishedCount) + "\n";
            }
        }

        // A language can have only finishes older than the window; one sentence then replaces an
        // empty chart.
        const bool anyDay = std::any_of(language.lastDays.begin(), language.lastDays.end(),
                                        [](const DayScore& day) { return day.finishedCount > 0; });
        if (!anyDay) {
            out += "No word finished in the last " + std::to_string(kStatisticsDays) + " days.\n";
            continue;
        }
        out += "GAME% per day, the last " + std::to_string(language.lastDays.size()) + " days:\n";
        appendChart(out, language.lastDays);
    }
    return out;
}

}  // namespace kw::record

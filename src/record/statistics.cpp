/*
 * Reads the record's rows in id order and passes them, with the caller's time, to
 * statisticsOfHistory, which makes the figures. With no open database, or a query that cannot be
 * prepared, the figures are made from an empty history.
 */
#include "record/statistics.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace kw::record {
namespace {

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// Columns are read by position, so the query's order and the indexes below must change together.
std::vector<HistoryRow> readHistoryRows(const LearnerRecord& record) {
    std::vector<HistoryRow> rows;
    sqlite3* database = record.database();
    if (database == nullptr) return rows;
    constexpr const char* kQuery =
        "SELECT language, word, clue, outcome, word_score, misses,"
        " CAST(strftime('%s', finished_at) AS INTEGER), list FROM finished_word ORDER BY id";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, kQuery, -1, &statement, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        HistoryRow row;
        row.languageCode = columnText(statement, 0);
        row.word = columnText(statement, 1);
        row.clue = columnText(statement, 2);
        row.outcome =
            columnText(statement, 3) == "solved" ? WordOutcome::solved : WordOutcome::lost;
        row.wordScorePercent = static_cast<float>(sqlite3_column_double(statement, 4));
        // A count edited below zero is taken as no miss.
        row.missCount = std::max(0, sqlite3_column_int(statement, 5));
        // SQLite has already turned the stored text into Unix seconds. For a text it cannot read
        // as a time, strftime gives NULL, the cast keeps it, and the column reads as 0, the start
        // of 1970.
        row.finishedAtUnixSeconds = sqlite3_column_int64(statement, 6);
        row.listName = columnText(statement, 7);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

std::vector<LanguageStatistics> queryStatistics(const LearnerRecord& record,
                                                std::chrono::system_clock::time_point now) {
    const auto rows = readHistoryRows(record);
    return statisticsOfHistory(rows, now);
}

}  // namespace kw::record

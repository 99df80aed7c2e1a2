/*
 * Reads the finished_word table through SQLite into ExportRow values, in id order. The query's
 * column order and the indexes used in the loop must agree, so a change to one needs a change to
 * the other. A record with no open database, or a query that cannot be prepared, gives an empty
 * list, just as a table without rows does.
 */
#include "record/record_export.h"

#include <sqlite3.h>

#include <string>

namespace kw::record {
namespace {

// SQLite returns a null pointer for a NULL column, and a std::string must not be built from one.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::vector<ExportRow> readExportRows(const LearnerRecord& record) {
    std::vector<ExportRow> rows;
    sqlite3* database = record.database();
    if (database == nullptr) return rows;
    constexpr const char* kQuery =
        "SELECT finished_at, language, list, word, clue, outcome, word_score, misses"
        " FROM finished_word ORDER BY id";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, kQuery, -1, &statement, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ExportRow row;
        row.finishedAt = columnText(statement, 0);
        row.languageCode = columnText(statement, 1);
        row.listName = columnText(statement, 2);
        row.word = columnText(statement, 3);
        row.clue = columnText(statement, 4);
        // Any text but "solved", a NULL included, reads as lost.
        row.outcome =
            columnText(statement, 5) == "solved" ? WordOutcome::solved : WordOutcome::lost;
        // The score as the game kept it, a float, so that both editions write the same figure.
        row.wordScorePercent = static_cast<float>(sqlite3_column_double(statement, 6));
        row.missCount = sqlite3_column_int(statement, 7);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace kw::record

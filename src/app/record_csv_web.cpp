// The learner's record as CSV in the browser: the page hands the rows of its IndexedDB in and
// gets the file back ("Download my record"), or hands a file in and gets its rows back ("Bring
// my record along"), through the same code as --stats --csv in the terminal.
// Rows cross as record_rows_web.h says.
#include <emscripten.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/record_rows_web.h"
#include "record/record_csv.h"

// clang-format off
EM_JS(void, kwCsvAnswer, (const char* text, int size, int failed), {
    Module.kwPage.csvAnswer(HEAPU8.slice(text, text + size), failed !== 0);
});
// clang-format on

namespace kw::web {

std::vector<record::ExportRow> rowsOfFields(std::string_view fields) {
    constexpr std::size_t kFields = 8;
    std::vector<std::string_view> cells;
    while (!fields.empty()) {
        const auto end = fields.find('\0');
        cells.push_back(fields.substr(0, end));
        fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + 1);
    }
    std::vector<kw::record::ExportRow> rows;
    for (std::size_t at = 0; at + kFields <= cells.size(); at += kFields) {
        kw::record::ExportRow row;
        row.finishedAt = cells[at];
        row.languageCode = cells[at + 1];
        row.listName = cells[at + 2];
        row.word = cells[at + 3];
        row.clue = cells[at + 4];
        row.outcome = cells[at + 5] == "solved" ? kw::record::WordOutcome::solved
                                                : kw::record::WordOutcome::lost;
        // The page keeps the score as a double made from the game's float; the float again.
        const std::string score(cells[at + 6]);
        row.wordScorePercent = static_cast<float>(std::strtod(score.c_str(), nullptr));
        std::from_chars(cells[at + 7].data(), cells[at + 7].data() + cells[at + 7].size(),
                        row.missCount);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace kw::web

extern "C" EMSCRIPTEN_KEEPALIVE void kwWriteRecordCsv(const char* fields, int size) {
    const auto rows =
        kw::web::rowsOfFields(std::string_view(fields, static_cast<std::size_t>(size)));
    const std::string csv = kw::record::recordCsv(rows);
    kwCsvAnswer(csv.data(), static_cast<int>(csv.size()), 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kwReadRecordCsv(const char* text, int size) {
    const auto reading =
        kw::record::readRecordCsv(std::string_view(text, static_cast<std::size_t>(size)));
    if (!reading.failure.empty()) {
        kwCsvAnswer(reading.failure.data(), static_cast<int>(reading.failure.size()), 1);
        return;
    }
    std::string fields;
    for (const auto& row : reading.rows) {
        for (const std::string& field :
             {row.finishedAt, row.languageCode, row.listName, row.word, row.clue,
              std::string(row.outcome == kw::record::WordOutcome::solved ? "solved" : "lost"),
              kw::record::scoreText(row.wordScorePercent), std::to_string(row.missCount)}) {
            fields += field;
            fields.push_back('\0');
        }
    }
    kwCsvAnswer(fields.data(), static_cast<int>(fields.size()), 0);
}

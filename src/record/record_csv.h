#pragma once
// The learner's record as CSV (RFC 4180, UTF-8, a header row, lines ending in CRLF): every
// finished word with the record's fields and the list it came from, so that a learner can hand
// a teacher the results of a list, or carry the record to another browser. Both editions write
// and read it with this code, so that their files are the same for the same words.
//
// Clues may come from a shared list, and a spreadsheet runs a cell that starts with = + - @ (or
// a tab or a carriage return) as a formula. Such a text is written quoted with an apostrophe in
// front, which spreadsheets show as text; a text that starts with an apostrophe gets one more,
// so that reading takes exactly one away and every text comes back as it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/finished_word.h"

namespace kw::record {

// One finished word as the file holds it. Texts are UTF-8 as the record keeps them.
struct ExportRow {
    std::string finishedAt;  // UTC, ISO 8601: 2026-12-31T20:04:26Z
    std::string languageCode;
    std::string listName;  // empty for the game's own words
    std::string word;
    std::string clue;
    WordOutcome outcome = WordOutcome::lost;
    float wordScorePercent = 0;
    int missCount = 0;

    bool operator==(const ExportRow&) const = default;
};

// The header row, without its line end.
inline constexpr std::string_view kRecordCsvHeader =
    "finished_at,language,list,word,clue,outcome,word_score,misses";

// One text as a cell: quoted when it holds a comma, a quote or a line end, or when a
// spreadsheet would run it; malformed UTF-8 is written as U+FFFD.
std::string csvCell(std::string_view text);

// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string wellFormedUtf8(std::string_view text);

// The Unix time of a time as the file writes it (2026-12-31T20:04:26Z); none for another text.
std::optional<std::int64_t> unixSecondsOfIsoTime(std::string_view text);

// A WORD% as the file writes it: the shortest figure that reads back as the same float.
std::string scoreText(float value);

// The header and one line a row, in the order given.
std::string recordCsv(std::span<const ExportRow> rows);

struct RecordCsvReading {
    std::vector<ExportRow> rows;
    // Empty when the file was read; else one sentence with the line it is about, and no rows.
    std::string failure;
};

// A file that recordCsv wrote, or one of its shape; anything else is refused whole.
RecordCsvReading readRecordCsv(std::string_view text);

}  // namespace kw::record

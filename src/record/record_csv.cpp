/*
 * Writes the record as CSV and reads such a file back. recordCsv passes its text cells through
 * csvCell, which repairs the UTF-8, puts an apostrophe before risky first characters and quotes
 * where needed. readRecordCsv goes the other way: it checks the encoding, lets splitRecords undo
 * the quoting, compares the header, then takes off the apostrophe and checks each cell. The two
 * must agree on the order of the columns and on the guard, and a reading either yields every row
 * or fails with none.
 */
#include "record/record_csv.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace kw::record {
namespace {

// The number of cells recordCsv writes per row and readRecordCsv reads by index.
constexpr std::size_t kColumns = 8;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool runsInASpreadsheet(char first);

}  // namespace

// So that the file is UTF-8 whatever the record held.
std::string wellFormedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // The smallest code point that needs this many bytes. Anything lower is an overlong form:
        // E0 80 AF would decode to 0x2F, below 0x800, and is refused.
        std::uint32_t lowest = 0;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            lowest = 0x10000;
        }
        // Tested before the loop reads any further byte, so a sequence cut short by the end of the
        // text is never read past it.
        bool sound = length > 0 && i + length <= text.size();
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, the é.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; sound && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            sound = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (sound && length > 1)
            sound = code >= lowest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (sound) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out.append(kReplacement);
            // Moves on by one byte only, so that a good character after a broken lead byte
            // survives: E2 followed by "A" gives the replacement and then "A".
            ++i;
        }
    }
    return out;
}

namespace {

// Shared by csvCell, which adds the guard, and unguarded, which takes it off. With two different
// sets a cell would not come back as it was written.
bool runsInASpreadsheet(char first) {
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
           first == '\r';
}

std::optional<float> scoreOf(std::string_view text) {
    // Plain decimal figures only: strtof would also take hexadecimal, "inf" and blanks.
    if (text.empty() || text.size() > 32 ||
        text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    // strtof needs a terminating NUL, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    // `end` must have reached the end of the text, which refuses "1.5.2", where strtof stops after
    // "1.5". A figure too large, such as 1e999, becomes infinite and is refused too.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < 0 || value > 100)
        return std::nullopt;
    return value;
}

std::optional<int> missesOf(std::string_view text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), last, value);
    // from_chars takes neither blanks nor a plus sign and reports a number too large for an int as
    // an error. For "3x" it stops at the x, so `at` is not the end and the cell is refused.
    if (text.empty() || error != std::errc() || at != last || value < 0) return std::nullopt;
    return value;
}

bool isIsoTime(std::string_view text) {
    // A 'd' stands for any digit; every other character must match itself. unixSecondsOfIsoTime
    // can then read digits at fixed places without checking them.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (kShape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i])
            return false;
    }
    return true;
}

// The cell's text with the guard against spreadsheets taken off.
std::string unguarded(std::string cell) {
    // The counterpart of the guard in csvCell: '=1 becomes =1 and ''tis becomes 'tis. An
    // apostrophe before anything else, as in 'tis, was not put there by csvCell and stays.
    if (cell.size() >= 2 && cell[0] == '\'' && (runsInASpreadsheet(cell[1]) || cell[1] == '\''))
        cell.erase(0, 1);
    return cell;
}

struct Record {
    std::vector<std::string> cells;
    int line = 0;  // where it starts
};

// RFC 4180's records, lines ending in CRLF or LF; the line of the first fault, if any.
std::string splitRecords(std::string_view text, std::vector<Record>& records) {
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        Record record;
        // Kept apart from `line`, which moves on inside a quoted cell that spans several lines.
        record.line = line;
        std::string cell;
        bool ended = false;
        while (!ended) {
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size())
                        return "line " + std::to_string(record.line) +
                               ": a quoted cell is not closed";
                    if (text[i] == '"') {
                        // Two quotes in a row stand for one inside the cell, so "a""b" reads as
                        // a"b. A single one closes the cell.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            cell.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    cell.push_back(text[i++]);
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                    return "line " + std::to_string(line) + ": text follows a quoted cell";
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"')
                        return "line " + std::to_string(line) + ": a quote in an unquoted cell";
                    cell.push_back(text[i++]);
                }
            }
            // Also reached with an empty cell, so "a," gives two cells, and an empty line gives a
            // record of one, which readRecordCsv refuses for its number of cells.
            record.cells.push_back(std::move(cell));
            cell.clear();
            // The last record needs no line ending. When it has one, the outer loop finds no text
            // left and adds no empty record.
            if (i >= text.size()) {
                ended = true;
            } else if (text[i] == ',') {
                ++i;
            } else {
                if (text[i] == '\r') {
                    if (i + 1 >= text.size() || text[i + 1] != '\n')
                        return "line " + std::to_string(line) + ": a carriage return alone";
                    ++i;
                }
                ++i;
                ++line;
                ended = true;
            }
        }
        records.push_back(std::move(record));
    }
    return {};
}

}  // namespace

std::optional<std::int64_t> unixSecondsOfIsoTime(std::string_view text) {
    if (!isIsoTime(text)) return std::nullopt;
    const auto number = [text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const std::chrono::year_month_day day{std::chrono::year{number(0, 4)},
                                          std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                          std::chrono::day{static_cast<unsigned>(number(8, 2))}};
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    // ok() refuses days such as February 30. A second of 60 is let through for leap seconds and
    // counts as the first second of the next minute.
    if (!day.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    const std::chrono::sys_days days{day};
    // The LL makes the product 64 bits wide. 1970-01-02T00:01:00Z gives 86400 + 60 = 86460.
    return days.time_since_epoch().count() * 86400LL + hour * 3600 + minute * 60 + second;
}

std::string scoreText(float value) {
    // The shortest text that reads back as the same float. The program runs in the C locale,
    // so the decimal point is a point in both editions.
    char text[32];
    // Fixed notation, as a spreadsheet shows it: a score lies between 0 and 100.
    for (int decimals = 0; decimals <= 12; ++decimals) {
        // For 62.5 the first try has no decimals and does not read back as the same value; "62.5"
        // does, and the loop ends there.
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

std::string csvCell(std::string_view text) {
    std::string cell = wellFormedUtf8(text);
    // A leading apostrophe is guarded as well, or unguarded could not tell the text's own from the
    // one added here.
    const bool guarded = !cell.empty() && (runsInASpreadsheet(cell[0]) || cell[0] == '\'');
    if (guarded) cell.insert(0, 1, '\'');
    // A guarded cell is always quoted, with the apostrophe inside the quotes; the text =1+1 is
    // written as "'=1+1". Other cells are quoted only when they hold a comma, a quote or a line
    // break.
    if (!guarded && cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string recordCsv(std::span<const ExportRow> rows) {
    std::string out = std::string(kRecordCsvHeader) + "\r\n";
    for (const auto& row : rows) {
        // The order here must match kRecordCsvHeader and the cell numbers in readRecordCsv. The
        // outcome, the score and the misses are written without a guard, and are read back without
        // taking one off.
        out += csvCell(row.finishedAt) + "," + csvCell(row.languageCode) + "," +
               csvCell(row.listName) + "," + csvCell(row.word) + "," + csvCell(row.clue) + "," +
               (row.outcome == WordOutcome::solved ? "solved" : "lost") + "," +
               scoreText(row.wordScorePercent) + "," + std::to_string(row.missCount) + "\r\n";
    }
    return out;
}

RecordCsvReading readRecordCsv(std::string_view text) {
    RecordCsvReading reading;
    // Drops the rows already read, so that a fault on a late line does not leave the caller with
    // half a file.
    const auto refuse = [&reading](std::string why) {
        reading.rows.clear();
        reading.failure = std::move(why);
        return reading;
    };
    // A spreadsheet may put a byte-order mark in front.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Repairing leaves well-formed text as it is, so any difference means that something had to be
    // replaced. A U+FFFD already in the file is valid and passes.
    if (wellFormedUtf8(text) != text) return refuse("the file is not UTF-8 text");
    if (text.find('\0') != std::string_view::npos) return refuse("the file holds a NUL byte");
    std::vector<Record> records;
    if (auto fault = splitRecords(text, records); !fault.empty()) return refuse(std::move(fault));
    if (records.empty()) return refuse("the file is empty");
    std::string header;
    // Joins the cells after their quoting is undone, so a header whose cells a spreadsheet has
    // quoted still matches.
    for (const auto& cell : records.front().cells) header += (header.empty() ? "" : ",") + cell;
    if (header != kRecordCsvHeader)
        return refuse("line 1: the header is not " + std::string(kRecordCsvHeader));
    // Record 0 is the header. A file with nothing else gives no rows and no failure.
    for (std::size_t r = 1; r < records.size(); ++r) {
        const Record& record = records[r];
        const std::string at = "line " + std::to_string(record.line) + ": ";
        // Has to come before the cells are read by index below.
        if (record.cells.size() != kColumns) {
            return refuse(at + std::to_string(record.cells.size()) + " cells where there are " +
                          std::to_string(kColumns));
        }
        ExportRow row;
        row.finishedAt = unguarded(record.cells[0]);
        row.languageCode = unguarded(record.cells[1]);
        row.listName = unguarded(record.cells[2]);
        row.word = unguarded(record.cells[3]);
        row.clue = unguarded(record.cells[4]);
        // Only checked here; the row keeps the time as text.
        if (!unixSecondsOfIsoTime(row.finishedAt))
            return refuse(at + "the time is not of the form 2026-12-31T20:04:26Z");
        if (row.languageCode.empty()) return refuse(at + "the language is empty");
        if (row.word.empty()) return refuse(at + "the word is empty");
        const std::string& outcome = record.cells[5];
        if (outcome != "solved" && outcome != "lost")
            return refuse(at + "the outcome is neither solved nor lost");
        row.outcome = outcome == "solved" ? WordOutcome::solved : WordOutcome::lost;
        const auto score = scoreOf(record.cells[6]);
        if (!score) return refuse(at + "the word score is not a number from 0 to 100");
        row.wordScorePercent = *score;
        const auto misses = missesOf(record.cells[7]);
        if (!misses) return refuse(at + "the misses are not a whole number of 0 or more");
        row.missCount = *misses;
        reading.rows.push_back(std::move(row));
    }
    return reading;
}

}  // namespace kw::record

// The page's Progress view: the figures of --stats, made by the same function from every row of
// the page's record, handed to the page as JSON for it to draw. The rows come in as the CSV's
// do (record_csv_web.cpp): eight NUL-ended UTF-8 fields a row.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/record_rows_web.h"
#include "record/learner_statistics.h"
#include "record/record_csv.h"
#include "words/language_set.h"

// clang-format off
EM_JS(void, kwProgressAnswer, (const char* text, int size), {
    Module.kwPage.csvAnswer(HEAPU8.slice(text, text + size), false);
});
// clang-format on

namespace {

// A JSON string: every text here comes from the record, which anything may have written.
std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : kw::record::wellFormedUtf8(utf8)) {
        // A plain char may be signed, and a UTF-8 byte from 0x80 up would then be negative and
        // pass the test for less than 0x20; as unsigned it falls through and is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes fixed notation with four decimals and no exponent, so 66.66667 gives 66.6667 and 50 gives
// 50.0000.
std::string jsonNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// Pads with zeros, so 5 March 2024 gives 2024-03-05. The casts are needed because the chrono types
// are classes, which printf formats cannot take.
std::string isoDate(std::chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Returns members without braces or outer commas, so that a language and each of its lists can set
// the same three counts inside their own object.
std::string countsJson(int wordsSeen, int finished, int solved) {
    return "\"wordsSeen\":" + std::to_string(wordsSeen) +
           ",\"finished\":" + std::to_string(finished) + ",\"solved\":" + std::to_string(solved);
}

// Builds one language's object by appending in order; each piece of text closes the array before
// it and opens the next, so the pieces cannot be reordered singly. Texts from the record go
// through jsonString, while numbers and dates need no escaping.
std::string languageJson(const kw::record::LanguageStatistics& language) {
    std::string out = "{\"code\":" + jsonString(language.languageCode) +
                      ",\"name\":" + jsonString(language.languageName) + "," +
                      countsJson(language.wordsSeen, language.finishedCount, language.solvedCount);
    out += ",\"lists\":[";
    for (const auto& list : language.lists) {
        // Compares addresses, not values, so only the first element goes without a comma even when
        // two are equal. This needs the loop variable to stay a reference. With an empty array the
        // body never runs, so front() is not called on it.
        if (&list != &language.lists.front()) out += ",";
        out += "{\"name\":" + jsonString(list.listName) + "," +
               countsJson(list.wordsSeen, list.finishedCount, list.solvedCount) + "}";
    }
    out += "],\"mostMissed\":[";
    for (const auto& missed : language.mostMissed) {
        if (&missed != &language.mostMissed.front()) out += ",";
        out += "{\"word\":" + jsonString(missed.word) + ",\"clue\":" + jsonString(missed.clue) +
               ",\"lost\":" + std::to_string(missed.lostCount) +
               ",\"finished\":" + std::to_string(missed.finishedCount) + "}";
    }
    out += "],\"days\":[";
    for (const auto& day : language.lastDays) {
        if (&day != &language.lastDays.front()) out += ",";
        out += "{\"day\":\"" + isoDate(day.day) +
               "\",\"finished\":" + std::to_string(day.finishedCount) +
               ",\"score\":" + jsonNumber(static_cast<double>(day.gameScorePercent)) + "}";
    }
    out += "],\"review\":";
    // The review key is written in both cases, with null when there are no review figures, so the
    // object keeps the same keys.
    if (language.review) {
        const auto& review = *language.review;
        out += "{\"dueNow\":" + std::to_string(review.dueNow) +
               ",\"learned\":" + std::to_string(review.learned) +
               ",\"recall\":" + jsonNumber(review.averageRetrievabilityPercent) + ",\"dueOnDay\":[";
        // The counts go out bare and in order, so a count is known by its position alone: 3, 0, 2
        // gives [3,0,2], and a zero must not be dropped.
        for (std::size_t i = 0; i < review.dueOnDay.size(); ++i)
            out += (i > 0 ? "," : "") + std::to_string(review.dueOnDay[i]);
        out += "]}";
    } else {
        out += "null";
    }
    return out + "}";
}

}  // namespace

// The size is in bytes and must be passed along, since the NULs between fields rule out finding
// the end by the first one.
extern "C" EMSCRIPTEN_KEEPALIVE void kwRecordProgress(const char* fields, int size) {
    const auto exported =
        kw::web::rowsOfFields(std::string_view(fields, static_cast<std::size_t>(size)));
    std::vector<kw::record::HistoryRow> rows;
    for (const auto& row : exported) {
        // A row whose time cannot be read has no day to be counted on: it is left out, as the
        // terminal's record cannot hold one.
        const auto seconds = kw::record::unixSecondsOfIsoTime(row.finishedAt);
        if (!seconds) continue;
        kw::record::HistoryRow history;
        history.languageCode = row.languageCode;
        history.word = row.word;
        history.clue = row.clue;
        history.outcome = row.outcome;
        history.wordScorePercent = row.wordScorePercent;
        history.missCount = row.missCount;
        history.finishedAtUnixSeconds = *seconds;
        history.listName = row.listName;
        rows.push_back(std::move(history));
    }
    auto languages = kw::record::statisticsOfHistory(rows, std::chrono::system_clock::now());
    std::string out = "{\"languages\":[";
    // The reference is not const because the name is replaced in place, which must happen before
    // languageJson reads it. A code with no language set keeps the name it came with.
    for (auto& language : languages) {
        if (const auto set = kw::words::languageSetByCode(language.languageCode))
            language.languageName = std::string(set->name);
        if (&language != &languages.front()) out += ",";
        out += languageJson(language);
    }
    out += "]}";
    // The answer is handed over before this function returns; the page's side slices the bytes
    // into its own copy, so the local string may then go.
    kwProgressAnswer(out.data(), static_cast<int>(out.size()));
}

#include "console/web/browser_record.h"

#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string>

#include "console/cp437.h"

// clang-format off
// The page starts on the game's rows at once; the storage answers later.
EM_JS(void, kwRecordBegin, (const char* languageCode), {
    Module.kwPage.recordBegin(UTF8ToString(languageCode));
});
// The history of the game's language, in memory the caller frees: the finishes, one a line,
// with its length in bytes. The rows are the browser's and may hold any character, a zero
// among them, so the text is handed over whole rather than as a C string.
EM_ASYNC_JS(char*, kwRecordHistory, (int* length), {
    const text = await Module.kwPage.recordHistory();
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    if (!at) {
        HEAP32[length >> 2] = 0;
        return 0;
    }
    stringToUTF8(text, at, size);
    HEAP32[length >> 2] = size - 1;
    return at;
});
EM_JS(void, kwRecordAdd, (double finishedAtMs, const char* languageCode, const char* word,
                          const char* clue, int solved, double wordScore, int misses,
                          const char* list), {
    Module.kwPage.recordAdd({
        finished_at: new Date(Math.floor(finishedAtMs / 1000) * 1000).toISOString().replace(".000Z", "Z"),
        language: UTF8ToString(languageCode),
        word: UTF8ToString(word),
        clue: UTF8ToString(clue),
        outcome: solved ? "solved" : "lost",
        word_score: wordScore,
        misses: misses,
        list: UTF8ToString(list),
    });
});
EM_ASYNC_JS(void, kwRecordSettle, (), {
    await Module.kwPage.recordSettle();
});
EM_JS(int, kwRecordWordsKept, (), {
    return Module.kwPage.recordWordsKept();
});
// The first thing the storage could not do in this game (open, or write a word), in memory the
// caller frees; none when all went well.
EM_JS(char*, kwRecordFailure, (), {
    const text = Module.kwPage.recordFailure();
    if (!text) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
// clang-format on

namespace kw::web {
namespace {

std::string takeText(char* text) {
    if (text == nullptr) return {};
    std::string copy(text);
    std::free(text);
    return copy;
}

std::string takeText(char* text, int length) {
    if (text == nullptr) return {};
    std::string copy(text, static_cast<std::size_t>(std::max(length, 0)));
    std::free(text);
    return copy;
}

// A word the game could have played: not empty, and each character with a code in the code
// page (no control character among them).
bool isPlayableWord(std::string_view utf8) {
    const auto word = cp437::fromUtf8(utf8);
    return word && !word->empty();
}

// One "word<TAB>outcome<TAB>unix seconds<TAB>misses" line a finish, oldest first; a line
// without the misses counts none. A line of another shape is passed over: the store is the
// browser's, and anything may have been written to it.
std::vector<record::HistoryEntry> parseHistory(std::string_view lines) {
    std::vector<record::HistoryEntry> entries;
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || tab1 == 0) continue;
        const std::string_view outcome = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const auto tab3 = line.find('\t', tab2 + 1);
        const std::string_view seconds =
            line.substr(tab2 + 1, tab3 == std::string_view::npos ? tab3 : tab3 - tab2 - 1);
        const std::string_view misses =
            tab3 == std::string_view::npos ? std::string_view("0") : line.substr(tab3 + 1);
        record::HistoryEntry entry;
        entry.word = std::string(line.substr(0, tab1));
        if (!isPlayableWord(entry.word)) continue;
        if (outcome == "solved") {
            entry.outcome = record::WordOutcome::solved;
        } else if (outcome != "lost") {
            continue;
        }
        const auto* last = seconds.data() + seconds.size();
        const auto [at, error] = std::from_chars(seconds.data(), last, entry.finishedAtUnixSeconds);
        if (error != std::errc() || at != last) continue;
        const auto* missesEnd = misses.data() + misses.size();
        const auto [missesAt, missesError] =
            std::from_chars(misses.data(), missesEnd, entry.missCount);
        if (missesError != std::errc() || missesAt != missesEnd || entry.missCount < 0) continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

BrowserRecord BrowserRecord::open(const std::string& languageCode) {
    BrowserRecord record;
    record.languageCode_ = languageCode;
    kwRecordBegin(languageCode.c_str());
    return record;
}

void BrowserRecord::add(const record::FinishedWord& finished) {
    ++wordsOffered_;
    const double finishedAtMs =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                finished.finishedAt.time_since_epoch())
                                .count());
    const std::string word = cp437::toUtf8(finished.word);
    const std::string clue = cp437::toUtf8(finished.clue);
    kwRecordAdd(finishedAtMs, finished.languageCode.c_str(), word.c_str(), clue.c_str(),
                finished.outcome == record::WordOutcome::solved ? 1 : 0,
                static_cast<double>(finished.finalWordScorePercent), finished.missCount,
                finished.listName.c_str());
}

std::vector<record::HistoryEntry> BrowserRecord::history(std::string_view languageCode) const {
    if (languageCode != languageCode_) return {};
    int length = 0;
    char* text = kwRecordHistory(&length);
    return parseHistory(takeText(text, length));
}

std::vector<std::string> BrowserRecord::notesAfterGame() const {
    // The same sentences as the terminal's record, so that both editions say it alike.
    const std::string failure = takeText(kwRecordFailure());
    if (failure.empty()) return {};
    const int kept = kwRecordWordsKept();
    if (kept == 0) return {"The record was not kept: " + failure + "."};
    return {"The record kept " + std::to_string(kept) + " of " + std::to_string(wordsOffered_) +
            " words: " + failure + "."};
}

void settleRecordWrites() {
    kwRecordSettle();
}

}  // namespace kw::web

#include "console/web/browser_console.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/cp437.h"

// The page script keeps its side in Module.kwPage; these are the calls into it.
// clang-format off
EM_JS(void, kwSetRow, (int row, const char* markup), {
    Module.kwPage.setRow(row, UTF8ToString(markup));
});
// A sentence for the live region: `count` parts, each a text and the language it is in (empty
// for the page's own English).
EM_JS(void, kwAnnounce, (const char* const* texts, const char* const* languages, int count), {
    const parts = [];
    for (let i = 0; i < count; ++i) {
        parts.push({ text: UTF8ToString(HEAPU32[(texts >> 2) + i]),
                     language: UTF8ToString(HEAPU32[(languages >> 2) + i]) });
    }
    Module.kwPage.announce(parts);
});
EM_JS(int, kwTakeKey, (), {
    return Module.kwPage.takeKey();
});
EM_JS(int, kwRestartRequested, (), {
    return Module.kwPage.restartRequested() ? 1 : 0;
});
EM_JS(int, kwTakeRestartRequest, (), {
    return Module.kwPage.takeRestartRequest() ? 1 : 0;
});
EM_ASYNC_JS(void, kwWait, (double milliseconds, int wakeOnKey), {
    await Module.kwPage.wait(milliseconds, wakeOnKey !== 0);
});
// Whether the game has run long without handing the browser a turn, and the turn itself: a
// task that returns at once, after whatever the browser had waiting (input, a frame).
EM_JS(int, kwRanLong, (), {
    return Module.kwPage.ranLong() ? 1 : 0;
});
EM_ASYNC_JS(void, kwGiveTurn, (), {
    await Module.kwPage.giveTurn();
});
EM_JS(double, kwSecondsSinceMidnight, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(void, kwPlaySound, (double startSeconds, double frequencyHz, double durationSeconds), {
    Module.kwPage.playSound(startSeconds, frequencyHz, durationSeconds);
});
EM_JS(int, kwSay, (const char* text, const char* language, double startSeconds), {
    return Module.kwPage.say(UTF8ToString(text), UTF8ToString(language), startSeconds) ? 1 : 0;
});
EM_JS(int, kwSpeaking, (), {
    return Module.kwPage.speaking() ? 1 : 0;
});
EM_JS(void, kwStopSpeaking, (), {
    Module.kwPage.stopSpeaking();
});
// Resolves to 0 with the bytes in memory the game then owns, or to a failure kind:
// 1 not found, 2 refused, 3 no answer (network), 4 anything else (memory refused among them).
EM_ASYNC_JS(int, kwFetchFile, (const char* name, unsigned char** data, int* size), {
    const answer = await Module.kwPage.fetchFile(UTF8ToString(name));
    if (answer.failure) return answer.failure;
    const bytes = answer.bytes;
    const at = _malloc(Math.max(bytes.length, 1));
    if (!at) return 4;
    HEAPU8.set(bytes, at);
    HEAP32[data >> 2] = at;
    HEAP32[size >> 2] = bytes.length;
    return 0;
});
// clang-format on

namespace kw::web {

namespace {

// Keys from the page: a typed character as its Unicode code point, the flag of the extended
// keys with a PC scan code, or the flag of the control keys with the key's code (Backspace,
// Tab, Enter and Esc, which are named keys of the keyboard and never typed characters).
constexpr int kExtendedFlag = 0x40000000;
constexpr int kControlFlag = 0x20000000;

void appendEscaped(std::string& out, char32_t glyph) {
    switch (glyph) {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        default:
            cp437::appendUtf8(out, glyph);
            break;
    }
}

// The cell under the cursor, as the terminal shows it: a full row puts the cursor at the
// start of the next one.
struct CursorCell {
    int row = 0;
    int column = 0;
    bool block = false;
};

CursorCell cursorCell(const TextScreen& screen) {
    const int page = screen.visiblePage();
    int row = screen.pageCursorRow(page);
    int column = screen.pageCursorColumn(page);
    if (column > TextScreen::kColumns) {
        ++row;
        column = 1;
    }
    if (!screen.cursorVisible()) return {};
    return {std::clamp(row, 1, TextScreen::kRows), std::clamp(column, 1, TextScreen::kColumns),
            screen.cursorShapeLast() - screen.cursorShapeFirst() >= 3};
}

}  // namespace

double BrowserEvents::now() {
    return emscripten_get_now() / 1000.0;
}

double BrowserEvents::secondsSinceMidnight() {
    return kwSecondsSinceMidnight();
}

void BrowserEvents::collectKeys(KeyQueue& keys) {
    for (int key = kwTakeKey(); key >= 0; key = kwTakeKey()) {
        if (key & kExtendedFlag) {
            keys.pushExtended(static_cast<std::uint8_t>(key & 0xff));
            continue;
        }
        if (key & kControlFlag) {
            keys.pushCharacter(static_cast<std::uint8_t>(key & 0xff));
        } else if (auto code = cp437::typedCode(static_cast<char32_t>(key))) {
            keys.pushCharacter(*code);
        }
    }
}

void BrowserEvents::waitUntil(double deadline, WakeOn wake, KeyQueue& keys) {
    if (wake == WakeOn::idleKeyWait) {
        // The deadline of an idle wait is when the speaker next needs to be looked at; the
        // page's speaker never does, so the game sleeps until a key (or a request for a new
        // game) comes, and a waiting game wakes the processor not at all.
        kwWait(-1, 1);
    } else if (const double milliseconds = (deadline - now()) * 1000.0; milliseconds > 0) {
        kwWait(milliseconds, wake == WakeOn::time ? 0 : 1);
    }
    collectKeys(keys);
}

bool BrowserEvents::gameStopped() const {
    return kwRestartRequested() != 0;
}

void giveTurn() {
    kwGiveTurn();
}

bool takeRestartRequest() {
    return kwTakeRestartRequest() != 0;
}

std::string BrowserDisplay::rowMarkup(const TextScreen& screen, int row) {
    const int page = screen.visiblePage();
    const CursorCell cursor = cursorCell(screen);
    // A row is written out for every change the game shows, so its classes are put together in
    // a small buffer rather than in strings made and thrown away cell by cell.
    std::string out;
    out.reserve(1024);
    std::array<char, 16> runClass{};
    std::size_t runLength = 0;
    bool open = false;
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
        const Cell& cell = screen.cell(page, row, column);
        std::array<char, 16> cls{};
        std::size_t length = 0;
        const int foreground = cell.foreground & 15;
        cls[length++] = 'f';
        if (foreground >= 10) cls[length++] = '1';
        cls[length++] = static_cast<char>('0' + foreground % 10);
        cls[length++] = ' ';
        cls[length++] = 'b';
        cls[length++] = static_cast<char>('0' + (cell.background & 7));
        // A blinking blank looks the same in both phases: not marked, it costs the page
        // nothing to blink.
        const bool blank = cell.code == 0 || cell.code == 32 || cell.code == 255;
        if (cell.foreground >= 16 && !blank) {
            cls[length++] = ' ';
            cls[length++] = 'k';
        }
        if (cursor.row == row && cursor.column == column) {
            cls[length++] = ' ';
            cls[length++] = cursor.block ? 'C' : 'c';
        }
        const std::string_view name(cls.data(), length);
        if (!open || name != std::string_view(runClass.data(), runLength)) {
            if (open) out += "</span>";
            out += "<span class=\"";
            out += name;
            out += "\">";
            runClass = cls;
            runLength = length;
            open = true;
        }
        appendEscaped(out, cell.code == 0 ? U' ' : cp437::toUnicode(cell.code));
    }
    if (open) out += "</span>";
    return out;
}

void BrowserDisplay::present(const TextScreen& screen) {
    bool wrote = false;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        std::string markup = rowMarkup(screen, row);
        if (markup == shown_[row - 1]) continue;
        kwSetRow(row, markup.c_str());
        shown_[row - 1] = std::move(markup);
        wrote = true;
    }
    // Setting up a word runs from the word file's arrival to the play page without a wait; on a
    // slow phone that held the page's input and frames up for a fifth of a second. Once the
    // game has run long, what it has drawn is handed over and the browser gets its turn. The
    // game goes on where it was: its keys are still taken only where it polls for them.
    if (wrote && kwRanLong()) kwGiveTurn();
}

void BrowserDisplay::announce(const Announcement& sentence, std::string_view gameLanguage) {
    const std::string language(gameLanguage);
    std::vector<const char*> texts;
    std::vector<const char*> languages;
    for (const Announcement::Part& part : sentence.parts) {
        texts.push_back(part.text.c_str());
        languages.push_back(part.voice == Announcement::Voice::gameLanguage ? language.c_str()
                                                                            : "");
    }
    kwAnnounce(texts.data(), languages.data(), static_cast<int>(texts.size()));
}

void BrowserSpeaker::play(const SoundEvent& sound) {
    kwPlaySound(sound.startSeconds, sound.frequencyHz, sound.durationSeconds);
}

namespace {
// How soon a game waiting for the end of a word asks the page again.
constexpr double kSpeechLookAgainSeconds = 0.05;
}  // namespace

bool BrowserSpeech::say(std::string_view text, std::string_view languageCode, double startSeconds) {
    return kwSay(std::string(text).c_str(), std::string(languageCode).c_str(), startSeconds) != 0;
}

std::optional<double> BrowserSpeech::speakingUntil(double nowSeconds) {
    if (kwSpeaking() == 0) return std::nullopt;
    return nowSeconds + kSpeechLookAgainSeconds;
}

void BrowserSpeech::stop() {
    kwStopSpeaking();
}

int FetchedFiles::open(const std::string& name, int& handle) {
    unsigned char* data = nullptr;
    int size = 0;
    switch (kwFetchFile(name.c_str(), &data, &size)) {
        case 0:
            break;
        case 1:
            return ENOENT;
        case 2:
            return EACCES;
        case 3:
            return ENODEV;
        default:
            return EIO;
    }
    std::vector<std::uint8_t> bytes(data, data + size);
    std::free(data);
    handle = nextHandle_++;
    files_[handle] = std::move(bytes);
    return 0;
}

int FetchedFiles::length(int handle, std::int64_t& bytes) {
    const auto it = files_.find(handle);
    if (it == files_.end()) return EBADF;
    bytes = static_cast<std::int64_t>(it->second.size());
    return 0;
}

int FetchedFiles::read(int handle, std::int64_t offset, std::span<std::uint8_t> into,
                       std::size_t& got) {
    got = 0;
    const auto it = files_.find(handle);
    if (it == files_.end()) return EBADF;
    const auto& bytes = it->second;
    if (offset < 0) return EINVAL;
    const auto start = static_cast<std::size_t>(offset);
    if (start >= bytes.size()) return 0;
    got = std::min(into.size(), bytes.size() - start);
    std::memcpy(into.data(), bytes.data() + start, got);
    return 0;
}

void FetchedFiles::close(int handle) {
    files_.erase(handle);
}

}  // namespace kw::web

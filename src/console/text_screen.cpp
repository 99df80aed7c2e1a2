/*
 * Applies console text operations to a grid of character cells held in memory and reads them back
 * as glyphs. Text passes from the write calls through `put`, which acts on code 13, or straight to
 * `store`, which fills one cell of the active page with the current colours. A cursor column of 41
 * marks a full row, whose line break waits until more output needs it. Changes to cells, cursors
 * or the visible page raise `version_`, even when the page written to is not the one displayed.
 */
#include "console/text_screen.h"

#include <cmath>
#include <cstdio>

#include "console/cp437.h"

namespace kw {

bool TextScreen::setTextWidth(int columns) {
    if (columns != kColumns) return false;
    // Asking for 40 columns again leaves the pages and cursors as they are; only the first switch
    // wipes them.
    if (width_ == kColumns) return true;
    width_ = kColumns;
    for (auto& page : pages_)
        for (auto& row : page) row.fill(Cell{});
    for (auto& c : cursors_) c = Cursor{};
    ++version_;
    return true;
}

bool TextScreen::selectPages(int active, int visible) {
    if (active < 0 || active >= kPages || visible < 0 || visible >= kPages) return false;
    active_ = active;
    // Changing only the active page alters nothing on display, so the version stays put.
    if (visible_ != visible) ++version_;
    visible_ = visible;
    return true;
}

void TextScreen::clearPage() {
    const Cell blank{32, static_cast<std::uint8_t>(foreground_),
                     static_cast<std::uint8_t>(background_)};
    // Row 25 is blanked too, though scrolling never touches it.
    for (auto& row : pages_[active_]) row.fill(blank);
    cursor() = Cursor{};
    ++version_;
}

bool TextScreen::moveCursor(int row, int column) {
    // Row 25 is accepted only once the soft key line is hidden. Column 41 is refused, so only
    // `store` can leave a row full.
    if (row < 1 || row > lastWritableRow() || column < 1 || column > kColumns) return false;
    cursor() = Cursor{row, column};
    ++version_;
    return true;
}

bool TextScreen::setCursorShape(int firstLine, int lastLine) {
    if (firstLine < 0 || firstLine > 31 || lastLine < 0 || lastLine > 31) return false;
    cursorFirst_ = firstLine;
    cursorLast_ = lastLine;
    ++version_;
    return true;
}

bool TextScreen::setColour(int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 7) return false;
    foreground_ = foreground;
    background_ = background;
    return true;
}

bool TextScreen::setForeground(int foreground) {
    if (foreground < 0 || foreground > 31) return false;
    foreground_ = foreground;
    return true;
}

void TextScreen::newLine() {
    Cursor& c = cursor();
    c.column = 1;
    // This also catches row 25: rows 1 to 24 scroll, row 25 keeps its text and the cursor goes up
    // to row 24.
    if (c.row >= kScrollRows) {
        // Rows 1 to 24 move up one; the new row 24 is blank in the current colours.
        Page& page = pages_[active_];
        for (int r = 0; r < kScrollRows - 1; ++r) page[r] = page[r + 1];
        page[kScrollRows - 1].fill(Cell{32, static_cast<std::uint8_t>(foreground_),
                                        static_cast<std::uint8_t>(background_)});
        c.row = kScrollRows;
    } else {
        ++c.row;
    }
    ++version_;
}

void TextScreen::put(std::uint8_t code) {
    if (code == 13) {
        newLine();
        return;
    }
    store(code);
}

void TextScreen::store(std::uint8_t code) {
    // The postponed line break happens here, so filling column 40 of row 24 does not scroll until
    // another character arrives.
    if (cursor().column > kColumns) newLine();
    Cursor& c = cursor();
    pages_[active_][c.row - 1][c.column - 1] =
        Cell{code, static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
    ++c.column;
    ++version_;
}

void TextScreen::write(std::string_view text) {
    const int length = static_cast<int>(text.size());
    // A text that does not fit moves whole to the next row: from column 31, 10 characters stay and
    // 11 move. At column 1 a longer text simply wraps.
    if (length > kColumns + 1 - cursor().column && cursor().column != 1) newLine();
    for (char ch : text) put(static_cast<std::uint8_t>(ch));
}

void TextScreen::writeGlyphs(std::string_view text) {
    const int length = static_cast<int>(text.size());
    if (length > kColumns + 1 - cursor().column && cursor().column != 1) newLine();
    for (char ch : text) store(static_cast<std::uint8_t>(ch));
}

void TextScreen::writeLine(std::string_view text) {
    write(text);
    // A text that ends in column 40 leaves the row full: the next text begins on the following
    // row, so no extra new line (and no scroll) is made here.
    if (cursor().column <= kColumns) newLine();
}

std::string formatScore(float value) {
    // 7.25 gives floor(73.0) = 73, split into 7 and 3, hence "  7.3".
    const double tenths = std::floor(static_cast<double>(value) * 10.0 + 0.5);
    const long long whole = static_cast<long long>(tenths) / 10;
    const long long fraction = static_cast<long long>(tenths) % 10;
    char buffer[32];
    // Splitting a negative value would put a minus sign on the fraction as well: -2 tenths has
    // remainder -2.
    if (tenths < 0) {
        std::snprintf(buffer, sizeof buffer, "%4.1f", tenths / 10.0);
    } else {
        std::snprintf(buffer, sizeof buffer, "%3lld.%lld", whole, fraction);
    }
    return buffer;
}

void TextScreen::writeScore(float value) {
    writeLine(formatScore(value));
}

bool TextScreen::tabTo(int column) {
    if (column < 1 || column > kColumns) return false;
    // A full row counts as column 41, so it too moves on before the blanks are written.
    if (cursor().column > column) newLine();
    while (cursor().column < column) put(32);
    return true;
}

int TextScreen::cursorRow() const {
    const Cursor& c = cursor();
    // Reports where the next character would land, without making the line break; a full row 24 or
    // 25 gives 24.
    if (c.column > kColumns) return c.row < kScrollRows ? c.row + 1 : kScrollRows;
    return c.row;
}

int TextScreen::cursorColumn() const {
    const Cursor& c = cursor();
    return c.column > kColumns ? 1 : c.column;
}

int TextScreen::cellChar(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return -1;
    const int code = pages_[active_][row - 1][column - 1].code;
    return code == 0 ? 32 : code;
}

std::string TextScreen::rowText(int page, int row) const {
    std::string out;
    for (int col = 1; col <= kColumns; ++col)
        cp437::appendUtf8(out, cp437::toUnicode(cell(page, row, col).code));
    return out;
}

std::string TextScreen::pageText(int page) const {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        out += rowText(page, row);
        out += '\n';
    }
    return out;
}

std::string TextScreen::pageTextWithColours(int page) const {
    // One digit for each foreground from 0 to 31, the range the colour setters enforce.
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        out += rowText(page, row);
        out += '|';
        for (int col = 1; col <= kColumns; ++col) out += kDigits[cell(page, row, col).foreground];
        out += '|';
        for (int col = 1; col <= kColumns; ++col) out += kDigits[cell(page, row, col).background];
        out += '\n';
    }
    return out;
}

}  // namespace kw

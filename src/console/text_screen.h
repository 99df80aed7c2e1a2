#pragma once
// The text screen as a pure model: eight pages of 25 x 40 cells, each with its own cursor,
// an active page that writes go to and a visible page that the display shows. No I/O here.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

struct Cell {
    std::uint8_t code = 32;       // CP437
    std::uint8_t foreground = 7;  // 0 to 31; 16 and above blink
    std::uint8_t background = 0;  // 0 to 7
    bool operator==(const Cell&) const = default;
};

enum class CursorVisibility { hidden, shown };

class TextScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 40;
    static constexpr int kPages = 8;
    static constexpr int kScrollRows = 24;  // rows 1 to 24 scroll; row 25 never does

    // Every operation that takes arguments returns false, and changes nothing, when one is out
    // of range; the console turns that into error number 5.
    bool setTextWidth(int columns);
    bool selectPages(int active, int visible);
    void clearPage();
    void hideSoftKeyLine() { softKeyLineHidden_ = true; }
    bool moveCursor(int row, int column);
    void setCursorVisible(bool visible) {
        cursorVisible_ = visible;
        ++version_;
    }
    bool setCursorShape(int firstLine, int lastLine);
    bool setColour(int foreground, int background);
    bool setForeground(int foreground);
    void write(std::string_view text);
    void writeLine(std::string_view text);
    // Like `write`, but every code is stored as its glyph, 13 included: for texts that come
    // from the word file, whose bytes are never taken as control codes.
    void writeGlyphs(std::string_view text);
    void writeScore(float value);
    bool tabTo(int column);
    int cursorRow() const;
    int cursorColumn() const;
    // The code in a cell of the active page (a stored 0 reads as 32); -1 when out of range.
    int cellChar(int row, int column) const;

    // Read access for the display and for tests.
    int activePage() const { return active_; }
    int visiblePage() const { return visible_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    bool softKeyLineHidden() const { return softKeyLineHidden_; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorShapeFirst() const { return cursorFirst_; }
    int cursorShapeLast() const { return cursorLast_; }
    // The raw cursor of a page: column 41 means the row is full.
    int pageCursorRow(int page) const { return cursors_[page].row; }
    int pageCursorColumn(int page) const { return cursors_[page].column; }
    const Cell& cell(int page, int row, int column) const {
        return pages_[page][row - 1][column - 1];
    }
    // Grows whenever anything the display shows may have changed.
    std::uint64_t version() const { return version_; }

    // A page as 25 lines of UTF-8 glyphs, so that a failing test shows the screen.
    std::string pageText(int page) const;
    // The same with the colours: each row is "glyphs|fg|bg" with one digit per cell, in base 32
    // for the foreground (0-9 a-v) and 0-7 for the background.
    std::string pageTextWithColours(int page) const;
    // One row of a page as UTF-8 glyphs.
    std::string rowText(int page, int row) const;

private:
    struct Cursor {
        int row = 1;
        int column = 1;
    };
    using Page = std::array<std::array<Cell, kColumns>, kRows>;

    Cursor& cursor() { return cursors_[active_]; }
    const Cursor& cursor() const { return cursors_[active_]; }
    void newLine();
    void put(std::uint8_t code);
    void store(std::uint8_t code);
    int lastWritableRow() const { return softKeyLineHidden_ ? kRows : kScrollRows; }

    std::array<Page, kPages> pages_{};
    std::array<Cursor, kPages> cursors_{};
    int active_ = 0;
    int visible_ = 0;
    int width_ = 80;  // the width before the game switches to 40 columns
    int foreground_ = 7;
    int background_ = 0;
    bool softKeyLineHidden_ = false;
    bool cursorVisible_ = true;
    int cursorFirst_ = 6;
    int cursorLast_ = 7;
    std::uint64_t version_ = 1;
};

// Formats a score in the field "###.#": rounded half up to one decimal, the integer digits
// right-aligned in three places with a 0 before the point below 1.
std::string formatScore(float value);

}  // namespace kw

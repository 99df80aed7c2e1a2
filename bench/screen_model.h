/*
 * Feeding a program's output to a ModelScreen turns bytes into glyphs, cursor moves and pen
 * changes, so its cells end up as the terminal would show them. updateFloor then takes two such
 * screens, one from before an update and one from after it, walks their cells in reading order and
 * adds up motionFloor, penFloor and glyph bytes for those that look different. Both screens must
 * have the same size. The floor functions get their strings through FloorStrings, so terminfo has
 * to be loaded for the right terminal before they are called.
 */
#pragma once
// What a terminal of the xterm family shows, rebuilt from the bytes a program sent it, and the
// floor of an update: the fewest bytes that the cells it changed need with this terminal's own
// terminfo strings. The floor is reckoned from the difference of two screens alone: each changed
// cell's glyph, the shortest string that reaches it from the cell written before (in reading
// order), the shortest that sets the colours and attributes it differs in, and the cursor's
// own move and look at the end.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/term/terminfo.h"

namespace bench {

// Colours are palette numbers: 0 to 15 from the short SGR codes, or whatever number follows 38;5
// or 48;5.
struct ModelPen {
    int foreground = -1;  // -1: the terminal's own
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const ModelPen&) const = default;
};

struct ModelCell {
    char32_t glyph = U' ';
    ModelPen pen;
};

// A blank shows only its background (or reverse video); anything else shows whole.
inline bool looksSame(const ModelCell& a, const ModelCell& b) {
    if (a.glyph != b.glyph || a.pen.background != b.pen.background ||
        a.pen.reverse != b.pen.reverse)
        return false;
    // A blank with foreground 4 and one with foreground 2 on the same background count as equal,
    // so recolouring it costs the floor nothing.
    if (a.glyph == U' ') return true;
    return a.pen == b.pen;
}

// The vector is sized for 25 rows of 40 cells, so a change to rows or columns needs cells resized
// with it.
struct ModelScreen {
    int rows = 25;
    int columns = 40;
    std::vector<ModelCell> cells = std::vector<ModelCell>(25 * 40);
    int row = 0;
    int column = 0;
    // Set after a glyph lands in the last column: the cursor stays there and the next glyph wraps
    // first.
    bool pendingWrap = false;
    bool cursorVisible = true;
    bool cursorBlock = false;
    ModelPen pen;

    ModelCell& at(int r, int c) { return cells[index(r, c)]; }
    const ModelCell& at(int r, int c) const { return cells[index(r, c)]; }
    // Cells lie row after row: with 40 columns, row 2 and column 3 give 83. Nothing is checked
    // here; the clamps in feed and escape keep the cursor within range.
    std::size_t index(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(c);
    }

    // No parser state survives a call, so the bytes should end at the end of a character or escape
    // sequence, not inside one.
    void feed(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char ch = static_cast<unsigned char>(bytes[i]);
            if (ch == 0x1b) {
                i = escape(bytes, i + 1);
            } else if (ch == '\r') {
                column = 0, pendingWrap = false, ++i;
            } else if (ch == '\n') {
                // The model does not scroll: a line feed on the bottom row leaves the cursor and
                // the cells where they are.
                row = std::min(row + 1, rows - 1), pendingWrap = false, ++i;
            } else if (ch == '\b') {
                column = std::max(column - 1, 0), pendingWrap = false, ++i;
            } else if (ch < 32 || ch == 127) {
                ++i;
            } else {
                const auto d = kw::cp437::decodeUtf8(std::string_view(bytes).substr(i));
                // A character that cannot be decoded ends the call, and the bytes after it are not
                // applied.
                if (!d) break;
                put(d->codePoint);
                i += d->used;
            }
        }
    }

private:
    // With 40 columns, a glyph at column 39 leaves column at 39 and sets pendingWrap; the next
    // glyph goes to column 0 of the row below, or of the same row at the bottom.
    void put(char32_t glyph) {
        if (pendingWrap) {
            column = 0;
            row = std::min(row + 1, rows - 1);
            pendingWrap = false;
        }
        at(row, column) = ModelCell{glyph, pen};
        if (column + 1 >= columns) pendingWrap = true;
        else ++column;
    }
    // The cursor and the pen stay as they are; blanks take over the pen's background but not its
    // reverse video.
    void clear() {
        ModelPen blank;
        blank.background = pen.background;  // background erase
        for (auto& c : cells) c = ModelCell{U' ', blank};
    }
    // Codes apply from left to right, so 0;1;94 ends as a bold pen with foreground 12 and nothing
    // else. Codes not listed leave the pen alone.
    void sgr(const std::vector<int>& ps) {
        for (std::size_t k = 0; k < ps.size(); ++k) {
            const int p = ps[k];
            if (p == 0) pen = ModelPen{};
            else if (p == 1) pen.bold = true;
            else if (p == 5) pen.blink = true;
            else if (p == 7) pen.reverse = true;
            else if (p >= 30 && p <= 37) pen.foreground = p - 30;
            else if (p == 39) pen.foreground = -1;
            else if (p >= 40 && p <= 47) pen.background = p - 40;
            else if (p == 49) pen.background = -1;
            else if (p >= 90 && p <= 97) pen.foreground = p - 90 + 8;
            else if (p >= 100 && p <= 107) pen.background = p - 100 + 8;
            else if ((p == 38 || p == 48) && k + 2 < ps.size() && ps[k + 1] == 5) {
                (p == 38 ? pen.foreground : pen.background) = ps[k + 2];
                // Steps over the 5 and the colour number; otherwise the 5 in 38;5;12 would be read
                // as blink.
                k += 2;
            }
        }
    }
    // Takes the index just after the escape byte and returns the index where feed goes on. That
    // may lie past the end, which feed's loop condition treats as finished.
    std::size_t escape(const std::string& b, std::size_t i) {
        if (i >= b.size()) return i;
        if (b[i] == '(' || b[i] == ')') return i + 2;  // character sets
        if (b[i] != '[') return i + 1;
        ++i;
        bool privateMode = false;
        if (i < b.size() && b[i] == '?') privateMode = true, ++i;
        std::vector<int> ps;
        // -1 marks a parameter without digits, which keeps it apart from a written 0.
        int value = -1;
        while (i < b.size() && (std::isdigit(static_cast<unsigned char>(b[i])) || b[i] == ';')) {
            if (b[i] == ';') {
                ps.push_back(value < 0 ? 0 : value);
                value = -1;
            } else {
                value = (value < 0 ? 0 : value * 10) + (b[i] - '0');
            }
            ++i;
        }
        // A trailing separator still counts as a parameter: "5;" gives 5 and 0, while no digits
        // and no separator give an empty list.
        if (value >= 0 || !ps.empty()) ps.push_back(value < 0 ? 0 : value);
        if (i >= b.size()) return i;
        const char final = b[i];
        // A missing or zero count means one, so both forms move the cursor a single step.
        const int n = ps.empty() || ps[0] == 0 ? 1 : ps[0];
        // Colour and mode changes keep a pending wrap, so a glyph written after a colour change at
        // the right edge still starts the next row.
        if (final != 'm' && final != 'h' && final != 'l') pendingWrap = false;
        switch (final) {
            case 'H':
            case 'f':
                // Positions in the sequence count from 1 and the model's from 0: "3;5H" gives row
                // 2, column 4, and a bare "H" the top left corner.
                row = std::clamp((ps.size() > 0 ? std::max(ps[0], 1) : 1) - 1, 0, rows - 1);
                column = std::clamp((ps.size() > 1 ? std::max(ps[1], 1) : 1) - 1, 0, columns - 1);
                break;
            case 'A':
                row = std::max(row - n, 0);
                break;
            case 'B':
                row = std::min(row + n, rows - 1);
                break;
            case 'C':
                column = std::min(column + n, columns - 1);
                break;
            case 'D':
                column = std::max(column - n, 0);
                break;
            case 'G':
                column = std::clamp(n - 1, 0, columns - 1);
                break;
            case 'd':
                row = std::clamp(n - 1, 0, rows - 1);
                break;
            case 'J':
                if (!ps.empty() && ps[0] == 2) clear();
                break;
            case 'm':
                if (ps.empty()) ps.push_back(0);
                sgr(ps);
                break;
            case 'h':
            case 'l':
                // One sequence can carry several modes: "?12;25h" sets both cursorBlock and
                // cursorVisible. Entering the alternate screen (1049) counts as a clear.
                for (int p : ps) {
                    if (privateMode && p == 25) cursorVisible = final == 'h';
                    if (privateMode && p == 1049 && final == 'h') clear();
                    if (privateMode && p == 12) cursorBlock = final == 'h';
                }
                break;
            default:
                break;
        }
        return i + 1;
    }
};

// The terminal's strings, looked up once.
class FloorStrings {
public:
    // Only the outcome of the load is kept here. The lookups are static and ask terminfo at each
    // call, so check ok() before trusting a floor.
    explicit FloorStrings(const char* term) : ok_(kw::term::terminfo::load(term)) {}
    bool ok() const { return ok_; }
    static std::string get(const char* name) { return kw::term::terminfo::text(name); }
    static std::string with(const char* name, int a) {
        return kw::term::terminfo::expanded(name, a);
    }
    static std::string with(const char* name, int a, int b) {
        return kw::term::terminfo::expanded(name, a, b);
    }

private:
    bool ok_ = false;
};

// The shortest single way the terminal offers from one cell to another.
inline std::size_t motionFloor(int fromRow, int fromColumn, int row, int column) {
    if (fromRow == row && fromColumn == column) return 0;
    // A string the terminal lacks counts as 1000 bytes; its real length of 0 would win every
    // comparison.
    auto length = [](const std::string& s) { return s.empty() ? std::size_t(1000) : s.size(); };
    std::size_t best = length(FloorStrings::with("cup", row, column));
    std::size_t vertical = 0;
    if (row != fromRow) {
        const int n = std::abs(row - fromRow);
        const bool down = row > fromRow;
        vertical = std::min({length(FloorStrings::with("vpa", row)),
                             length(FloorStrings::with(down ? "cud" : "cuu", n)),
                             length(FloorStrings::get(down ? "cud1" : "cuu1")) * n});
    }
    std::size_t horizontal = 0;
    if (column != fromColumn) {
        const int n = std::abs(column - fromColumn);
        const bool right = column > fromColumn;
        // The last choice returns to column 0 and goes right from there, which can pay when the
        // target is near the left edge: from column 30 to 2 it is cr plus the cheaper of cuf 2 and
        // two cuf1.
        horizontal =
            std::min({length(FloorStrings::with("hpa", column)),
                      length(FloorStrings::with(right ? "cuf" : "cub", n)),
                      length(FloorStrings::get(right ? "cuf1" : "cub1")) * n,
                      length(FloorStrings::get("cr")) +
                          (column == 0 ? 0
                                       : std::min(length(FloorStrings::with("cuf", column)),
                                                  length(FloorStrings::get("cuf1")) * column))});
    }
    // Row and column moves do not disturb each other, so their cheapest forms can simply be added
    // and set against one absolute address.
    return std::min(best, vertical + horizontal);
}

// The shortest way from one pen to another with this terminal's strings; a blank cares only
// for its background.
inline std::size_t penFloor(const ModelPen& from, const ModelPen& to, bool blank) {
    const bool fgMatters = !blank;
    // True when something must be switched off or a colour go back to the terminal's own. This
    // reckoning has just sgr0 for that, and sgr0 drops everything else too.
    const bool needsOff = (fgMatters && ((from.bold && !to.bold) || (from.blink && !to.blink))) ||
                          (from.reverse && !to.reverse) ||
                          (fgMatters && from.foreground >= 0 && to.foreground < 0) ||
                          (from.background >= 0 && to.background < 0);
    auto colours = [&](const ModelPen& base) {
        std::size_t n = 0;
        if (fgMatters && to.foreground != base.foreground && to.foreground >= 0)
            n += FloorStrings::with("setaf", to.foreground).size();
        if (to.background != base.background && to.background >= 0)
            n += FloorStrings::with("setab", to.background).size();
        return n;
    };
    auto attributes = [&](const ModelPen& base) {
        std::size_t n = 0;
        if (fgMatters && to.bold && !base.bold) n += FloorStrings::get("bold").size();
        if (fgMatters && to.blink && !base.blink) n += FloorStrings::get("blink").size();
        if (to.reverse && !base.reverse) n += FloorStrings::get("rev").size();
        return n;
    };
    // After sgr0 the base is a default pen, so all that the target wants is paid for again: from
    // bold to plain with foreground 1 kept costs sgr0 plus setaf 1.
    const std::size_t reset =
        FloorStrings::get("sgr0").size() + attributes(ModelPen{}) + colours(ModelPen{});
    if (needsOff) return reset;
    return std::min(reset, attributes(from) + colours(from));
}

// The floor of the update that took the terminal from `before` to `after`.
inline std::size_t updateFloor(const ModelScreen& before, const ModelScreen& after) {
    // These variables follow the terminal through the imagined writes, starting from the cursor
    // and pen that the earlier screen left.
    std::size_t bytes = 0;
    int row = before.row;
    int column = before.column;
    bool wrapping = before.pendingWrap;
    ModelPen pen = before.pen;
    for (int r = 0; r < after.rows; ++r) {
        for (int c = 0; c < after.columns; ++c) {
            const ModelCell& want = after.at(r, c);
            if (looksSame(before.at(r, c), want)) continue;
            // When the last write filled row 4 and the next changed cell is row 5, column 0, the
            // wrap itself gets there and no move is charged. Any other target is charged an
            // absolute address.
            if (wrapping && !(r == row + 1 && c == 0)) {
                bytes += FloorStrings::with("cup", r, c).size();
            } else if (!wrapping) {
                std::size_t move = motionFloor(row, column, r, c);
                // Or the unchanged cells on the way written again, where the pen shows them.
                if (r == row && c > column && c - column <= 4) {
                    std::size_t again = 0;
                    for (int k = column; k < c && again < move; ++k) {
                        ModelCell same = after.at(r, k);
                        same.pen = pen;
                        // A cell that the current pen would show differently cannot be written
                        // again for free, so the sum is raised to the cost of the move, which ends
                        // the loop and rules this way out.
                        if (!looksSame(same, after.at(r, k))) again = move;
                        std::string glyph;
                        kw::cp437::appendUtf8(glyph, same.glyph);
                        again += glyph.size();
                    }
                    // With the cursor at column 10 and the change at 12, two unchanged one-byte
                    // glyphs cost 2 bytes, often less than a cursor string.
                    move = std::min(move, again);
                }
                bytes += move;
            }
            const bool blank = want.glyph == U' ';
            bytes += penFloor(pen, want.pen, blank);
            if (!blank) {
                pen = want.pen;
            } else if ((pen.reverse && !want.pen.reverse) ||
                       (pen.background >= 0 && want.pen.background < 0)) {
                // penFloor charged a reset for this blank, so foreground, bold and blink are gone
                // and the next glyph that wants them pays again.
                pen = ModelPen{-1, want.pen.background, false, false, want.pen.reverse};
            } else {
                // No reset was needed: the foreground, bold and blink of earlier glyphs stay in
                // force, though this blank may ask for others, and a later glyph can use them at
                // no cost.
                pen.background = want.pen.background;
                pen.reverse = want.pen.reverse;
            }
            std::string glyph;
            kw::cp437::appendUtf8(glyph, want.glyph);
            bytes += glyph.size();
            row = r;
            // Same rule as ModelScreen::put: after the last column the cursor stays on it with a
            // wrap pending.
            column = std::min(c + 1, after.columns - 1);
            wrapping = c + 1 >= after.columns;
        }
    }
    // The final position is charged just when the cursor can be seen; a hidden one may stay
    // wherever the last write left it.
    if (after.cursorVisible) {
        bytes += wrapping ? FloorStrings::with("cup", after.row, after.column).size()
                          : motionFloor(row, column, after.row, after.column);
        if (!before.cursorVisible) bytes += FloorStrings::get("cnorm").size();
        if (after.cursorBlock && !before.cursorBlock) bytes += FloorStrings::get("cvvis").size();
    } else if (before.cursorVisible) {
        bytes += FloorStrings::get("civis").size();
    }
    return bytes;
}

}  // namespace bench

#include "console/term/presenter.h"

#include <term.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "console/cp437.h"

// term.h names every capability as a macro; these two clash with names of our own.
#undef lines
#undef columns

namespace kw::term {
namespace {

// PC colour order (blue first) to terminfo's (red first); the bright half keeps its offset.
int terminfoColour(int pc) {
    static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kBase[pc & 7] + (pc & 8);
}

bool isBlank(const Cell& cell) {
    return cp437::toUnicode(cell.code) == U' ';
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Motions by single steps are only worth trying over a short distance.
constexpr int kMostSingleSteps = 4;
// Unchanged cells rewritten in place of a motion: a wall glyph costs three bytes.
constexpr int kMostRewrittenCells = 4;

// Rows are compared as bytes: for cells of three bytes without padding that says what
// comparing them cell by cell says, in one pass over memory instead of forty comparisons.
static_assert(std::has_unique_object_representations_v<Cell>);
using Row = std::array<Cell, TextScreen::kColumns>;
bool sameRow(const Row& a, const Row& b) {
    return std::memcmp(a.data(), b.data(), sizeof(Row)) == 0;
}

// A cell the presenter knows nothing about: no wanted cell matches it.
constexpr Cell kUnknownCell{32, kUnknownForeground, 0xFF};

}  // namespace

Frame Frame::of(const TextScreen& screen) {
    Frame f;
    f.assign(screen);
    return f;
}

void Frame::assign(const TextScreen& screen) {
    Frame& f = *this;
    const int page = screen.visiblePage();
    for (int r = 1; r <= TextScreen::kRows; ++r)
        for (int c = 1; c <= TextScreen::kColumns; ++c)
            f.cells[r - 1][c - 1] = screen.cell(page, r, c);
    int row = screen.pageCursorRow(page);
    int column = screen.pageCursorColumn(page);
    if (column > TextScreen::kColumns) {  // a full row: the cursor waits at the next row's start
        ++row;
        column = 1;
    }
    f.cursorRow = std::clamp(row, 1, TextScreen::kRows);
    f.cursorColumn = std::clamp(column, 1, TextScreen::kColumns);
    f.cursorVisible = screen.cursorVisible();
    f.cursorBlock = screen.cursorShapeLast() - screen.cursorShapeFirst() >= 3;
}

Presenter::Presenter(TerminalStrings strings) : strings_(std::move(strings)) {
    const bool canColour = !strings_.foreground.empty() && !strings_.background.empty();
    if (canColour && strings_.colours >= 16) palette_ = Palette::sixteen;
    else if (canColour && strings_.colours >= 8) palette_ = Palette::eight;
    else palette_ = Palette::none;
    for (auto& row : drawn_) row.fill(kUnknownCell);
}

void Presenter::invalidate() {
    valid_ = false;
    noticeShown_ = false;
    penKnown_ = false;
    cursorKnown_ = false;
    pendingWrap_ = false;
    look_ = CursorLook::unknown;
}

const std::string& Presenter::expand(const std::string& capability, int first) const {
    return expand(capability, first, 0);
}

// tparm interprets the capability's little program afresh at every call; an update asks for
// the same few moves and colours many times over, so each expansion is kept.
const std::string& Presenter::expand(const std::string& capability, int first, int second) const {
    static const std::string kNothing;
    if (capability.empty()) return kNothing;
    std::optional<std::string>* slot = tabledSlot(capability, first, second);
    if (slot && *slot) return **slot;
    const Expansion key{capability.data(), first, second};
    if (!slot)
        if (const auto it = expansions_.find(key); it != expansions_.end()) return it->second;
    const char* text = tiparm(capability.c_str(), first, second);
    std::string expanded = text ? std::string(text) : std::string();
    if (slot) return slot->emplace(std::move(expanded));
    return expansions_[key] = std::move(expanded);
}

// The expansions an update asks for most are kept in flat tables by their parameters: the
// first update after a wait for a key then finds each in one read from memory, where the
// buckets and nodes of the map cost several.
std::optional<std::string>* Presenter::tabledSlot(const std::string& capability, int first,
                                                  int second) const {
    if (&capability == &strings_.cursorAddress) {
        const int row = first - top_;
        const int column = second - left_;
        if (row < 0 || row >= TextScreen::kRows || column < 0 || column >= TextScreen::kColumns)
            return nullptr;
        const int cell = row * TextScreen::kColumns + column;
        return &cursorAddresses_[static_cast<std::size_t>(cell)];
    }
    if (second != 0 || first < 0 || first >= kTabledParameters) return nullptr;
    const std::string* const oneParameter[kOneParameterStrings] = {
        &strings_.columnAddress, &strings_.rowAddress, &strings_.cursorRight, &strings_.cursorLeft,
        &strings_.cursorDown,    &strings_.cursorUp,   &strings_.foreground,  &strings_.background};
    for (std::size_t k = 0; k < kOneParameterStrings; ++k) {
        if (oneParameter[k] != &capability) continue;
        auto& table = byParameter_[k];
        if (table.empty()) table.resize(kTabledParameters);
        return &table[static_cast<std::size_t>(first)];
    }
    return nullptr;
}

void Presenter::prepare() {
    if (prepared_ || !valid_) return;
    for (int r = 0; r < TextScreen::kRows; ++r)
        for (int c = 0; c < TextScreen::kColumns; ++c)
            expand(strings_.cursorAddress, top_ + r, left_ + c);
    // A move's parameter is a row or column of the pane, or a distance within the page.
    const int reach = std::min(kTabledParameters,
                               std::max(top_ + TextScreen::kRows, left_ + TextScreen::kColumns));
    for (const std::string* move :
         {&strings_.columnAddress, &strings_.rowAddress, &strings_.cursorRight,
          &strings_.cursorLeft, &strings_.cursorDown, &strings_.cursorUp})
        for (int n = 0; n < reach; ++n) expand(*move, n);
    constexpr int kPcColours = 16;
    for (const std::string* colour : {&strings_.foreground, &strings_.background})
        for (int n = 0; n < kPcColours; ++n) expand(*colour, n);
    prepared_ = true;
}

std::size_t Presenter::ExpansionHash::operator()(const Expansion& e) const {
    return std::hash<const void*>()(e.capability) ^
           (static_cast<std::size_t>(e.first) * 0x9E3779B1u) ^
           (static_cast<std::size_t>(e.second) << 20);
}

Presenter::Need Presenter::needOf(const Cell& cell, bool underCursor) const {
    const int foreground = cell.foreground & 15;
    const bool blink = cell.foreground >= 16 && cell.foreground != kUnknownForeground;
    const int background = cell.background & 7;
    Need need;
    need.pen.blink = blink && (!strings_.blink.empty() || !strings_.setAttributes.empty());
    const bool canBold = !strings_.bold.empty() || !strings_.setAttributes.empty();
    switch (palette_) {
        case Palette::sixteen:
            need.pen.foreground = terminfoColour(foreground);
            need.pen.background = terminfoColour(background);
            break;
        case Palette::eight:
            need.pen.foreground = terminfoColour(foreground & 7);
            need.pen.background = terminfoColour(background);
            need.pen.bold = foreground >= 8 && canBold;
            break;
        case Palette::none:
            need.pen.bold = foreground >= 8 && canBold;
            need.pen.reverse =
                background != 0 && (!strings_.reverse.empty() || !strings_.setAttributes.empty());
            break;
    }
    // A blank shows nothing of its foreground, boldness or blinking, except under a visible
    // cursor, which many terminals draw in the cell's colours. Without colours the background
    // is reverse video, where the foreground's brightness shows: there every cell counts whole.
    need.foregroundMatters = underCursor || palette_ == Palette::none || !isBlank(cell);
    return need;
}

bool Presenter::penMeets(const Pen& pen, const Need& need) const {
    if (pen.background != need.pen.background || pen.reverse != need.pen.reverse) return false;
    if (!need.foregroundMatters) return true;
    return pen.foreground == need.pen.foreground && pen.bold == need.pen.bold &&
           pen.blink == need.pen.blink;
}

bool Presenter::shows(const Cell& drawn, const Cell& wanted, bool underCursor) const {
    if (drawn == wanted) return true;
    if (drawn.background != wanted.background) return false;
    const bool sameGlyph = cp437::toUnicode(drawn.code) == cp437::toUnicode(wanted.code);
    if (sameGlyph && drawn.foreground == wanted.foreground) return true;
    return !underCursor && palette_ != Palette::none && isBlank(drawn) && isBlank(wanted);
}

std::string Presenter::penChange(const Need& need, Pen& result) const {
    // Blinking is left at the first blank after the last cell of the update that blinks (a
    // notice, or the blanks that clear it): only a reset ends it, and that reset would
    // otherwise fall on the answer to the next key, where every byte is waited for.
    const bool shedBlink = penKnown_ && pen_.blink && !need.foregroundMatters && !blinkAhead_;
    if (penKnown_ && penMeets(pen_, need) && !shedBlink) {
        result = pen_;
        return {};
    }
    // Either on from the current pen, when nothing has to be switched off...
    Pen target = need.pen;
    if (!need.foregroundMatters && penKnown_) {
        target.foreground = pen_.foreground;
        target.bold = pen_.bold;
        target.blink = pen_.blink;
    }
    std::string onward;
    bool onwardPossible = penKnown_ && !(pen_.bold && !target.bold) &&
                          !(pen_.blink && !target.blink) && !(pen_.reverse && !target.reverse) &&
                          !(pen_.foreground >= 0 && target.foreground < 0) &&
                          !(pen_.background >= 0 && target.background < 0);
    if (onwardPossible) {
        if (target.bold && !pen_.bold) onward += strings_.bold;
        if (target.blink && !pen_.blink) onward += strings_.blink;
        if (target.reverse && !pen_.reverse) onward += strings_.reverse;
        if (target.foreground != pen_.foreground)
            onward += expand(strings_.foreground, target.foreground);
        if (target.background != pen_.background)
            onward += expand(strings_.background, target.background);
        // An attribute without its own string can only come through sgr, after a reset.
        onwardPossible = !(target.bold && !pen_.bold && strings_.bold.empty()) &&
                         !(target.blink && !pen_.blink && strings_.blink.empty()) &&
                         !(target.reverse && !pen_.reverse && strings_.reverse.empty());
    }
    // ...or from plain attributes, through sgr0 or sgr.
    Pen fresh = need.pen;
    if (!need.foregroundMatters) {
        fresh.foreground = -1;
        fresh.bold = false;
        fresh.blink = false;
    }
    std::string reset;
    if (!strings_.plainAttributes.empty()) {
        reset = strings_.plainAttributes;
        if (fresh.bold) reset += strings_.bold;
        if (fresh.blink) reset += strings_.blink;
        if (fresh.reverse) reset += strings_.reverse;
    }
    if (!strings_.setAttributes.empty()) {
        const std::size_t which =
            (fresh.reverse ? 1u : 0u) | (fresh.blink ? 2u : 0u) | (fresh.bold ? 4u : 0u);
        if (!attributeSets_[which]) {
            const char* text = tiparm(strings_.setAttributes.c_str(), 0, 0, fresh.reverse ? 1 : 0,
                                      fresh.blink ? 1 : 0, 0, fresh.bold ? 1 : 0, 0, 0, 0);
            attributeSets_[which] = text ? text : "";
        }
        const std::string& viaSgr = *attributeSets_[which];
        if (!viaSgr.empty() && (reset.empty() || viaSgr.size() < reset.size())) reset = viaSgr;
    }
    if (fresh.foreground >= 0) reset += expand(strings_.foreground, fresh.foreground);
    if (fresh.background >= 0) reset += expand(strings_.background, fresh.background);
    const bool cannotReset = strings_.plainAttributes.empty() && strings_.setAttributes.empty();
    if (onwardPossible && (onward.size() <= reset.size() || cannotReset) &&
        !(shedBlink && !cannotReset)) {
        result = target;
        return onward;
    }
    result = fresh;
    return reset;
}

std::string Presenter::motion(int row, int column, bool glyphFollows) const {
    if (pendingWrap_) {
        // The next glyph lands at the start of the next row by itself; anything else is reached
        // absolutely, since terminals differ on where the waiting cursor stands.
        if (glyphFollows && row == cursorRow_ + 1 && column == 0) return {};
        return expand(strings_.cursorAddress, row, column);
    }
    if (cursorKnown_ && row == cursorRow_ && column == cursorColumn_) return {};
    const std::string& best = expand(strings_.cursorAddress, row, column);
    if (!cursorKnown_) return best;

    // Each way is weighed by its length before it is written out: the first of the shortest
    // wins, in the order the ways are tried.
    std::string vertical;
    if (row != cursorRow_) {
        vertical = expand(strings_.rowAddress, row);
        const int steps = std::abs(row - cursorRow_);
        const std::string& many = row > cursorRow_ ? strings_.cursorDown : strings_.cursorUp;
        const std::string& one = row > cursorRow_ ? strings_.cursorDownOne : strings_.cursorUpOne;
        const std::string& byMany = expand(many, steps);
        if (!byMany.empty() && (vertical.empty() || byMany.size() < vertical.size()))
            vertical = byMany;
        const std::size_t byOnes = one.size() * static_cast<std::size_t>(steps);
        if (steps <= kMostSingleSteps && !one.empty() &&
            (vertical.empty() || byOnes < vertical.size()))
            vertical = repeated(one, steps);
        if (vertical.empty()) return best;
    }
    std::string horizontal;
    if (column != cursorColumn_) {
        const auto consider = [&horizontal](std::size_t size) {
            return size > 0 && (horizontal.empty() || size < horizontal.size());
        };
        horizontal = expand(strings_.columnAddress, column);
        const int steps = std::abs(column - cursorColumn_);
        const std::string& many =
            column > cursorColumn_ ? strings_.cursorRight : strings_.cursorLeft;
        const std::string& one =
            column > cursorColumn_ ? strings_.cursorRightOne : strings_.cursorLeftOne;
        if (const std::string& byMany = expand(many, steps); consider(byMany.size()))
            horizontal = byMany;
        if (steps <= kMostSingleSteps && !one.empty() &&
            consider(one.size() * static_cast<std::size_t>(steps)))
            horizontal = repeated(one, steps);
        const std::string& cr = strings_.carriageReturn;
        if (!cr.empty()) {
            if (column == 0) {
                if (consider(cr.size())) horizontal = cr;
            } else {
                const std::string& right = expand(strings_.cursorRight, column);
                if (!right.empty() && consider(cr.size() + right.size())) horizontal = cr + right;
                const std::string& rightOne = strings_.cursorRightOne;
                if (column <= kMostSingleSteps && !rightOne.empty() &&
                    consider(cr.size() + rightOne.size() * static_cast<std::size_t>(column)))
                    horizontal = cr + repeated(rightOne, column);
            }
        }
        if (horizontal.empty()) return best;
    }
    if (best.empty()) return vertical + horizontal;
    // The absolute move when the relative one is no shorter.
    if (vertical.size() + horizontal.size() < best.size()) return vertical + horizontal;
    return best;
}

void Presenter::putGlyph(std::string& out, const Cell& cell, int row, int column) {
    std::string glyph;
    cp437::appendUtf8(glyph, cp437::toUnicode(cell.code));
    const bool lastCell = row == pane_.rows - 1 && column == pane_.columns - 1;
    if (lastCell && strings_.autoMargins && !strings_.lateWrap) {
        // Here the glyph in the bottom-right corner would scroll the whole pane by a row.
        if (strings_.marginsOff.empty() || strings_.marginsOn.empty()) return;
        glyph = strings_.marginsOff + glyph + strings_.marginsOn;
    }
    out += glyph;
    cursorRow_ = row;
    cursorColumn_ = column + 1;
    pendingWrap_ = false;
    if (cursorColumn_ < pane_.columns) return;
    cursorColumn_ = pane_.columns - 1;
    if (lastCell && !strings_.lateWrap) return;  // the margins were off: it stays
    if (strings_.autoMargins && strings_.lateWrap) pendingWrap_ = row + 1 < pane_.rows;
    // Without auto margins it stays in the last column; a terminal that wraps at once has
    // moved it to the next row, or scrolled: placed absolutely next time.
    if (strings_.autoMargins && !pendingWrap_) cursorKnown_ = false;
}

std::string Presenter::clearPane() {
    std::string out = strings_.plainAttributes;
    pen_ = Pen{};
    penKnown_ = !strings_.plainAttributes.empty();
    // Where clearing paints the current background, the pane is cleared black at once and the
    // page's blanks need not be drawn one by one.
    const bool clearsBlack = palette_ != Palette::none && strings_.backgroundErase && penKnown_;
    if (clearsBlack) {
        pen_.background = terminfoColour(0);
        out += expand(strings_.background, pen_.background);
    }
    for (auto& row : drawn_) row.fill(kUnknownCell);
    if (!strings_.clearScreen.empty()) {
        out += strings_.clearScreen;
        cursorRow_ = 0;
        cursorColumn_ = 0;
        cursorKnown_ = true;  // clear homes the cursor
        pendingWrap_ = false;
        // A cleared cell shows the terminal's own foreground: light grey, as far as a blank
        // away from the cursor is concerned, and exactly so where plain attributes are white.
        if (clearsBlack)
            for (auto& row : drawn_) row.fill(Cell{32, kUnknownForeground, 0});
        if (palette_ == Palette::none)
            for (auto& row : drawn_) row.fill(Cell{32, 7, 0});
    } else {
        cursorKnown_ = false;
    }
    valid_ = true;
    noticeShown_ = false;
    return out;
}

std::string Presenter::smallPaneNotice(PaneSize pane) {
    if (noticeShown_ && pane == pane_) return {};
    pane_ = pane;
    std::string out = strings_.plainAttributes + strings_.clearScreen;
    pen_ = Pen{};
    penKnown_ = !strings_.plainAttributes.empty();
    if (strings_.clearScreen.empty()) out += expand(strings_.cursorAddress, 0, 0);
    const auto fitted = [&pane](std::string_view text) {
        return std::string(text.substr(0, static_cast<std::size_t>(std::max(pane.columns, 0))));
    };
    if (pane.columns >= 39) {
        out += fitted("Please make the window at least 40 x 25");
    } else {
        out += fitted("Please make the window");
        out += expand(strings_.cursorAddress, 1, 0);
        out += fitted("at least 40 x 25");
    }
    if (look_ != CursorLook::hidden) out += strings_.hideCursor;
    look_ = CursorLook::hidden;
    cursorKnown_ = false;
    pendingWrap_ = false;
    valid_ = false;
    noticeShown_ = true;
    return out;
}

std::string Presenter::update(const Frame& frame, PaneSize pane) {
    if (pane.rows < TextScreen::kRows || pane.columns < TextScreen::kColumns)
        return smallPaneNotice(pane);
    std::string out;
    if (!valid_ || pane != pane_) {
        pane_ = pane;
        const int top = (pane.rows - TextScreen::kRows) / 2;
        const int left = (pane.columns - TextScreen::kColumns) / 2;
        // The cursor addresses are kept by the page's cells, which now stand elsewhere.
        if (top != top_ || left != left_) {
            std::fill(cursorAddresses_.begin(), cursorAddresses_.end(), std::nullopt);
            prepared_ = false;
        }
        top_ = top;
        left_ = left;
        out += clearPane();
    }
    // Hidden before anything is drawn, so that it does not flicker across the changed cells.
    if (!frame.cursorVisible && look_ != CursorLook::hidden) {
        out += strings_.hideCursor;
        look_ = CursorLook::hidden;
    }
    const auto underCursor = [&frame](int r, int c) {
        return frame.cursorVisible && r == frame.cursorRow - 1 && c == frame.cursorColumn - 1;
    };
    // What the terminal then shows in a cell drawn with the current pen.
    const auto record = [this](const Cell& cell) {
        Cell shown = cell;
        if (!penMeets(pen_, needOf(cell, true))) shown.foreground = kUnknownForeground;
        return shown;
    };
    int lastBlinking = -1;  // the last cell to be drawn that blinks, in drawing order
    for (int r = 0; r < TextScreen::kRows; ++r) {
        if (sameRow(drawn_[r], frame.cells[r]))
            continue;  // most rows of an update are as they were
        for (int c = 0; c < TextScreen::kColumns; ++c) {
            const Cell& wanted = frame.cells[r][c];
            if (wanted.foreground < 16 || shows(drawn_[r][c], wanted, underCursor(r, c))) continue;
            const Need need = needOf(wanted, underCursor(r, c));
            if (need.foregroundMatters && need.pen.blink)
                lastBlinking = r * TextScreen::kColumns + c;
        }
    }
    for (int r = 0; r < TextScreen::kRows; ++r) {
        if (sameRow(drawn_[r], frame.cells[r])) continue;
        for (int c = 0; c < TextScreen::kColumns; ++c) {
            const Cell& wanted = frame.cells[r][c];
            const bool exact = underCursor(r, c);
            blinkAhead_ = r * TextScreen::kColumns + c < lastBlinking;
            if (shows(drawn_[r][c], wanted, exact)) continue;
            const int paneRow = top_ + r;
            const int paneColumn = left_ + c;
            std::string move = motion(paneRow, paneColumn, true);
            // The few unchanged cells on the way may cost less to write again than to jump.
            const int from = cursorColumn_ - left_;
            if (!move.empty() && cursorKnown_ && !pendingWrap_ && penKnown_ &&
                cursorRow_ == paneRow && from >= 0 && from < c && c - from <= kMostRewrittenCells) {
                std::string again;
                bool fits = true;
                for (int k = from; k < c && fits; ++k) {
                    fits = penMeets(pen_, needOf(frame.cells[r][k], underCursor(r, k)));
                    cp437::appendUtf8(again, cp437::toUnicode(frame.cells[r][k].code));
                }
                if (fits && again.size() < move.size()) {
                    for (int k = from; k < c; ++k) drawn_[r][k] = record(frame.cells[r][k]);
                    move = again;
                }
            }
            out += move;
            cursorRow_ = paneRow;
            cursorColumn_ = paneColumn;
            cursorKnown_ = true;
            Pen result;
            out += penChange(needOf(wanted, exact), result);
            pen_ = result;
            penKnown_ = true;
            putGlyph(out, wanted, paneRow, paneColumn);
            drawn_[r][c] = record(wanted);
        }
    }
    if (frame.cursorVisible) {
        out += motion(top_ + frame.cursorRow - 1, left_ + frame.cursorColumn - 1, false);
        pendingWrap_ = false;
        cursorRow_ = top_ + frame.cursorRow - 1;
        cursorColumn_ = left_ + frame.cursorColumn - 1;
        cursorKnown_ = true;
        const CursorLook wantedLook = frame.cursorBlock && !strings_.blockCursor.empty()
                                          ? CursorLook::block
                                          : CursorLook::normal;
        if (look_ != wantedLook) {
            // Some terminals' block string (tmux, screen) only changes the shape and leaves a
            // hidden cursor hidden: the cursor is shown first, then made tall.
            if (wantedLook == CursorLook::normal || look_ != CursorLook::normal)
                out += strings_.normalCursor;
            if (wantedLook == CursorLook::block) out += strings_.blockCursor;
            look_ = wantedLook;
        }
    }
    return out;
}

}  // namespace kw::term

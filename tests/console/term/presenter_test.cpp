// The presenter's bytes for a change of frame, with the strings of three kinds of terminal: one
// of sixteen colours (as xterm's entry has them), one of eight (as screen's), one without
// colours. Each case starts from a blank page already on the terminal.
#include "console/term/presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kw::Cell;
using kw::term::Frame;
using kw::term::PaneSize;
using kw::term::Presenter;
using kw::term::TerminalStrings;

TerminalStrings xtermStrings() {
    TerminalStrings s;
    s.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    s.columnAddress = "\x1b[%i%p1%dG";
    s.rowAddress = "\x1b[%i%p1%dd";
    s.cursorRight = "\x1b[%p1%dC";
    s.cursorLeft = "\x1b[%p1%dD";
    s.cursorDown = "\x1b[%p1%dB";
    s.cursorUp = "\x1b[%p1%dA";
    s.cursorRightOne = "\x1b[C";
    s.cursorLeftOne = "\b";
    s.cursorDownOne = "\n";
    s.cursorUpOne = "\x1b[A";
    s.carriageReturn = "\r";
    s.clearScreen = "\x1b[H\x1b[2J";
    s.plainAttributes = "\x1b(B\x1b[m";
    s.setAttributes =
        "%?%p9%t\x1b(0%e\x1b(B%;\x1b[0%?%p6%t;1%;%?%p5%t;2%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;"
        "%?%p7%t;8%;m";
    s.bold = "\x1b[1m";
    s.blink = "\x1b[5m";
    s.reverse = "\x1b[7m";
    s.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    s.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    s.hideCursor = "\x1b[?25l";
    s.normalCursor = "\x1b[?12l\x1b[?25h";
    s.blockCursor = "\x1b[?12;25h";
    s.colours = 256;
    s.backgroundErase = true;
    return s;
}

TerminalStrings screenStrings() {
    TerminalStrings s = xtermStrings();
    s.plainAttributes = "\x1b[m\x0f";
    s.setAttributes = "";
    s.foreground = "\x1b[3%p1%dm";
    s.background = "\x1b[4%p1%dm";
    s.normalCursor = "\x1b[34h\x1b[?25h";
    s.blockCursor = "\x1b[34l";
    s.colours = 8;
    return s;
}

TerminalStrings monoStrings() {
    TerminalStrings s = xtermStrings();
    s.foreground = s.background = "";
    s.colours = 0;
    s.backgroundErase = false;
    return s;
}

constexpr PaneSize kPage{25, 40};

Frame blankFrame() {
    Frame f;
    f.cursorVisible = false;
    return f;
}

// Row and column counted from 1, as the page counts them.
void put(Frame& f, int row, int column, std::uint8_t code, std::uint8_t fg, std::uint8_t bg = 0) {
    f.cells[row - 1][column - 1] = Cell{code, fg, bg};
}

struct Case {
    const char* name;
    TerminalStrings (*strings)();
    std::function<void(Frame&)> before;  // on the terminal already, from a blank page
    std::function<void(Frame&)> after;
    std::string bytes;  // what the presenter sends for the change
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string visible(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
        if (ch == 0x1b) out += "\\e";
        else if (ch < 32) out += "^" + std::string(1, static_cast<char>(ch + 64));
        else out += static_cast<char>(ch);
    }
    return out;
}

const auto nothing = [](Frame&) {};

const std::vector<Case> kCases = {
    // Motion: none to the next cell, the shortest of the terminal's ways to any other.
    {"FirstCellNeedsOnlyItsColour", xtermStrings, nothing, [](Frame& f) { put(f, 1, 1, 'A', 7); },
     "\x1b[37mA"},
    {"NextCellFollowsWithoutMotion", xtermStrings, nothing,
     [](Frame& f) { put(f, 3, 5, 'A', 7), put(f, 3, 6, 'B', 7); }, "\x1b[3;5H\x1b[37mAB"},
    {"FarCellTakesAnAbsoluteMove", xtermStrings, [](Frame& f) { put(f, 3, 5, 'A', 7); },
     [](Frame& f) { put(f, 3, 5, 'A', 7), put(f, 20, 30, 'B', 7); }, "\x1b[20;30HB"},
    {"SameRowAFewCellsOnRewritesTheGapOrStepsRight", xtermStrings,
     [](Frame& f) { put(f, 3, 5, 'A', 7); },
     [](Frame& f) { put(f, 3, 5, 'A', 7), put(f, 3, 6, 'x', 7), put(f, 3, 8, 'y', 7); }, "x y"},
    {"StartOfTheNextRowIsCarriageReturnAndLineFeed", xtermStrings,
     [](Frame& f) { put(f, 3, 1, 'A', 7), put(f, 3, 2, 'B', 7); },
     [](Frame& f) { put(f, 3, 1, 'A', 7), put(f, 3, 2, 'C', 7), put(f, 4, 1, 'D', 7); },
     "\bC\n\rD"},
    {"CellLeftOnTheSameRowStepsBack", xtermStrings, [](Frame& f) { put(f, 3, 10, 'A', 7); },
     [](Frame& f) { put(f, 3, 10, 'A', 7), put(f, 3, 11, 'B', 7), put(f, 4, 9, 'C', 7); },
     "B\n\b\b\bC"},
    // Attributes: only what differs from the terminal's current pen; never a reset at the end.
    {"OnlyTheForegroundChanges", xtermStrings, [](Frame& f) { put(f, 5, 1, 'A', 7); },
     [](Frame& f) { put(f, 5, 1, 'A', 7), put(f, 5, 2, 'B', 14); }, "\x1b[93mB"},
    {"OnlyTheBackgroundChanges", xtermStrings, [](Frame& f) { put(f, 5, 1, 'A', 7); },
     [](Frame& f) { put(f, 5, 1, 'A', 7), put(f, 5, 2, 'B', 7, 1); }, "\x1b[44mB"},
    {"BlinkIsAddedAndTakenOffByAReset", xtermStrings, nothing,
     [](Frame& f) { put(f, 1, 1, 'A', 20), put(f, 1, 2, 'B', 4); },
     "\x1b[5m\x1b[31mA\x1b(B\x1b[m\x1b[31m\x1b[40mB"},
    {"BlankKeepingItsBackgroundIsNotSent", xtermStrings, [](Frame& f) { put(f, 2, 2, ' ', 14); },
     [](Frame& f) { put(f, 2, 2, ' ', 4); }, ""},
    {"BlankTakesTheColoursInUse", xtermStrings, [](Frame& f) { put(f, 2, 2, 'A', 14); },
     [](Frame& f) { put(f, 2, 2, 'A', 14), put(f, 2, 3, 0, 4, 0), put(f, 2, 4, 'B', 14); }, " B"},
    {"GlyphsGoOutAsUtf8", xtermStrings, nothing,
     [](Frame& f) { put(f, 1, 1, 201, 7), put(f, 1, 2, 3, 7); },
     "\x1b[37m\xe2\x95\x94\xe2\x99\xa5"},
    // Eight colours: the bright half is bold, and leaving bold takes a reset.
    {"EightColoursBrightIsBold", screenStrings, nothing,
     [](Frame& f) { put(f, 1, 1, 'A', 14), put(f, 1, 2, 'B', 6); },
     "\x1b[1m\x1b[33mA\x1b[m\x0f\x1b[33m\x1b[40mB"},
    // No colours: a coloured background is reverse video, a bright foreground bold.
    {"NoColoursReverseAndBold", monoStrings, nothing,
     [](Frame& f) { put(f, 1, 1, 'A', 15, 4), put(f, 1, 2, ' ', 7, 2); },
     "\x1b[1m\x1b[7mA\x1b(B\x1b[0;7m "},
    // The cursor: moved only when shown; the block shape after showing it. The cell under it
    // is drawn in its own colours, which many terminals give the cursor.
    {"VisibleCursorMovesAndShows", xtermStrings, nothing,
     [](Frame& f) { f.cursorVisible = true, f.cursorRow = 9, f.cursorColumn = 4; },
     "\x1b[9;4H\x1b[37m \b\x1b[?12l\x1b[?25h"},
    {"BlockCursorIsShownFirstThenMadeTall", screenStrings, nothing,
     [](Frame& f) {
         f.cursorVisible = true, f.cursorBlock = true, f.cursorRow = 3, f.cursorColumn = 17;
     },
     "\x1b[3;17H\x1b[37m \b\x1b[34h\x1b[?25h\x1b[34l"},
    {"HiddenCursorIsNotMoved", xtermStrings, nothing, [](Frame& f) { put(f, 25, 40, 'Z', 7); },
     "\x1b[25;40H\x1b[37mZ"},
};

class PresenterBytes : public ::testing::TestWithParam<Case> {};

TEST_P(PresenterBytes, SendsOnlyTheChange) {
    const Case& c = GetParam();
    Presenter presenter(c.strings());
    Frame before = blankFrame();
    c.before(before);
    presenter.update(before, kPage);
    Frame after = before;
    c.after(after);
    EXPECT_EQ(visible(presenter.update(after, kPage)), visible(c.bytes));
    // Shown once, the same frame costs nothing.
    EXPECT_EQ(visible(presenter.update(after, kPage)), "");
}

INSTANTIATE_TEST_SUITE_P(Changes, PresenterBytes, ::testing::ValuesIn(kCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Presenter, FirstUpdateClearsBlackAndDrawsOnlyWhatIsNotBlank) {
    Presenter presenter(xtermStrings());
    Frame f = blankFrame();
    put(f, 1, 1, 'A', 7);
    EXPECT_EQ(visible(presenter.update(f, kPage)),
              visible("\x1b(B\x1b[m\x1b[40m\x1b[H\x1b[2J\x1b[?25l\x1b[37mA"));
}

TEST(Presenter, WithoutBackgroundEraseEveryCellIsDrawn) {
    TerminalStrings s = xtermStrings();
    s.backgroundErase = false;
    Presenter presenter(s);
    const std::string bytes = presenter.update(blankFrame(), kPage);
    // Plain attributes, the clear, the hidden cursor, one colour change, then 1000 blanks.
    // A glyph in the last column wraps to the next row by itself: no motion between rows.
    EXPECT_EQ(bytes.size(), 6 + 7 + 6 + 5 + 1000u) << visible(bytes);
}

TEST(Presenter, InvalidatedItRepaintsWhole) {
    Presenter presenter(xtermStrings());
    Frame f = blankFrame();
    put(f, 1, 1, 'A', 7);
    const std::string first = presenter.update(f, kPage);
    presenter.invalidate();
    EXPECT_EQ(visible(presenter.update(f, kPage)), visible(first));
}

TEST(Presenter, LargerPaneCentresThePage) {
    Presenter presenter(xtermStrings());
    Frame f = blankFrame();
    presenter.update(f, PaneSize{31, 52});
    put(f, 1, 1, 'A', 7);
    EXPECT_EQ(visible(presenter.update(f, PaneSize{31, 52})), visible("\x1b[4;7H\x1b[37mA"));
}

// The strings expanded ahead are kept by where the page stands in the pane: after a resize
// moves the page, every move must still reach the cell it is meant for.
TEST(Presenter, StringsExpandedAheadGiveTheSameBytesBeforeAndAfterAResize) {
    Presenter prepared(xtermStrings());
    Presenter plain(xtermStrings());
    Frame f = blankFrame();
    int k = 0;
    for (PaneSize pane : {kPage, PaneSize{31, 52}, PaneSize{27, 44}, kPage}) {
        for (int step = 0; step < 6; ++step, ++k) {
            put(f, 1 + (k * 7) % 25, 1 + (k * 13) % 40, static_cast<std::uint8_t>('a' + k % 26),
                static_cast<std::uint8_t>(1 + k % 15));
            put(f, 1 + (k * 3) % 25, 40 - k % 40, '#', 12);
            f.cursorRow = 1 + (k * 5) % 25;
            f.cursorColumn = 1 + (k * 11) % 40;
            const std::string expected = plain.update(f, pane);
            prepared.prepare();
            ASSERT_EQ(visible(prepared.update(f, pane)), visible(expected))
                << pane.rows << " x " << pane.columns << ", step " << step;
        }
    }
}

TEST(Presenter, SmallPaneGetsTheNoticeOnceThenThePageWhole) {
    Presenter presenter(xtermStrings());
    Frame f = blankFrame();
    put(f, 1, 1, 'A', 7);
    EXPECT_EQ(
        visible(presenter.update(f, PaneSize{10, 30})),
        visible(
            "\x1b(B\x1b[m\x1b[H\x1b[2JPlease make the window\x1b[2;1Hat least 40 x 25\x1b[?25l"));
    EXPECT_EQ(presenter.update(f, PaneSize{10, 30}), "");
    EXPECT_EQ(visible(presenter.update(f, kPage)),
              visible("\x1b(B\x1b[m\x1b[40m\x1b[H\x1b[2J\x1b[37mA"));
}

TEST(Presenter, BottomRightCellOfATerminalThatWrapsAtOnceKeepsTheMarginsOff) {
    TerminalStrings s = xtermStrings();
    s.lateWrap = false;
    s.marginsOff = "\x1b[?7l";
    s.marginsOn = "\x1b[?7h";
    Presenter presenter(s);
    Frame f = blankFrame();
    presenter.update(f, kPage);
    put(f, 25, 40, 'Z', 7);
    EXPECT_EQ(visible(presenter.update(f, kPage)), visible("\x1b[25;40H\x1b[37m\x1b[?7lZ\x1b[?7h"));
}

TEST(Presenter, AfterTheLastColumnOnlyTheNextRowsStartIsReachedWithoutAMove) {
    Presenter presenter(xtermStrings());
    Frame f = blankFrame();
    presenter.update(f, kPage);
    put(f, 3, 40, 'A', 7);
    put(f, 4, 1, 'B', 7);
    put(f, 4, 40, 'C', 7);
    put(f, 6, 1, 'D', 7);
    // Terminals differ on where a glyph in the last column leaves the cursor, until the next
    // glyph wraps it.
    EXPECT_EQ(visible(presenter.update(f, kPage)),
              visible("\x1b[3;40H\x1b[37mAB\x1b[40GC\x1b[6;1HD"));
}

}  // namespace

/*
 * Drives a text screen set to 40 columns and reads the cells, colours and cursor back, so each
 * test states a rule by its visible result. Most tests move the cursor, write, and then compare
 * cells by 1-based row and column, or a row's text by 0-based offset. Wrapping, scrolling and the
 * cursor's position depend on one another: a write that fills a row leaves the cursor waiting past
 * the last column until the next output decides where it goes. The score format is checked apart,
 * without a screen.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kw {
namespace {

class TextScreenTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from the function it stands in, so it needs a void SetUp and could not
    // stand in a constructor; if it fails, the test body is not run.
    void SetUp() override { ASSERT_TRUE(screen.setTextWidth(40)); }
    std::string row(int r) const { return screen.rowText(screen.activePage(), r); }
    TextScreen screen;
};

TEST_F(TextScreenTest, WidthSwitchBlanksEveryPageOnlyOnce) {
    screen.write("abc");
    EXPECT_TRUE(screen.setTextWidth(40));  // already 40 columns: nothing changes
    EXPECT_EQ(screen.cellChar(1, 1), 'a');
    EXPECT_FALSE(screen.setTextWidth(80));
}

TEST_F(TextScreenTest, TextThatDoesNotFitStartsOnTheNextRow) {
    // Columns 35 to 40 are six cells, so six characters just fit; from column 36 only five remain.
    screen.moveCursor(3, 35);
    screen.write("123456");  // 6 characters, 6 columns left: fits
    EXPECT_EQ(screen.cellChar(3, 40), '6');
    screen.moveCursor(4, 36);
    screen.write("123456");  // 5 columns left: begins on row 5
    EXPECT_EQ(screen.cellChar(4, 36), ' ');
    EXPECT_EQ(screen.cellChar(5, 1), '1');
    EXPECT_EQ(screen.cursorColumn(), 7);
}

TEST_F(TextScreenTest, FullRowLeavesNoBlankRow) {
    const std::string forty(40, 'x');
    // The line end after a full row must not add a second row: "next" belongs on row 2, not row 3.
    screen.writeLine(forty);
    EXPECT_EQ(screen.pageCursorColumn(0), 41);  // waiting at the row's end
    EXPECT_EQ(screen.cursorRow(), 2);           // read back as the next row
    EXPECT_EQ(screen.cursorColumn(), 1);
    screen.write("next");
    EXPECT_EQ(row(2).substr(0, 4), "next");
    screen.moveCursor(5, 1);
    screen.write(forty);
    screen.write("after");
    EXPECT_EQ(row(6).substr(0, 5), "after");
}

TEST_F(TextScreenTest, TextLongerThanARowWrapsCharacterByCharacter) {
    screen.moveCursor(1, 1);
    // 45 characters fill the 40 columns of row 1 and put the last five in columns 1 to 5 of row 2.
    screen.write(std::string(45, 'y'));
    EXPECT_EQ(screen.cellChar(1, 40), 'y');
    EXPECT_EQ(screen.cellChar(2, 5), 'y');
    EXPECT_EQ(screen.cellChar(2, 6), ' ');
}

TEST_F(TextScreenTest, ScrollsAtRow24AndNeverTouchesRow25) {
    screen.hideSoftKeyLine();
    screen.moveCursor(25, 1);
    screen.write("bottom");
    screen.moveCursor(1, 1);
    screen.write("top");
    screen.moveCursor(2, 1);
    screen.write("second");
    // A character at (24, 40) leaves the page unscrolled; the next one scrolls onto (24, 1).
    screen.moveCursor(24, 40);
    screen.write("A");
    EXPECT_EQ(row(1).substr(0, 3), "top");
    // The scroll moves row 2 up to row 1, dropping "top", and carries the 'A' from row 24 to row
    // 23.
    screen.write("B");
    EXPECT_EQ(row(1).substr(0, 6), "second");
    EXPECT_EQ(screen.cellChar(23, 40), 'A');
    EXPECT_EQ(screen.cellChar(24, 1), 'B');
    EXPECT_EQ(row(25).substr(0, 6), "bottom");
    // A new line on row 25 scrolls rows 1 to 24 and lands on row 24.
    screen.moveCursor(25, 10);
    screen.writeLine("z");
    EXPECT_EQ(screen.cursorRow(), 24);
    // The 'z' went to column 10, so the nine characters compared stop just before it.
    EXPECT_EQ(row(25).substr(0, 9), "bottom   ");
}

TEST_F(TextScreenTest, CarriageReturnMakesANewLine) {
    screen.write("ab\rcd");
    EXPECT_EQ(row(1).substr(0, 2), "ab");
    EXPECT_EQ(row(2).substr(0, 2), "cd");
}

TEST_F(TextScreenTest, Row25IsWritableOnlyOnceTheSoftKeyLineIsHidden) {
    EXPECT_FALSE(screen.moveCursor(25, 1));
    screen.hideSoftKeyLine();
    EXPECT_TRUE(screen.moveCursor(25, 1));
}

TEST_F(TextScreenTest, OutOfRangeArgumentsAreRefused) {
    struct Case {
        int row, column;
    };
    // Row 25 is refused here because the soft key line is still shown; column 41 is refused
    // although a waiting cursor may stand there.
    for (Case c : {Case{0, 1}, Case{25, 1}, Case{1, 0}, Case{1, 41}, Case{-3, 5}}) {
        EXPECT_FALSE(screen.moveCursor(c.row, c.column)) << c.row << "," << c.column;
    }
    EXPECT_FALSE(screen.setColour(32, 0));
    EXPECT_FALSE(screen.setColour(7, 8));
    EXPECT_FALSE(screen.setForeground(-1));
    EXPECT_FALSE(screen.selectPages(8, 0));
    EXPECT_FALSE(screen.tabTo(41));
    EXPECT_EQ(screen.cellChar(26, 1), -1);
    EXPECT_EQ(screen.cursorRow(), 1);  // nothing moved
}

TEST_F(TextScreenTest, StoredZeroReadsAsBlank) {
    // Built with a count because a plain literal would end at its zero byte and write nothing.
    screen.write(std::string(1, '\0'));
    EXPECT_EQ(screen.cellChar(1, 1), 32);
    EXPECT_EQ(screen.cell(0, 1, 1).code, 0);
}

TEST(FormatScore, FieldOfFiveWithOneDecimal) {
    struct Case {
        float value;
        const char* shown;
    };
    // 0.25 is an exact tie and must round up to 0.3; rounding ties to even would give 0.2.
    for (Case c : {Case{100.0f, "100.0"}, Case{0.0f, "  0.0"}, Case{12.5f, " 12.5"},
                   Case{93.75f, " 93.8"}, Case{66.666664f, " 66.7"}, Case{33.333332f, " 33.3"},
                   Case{0.25f, "  0.3"}, Case{62.5f, " 62.5"}, Case{14.285713f, " 14.3"}}) {
        EXPECT_EQ(formatScore(c.value), c.shown) << c.value;
    }
}

TEST_F(TextScreenTest, WriteScoreEndsWithANewLine) {
    screen.moveCursor(4, 21);
    screen.writeScore(87.5f);
    EXPECT_EQ(row(4).substr(20, 5), " 87.5");
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(TextScreenTest, TabToFillsWithBlanksAndWrapsWhenPast) {
    screen.setColour(1, 0);
    screen.write("abc");
    // The cursor stands at column 4 after "abc", so blanks fill columns 4 to 9.
    screen.tabTo(10);
    EXPECT_EQ(screen.cursorColumn(), 10);
    EXPECT_EQ(screen.cell(0, 1, 9).foreground, 1);  // blanks written in the current colours
    screen.tabTo(5);
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 5);
}

TEST_F(TextScreenTest, PagesKeepTheirOwnCellsAndCursors) {
    screen.write("zero");
    ASSERT_TRUE(screen.selectPages(3, 0));
    screen.moveCursor(10, 10);
    screen.write("three");
    // The first argument picks the page that writes and cursor reads use: page 0 still has its
    // cursor at 5, after "zero".
    ASSERT_TRUE(screen.selectPages(0, 3));
    EXPECT_EQ(screen.cursorColumn(), 5);
    EXPECT_EQ(screen.cellChar(10, 10), ' ');
    ASSERT_TRUE(screen.selectPages(3, 3));
    EXPECT_EQ(screen.cellChar(10, 10), 't');
    EXPECT_EQ(screen.cursorColumn(), 15);
}

TEST_F(TextScreenTest, ClearUsesTheCurrentColoursAndHomesTheCursor) {
    screen.setColour(14, 4);
    screen.moveCursor(7, 7);
    screen.clearPage();
    EXPECT_EQ(screen.cell(0, 25, 40), (Cell{32, 14, 4}));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(TextScreenTest, PageTextShowsGlyphsAndColours) {
    screen.setColour(20, 2);
    screen.write(std::string{'\x01', '\xC9', '\x82'});
    const std::string text = screen.pageTextWithColours(0);
    // The three glyphs take eight bytes in UTF-8, so the separator is searched for instead of
    // assumed at offset 40.
    EXPECT_EQ(text.substr(0, text.find('|')), "☺╔é" + std::string(37, ' '));
    EXPECT_EQ(text.substr(text.find('|') + 1, 3), "kkk");  // 20 in base 32
}

}  // namespace
}  // namespace kw

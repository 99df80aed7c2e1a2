// The play page: every cell after the drawing, the word-count box, GAME%, and the random
// draws behind the colours and the border.
#include <gtest/gtest.h>

#include <string>

#include "support/play_fixture.h"

namespace kw {
namespace {

using testing::PageDraws;
using testing::PlayHarness;
using testing::PlayWord;

// The page the drawing must leave, painted cell by cell from the layout the rest of the game
// relies on (not from the drawing's steps), on a screen model of its own.
class ExpectedPage {
public:
    ExpectedPage() { screen_.setTextWidth(40); }

    void put(int row, int column, int code, int fg, int bg) {
        screen_.moveCursor(row, column);
        screen_.setColour(fg, bg);
        screen_.writeGlyphs(std::string(1, static_cast<char>(code)));
    }
    void text(int row, int column, const std::string& cp437Text, int fg, int bg) {
        for (std::size_t i = 0; i < cp437Text.size(); ++i)
            put(row, column + static_cast<int>(i), static_cast<unsigned char>(cp437Text[i]), fg,
                bg);
    }
    std::string print() const { return screen_.pageTextWithColours(0); }

private:
    TextScreen screen_;
};

struct Drawn {
    int gridColour;
    int borderColour;
    int borderChar;
    int firstWord;  // 1: GAME% shows 000.0
};

std::string playPage(const PlayWord& w, const Drawn& d) {
    ExpectedPage e;
    const int rowLength = static_cast<int>(w.hiddenRow.size());
    const int g = d.gridColour;
    // The grid: walls in the even columns, the levels' cells in the odd ones.
    for (int c = 2; c <= 2 * rowLength + 2; ++c) {
        const bool wall = c % 2 == 0;
        const bool left = c == 2;
        const bool right = c == 2 * rowLength + 2;
        e.put(8, c, wall ? (left ? 201 : right ? 187 : 203) : 205, g, 0);
        e.put(14, c, wall ? (left ? 200 : right ? 188 : 202) : 205, g, 0);
        for (int r : {10, 12}) e.put(r, c, wall ? (left ? 204 : right ? 185 : 206) : 205, g, 0);
        if (wall) {
            for (int r : {9, 11, 13}) e.put(r, c, 186, g, 0);
        } else {
            e.put(11, c, static_cast<unsigned char>(w.hiddenRow[(c - 3) / 2]), 2, 0);
        }
    }
    e.put(9, 3, 32, 20, 0);  // the cursor cell
    // The pattern border.
    for (int c = 1; c <= 2 * rowLength + 3; ++c) {
        e.put(7, c, d.borderChar, d.borderColour, 0);
        e.put(15, c, d.borderChar, d.borderColour, 0);
    }
    for (int r = 7; r <= 15; ++r) {
        e.put(r, 1, d.borderChar, d.borderColour, 0);
        e.put(r, 2 * rowLength + 3, d.borderChar, d.borderColour, 0);
    }
    // The last-letter box.
    e.text(16, 1, "\xC9\xCD\xBB", g, 0);
    e.put(17, 1, 186, g, 0);
    e.put(17, 3, 186, g, 0);
    e.text(18, 1, "\xC8\xCD\xBC", g, 0);
    // The clue box, centred with half-way columns going to the even neighbour.
    const int clueLength = static_cast<int>(w.clue.size());
    const int twiceCentre = 2 * rowLength + 6 - clueLength - 2;
    const int below = twiceCentre / 2;
    const int clueColumn = twiceCentre % 2 == 0 || below % 2 == 0 ? below : below + 1;
    const std::string bar(clueLength, '\xCD');
    e.text(17, clueColumn - 1, "\xC9" + bar + "\xBB", 2, 4);
    e.text(18, clueColumn - 1, "\xBA" + w.clue + "\xBA", 2, 4);
    e.text(19, clueColumn - 1, "\xC8" + bar + "\xBC", 2, 4);
    // The top boxes.
    e.text(2, 3, "\xDA\xBF", 4, 0);
    e.text(3, 3, "\xB3\xB3", 4, 0);
    e.text(4, 3, "\xC0\xD9", 4, 0);
    const std::string count = std::to_string(w.wordsPlayed);
    const int n = static_cast<int>(count.size());
    e.text(2, 17 - n, "\xC9" + std::string(n, '\xCD') + "\xBB", 4, 2);
    e.text(3, 17 - n, "\xBA" + count + "\xBA", 4, 2);
    e.text(4, 17 - n, "\xC8" + std::string(n, '\xCD') + "\xBC", 4, 2);
    // "\xBA" stands apart from "100.0": a hex escape would take the digits as its own.
    const std::string wordBox[] = {
        "\xC9\xCD\xCD\xCD\xCD\xCD\xBB", "\xBAWORD%\xBA", "\xCC\xCD\xCD\xCD\xCD\xCD\xB9",
        std::string("\xBA") + "100.0\xBA", "\xC8\xCD\xCD\xCD\xCD\xCD\xBC"};
    const std::string score =
        d.firstWord ? "000.0" : formatScore(w.scoreTotal / static_cast<float>(w.wordsPlayed - 1));
    const std::string gameBox[] = {"\xC9\xCD\xCD\xCD\xCD\xCD\xBB", "\xBAGAME%\xBA",
                                   "\xCC\xCD\xCD\xCD\xCD\xCD\xB9", "\xBA" + score + "\xBA",
                                   "\xC8\xCD\xCD\xCD\xCD\xCD\xBC"};
    const std::string countBox[] = {"\xC9\xCD\xBB", "\xBA" + std::to_string(w.word.size()) + "\xBA",
                                    "\xC8\xCD\xBC"};
    for (int r = 1; r <= 5; ++r) {
        e.text(r, 20, wordBox[r - 1], 9, 2);
        e.text(r, 32, gameBox[r - 1], 3, 4);
        e.text(r, 27, " ", 0, 0);
        e.text(r, 31, " ", 0, 0);
        if (r == 1 || r == 5) {
            e.text(r, 28, "   ", 0, 0);
        } else {
            e.text(r, 28, countBox[r - 2], 0, 3);
        }
    }
    // The key legend.
    e.text(22, 1, " PgUp ", 4, 2);
    e.text(22, 7, " Help", 4, 0);
    e.text(22, 30, " Esc ", 4, 2);
    e.text(22, 35, " Quit", 4, 0);
    e.text(24, 1, " PgDn ", 4, 2);
    e.text(24, 7, " See Special Characters", 4, 0);
    return e.print();
}

std::string filler(std::size_t length) {
    return std::string("abcdefghijklmnopqrstuvwxyz").substr(0, length);
}

TEST(PlayPage, EveryCellForEachRowLengthAndClueLength) {
    struct Case {
        int rowLength;
        std::string clue;
        int clueColumn;
    };
    const Case cases[] = {
        {16, "", 18},
        {16, "v", 18},
        {16, "chien", 16},
        {16, "animaux", 14},
        {16, std::string("une b\x88te qui aboie tr\x8As!!"), 6},
        {17, "animaux", 16},
        {17, "", 19},
        {18, std::string(25, 'x'), 8},
        {18, "v", 20},
        {18, "chats", 18},
        {16, "a\rb", 16},  // a byte of the word file that is a control code stays a glyph
    };
    for (const Case& c : cases) {
        PlayHarness h;
        const PlayWord w{"chat", "chat" + filler(c.rowLength - 4), c.clue};
        h.startWord(w);
        SCOPED_TRACE("row length " + std::to_string(c.rowLength) + ", clue length " +
                     std::to_string(c.clue.size()));
        EXPECT_EQ(h.page.clueColumn, c.clueColumn);
        EXPECT_EQ(h.pageWithColours(1), playPage(w, {2, 11, 42, 1}));
        // Shown all at once, with the cursor hidden and waiting at (9, 4).
        EXPECT_EQ(h.console.screen().visiblePage(), 1);
        EXPECT_EQ(h.console.screen().activePage(), 1);
        EXPECT_FALSE(h.console.screen().cursorVisible());
        EXPECT_EQ(h.console.cursorRow(), 9);
        EXPECT_EQ(h.console.cursorColumn(), 4);
    }
}

TEST(PlayPage, NothingOfThePreviousWordSurvivesAndTheNoticeStaysUntilTheEnd) {
    PlayHarness h;
    h.startWord({"chat", "chat" + filler(14), "x"});
    h.console.moveCursor(13, 5);
    h.console.write("c");  // a letter placed on the old page
    h.page.preparePlayPage();
    EXPECT_EQ(h.console.screen().visiblePage(), 0);
    EXPECT_EQ(h.console.screen().activePage(), 1);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(h.row(1, r), std::string(40, ' ')) << r;

    const PlayWord second{"loup", "loup" + filler(12), "animal", 2, 100};
    h.random.push(0.1f, 0.7f, 0.35f);
    h.page.drawPlayPage(
        PlayPageContent{second.hiddenRow, second.clue, "4", second.wordsPlayed,
                        GameTotals{second.wordsPlayed, second.scoreTotal}.gameScore()});
    EXPECT_EQ(h.pageWithColours(1), playPage(second, {2, 11, 42, 0}));
}

TEST(PlayPage, WordCountBoxGrowsToTheLeftAndGameScoreFollowsTheFinishedWords) {
    PlayHarness h;
    struct Step {
        int wordsPlayed;
        float scoreTotal;
        const char* countBox;  // rows 2 to 4, columns 14 to 18
        const char* gameScore;
    };
    // The same run of draws, word after word: the first shows 000.0, the later ones the
    // average of the words finished before them.
    const Step steps[] = {
        {1, 0, "  ╔═╗|  ║1║|  ╚═╝", "000.0"},    {2, 100, "  ╔═╗|  ║2║|  ╚═╝", "100.0"},
        {3, 125, "  ╔═╗|  ║3║|  ╚═╝", " 62.5"},  {9, 700, "  ╔═╗|  ║9║|  ╚═╝", " 87.5"},
        {10, 700, " ╔══╗| ║10║| ╚══╝", " 77.8"}, {99, 9750, " ╔══╗| ║99║| ╚══╝", " 99.5"},
        {100, 0, "╔═══╗|║100║|╚═══╝", "  0.0"},
    };
    for (const Step& step : steps) {
        h.startWord({"chat", "chat" + filler(12), "", step.wordsPlayed, step.scoreTotal});
        const std::string box =
            h.text(2, 14, 18) + "|" + h.text(3, 14, 18) + "|" + h.text(4, 14, 18);
        EXPECT_EQ(box, step.countBox) << step.wordsPlayed;
        EXPECT_EQ(h.text(4, 33, 37), step.gameScore) << step.wordsPlayed;
        EXPECT_EQ(h.cell(4, 33).foreground, 3);
        EXPECT_EQ(h.cell(4, 37).background, 4);
        EXPECT_EQ(h.cell(3, 18).background, 2) << "the box ends in column 18";
    }
}

TEST(PlayPage, BorderColourIsRedrawnFromAReseededGeneratorUntilItDiffersFromTheGrid) {
    PlayHarness h;
    // Grid 2; the border draws 2 (again), 2 (again), then 9; then the pattern without reseeding.
    const int reseedsBefore = h.random.reseeds();
    h.startWord({"chat", "chat" + filler(12), "chat"}, PageDraws{{0.1f, 0.1f, 0.1f, 0.55f, 0.99f}});
    EXPECT_EQ(h.page.gridColour, 2);
    EXPECT_EQ(h.page.borderColour, 9);
    EXPECT_EQ(h.random.reseeds() - reseedsBefore, 3);
    EXPECT_EQ(h.page.borderChar, 254);
    EXPECT_EQ(h.cell(7, 1).foreground, 9);
    EXPECT_EQ(h.cell(15, 35).code, 254);
    EXPECT_EQ(h.cell(8, 2).foreground, 2);
    EXPECT_EQ(h.cell(11, 3).foreground, 2) << "the hidden row is green whatever the grid";
}

TEST(PlayPage, BorderCharacterComesFromItsTableOfTwentyEight) {
    struct Case {
        float random;
        int code;
    };
    const Case cases[] = {{0.0f, 17},   {0.04f, 2},   {0.25f, 178}, {0.35f, 42},  {0.45f, 42},
                          {0.47f, 176}, {0.5f, 176},  {0.55f, 177}, {0.6f, 178},  {0.63f, 219},
                          {0.8f, 232},  {0.91f, 240}, {0.95f, 176}, {0.999f, 254}};
    for (const Case& c : cases) {
        PlayHarness h;
        h.random.push(c.random);
        h.page.chooseBorderChar();
        EXPECT_EQ(h.page.borderChar, c.code) << c.random;
        EXPECT_EQ(h.random.reseeds(), 0);
    }
}

}  // namespace
}  // namespace kw

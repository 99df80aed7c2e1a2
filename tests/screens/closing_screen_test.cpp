// The closing screen: its layout, the farewell's own rules, and the key that ends the program.
#include "screens/closing_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screens/pages_fixture.h"

namespace kw::testing {
namespace {

// Rows as "glyphs|foreground|background" (foreground in base 32: p is 25, v is 31, i is 18).
constexpr const char* kClosingScreen = R"(
±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±|4444444444444444444444444444444444444444|0000000000000000000000000000000000000000
±±±±±±± KALDERWINKLE - French ±±±±±±±±±±|4444444222222222222222222222224444444444|0000000000000000000000000000000000000000
±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±±|4444444444444444444444444444444444444444|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
  KALDERWINKLE - French is completed.   |755555555555555555555555555vvvvvvvvv5777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
   Thank you for playing! Every word    |7771111111111111111111111111111111117777|0000000000000000000000000000000000000000
   you found today is one more step     |7771111111111111111111111111111111177777|0000000000000000000000000000000000000000
 along the happy road of your French    |7111111111111111111111111111111111117777|0000000000000000000000000000000000000000
   learning, a wonderful adventure.     |7774444444444444444444444111111111477777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
   A little French every day keeps      |777eeeeeeeeeeeeeeeeeeeeeeeeeeeeeee777777|0000000000000000000000000000000000000000
   the words fresh and the accents      |777eeeeeeeeeeeeeeeeeeeeeeeeeeeeeee777777|0000000000000000000000000000000000000000
       friendly. Come back soon!        |7777777eeeeeeeeeeeeeeeeeeeeeeeee77777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
   Next time the grid will hide new     |7772222222222222222222222222222222277777|0000000000000000000000000000000000000000
   words for you, and the clues will    |7772222222222222222222222222222222227777|0000000000000000000000000000000000000000
  guide you along the way. Remember:    |7722222222222222222222222222222222227777|0000000000000000000000000000000000000000
 Each letter you find is a milestone.   |7222229999992222222222222229999999992777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
╔══════════════════════════════════════╗|ffffffffffffffffffffffffffffffffffffffff|0000000000000000000000000000000000000000
║With time and persistence you'll be a ║|f44444444444444ppppppppppp4444444444447f|0000000000000000000000000000000000000000
║ conversationalist who speaks well.   ║|f7eeeeeeeeeeeeeeeee44444eeeeee444444777f|0000000000000000000000000000000000000000
╚══════════════════════════════════════╝|ffffffffffffffffffffffffffffffffffffffff|0000000000000000000000000000000000000000
     Press any key - à bientôt! █       |77777222222222222222222222222222i7777777|0000000000000000000000000000000000000000
)";

class ClosingScreenTest : public PagesTest {
protected:
    // Draws the closing screen on the play page and returns the exit status it ends with.
    int close() {
        console().selectPages(1, 1);
        return closing.showClosingScreen();
    }
};

TEST_F(ClosingScreenTest, ScreenComesOutAsLaidDown) {
    console().keys().push("x");
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(harness.pageWithColours(1), std::string(kClosingScreen + 1));
    EXPECT_FALSE(screen().cursorVisible());
}

TEST_F(ClosingScreenTest, BandRowsHold241InRedExceptUnderTheTitle) {
    console().keys().push("x");
    close();
    const std::string title = " KALDERWINKLE - French ";
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 40; ++column) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            const Cell& cell = screen().cell(1, row, column);
            if (row == 2 && column >= 8 && column <= 30) {
                EXPECT_EQ(cell.code, static_cast<std::uint8_t>(title[column - 8]));
                EXPECT_EQ(cell.foreground, 2);
            } else {
                EXPECT_EQ(cell.code, 241);
                EXPECT_EQ(cell.foreground, 4);
            }
            EXPECT_EQ(cell.background, 0);
        }
    }
}

TEST(ClosingScreenLayout, LinesAreCentredRoundingHalvesToEven) {
    const struct {
        int length;
        int column;
    } cases[] = {{0, 20}, {1, 20}, {2, 19}, {23, 8}, {35, 2}, {36, 2}, {37, 2}, {38, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(closing::centredColumn(c.length), c.column) << "length " << c.length;
}

bool isLetter(std::uint8_t code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
           (code >= 128 && code <= 165);
}

// Every language's farewell keeps the layout: the blank lines, 38 columns at most, the title
// at the head of line 0, the prompt ending before the block.
TEST(ClosingScreenLayout, EveryLanguagesNoticeKeepsTheBindingLayout) {
    const std::set<int> blank = {1, 6, 10, 15, 16, 19};
    for (const words::LanguageSet& language : words::languageSets()) {
        SCOPED_TRACE(std::string(language.name));
        const closing::ClosingText text = closing::closingText(language);
        for (int i = 0; i < closing::kNoticeLines; ++i) {
            const std::string& line = text.notice[i];
            SCOPED_TRACE("line " + std::to_string(i));
            EXPECT_LE(line.size(), 38u);
            EXPECT_EQ(line.find_first_not_of(' ') == std::string::npos, blank.count(i) == 1);
        }
        EXPECT_TRUE(text.notice[0].starts_with(text.title));
        EXPECT_GT(text.notice[0].size(), text.title.size());
        const std::string& prompt = text.notice[20];
        EXPECT_NE(prompt.find("ny key - " + std::string(language.farewell)), std::string::npos);
        const int lastVisible = closing::centredColumn(static_cast<int>(prompt.size())) +
                                static_cast<int>(prompt.find_last_not_of(' '));
        EXPECT_LT(lastVisible, closing::kBlockColumn);
    }
}

// The title and line 0 name the language, centred by the same rule; "completed" keeps its
// highlight wherever the name moves it, and no other text names French.
TEST_F(ClosingScreenTest, TheFarewellNamesTheLanguageCentred) {
    const struct {
        const char* code;
        int titleColumn;
        std::string_view title;
        int completedColumn;
        std::string_view prompt;  // UTF-8
    } cases[] = {
        {"fr", 8, " KALDERWINKLE - French ", 28, "Press any key - à bientôt!"},
        {"es", 8, " KALDERWINKLE - Spanish ", 29, "Any key - ¡hasta pronto!"},
        {"de", 8, " KALDERWINKLE - German ", 28, "Press any key - bis bald!"},
        {"it", 8, " KALDERWINKLE - Italian ", 29, "Press any key - a presto!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GameHarness fresh;
        fresh.console.setTextWidth(40);
        fresh.console.hideSoftKeyLine();
        fresh.console.selectPages(1, 1);
        fresh.console.keys().push("x");
        ClosingScreen screen(fresh.console);
        screen.setLanguage(*words::languageSetByCode(c.code));
        EXPECT_EQ(screen.showClosingScreen(), 0);

        const auto band = [](int length) {
            std::string text;
            for (int i = 0; i < length; ++i) text += "±";
            return text;
        };
        const int titleEnd = c.titleColumn + static_cast<int>(c.title.size());
        EXPECT_EQ(fresh.row(1, 2),
                  band(c.titleColumn - 1) + std::string(c.title) + band(41 - titleEnd));
        const std::string line0 = fresh.row(1, 5);
        EXPECT_EQ(line0.substr(c.completedColumn - 1, 10), "completed.");
        for (int column = 1; column <= 40; ++column) {
            const bool picked = column >= c.completedColumn && column < c.completedColumn + 9;
            EXPECT_EQ(fresh.console.screen().cell(1, 5, column).foreground == 31, picked) << column;
        }
        EXPECT_NE(fresh.row(1, 25).find(c.prompt), std::string::npos);
        if (std::string_view(c.code) != "fr") {
            EXPECT_EQ(fresh.page(1).find("French"), std::string::npos);
        }
    }
}

// Each highlight must fall exactly on one whole word of its line: letters all the way, with
// no letter just before or just after, and only those cells in the highlight's colour.
TEST_F(ClosingScreenTest, EveryHighlightCoversOneWholeWord) {
    console().keys().push("x");
    close();
    const struct {
        int row;
        int column;
        int length;
        int colour;
    } highlights[] = {{10, 26, 9, 1},  {5, 28, 9, 31},  {19, 7, 6, 9},   {19, 28, 9, 9},
                      {23, 3, 17, 14}, {23, 25, 6, 14}, {22, 16, 11, 25}};
    for (const auto& h : highlights) {
        SCOPED_TRACE("(" + std::to_string(h.row) + ", " + std::to_string(h.column) + ")");
        for (int column = h.column; column < h.column + h.length; ++column) {
            EXPECT_TRUE(isLetter(screen().cell(1, h.row, column).code)) << "column " << column;
            EXPECT_EQ(screen().cell(1, h.row, column).foreground, h.colour);
        }
        const int before = h.column - 1;
        const int after = h.column + h.length;
        if (before >= 1) {
            EXPECT_FALSE(isLetter(screen().cell(1, h.row, before).code));
            EXPECT_NE(screen().cell(1, h.row, before).foreground, h.colour);
        }
        if (after <= 40) {
            EXPECT_FALSE(isLetter(screen().cell(1, h.row, after).code));
            EXPECT_NE(screen().cell(1, h.row, after).foreground, h.colour);
        }
    }
}

// Whether the key was typed ahead or comes while the screen waits, it ends the program.
TEST_F(ClosingScreenTest, AnyKeyEndsTheProgram) {
    const struct {
        const char* name;
        bool waiting;
        std::string key;
    } cases[] = {{"waiting letter", true, "q"},
                 {"waiting PgUp", true, extendedKey(scan::kPageUp)},
                 {"typed Esc", false, "\x1b"},
                 {"typed Enter", false, "\r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        fresh.console.setTextWidth(40);
        fresh.console.hideSoftKeyLine();
        fresh.console.selectPages(1, 1);
        if (c.waiting) {
            fresh.console.keys().push(c.key);
        } else {
            fresh.events.keyWhenIdle(c.key);
        }
        EXPECT_EQ(ClosingScreen(fresh.console).showClosingScreen(), 0);
        EXPECT_TRUE(fresh.console.keys().empty());
        // A key typed ahead is taken at once, without waiting for another.
        EXPECT_EQ(fresh.events.idleWaits(), c.waiting ? 0u : 1u);
    }
}

// A whole game: the viewers come back to the word in play, a solved word counts, and Esc in the
// middle of the next word ends the program without adding that word to the total.
TEST(ClosingScreenInAGame, EscDuringAWordAddsNothingToTheTotal) {
    GameHarness game({{"chat", "cat"}, {"chat", "cat"}, {"chat", "cat"}, {"chat", "cat"}});
    const std::string pgUp = extendedKey(scan::kPageUp);
    const std::string pgDn = extendedKey(scan::kPageDown);
    // Keys at set times, well apart, so that none falls into a pause or a drain between words.
    // PgUp opens the help and turns its two pages; PgDn opens the special page and closes it.
    double at = 10;
    for (const std::string& key : {pgUp, pgUp, pgUp, pgDn, pgDn}) game.events.keyAt(at += 1, key);
    for (const char* key : {"c", "h", "a", "t"}) game.events.keyAt(at += 1, key);  // solved at 100
    game.events.keyAt(at += 100, "c");  // the second word is under way
    game.events.keyAt(at += 1, "\x1b");
    game.events.keyAt(at += 1, " ");  // the closing screen's key

    EXPECT_EQ(game.run(), 0);
    EXPECT_TRUE(game.events.scriptEmpty());
    EXPECT_EQ(game.game.wordsPlayed(), 2);
    EXPECT_EQ(game.game.scoreTotal(), 100.0f);
    EXPECT_EQ(game.row(1, 2), "±±±±±±± KALDERWINKLE - French ±±±±±±±±±±");
    // The viewers sounded nothing: every 3000 Hz tone would be a rejected key.
    for (const SoundEvent& sound : game.sound.events) EXPECT_NE(sound.frequencyHz, 3000);
}

}  // namespace
}  // namespace kw::testing

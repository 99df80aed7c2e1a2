// The help pages and the special-character page as the player sees them, and the two viewers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/pages_fixture.h"

namespace kw::testing {
namespace {

// Each row is "glyphs|foreground|background", one digit per cell (foreground in base 32, so
// i is 18, blinking green). The help pages are cleared in the colours in force: white on the
// first, and on the second the blinking green that the first page's block leaves behind.
// The golden pages below open with a new line so that their rows line up in the source.
std::string golden(const char* page) {
    // Skips the first character unseen, so a page that did not open with a new line would lose its
    // first glyph. Returning a std::string also makes EXPECT_EQ compare the text and not the
    // addresses.
    return page + 1;
}

// Blanks inside a text carry the text's colour, while the cells after its end keep the colour of
// the clearing: row 1 has 37 characters, so 37 cells of 2 and then three of 7. In row 24 the 25
// blanks before the prompt have colour 1 too, and the block in column 40 is the single i.
constexpr const char* kFirstHelpPage = R"(
At the top of the screen are 5 boxes.   |2222222222222222222222222222222222222777|0000000000000000000000000000000000000000
The 1st shows each correct letter as you|2222222222222222222222222222222222222222|0000000000000000000000000000000000000000
type it. The 2nd shows the word count.  |2222222222222222222222222222222222222277|0000000000000000000000000000000000000000
The 3rd, marked WORD%, shows the        |2222222222222222222222222222222277777777|0000000000000000000000000000000000000000
percentage score of each word. The 4th  |2222222222222222222222222222222222222277|0000000000000000000000000000000000000000
shows the number of letters in each word|2222222222222222222222222222222222222222|0000000000000000000000000000000000000000
that you are solving.  The 5th, marked  |2222222222222222222222222222222222222277|0000000000000000000000000000000000000000
GAME%, keeps a running score.           |2222222222222222222222222222277777777777|0000000000000000000000000000000000000000
The grid will always be 3 boxes high,   |4444444444444444444444444444444444444777|0000000000000000000000000000000000000000
but its length will change. The middle  |4444444444444444444444444444444444444477|0000000000000000000000000000000000000000
row of the grid shows the word you are  |4444444444444444444444444444444444444477|0000000000000000000000000000000000000000
to find. It is intermingled with        |4444444444444444444444444444444477777777|0000000000000000000000000000000000000000
unneeded letters, randomly placed       |4444444444444444444444444444444447777777|0000000000000000000000000000000000000000
before, between, and after each letter. |4444444444444444444444444444444444444447|0000000000000000000000000000000000000000
The box at the bottom left of the grid  |2222222222222222222222222222222222222277|0000000000000000000000000000000000000000
shows the last letter that you typed.   |2222222222222222222222222222222222222777|0000000000000000000000000000000000000000
The box at the bottom center of the grid|2222222222222222222222222222222222222222|0000000000000000000000000000000000000000
contains the clue, or synonym for the   |2222222222222222222222222222222222222777|0000000000000000000000000000000000000000
word in the grid.                       |2222222222222222277777777777777777777777|0000000000000000000000000000000000000000
The object of the game is to use the    |4444444444444444444444444444444444447777|0000000000000000000000000000000000000000
clue to determine the hidden word. You  |4444444444444444444444444444444444444477|0000000000000000000000000000000000000000
must type the word in proper sequence,  |4444444444444444444444444444444444444477|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                         PgUp FOR MORE █|111111111111111111111111111111111111111i|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
)";

// The cells no text reached are i here, so row 1, with 38 characters, ends in two of them. Rows 7,
// 13, 17 and 20 fill all 40 columns and have none. Unlike on the first page, the 25 blanks before
// the prompt in row 25 are not in its colour. The language name in row 21 matches the argument the
// tests pass to writeHelpPages.
constexpr const char* kSecondHelpPage = R"(
using each letter in the same order as  |44444444444444444444444444444444444444ii|0000000000000000000000000000000000000000
it is in the word. When you type the    |444444444444444444444444444444444444iiii|0000000000000000000000000000000000000000
correct letter, it will drop into the   |4444444444444444444444444444444444444iii|0000000000000000000000000000000000000000
3rd level of the grid. If you type an   |4444444444444444444444444444444444444iii|0000000000000000000000000000000000000000
incorrect letter and it is not used     |44444444444444444444444444444444444iiiii|0000000000000000000000000000000000000000
anywhere in the word, that letter will  |44444444444444444444444444444444444444ii|0000000000000000000000000000000000000000
be shown in the 1st level of the grid at|4444444444444444444444444444444444444444|0000000000000000000000000000000000000000
every location where it appears in the  |44444444444444444444444444444444444444ii|0000000000000000000000000000000000000000
hidden word area. If you type a letter  |44444444444444444444444444444444444444ii|0000000000000000000000000000000000000000
that is in the desired word, but it is  |44444444444444444444444444444444444444ii|0000000000000000000000000000000000000000
not in proper sequence, you will hear a |444444444444444444444444444444444444444i|0000000000000000000000000000000000000000
beep, but that letter will not be shown |444444444444444444444444444444444444444i|0000000000000000000000000000000000000000
in the 1st level. When you have answered|4444444444444444444444444444444444444444|0000000000000000000000000000000000000000
the word correctly, you will be given   |4444444444444444444444444444444444444iii|0000000000000000000000000000000000000000
another word. If you can't answer the   |4444444444444444444444444444444444444iii|0000000000000000000000000000000000000000
clue in the allotted number of tries,   |4444444444444444444444444444444444444iii|0000000000000000000000000000000000000000
the rest of the letters will be shown on|4444444444444444444444444444444444444444|0000000000000000000000000000000000000000
the 3rd level of the grid and you will  |44444444444444444444444444444444444444ii|0000000000000000000000000000000000000000
be given another word.                  |4444444444444444444444iiiiiiiiiiiiiiiiii|0000000000000000000000000000000000000000
Special accented characters are used for|2222222222222222222222222222222222222222|0000000000000000000000000000000000000000
some French words. To see these         |2222222222222222222222222222222iiiiiiiii|0000000000000000000000000000000000000000
characters, press the PgDn key, and use |222222222222222222222222222222222222222i|0000000000000000000000000000000000000000
the noted function keys to type them.   |2222222222222222222222222222222222222iii|0000000000000000000000000000000000000000
                                        |iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii|0000000000000000000000000000000000000000
                         PgUp Begin █   |iiiiiiiiiiiiiiiiiiiiiiiii11111111111iiii|0000000000000000000000000000000000000000
)";

// Cleared cells are 7 because no help page has been written before this one in its test. The entry
// for F10 is one character longer than the others, so it has one blank less after it and the right
// border stays in column 27. In row 23 columns 26 to 31, the key name with a blank on either side,
// are black on red (0 on 4); the rest of that text is red on black.
constexpr const char* kSpecialPage = R"(
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
             ╔═══════════╗              |7777777777777111111111111177777777777777|0000000000000000000000000000000000000000
             ║  F1 = à   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F2 = â   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F3 = è   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F4 = é   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F5 = ê   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F6 = î   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F7 = ô   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F8 = û   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F9 = ç   ║              |7777777777777177222222777177777777777777|0000000000000000000000000000000000000000
             ║  F10 = Ç  ║              |7777777777777177222222277177777777777777|0000000000000000000000000000000000000000
             ╚═══════════╝              |7777777777777111111111111177777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                          PgDn  = Return|7777777777777777777777777000000444444444|0000000000000000000000000444444000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
                                        |7777777777777777777777777777777777777777|0000000000000000000000000000000000000000
)";

TEST_F(PagesTest, HelpPagesComeOutAsTabled) {
    help.writeHelpPages("French");
    EXPECT_EQ(harness.pageWithColours(2), golden(kFirstHelpPage));
    EXPECT_EQ(harness.pageWithColours(3), golden(kSecondHelpPage));
    // What start-up finds afterwards: the notice still shown, page 3 active, blinking green.
    EXPECT_EQ(screen().visiblePage(), 0);
    // The second page is written last and stays active, and its block leaves foreground 18, the i
    // of the tables. A caller that writes next without selecting a page and a colour would
    // therefore write on page 3 in blinking green.
    EXPECT_EQ(screen().activePage(), 3);
    EXPECT_EQ(screen().foreground(), 18);
    EXPECT_EQ(screen().background(), 0);
    // The cursor is kept for each page separately. On page 2 it rests on the blank row below the
    // text, whose last line is row 22, and not behind the prompt in row 24.
    EXPECT_EQ(screen().pageCursorRow(2), 23);
    EXPECT_EQ(screen().pageCursorColumn(2), 1);
}

// The texts that fill a whole row are where a wrong wrap rule shows: the next text must start
// on the very next row, not leave a blank one.
TEST_F(PagesTest, FullRowsOfTheHelpPagesLeaveNoBlankRow) {
    help.writeHelpPages("French");
    // Rows whose text reaches column 40 and goes on in the row below: on page 2, row 2 ends in "as
    // you" and row 3 must begin with "type it". Row 24 of page 2 is left out although its block
    // stands in column 40, because row 25 is blank by design.
    const struct {
        int page;
        int row;
    } fullRows[] = {{2, 2}, {2, 6}, {2, 17}, {3, 7}, {3, 13}, {3, 17}, {3, 20}};
    for (const auto& f : fullRows) {
        SCOPED_TRACE("page " + std::to_string(f.page) + " row " + std::to_string(f.row));
        // This shows that the row is still full. If a text were shortened, the check on the next
        // row would pass without testing the wrap at all.
        EXPECT_NE(screen().cell(f.page, f.row, 40).code, ' ');
        // A wrap counted twice, once for the full row and once for the end of the text, would put
        // a blank in column 1 here.
        EXPECT_NE(screen().cell(f.page, f.row + 1, 1).code, ' ');
    }
}

TEST_F(PagesTest, SpecialPageComesOutAsTabled) {
    // Building this page ends with page 0 both active and visible, whereas writeHelpPages leaves
    // page 3 active.
    special.buildSpecialPage(keys);
    EXPECT_EQ(harness.pageWithColours(4), golden(kSpecialPage));
    EXPECT_EQ(screen().activePage(), 0);
    EXPECT_EQ(screen().visiblePage(), 0);
}

// Chooses which viewer a case runs, and also which active page is expected when the keys run out.
enum class Viewer { help, special };

const std::string kPgUp = extendedKey(scan::kPageUp);
const std::string kPgDn = extendedKey(scan::kPageDown);
const std::string kEsc = "\x1b";

// One scripted run of a viewer and its expected outcome. The two key lists are separate because
// waiting keys can be thrown away after a reject tone, while a typed key does not arrive until the
// viewer is waiting and so escapes that.
struct ViewerCase {
    const char* name;
    Viewer viewer;
    std::vector<std::string> waiting;  // already in the keyboard when the viewer starts
    std::vector<std::string> typed;    // typed one by one while the viewer waits
    // Reject tones expected over the whole run; any other sound fails the test too, as the test
    // checks the frequency and duration of every recorded event.
    int tones;
    int stuckOnPage;  // the page still shown when the keys run out; -1: back in play
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ViewerCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const ViewerCase& v, std::ostream* os) {
    *os << v.name;
}

// GoogleTest constructs a new fixture for each case, so the pages, keys and sounds of one case do
// not reach the next. PagesTest supplies the test base class and WithParamInterface adds only the
// parameter.
class ViewerTest : public PagesTest, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ViewerTest, KeysTurnPagesOrSoundTheRejectTone) {
    const ViewerCase& v = GetParam();
    // Both viewers' pages are built whichever viewer runs, so the comparison at the end also
    // covers the pages of the viewer that was not opened.
    special.buildSpecialPage(keys);
    help.writeHelpPages("French");
    // Something on the notice and play pages, and the play page's own cursor and colours.
    console().selectPages(0, 0);
    console().write("PLEASE WAIT");
    console().selectPages(1, 1);
    // Foreground 12 and background 3 occur in none of the tabled pages, so finding them again
    // afterwards means that the play page's colours were restored and not merely left over from a
    // viewer.
    console().setColour(12, 3);
    console().moveCursor(13, 5);
    // Two characters written from column 5 leave the cursor in column 7, the column expected once
    // the viewer has returned.
    console().write("CH");
    std::vector<std::string> pagesBefore;
    // The snapshot has to come after all the set-up writes and before the viewer starts, because
    // any difference found later is put down to the viewer.
    for (int page = 0; page <= 4; ++page) pagesBefore.push_back(harness.pageWithColours(page));

    // All keys must be in place before the call below, which does not come back until the viewer
    // is left or the script ends. Waiting keys are there from the first read; typed ones are
    // handed over as the viewer idles.
    for (const std::string& key : v.waiting) console().keys().push(key);
    for (const std::string& key : v.typed) harness.events.keyWhenIdle(key);
    if (v.viewer == Viewer::help) {
        help.showHelp();
    } else {
        special.showSpecialPage();
    }
    // The viewer returns either way: at the key that leaves it, or at the end of the script.
    const bool returned = !harness.events.gameStopped();

    EXPECT_EQ(harness.sound.events.size(), static_cast<std::size_t>(v.tones));
    for (const SoundEvent& tone : harness.sound.events) {
        EXPECT_EQ(tone.frequencyHz, 3000);
        // The quotient is about 0.1099 seconds and has no exact binary form, so it is compared
        // with a tolerance.
        EXPECT_NEAR(tone.durationSeconds, 2 / 18.2, 1e-9);
    }
    if (v.stuckOnPage < 0) {
        // Fatal, because the state checked below belongs to a viewer that was left by its key;
        // after a script that ran out they would only add misleading failures.
        ASSERT_TRUE(returned);
        EXPECT_EQ(screen().activePage(), 1);
        EXPECT_EQ(screen().visiblePage(), 1);
        EXPECT_EQ(screen().pageCursorRow(1), 13);
        EXPECT_EQ(screen().pageCursorColumn(1), 7);
        EXPECT_EQ(screen().foreground(), 12);
        EXPECT_EQ(screen().background(), 3);
    } else {
        ASSERT_FALSE(returned);
        // For the help viewer this also tells how many PgUp keys took effect: page 2 means none,
        // page 3 means one.
        EXPECT_EQ(screen().visiblePage(), v.stuckOnPage);
        // The special page is shown while the notice page takes any writes.
        EXPECT_EQ(screen().activePage(), v.viewer == Viewer::help ? v.stuckOnPage : 0);
    }
    // Holds on both branches: neither opening a viewer nor rejecting a key may change a cell, so
    // page 1 still shows the word in play and a rejected letter leaves no mark.
    for (int page = 0; page <= 4; ++page)
        EXPECT_EQ(harness.pageWithColours(page), pagesBefore[page]) << "page " << page;
}

// HelpOtherKeysSound runs: PgDn sounds, PgUp turns to page 3, Esc and "a" sound, PgUp returns,
// giving 3 tones. In HelpDiscardsWaitingPgUp "a" sounds once and both PgUp keys behind it are
// lost, so page 2 stays up; HelpDiscardsWaiting still returns because its PgUp keys are typed
// later. The special viewer keeps its queue: "a", PgUp and Esc give 3 tones, and a PgDn waiting
// behind "a" still returns after 1. Making the two viewers share one way of rejecting keys would
// break one of these groups.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerTest,
    ::testing::Values(
        // Help: PgUp turns to the second page, PgUp again goes back to play.
        ViewerCase{"HelpWaitsOnFirstPage", Viewer::help, {}, {}, 0, 2},
        ViewerCase{"HelpPgUpShowsSecondPage", Viewer::help, {}, {kPgUp}, 0, 3},
        ViewerCase{"HelpTwoPgUpReturn", Viewer::help, {}, {kPgUp, kPgUp}, 0, -1},
        // Any other key, PgDn and Esc included, sounds once on either page.
        ViewerCase{"HelpOtherKeysSound", Viewer::help, {}, {kPgDn, kPgUp, kEsc, "a", kPgUp}, 3, -1},
        // After the tone every key already waiting is thrown away, a PgUp among them.
        ViewerCase{"HelpDiscardsWaiting", Viewer::help, {"a", "b", "c"}, {kPgUp, kPgUp}, 1, -1},
        ViewerCase{"HelpDiscardsWaitingPgUp", Viewer::help, {"a", kPgUp, kPgUp}, {}, 1, 2},
        // Special page: only PgDn returns; each waiting key sounds a tone of its own.
        ViewerCase{"SpecialWaits", Viewer::special, {}, {}, 0, 4},
        ViewerCase{"SpecialPgDnReturns", Viewer::special, {}, {kPgDn}, 0, -1},
        ViewerCase{
            "SpecialEachWaitingKeySounds", Viewer::special, {"a", kPgUp, kEsc}, {kPgDn}, 3, -1},
        ViewerCase{"SpecialWaitingPgDnIsKept", Viewer::special, {"a", kPgDn}, {}, 1, -1}),
    [](const ::testing::TestParamInfo<ViewerCase>& param) {
        // The name becomes the last part of the test's full name, so it must be unique within the
        // suite and hold only letters, digits and underscores; GoogleTest refuses a blank or a
        // hyphen.
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace kw::testing

#include "screens/help_pages.h"

#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/glyphs.h"
#include "console/key.h"
#include "screens/key_tones.h"
#include "screens/spoken_pages.h"

namespace kw {
namespace {

constexpr int kNoticePage = 0;
constexpr int kPlayPage = 1;
constexpr int kFirstHelpPage = 2;
constexpr int kSecondHelpPage = 3;

using namespace colour;
constexpr int kBlinkingGreen = blinking(kGreen);

// The page-turn prompts. The first page's prompt is reached by writing, not by position: the
// block then lands in the last cell of row 24.
constexpr int kPromptColumn = 26;
constexpr std::string_view kMorePrompt = "PgUp FOR MORE ";
constexpr int kFirstPageRestRow = 23;  // where the cursor is left on the first page
constexpr int kBeginPromptRow = 25;
constexpr std::string_view kBeginPrompt = "PgUp Begin ";

enum class Ending { none, newLine };

struct HelpText {
    int colour;
    std::string_view text;
    Ending ending = Ending::none;
};

// Every text starts a row of its own: either the one before ended the line, or the text is
// longer than what is left of the row and the wrap rule moves it down. Texts of 40 characters
// fill their row exactly and must not leave a blank row behind them.
constexpr HelpText kFirstPage[] = {
    {kGreen, "At the top of the screen are 5 boxes."},
    {kGreen, "The 1st shows each correct letter as you"},
    {kGreen, "type it. The 2nd shows the word count."},
    {kGreen, "The 3rd, marked WORD%, shows the"},
    {kGreen, "percentage score of each word. The 4th"},
    {kGreen, "shows the number of letters in each word"},
    {kGreen, "that you are solving.  The 5th, marked", Ending::newLine},
    {kGreen, "GAME%, keeps a running score."},
    {kRed, "The grid will always be 3 boxes high,", Ending::newLine},
    {kRed, "but its length will change. The middle", Ending::newLine},
    {kRed, "row of the grid shows the word you are", Ending::newLine},
    {kRed, "to find. It is intermingled with"},
    {kRed, "unneeded letters, randomly placed"},
    {kRed, "before, between, and after each letter."},
    {kGreen, "The box at the bottom left of the grid"},
    {kGreen, "shows the last letter that you typed."},
    {kGreen, "The box at the bottom center of the grid"},
    {kGreen, "contains the clue, or synonym for the"},
    {kGreen, "word in the grid.", Ending::newLine},
    {kRed, "The object of the game is to use the"},
    {kRed, "clue to determine the hidden word. You"},
    {kRed, "must type the word in proper sequence,"},
};

constexpr HelpText kSecondPage[] = {
    {kRed, "using each letter in the same order as"},
    {kRed, "it is in the word. When you type the"},
    {kRed, "correct letter, it will drop into the"},
    {kRed, "3rd level of the grid. If you type an"},
    {kRed, "incorrect letter and it is not used"},
    {kRed, "anywhere in the word, that letter will"},
    {kRed, "be shown in the 1st level of the grid at"},
    {kRed, "every location where it appears in the"},
    {kRed, "hidden word area. If you type a letter"},
    {kRed, "that is in the desired word, but it is"},
    {kRed, "not in proper sequence, you will hear a"},
    {kRed, "beep, but that letter will not be shown"},
    {kRed, "in the 1st level. When you have answered"},
    {kRed, "the word correctly, you will be given"},
    {kRed, "another word. If you can't answer the"},
    {kRed, "clue in the allotted number of tries,"},
    {kRed, "the rest of the letters will be shown on"},
    {kRed, "the 3rd level of the grid and you will"},
    {kRed, "be given another word."},
    {kGreen, "Special accented characters are used for"},
    {kGreen, "some @ words. To see these"},  // @ is the language's name
    {kGreen, "characters, press the PgDn key, and use"},
    {kGreen, "the noted function keys to type them."},
};

}  // namespace

void HelpPages::writeHelpPages(std::string_view languageName) {
    const auto writeTexts = [this, languageName](auto& texts) {
        int colour = -1;
        for (const HelpText& t : texts) {
            if (t.colour != colour) c_.setColour(t.colour, kBlack);
            colour = t.colour;
            std::string text(t.text);
            if (const auto at = text.find('@'); at != std::string::npos)
                text.replace(at, 1, languageName);
            if (t.ending == Ending::newLine) {
                c_.writeLine(text);
            } else {
                c_.write(text);
            }
        }
    };

    c_.selectPages(kFirstHelpPage, kNoticePage);
    c_.clearPage();
    c_.setColour(kGreen, kBlack);
    c_.moveCursor(1, 1);
    writeTexts(kFirstPage);
    c_.writeLine("");  // ends the last text's row; the row below stays blank
    c_.setColour(kBlue, kBlack);
    c_.writeLine("");
    c_.tabTo(kPromptColumn);
    c_.write(kMorePrompt);
    c_.setForeground(kBlinkingGreen);
    c_.write(std::string_view{&glyph::kBlock, 1});
    c_.moveCursor(kFirstPageRestRow, 1);

    c_.selectPages(kSecondHelpPage, kNoticePage);
    c_.clearPage();
    writeTexts(kSecondPage);
    c_.setColour(kBlue, kBlack);
    // Row 25 lies below the rows that writing and scrolling reach; start-up has hidden the
    // soft-key line, so it can be written by position.
    c_.moveCursor(kBeginPromptRow, kPromptColumn);
    c_.write(kBeginPrompt);
    c_.setForeground(kBlinkingGreen);
    c_.write(std::string_view{&glyph::kBlock, 1});
}

void HelpPages::showHelp() {
    for (int page : {kFirstHelpPage, kSecondHelpPage}) {
        c_.selectPages(page, page);
        c_.announce(
            spoken::helpPage(page - kFirstHelpPage + 1, kSecondHelpPage - kFirstHelpPage + 1));
        for (;;) {
            const Key key = c_.waitForKey();
            if (key.isGameStop()) return;
            if (key.isExtended(scan::kPageUp)) break;
            // One tone for the wrong key, and whatever else was typed ahead is thrown away.
            soundKeyTone(c_, kRejectedKeyTone);
            for (Key ahead = c_.pollKey(); !ahead.isNone() && !ahead.isGameStop();
                 ahead = c_.pollKey()) {
            }
        }
    }
    c_.selectPages(kPlayPage, kPlayPage);
}

}  // namespace kw

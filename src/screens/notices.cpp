#include "screens/notices.h"

#include <string>

namespace kw {
namespace {

constexpr int kNoticePage = 0;
constexpr int kPlainForeground = 7;
constexpr int kPlainBackground = 0;

// Each box is as wide as its text, with a blank row of the same colours above and below.
struct NoticeBox {
    int firstRow;
    int column;
    int foreground;
    int background;
    const char* text;
};

constexpr NoticeBox kPleaseWait{11, 13, 20, 2, " PLEASE  WAIT "};           // blinking red on green
constexpr NoticeBox kSettingUpGrid{11, 10, 18, 4, " SETTING UP GRID... "};  // blinking green on red
constexpr int kPleaseWaitSeconds = 1;

// The three rows of a box in its colours; the colours stay set afterwards.
void writeBox(Console& console, const NoticeBox& box) {
    const std::string text = box.text;
    const std::string blanks(text.size(), ' ');
    console.setColour(box.foreground, box.background);
    console.moveCursor(box.firstRow, box.column);
    console.writeLine(blanks);
    console.moveCursor(box.firstRow + 1, box.column);
    console.writeLine(text);
    console.moveCursor(box.firstRow + 2, box.column);
    console.writeLine(blanks);
}

}  // namespace

void Notices::writePleaseWaitBox() {
    writeBox(c_, kPleaseWait);
    c_.setColour(kPlainForeground, kPlainBackground);
}

void Notices::showPleaseWait() {
    c_.setCursorVisible(false);
    c_.clearPage();
    writeBox(c_, kPleaseWait);
    c_.pause(kPleaseWaitSeconds);
    c_.setCursorVisible(false);
    c_.setColour(kPlainForeground, kPlainBackground);
}

void Notices::showSettingUpGrid() {
    c_.selectPages(kNoticePage, kNoticePage);
    c_.clearPage();
    c_.hideSoftKeyLine();
    writeBox(c_, kSettingUpGrid);
    c_.setColour(kPlainForeground, kPlainBackground);
    // Nothing waits between this notice and the play page that replaces it, and the screen is
    // otherwise brought up to date only while the game waits; shown now, the player sees it
    // for as long as the grid takes to set up.
    c_.present();
}

}  // namespace kw

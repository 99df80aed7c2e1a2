#include "screens/special_page.h"

#include <algorithm>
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
constexpr int kSpecialPage = 4;

using namespace colour;

// The frame runs from row 7 down to the row under the last key line, columns 14 to 26. Rows 1
// to 6 are left empty: the disk-error screen writes its message there.
constexpr int kFrameTop = 7;
constexpr int kFrameLeft = 14;
constexpr int kFrameRight = 26;
constexpr int kFrameInnerWidth = kFrameRight - kFrameLeft - 1;
constexpr int kKeyLinesColumn = 17;  // the line of Fk stands on row kFrameTop + k

constexpr int kReturnRow = 23;
constexpr int kReturnColumn = 26;
constexpr std::string_view kReturnKey = " PgDn ";
constexpr std::string_view kReturnText = " = Return";

std::string frameRow(char left, char right) {
    return left + std::string(kFrameInnerWidth, glyph::kDoubleHorizontal) + right;
}

}  // namespace

void SpecialPage::buildSpecialPage(const SpecialKeys& s) {
    // Never more lines than there are key texts.
    const int keys = std::min(s.specialKeyCount, static_cast<int>(s.specialKeyText.size()) - 1);
    const int frameBottom = kFrameTop + keys + 1;
    spoken_ = spoken::specialPage(s);

    c_.selectPages(kSpecialPage, kNoticePage);
    c_.setColour(kGreen, kBlack);

    c_.setColour(kBlue, kBlack);
    c_.moveCursor(kFrameTop, kFrameLeft);
    c_.write(frameRow(glyph::kDoubleTopLeft, glyph::kDoubleTopRight));
    for (int column : {kFrameLeft, kFrameRight}) {
        for (int row = kFrameTop + 1; row <= frameBottom; ++row) {
            c_.moveCursor(row, column);
            c_.write(std::string_view{&glyph::kDoubleVertical, 1});
        }
    }
    // The bottom edge goes over the two side bars of its row.
    c_.moveCursor(frameBottom, kFrameLeft);
    c_.write(frameRow(glyph::kDoubleBottomLeft, glyph::kDoubleBottomRight));

    c_.setColour(kGreen, kBlack);
    for (int k = 1; k <= keys; ++k) {
        c_.moveCursor(kFrameTop + k, kKeyLinesColumn);
        c_.writeLine("F" + std::to_string(k) + " = " + s.specialKeyText[k]);
    }
    c_.writeLine("");

    c_.moveCursor(kReturnRow, kReturnColumn);
    c_.setColour(kBlack, kRed);
    c_.write(kReturnKey);
    c_.setColour(kRed, kBlack);
    c_.writeLine(kReturnText);

    c_.selectPages(kNoticePage, kNoticePage);
}

void SpecialPage::showSpecialPage() {
    // The notice page is active while page 4 is shown, so nothing can write over the list.
    c_.selectPages(kNoticePage, kSpecialPage);
    c_.announce(spoken_);
    for (;;) {
        const Key key = c_.waitForKey();
        if (key.isGameStop()) return;
        if (key.isExtended(scan::kPageDown)) break;
        // Keys typed ahead are not thrown away here: each one sounds its own tone.
        soundKeyTone(c_, kRejectedKeyTone);
    }
    c_.selectPages(kPlayPage, kPlayPage);
}

}  // namespace kw

#pragma once
// Where everything stands on the play page, and in which colours. The drawing, the judging of
// keys and the end of a word all write and read these cells, so they live in one place.

#include "console/colours.h"

namespace kw::playpage {

constexpr int kPage = 1;    // the play page
constexpr int kNotice = 0;  // the notice page, visible while the play page is drawn

// Colours.
using namespace colour;
constexpr int kBlinkingRed = blinking(kRed);
constexpr int kBlinkingYellow = blinking(kYellow);

// The grid: hidden-row position p has its cells in column 2p + 1 of the three levels.
constexpr int kGridTop = 8;
constexpr int kFirstLevelRow = 9;
constexpr int kHiddenRowRow = 11;
constexpr int kThirdLevelRow = 13;
constexpr int kGridBottom = 14;
constexpr int kGridLeftWall = 2;
constexpr int cellColumn(int position) {
    return 2 * position + 1;
}
constexpr int kHiddenLetterColour = kGreen;
constexpr int kDroppedLetterColour = kLightRed;
constexpr int kWrongLetterForeground = kGreen;
constexpr int kWrongLetterBackground = kRed;

// The pattern border around the grid.
constexpr int kBorderTop = 7;
constexpr int kBorderBottom = 15;
constexpr int kBorderLeft = 1;

// The last-letter box; the key loop echoes every judged key in its middle cell.
constexpr int kLastLetterTop = 16;
constexpr int kEchoRow = 17;
constexpr int kEchoColumn = 2;
constexpr int kEchoColour = kYellow;

// The clue box, centred under the grid.
constexpr int kClueTop = 17;
constexpr int kClueRow = 18;
constexpr int kClueBottom = 19;
constexpr int kClueForeground = kGreen;
constexpr int kClueBackground = kRed;

// The typed-letters box: frame from column 3 on rows 2 to 4, letters from (3, 4).
constexpr int kTypedBoxTop = 2;
constexpr int kTypedBoxMiddle = 3;
constexpr int kTypedBoxBottom = 4;
constexpr int kTypedBoxLeft = 3;
constexpr int kTypedLettersColumn = 4;
constexpr int kTypedBoxColour = kRed;
constexpr int kTypedLettersColour = kYellow;

// The word-count box ends in this column and grows to the left.
constexpr int kWordCountRight = 18;
constexpr int kWordCountForeground = kRed;
constexpr int kWordCountBackground = kGreen;

// The score boxes along the top, drawn row by row from this column.
constexpr int kScoreBoxesLeft = 20;
constexpr int kWordScoreLabelRow = 2;
constexpr int kWordScoreLabelColumn = 21;
constexpr int kWordScoreRow = 4;
constexpr int kWordScoreColumn = 21;
constexpr int kWordScoreForeground = kLightBlue;
constexpr int kWordScoreBackground = kGreen;
constexpr int kLetterCountRow = 3;
constexpr int kLetterCountColumn = 29;
constexpr int kLetterCountForeground = kBlack;
constexpr int kLetterCountBackground = kCyan;
constexpr int kGameScoreLabelRow = 2;
constexpr int kGameScoreLabelColumn = 33;
constexpr int kGameScoreRow = 4;
constexpr int kGameScoreColumn = 33;
constexpr int kGameScoreForeground = kCyan;
constexpr int kGameScoreBackground = kRed;

// The illegal-entry notice at the left edge.
constexpr int kEntryRow = 20;
constexpr int kIllegalRow = 21;
constexpr int kNoticeColumn = 1;

// " is correct" under the typed-letters box when a word is solved.
constexpr int kCorrectRow = 5;
constexpr int kCorrectColumn = 1;

// The key legend.
constexpr int kLegendTopRow = 22;
constexpr int kLegendBottomRow = 24;
constexpr int kLegendQuitColumn = 30;
constexpr int kLegendKeyForeground = kRed;
constexpr int kLegendKeyBackground = kGreen;
constexpr int kLegendTextColour = kRed;

}  // namespace kw::playpage

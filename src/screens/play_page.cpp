// The play page: drawn on page 1 for every word while the notice stays in view, then shown
// all at once.
#include "screens/play_page.h"

#include <array>
#include <cmath>
#include <string>

#include "console/glyphs.h"
#include "screens/play_page_layout.h"
#include "words/rules.h"

namespace kw {

namespace {

using namespace playpage;

// Box-drawing codes of code page 437.

std::string one(char c) {
    return std::string(1, c);
}

// An integer from 1 to r, drawn as the word choice draws its numbers.
int draw(Console& console, int r) {
    return words::drawBelow(console.random(), r) + 1;
}

// The border patterns; some codes stand more than once and so come up more often.
constexpr int kColourCount = 15;  // the grid and the border take colours 1 to 15

constexpr std::array<int, 28> kBorderChars = {17,  2,   3,   4,   5,   6,   22,  178, 179, 42,
                                              15,  21,  42,  176, 176, 177, 178, 219, 220, 221,
                                              222, 223, 232, 233, 237, 240, 176, 254};

// The three rows of the score boxes at column 20 onwards, each a run of (text, fg, bg).
struct Piece {
    const char* text;
    int foreground;
    int background;
};
constexpr int kScoreBoxRows = 5;
constexpr int kPiecesPerRow = 5;
const std::array<std::array<Piece, kPiecesPerRow>, kScoreBoxRows> kScoreBoxes = {{
    {{{"\xC9\xCD\xCD\xCD\xCD\xCD\xBB", kLightBlue, kGreen},
      {"     ", kBlack, kBlack},
      {"\xC9\xCD\xCD\xCD\xCD\xCD\xBB", kCyan, kRed},
      {nullptr, 0, 0},
      {nullptr, 0, 0}}},
    {{{"\xBA     \xBA", kLightBlue, kGreen},
      {" ", kBlack, kBlack},
      {"\xC9\xCD\xBB", kBlack, kCyan},
      {" ", kBlack, kBlack},
      {"\xBA     \xBA", kCyan, kRed}}},
    {{{"\xCC\xCD\xCD\xCD\xCD\xCD\xB9", kLightBlue, kGreen},
      {" ", kBlack, kBlack},
      {"\xBA \xBA", kBlack, kCyan},
      {" ", kBlack, kBlack},
      {"\xCC\xCD\xCD\xCD\xCD\xCD\xB9", kCyan, kRed}}},
    {{{"\xBA     \xBA", kLightBlue, kGreen},
      {" ", kBlack, kBlack},
      {"\xC8\xCD\xBC", kBlack, kCyan},
      {" ", kBlack, kBlack},
      {"\xBA     \xBA", kCyan, kRed}}},
    {{{"\xC8\xCD\xCD\xCD\xCD\xCD\xBC", kLightBlue, kGreen},
      {"     ", kBlack, kBlack},
      {"\xC8\xCD\xCD\xCD\xCD\xCD\xBC", kCyan, kRed},
      {nullptr, 0, 0},
      {nullptr, 0, 0}}},
}};

}  // namespace

void PlayPageView::preparePlayPage() {
    c_.selectPages(kPage, kNotice);
    c_.setColour(kWhite, kBlack);
    c_.clearPage();
}

void PlayPageView::chooseBorderChar() {
    const int k = draw(c_, static_cast<int>(kBorderChars.size()));
    borderChar = kBorderChars[k - 1];
}

void PlayPageView::drawPlayPage(const PlayPageContent& content) {
    auto at = [this](int row, int column, std::string_view text) {
        c_.moveCursor(row, column);
        c_.write(text);
    };
    const int length = static_cast<int>(content.hiddenRow.size());
    const int right = 2 * length + 2;  // the grid's right wall

    gridColour = draw(c_, kColourCount);
    c_.setColour(gridColour, kBlack);

    // The grid frame: top line, first level and the line under it.
    at(kGridTop, kGridLeftWall, "\xC9\xCD");
    at(kGridTop + 1, kGridLeftWall, one(glyph::kDoubleVertical));
    at(kGridTop + 2, kGridLeftWall, "\xCC\xCD");
    for (int k = 1; k <= 2 * length - 2; k += 2) {
        at(kGridTop, k + 3, one(glyph::kDoubleTeeDown));
        at(kGridTop + 1, k + 3, one(glyph::kDoubleVertical));
        at(kGridTop + 2, k + 3, one(glyph::kDoubleCross));
    }
    for (int k = 1; k <= 2 * length; k += 2) {
        at(kGridTop, k + 2, one(glyph::kDoubleHorizontal));
        at(kGridTop + 2, k + 2, one(glyph::kDoubleHorizontal));
    }
    at(kGridTop, right, one(glyph::kDoubleTopRight));
    at(kGridTop + 1, right, one(glyph::kDoubleVertical));
    at(kGridTop + 2, right, one(glyph::kDoubleTeeLeft));
    // The hidden row's walls, the line under it, the third level's walls and the bottom line.
    for (int k = 1; k <= 2 * length + 2; k += 2)
        at(kGridTop + 3, k + 1, one(glyph::kDoubleVertical));
    for (int k = 1; k <= 2 * length - 2; k += 2) at(kGridTop + 4, k + 3, one(glyph::kDoubleCross));
    for (int k = 1; k <= 2 * length; k += 2) at(kGridTop + 4, k + 2, one(glyph::kDoubleHorizontal));
    at(kGridTop + 4, kGridLeftWall, one(glyph::kDoubleTeeRight));
    for (int k = 1; k <= 2 * length + 2; k += 2)
        at(kGridTop + 5, k + 1, one(glyph::kDoubleVertical));
    at(kGridTop + 4, right, one(glyph::kDoubleTeeLeft));
    for (int k = 1; k <= 2 * length - 2; k += 2) at(kGridBottom, k + 3, one(glyph::kDoubleTeeUp));
    at(kGridBottom, kGridLeftWall, one(glyph::kDoubleBottomLeft));
    for (int k = 1; k <= 2 * length; k += 2) at(kGridBottom, k + 2, one(glyph::kDoubleHorizontal));
    at(kGridBottom, right, one(glyph::kDoubleBottomRight));

    // The border's colour differs from the grid's; the generator is reseeded before each draw.
    do {
        c_.reseed(c_.clockSeconds());
        borderColour = draw(c_, kColourCount);
    } while (borderColour == gridColour);

    chooseBorderChar();

    // The last-letter box, still in the grid's colour.
    c_.moveCursor(kLastLetterTop, 1);
    c_.write(one(glyph::kDoubleTopLeft));
    c_.write(one(glyph::kDoubleHorizontal));
    c_.writeLine(one(glyph::kDoubleTopRight));
    at(kLastLetterTop + 1, 1, one(glyph::kDoubleVertical));
    at(kLastLetterTop + 1, 3, one(glyph::kDoubleVertical));
    c_.moveCursor(kLastLetterTop + 2, 1);
    c_.write(one(glyph::kDoubleBottomLeft));
    c_.write(one(glyph::kDoubleHorizontal));
    c_.writeLine(one(glyph::kDoubleBottomRight));

    // The pattern border around the grid.
    c_.setForeground(borderColour);
    const std::string pattern = one(static_cast<char>(borderChar));
    const int borderRight = right + 1;
    for (int r = kBorderTop; r <= kBorderBottom; ++r) at(r, kBorderLeft, pattern);
    for (int r = kBorderTop; r <= kBorderBottom; ++r) at(r, borderRight, pattern);
    for (int c = kBorderLeft + 1; c <= right; ++c) at(kBorderTop, c, pattern);
    for (int c = kBorderLeft + 1; c <= right; ++c) at(kBorderBottom, c, pattern);

    // The hidden row. Texts from the word file are written as glyphs whatever their codes.
    for (int i = 1; i <= length; ++i) {
        c_.setColour(kHiddenLetterColour, kBlack);
        c_.moveCursor(kHiddenRowRow, cellColumn(i));
        c_.writeGlyphs(content.hiddenRow.substr(i - 1, 1));
    }

    // The clue box, centred; a half-way column goes to the even neighbour.
    c_.setColour(kClueForeground, kClueBackground);
    const int clueLength = static_cast<int>(content.clue.size());
    const float centre = static_cast<float>(2 * length + 6 - clueLength) / 2.0f - 1.0f;
    clueColumn = static_cast<int>(std::nearbyint(centre));
    const int f = clueColumn;
    at(kClueTop, f - 1, one(glyph::kDoubleTopLeft));
    at(kClueRow, f - 1, one(glyph::kDoubleVertical));
    at(kClueBottom, f - 1, one(glyph::kDoubleBottomLeft));
    c_.moveCursor(kClueRow, f);
    c_.writeGlyphs(content.clue);
    for (int k = 1; k <= clueLength; ++k) at(kClueTop, f + k - 1, one(glyph::kDoubleHorizontal));
    for (int k = 1; k <= clueLength; ++k) at(kClueBottom, f + k - 1, one(glyph::kDoubleHorizontal));
    at(kClueTop, f + clueLength, one(glyph::kDoubleTopRight));
    at(kClueRow, f + clueLength, one(glyph::kDoubleVertical));
    at(kClueBottom, f + clueLength, one(glyph::kDoubleBottomRight));

    // The cursor cell; the cursor waits just right of it until the page is shown.
    c_.moveCursor(kFirstLevelRow, cellColumn(1));
    c_.setColour(kBlinkingRed, kBlack);
    c_.write(" ");
    const int restRow = c_.cursorRow();
    const int restColumn = c_.cursorColumn();

    // The frames of the WORD%, letter-count and GAME% boxes, row by row.
    for (int r = 0; r < kScoreBoxRows; ++r) {
        c_.moveCursor(r + 1, kScoreBoxesLeft);
        const auto& pieces = kScoreBoxes[r];
        int last = kPiecesPerRow - 1;
        while (pieces[last].text == nullptr) --last;
        for (int p = 0; p <= last; ++p) {
            c_.setColour(pieces[p].foreground, pieces[p].background);
            if (p == last) {
                c_.writeLine(pieces[p].text);
            } else {
                c_.write(pieces[p].text);
            }
        }
    }

    // The word-count box ends in its column and grows to the left with the digits.
    wordsPlayedText = std::to_string(content.wordsPlayed);
    const int n = static_cast<int>(wordsPlayedText.size());
    const int left = kWordCountRight - 1 - n;
    const std::string bar(n, glyph::kDoubleHorizontal);
    c_.setColour(kWordCountForeground, kWordCountBackground);
    at(kTypedBoxTop, left, one(glyph::kDoubleTopLeft) + bar + one(glyph::kDoubleTopRight));
    at(kTypedBoxMiddle, left,
       one(glyph::kDoubleVertical) + std::string(n, ' ') + one(glyph::kDoubleVertical));
    at(kTypedBoxBottom, left, one(glyph::kDoubleBottomLeft) + bar + one(glyph::kDoubleBottomRight));
    at(kTypedBoxMiddle, left + 1, wordsPlayedText);

    // GAME%: the average of the finished words, from the second word on.
    if (content.gameScore) {
        gameScore = *content.gameScore;
        c_.setColour(kGameScoreForeground, kGameScoreBackground);
        c_.moveCursor(kGameScoreRow, kGameScoreColumn);
        c_.writeScore(gameScore);
    }

    // The typed-letters box, the labels and the first values.
    c_.setColour(kTypedBoxColour, kBlack);
    at(kTypedBoxTop, kTypedBoxLeft, "\xDA\xBF");
    at(kTypedBoxMiddle, kTypedBoxLeft, "\xB3\xB3");
    at(kTypedBoxBottom, kTypedBoxLeft, "\xC0\xD9");
    c_.setColour(kWordScoreForeground, kWordScoreBackground);
    at(kWordScoreLabelRow, kWordScoreLabelColumn, "WORD%");
    c_.setColour(kLetterCountForeground, kLetterCountBackground);
    at(kLetterCountRow, kLetterCountColumn, content.letterCountText);
    c_.setColour(kGameScoreForeground, kGameScoreBackground);
    at(kGameScoreLabelRow, kGameScoreLabelColumn, "GAME%");
    c_.setColour(kWordScoreForeground, kWordScoreBackground);
    at(kWordScoreRow, kWordScoreColumn, "100.0");
    if (!gameZeroShown) {
        c_.setColour(kGameScoreForeground, kGameScoreBackground);
        at(kGameScoreRow, kGameScoreColumn, "000.0");
        c_.setColour(kWhite, kBlack);
        gameZeroShown = true;
    }

    // The key legend, then the hand-over to the key loop with the page shown all at once.
    // A new line after row 24 would scroll the page, so the bottom row is written without one.
    enum class End { newLine, none };
    auto legend = [this](int row, int column, const char* key, const char* text, End end) {
        c_.moveCursor(row, column);
        c_.setColour(kLegendKeyForeground, kLegendKeyBackground);
        c_.write(key);
        c_.setColour(kLegendTextColour, kBlack);
        if (end == End::newLine) {
            c_.writeLine(text);
        } else {
            c_.write(text);
        }
    };
    legend(kLegendTopRow, 1, " PgUp ", " Help", End::newLine);
    legend(kLegendBottomRow, 1, " PgDn ", " See Special Characters", End::none);
    legend(kLegendTopRow, kLegendQuitColumn, " Esc ", " Quit", End::newLine);
    c_.setColour(kWhite, kBlack);
    c_.moveCursor(restRow, restColumn);
    c_.selectPages(kPage, kPage);
    c_.setCursorVisible(false);
}

}  // namespace kw

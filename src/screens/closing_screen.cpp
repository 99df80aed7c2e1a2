// The closing screen: a farewell drawn over the play page, after which any key ends the program.
#include "screens/closing_screen.h"

#include <string>

#include "console/colours.h"
#include "console/glyphs.h"

namespace kw {
namespace closing {
namespace {

constexpr int kColumns = 40;

using namespace colour;
constexpr int kBlinkingGreen = kBlinking + kGreen;

constexpr int kBandRows = 3;        // rows 1 to 3, all of code 241
constexpr char kBandChar = '\xF1';  // ±
constexpr int kTitleRow = 2;

constexpr int kBlockRow = 25;
constexpr int kBlockColumn = 33;

constexpr int kFrameTop = 21;
constexpr int kFrameBottom = 24;

// The colour of notice line i: each test overrides the ones before it.
int lineColour(int i) {
    int colour = kBlack;
    if (i == 0) colour = kMagenta;
    if (i == 1) colour = kGreen;
    if (1 < i && i < 5) colour = kBlue;
    if (i == 5) colour = kRed;
    if (i > 5) colour = kYellow;
    if (10 < i && i < 16) colour = kGreen;
    if (i == 16) colour = kLightBlue;
    if (16 < i && i < 20) colour = kRed;
    if (i == 20) colour = kGreen;
    return colour;
}

std::string_view one(const char& code) {
    return std::string_view{&code, 1};
}

}  // namespace

const std::array<std::string_view, kNoticeLines> kNotice = {
    " KALDERWINKLE - French is completed.",
    "",
    "Thank you for playing! Every word",
    "you found today is one more step",
    "along the happy road of your French",
    "learning, a wonderful adventure.",
    "",
    "A little French every day keeps",
    "the words fresh and the accents",
    "friendly. Come back soon!",
    "",
    "Next time the grid will hide new",
    "words for you, and the clues will",
    "guide you along the way. Remember:",
    "Each letter you find is a milestone.",
    "",
    "",
    "With time and persistence you'll be a",
    "conversationalist who speaks well.",
    "",
    "Press any key - \x85 bient\x93t! ",  // à bientôt
};

const std::array<Highlight, 7> kHighlights = {{
    {10, 26, 9, kBlue},                    // adventure
    {5, 28, 9, kBlinking + kBrightWhite},  // completed
    {19, 7, 6, kLightBlue},                // letter
    {19, 28, 9, kLightBlue},               // milestone
    {23, 3, 17, kYellow},                  // conversationalist
    {23, 25, 6, kYellow},                  // speaks
    {22, 16, 11, kBlinking + kLightBlue},  // persistence
}};

int centredColumn(int length) {
    const int twice = kColumns - length;
    int column = twice / 2;
    if (twice % 2 != 0 && column % 2 != 0) ++column;
    return column;
}

}  // namespace closing

int ClosingScreen::showClosingScreen() {
    using namespace closing;

    c_.clearPage();
    c_.setCursorVisible(false);

    c_.setColour(kRed, kBlack);
    const std::string band(kColumns, kBandChar);
    for (int i = 0; i < kBandRows; ++i) c_.writeLine(band);

    c_.setColour(kGreen, kBlack);
    c_.moveCursor(kTitleRow, centredColumn(static_cast<int>(kTitle.size())));
    c_.writeLine(kTitle);

    for (int i = 0; i < kNoticeLines; ++i) {
        const std::string_view line = kNotice[i];
        c_.setColour(lineColour(i), kBlack);
        c_.moveCursor(i + kFirstNoticeRow, centredColumn(static_cast<int>(line.size())));
        c_.write(line);
    }

    // A highlight writes the notice's own characters again, so a word changes only its colour.
    for (const Highlight& h : kHighlights) {
        const std::string_view line = kNotice[h.row - kFirstNoticeRow];
        const int offset = h.column - centredColumn(static_cast<int>(line.size()));
        c_.setColour(h.colour, kBlack);
        c_.moveCursor(h.row, h.column);
        c_.write(line.substr(offset, h.length));
    }

    c_.setColour(kBlinkingGreen, kBlack);
    c_.moveCursor(kBlockRow, kBlockColumn);
    c_.write(one(glyph::kBlock));

    c_.setColour(kBrightWhite, kBlack);
    const auto put = [this](int row, int column, std::string_view text) {
        c_.moveCursor(row, column);
        c_.write(text);
    };
    put(kFrameTop, 1, one(glyph::kDoubleTopLeft));
    put(kFrameBottom, 1, one(glyph::kDoubleBottomLeft));
    put(kFrameTop, kColumns, one(glyph::kDoubleTopRight));
    put(kFrameBottom, kColumns, one(glyph::kDoubleBottomRight));
    const std::string edge(kColumns - 2, glyph::kDoubleHorizontal);
    put(kFrameTop, 2, edge);
    put(kFrameBottom, 2, edge);
    for (int row = kFrameTop + 1; row < kFrameBottom; ++row) {
        put(row, 1, one(glyph::kDoubleVertical));
        put(row, kColumns, one(glyph::kDoubleVertical));
    }

    // A key already waiting ends the program at once: the keyboard is not emptied first.
    if (c_.waitForKey().isEnd()) return kInputEndedStatus;
    return kExitStatus;
}

}  // namespace kw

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

// The notice with "@" where the language's name goes.
constexpr std::array<std::string_view, kNoticeLines> kNoticeTemplate = {
    " KALDERWINKLE - @ is completed.",
    "",
    "Thank you for playing! Every word",
    "you found today is one more step",
    "along the happy road of your @",
    "learning, a wonderful adventure.",
    "",
    "A little @ every day keeps",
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
    "",  // the prompt, made for the language's farewell
};

// The prompt before the farewell; a long farewell takes the short one, so that the prompt
// still ends before the blinking block.
constexpr std::string_view kPrompt = "Press any key - ";
constexpr std::string_view kShortPrompt = "Any key - ";

struct PickedWord {
    int line;
    std::string_view word;
    int colour;
};
// The words picked out, found in their lines wherever the language's name moves them.
constexpr std::array<PickedWord, 7> kPickedWords = {{
    {5, "adventure", kBlue},
    {0, "completed", kBlinking + kBrightWhite},
    {14, "letter", kLightBlue},
    {14, "milestone", kLightBlue},
    {18, "conversationalist", kYellow},
    {18, "speaks", kYellow},
    {17, "persistence", kBlinking + kLightBlue},
}};

std::string named(std::string_view line, std::string_view name) {
    std::string text(line);
    if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, name);
    return text;
}

// The column of the last visible character of a centred line.
int lastVisibleColumn(std::string_view line) {
    return centredColumn(static_cast<int>(line.size())) +
           static_cast<int>(line.find_last_not_of(' '));
}

}  // namespace

ClosingText closingText(const words::LanguageSet& language) {
    ClosingText text;
    text.title = " KALDERWINKLE - " + std::string(language.name) + " ";
    for (int i = 0; i < kNoticeLines; ++i)
        text.notice[i] = named(kNoticeTemplate[i], language.name);
    std::string& prompt = text.notice[kNoticeLines - 1];
    prompt = std::string(kPrompt) + std::string(language.farewell) + " ";
    if (lastVisibleColumn(prompt) >= kBlockColumn)
        prompt = std::string(kShortPrompt) + std::string(language.farewell) + " ";
    for (std::size_t k = 0; k < kPickedWords.size(); ++k) {
        const PickedWord& w = kPickedWords[k];
        const std::string& line = text.notice[w.line];
        text.highlights[k] = Highlight{
            w.line + kFirstNoticeRow,
            centredColumn(static_cast<int>(line.size())) + static_cast<int>(line.find(w.word)),
            static_cast<int>(w.word.size()), w.colour};
    }
    return text;
}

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
    c_.moveCursor(kTitleRow, centredColumn(static_cast<int>(text_.title.size())));
    c_.writeLine(text_.title);

    for (int i = 0; i < kNoticeLines; ++i) {
        const std::string_view line = text_.notice[i];
        c_.setColour(lineColour(i), kBlack);
        c_.moveCursor(i + kFirstNoticeRow, centredColumn(static_cast<int>(line.size())));
        c_.write(line);
    }

    // A highlight writes the notice's own characters again, so a word changes only its colour.
    for (const Highlight& h : text_.highlights) {
        const std::string_view line = text_.notice[h.row - kFirstNoticeRow];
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
    if (c_.waitForKey().isGameStop()) return kGameStoppedStatus;
    return kExitStatus;
}

}  // namespace kw

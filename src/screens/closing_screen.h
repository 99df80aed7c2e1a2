#pragma once
// The closing screen's text and layout, open to tests: the notice, the words picked out in it
// and the centring rule.

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "words/language_set.h"

namespace kw::closing {

constexpr int kNoticeLines = 21;
constexpr int kFirstNoticeRow = 5;  // line i stands on row i + 5
constexpr int kMaxLineLength = 38;
constexpr int kBlockRow = 25;
constexpr int kBlockColumn = 33;  // the blinking block after the prompt

struct Highlight {
    int row = 0;
    int column = 0;
    int length = 0;
    int colour = 0;
};

// The farewell in a language, in CP437: the title over it, its lines, and the words of it
// that are written again over themselves in other colours, in this order. Lines 1, 6, 10, 15,
// 16 and 19 stay blank; lines 17 and 18 sit inside the white frame; line 20 is the prompt,
// followed by the blinking block at (25, 33).
struct ClosingText {
    std::string title;
    std::array<std::string, kNoticeLines> notice;
    std::array<Highlight, 7> highlights;
};
ClosingText closingText(const words::LanguageSet& language);

// The column that centres a text of this length on the 40-column row: nearest((40 - length) / 2),
// a value half-way between two integers going to the even one.
int centredColumn(int length);

}  // namespace kw::closing

namespace kw {

// The farewell drawn over the play page; any key then ends the program.
class ClosingScreen {
public:
    explicit ClosingScreen(Console& console)
        : c_(console), text_(closing::closingText(words::defaultLanguageSet())) {}
    // The farewell names the language of the game.
    void setLanguage(const words::LanguageSet& language) { text_ = closing::closingText(language); }
    // Returns the exit status the program ends with once a key has come.
    int showClosingScreen();

    static constexpr int kExitStatus = 0;

private:
    Console& c_;
    closing::ClosingText text_;
};

}  // namespace kw

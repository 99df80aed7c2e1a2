#pragma once
// The closing screen's text and layout, open to tests: the notice, the words picked out in it
// and the centring rule.

#include <array>
#include <string_view>

#include "console/console.h"

namespace kw::closing {

constexpr int kNoticeLines = 21;
constexpr int kFirstNoticeRow = 5;  // line i stands on row i + 5
constexpr int kMaxLineLength = 38;
constexpr std::string_view kTitle = " KALDERWINKLE - French ";

// The farewell, in CP437. Lines 1, 6, 10, 15, 16 and 19 stay blank; line 17 and 18 sit inside
// the white frame; line 20 is the prompt, followed by the blinking block at (25, 33).
extern const std::array<std::string_view, kNoticeLines> kNotice;

struct Highlight {
    int row;
    int column;
    int length;
    int colour;
};
// Words of the notice written again over themselves in other colours, in this order.
extern const std::array<Highlight, 7> kHighlights;

// The column that centres a text of this length on the 40-column row: nearest((40 - length) / 2),
// a value half-way between two integers going to the even one.
int centredColumn(int length);

}  // namespace kw::closing

namespace kw {

// The farewell drawn over the play page; any key then ends the program.
class ClosingScreen {
public:
    explicit ClosingScreen(Console& console) : c_(console) {}
    // Returns the exit status the program ends with once a key has come.
    int showClosingScreen();

    static constexpr int kExitStatus = 0;

private:
    Console& c_;
};

}  // namespace kw

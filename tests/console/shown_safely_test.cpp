// Names from a command line, the environment or a file, as the program shows them in its
// messages: nothing in them can act on the terminal, and what is shown says which bytes there
// were.
#include "console/shown_safely.h"

#include <gtest/gtest.h>

#include <string>

namespace kw {
namespace {

TEST(ShownSafely, ControlsAndDirectionMarksAreWrittenOutAndEverythingElseReadsAsWritten) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"freneng.F2", "freneng.F2"},
        {"d\u00e9/\u00e9.F2", "d\u00e9/\u00e9.F2"},  // UTF-8 stays as its characters
        {"\U0001F600 \u4e2d", "\U0001F600 \u4e2d"},
        // Terminal escapes, NUL and DEL, and the backslash that the escapes start with.
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {"a\0b"s, "a\\x00b"},
        {"\x7f\\", "\\x7f\\x5c"},
        // 8-bit controls, lone and malformed bytes, overlong forms and surrogates.
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"\xe9t\xc3", "\\xe9t\\xc3"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        // Every mark that sets the direction of the text, among ordinary characters.
        {"gpj.\u202eF2", "gpj.\\u202eF2"},
        {"\u061c\u200e\u200f\u202a\u202b\u202c\u202d",
         "\\u061c\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d"},
        {"\u2066x\u2067y\u2068z\u2069", "\\u2066x\\u2067y\\u2068z\\u2069"},
        // Their neighbours are ordinary: a zero-width joiner, a narrow no-break space.
        {"\u200d\u202f\u2065", "\u200d\u202f\u2065"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownSafely(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace kw

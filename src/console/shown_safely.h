#pragma once
// Names typed on a command line come back in messages on the terminal, where a control byte in
// one would act on it. The program and the word file tool show them the same way.

#include <cstddef>
#include <string>
#include <string_view>

namespace kw {

// The text with every control byte (below 0x20, NUL among them, and 0x7f) written as \xNN,
// and the backslash too, so that what is shown cannot be mistaken for the escape of another
// byte. A name in UTF-8 still reads as written; a byte of 0x80 or more outside a well-formed
// sequence, and the control characters U+0080 to U+009F, which some terminals obey as 8-bit
// escapes, are written as \xNN too. The marks that set the direction of the text (see
// isBidiControl) are written as \uNNNN: in a terminal that lays text out both ways, one in a
// name would turn the rest of the line around.
// With `longest`, only so many characters of the text are shown (a byte written as \xNN
// counts as one), and "…" after them: a value anyone may write is quoted a few dozen long.
std::string shownSafely(std::string_view text, std::size_t longest = std::string_view::npos);

// Whether the code point is one of the marks that set or change the direction of the text
// around it: U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069.
bool isBidiControl(char32_t codePoint);

}  // namespace kw

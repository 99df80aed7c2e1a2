#pragma once
// Names typed on a command line come back in messages on the terminal, where a control byte in
// one would act on it. The program and the word file tool show them the same way, and so does
// the page, for what the address holds.

#include <cstddef>
#include <string>
#include <string_view>

namespace kw {

// The text with every control byte (below 0x20, and 0x7f) written as \xNN, and the backslash
// too, so that what is shown cannot be mistaken for the escape of another byte. A name in UTF-8
// still reads as written; a byte of 0x80 or more outside a well-formed sequence, the control
// characters U+0080 to U+009F, which some terminals obey as 8-bit escapes, and the characters
// that turn the text around them (below) are written as \xNN too, byte by byte.
// With `longest`, only so many characters of the text are shown, and "…" after them.
std::string shownSafely(std::string_view text, std::size_t longest = std::string_view::npos);

// Whether a code point acts on the text around it instead of showing: the controls (C0, DEL
// and C1), the marks, embeddings, overrides and isolates of the writing direction, which would
// show the rest of a message backwards, and the line and paragraph separators.
bool actsOnText(char32_t codePoint);

}  // namespace kw

#pragma once
// Names typed on a command line come back in messages on the terminal, where a control byte in
// one would act on it. The program and the word file tool show them the same way.

#include <string>
#include <string_view>

namespace kw {

// The text with every control byte (below 0x20, and 0x7f) written as \xNN, and the backslash
// too, so that what is shown cannot be mistaken for the escape of another byte. A name in UTF-8
// still reads as written; a byte of 0x80 or more outside a well-formed sequence, and the
// control characters U+0080 to U+009F, which some terminals obey as 8-bit escapes, are written
// as \xNN too.
std::string shownSafely(std::string_view text);

}  // namespace kw

#pragma once
// Texts read back from the record go to a terminal; the record is a file anyone can edit, so
// its texts are made safe first.

#include <string>
#include <string_view>

namespace kw::record {

// The UTF-8 text with every control character (C0, DEL, C1), every mark that sets the
// direction of the text and every malformed sequence replaced by U+FFFD, so that no byte of
// it can act on the terminal.
std::string printableUtf8(std::string_view text);

// The number of characters the text takes on a terminal, counting one per code point.
std::size_t displayLength(std::string_view utf8);

// The text padded with blanks to the given number of characters.
std::string padded(std::string_view utf8, std::size_t characters);

}  // namespace kw::record

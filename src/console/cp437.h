#pragma once
// The console's character set: code page 437, and its link to Unicode and UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kw::cp437 {

// The glyph of a CP437 code as a Unicode code point. Codes 1 to 31 and 127 are the PC's
// pictures (☺ ☻ ♥ … ⌂), never control characters; code 0 shows as a blank.
char32_t toUnicode(std::uint8_t code);

// The CP437 code of a Unicode code point, if the code page has it. Plain ASCII controls have
// no code here: a terminal's control bytes are keys, not glyphs.
std::optional<std::uint8_t> fromUnicode(char32_t codePoint);

// The code a typed character gives: the code page's text mapping only, codes 32 to 126 and 128
// to 255. The pictures of codes 1 to 31 and 127 (the arrow of 27, the note of 13 ...) type
// nothing, for those codes are the console's control keys: typed as pictures, a German
// keyboard's AltGr arrow would end the game as Esc does.
std::optional<std::uint8_t> typedCode(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// A CP437 text as UTF-8, one glyph per byte.
std::string toUtf8(std::string_view cp437Text);

// Decodes one UTF-8 sequence from the front of `bytes`. Returns the code point and the number
// of bytes used; nullopt with used = 0 when more bytes are needed, and U+FFFD with used >= 1 for
// a malformed sequence.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t used = 0;
};
std::optional<Decoded> decodeUtf8(std::string_view bytes);

// A UTF-8 text as CP437; nullopt when a character has no CP437 code. `badCharacter` then
// receives the first such code point.
std::optional<std::string> fromUtf8(std::string_view utf8, char32_t* badCharacter = nullptr);

}  // namespace kw::cp437

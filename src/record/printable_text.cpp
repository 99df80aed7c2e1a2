/*
 * Makes stored text fit to print on one line and measures it in characters. printableUtf8 takes
 * the text apart one code point at a time and writes each one back or replaces it; line breaks and
 * tabs are replaced as well.
 */
#include "record/printable_text.h"

#include "console/cp437.h"
#include "console/shown_safely.h"

namespace kw::record {

std::string printableUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        auto decoded = cp437::decodeUtf8(text);
        // A sequence cut short at the end of the text is as malformed as any other.
        if (!decoded) decoded = cp437::Decoded{U'\uFFFD', text.size()};
        char32_t codePoint = decoded->codePoint;
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) || isBidiControl(codePoint))
            codePoint = U'\uFFFD';
        cp437::appendUtf8(out, codePoint);
        text.remove_prefix(decoded->used);
    }
    return out;
}

std::size_t displayLength(std::string_view utf8) {
    std::size_t characters = 0;
    for (const char byte : utf8) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so "é" has length
        // 1.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
    }
    return characters;
}

std::string padded(std::string_view utf8, std::size_t characters) {
    std::string out(utf8);
    // Text already long enough comes back whole; nothing is cut.
    for (std::size_t length = displayLength(utf8); length < characters; ++length)
        out.push_back(' ');
    return out;
}

}  // namespace kw::record

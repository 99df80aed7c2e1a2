#include "console/shown_safely.h"

#include <cstddef>

namespace kw {

namespace {

void appendEscaped(std::string& shown, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0x0f]);
}

void appendCodePointEscaped(std::string& shown, char32_t point) {
    static constexpr char kHex[] = "0123456789abcdef";
    shown.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) shown.append(1, kHex[(point >> shift) & 0x0fU]);
}

// The well-formed UTF-8 sequence that starts the text: its length, or 0 when it starts with a
// byte that begins none, and its code point. Overlong forms, surrogates and code points above
// U+10FFFF are not well formed. The control characters U+0080 to U+009F count as not well
// formed too: some terminals act on them as on the escapes they stand for.
struct Sequence {
    std::size_t length = 0;
    char32_t point = 0;
};

Sequence wellFormed(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        point = lead & 0x1fU;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        point = lead & 0x0fU;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        point = lead & 0x07U;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0U) != 0x80) return {};
        point = (point << 6U) | (byte(i) & 0x3fU);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10ffff) return {};
    if (point >= 0xd800 && point <= 0xdfff) return {};
    if (point <= 0x9f) return {};
    return {length, point};
}

}  // namespace

bool isBidiControl(char32_t codePoint) {
    return codePoint == 0x061c || codePoint == 0x200e || codePoint == 0x200f ||
           (codePoint >= 0x202a && codePoint <= 0x202e) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

std::string shownSafely(std::string_view text, std::size_t longest) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t i = 0;
    for (std::size_t characters = 0; i < text.size(); ++characters) {
        if (characters == longest) {
            shown += "…";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const Sequence sequence = wellFormed(text.substr(i));
            if (sequence.length == 0) {
                appendEscaped(shown, byte);
                ++i;
                continue;
            }
            if (isBidiControl(sequence.point)) appendCodePointEscaped(shown, sequence.point);
            else shown.append(text.substr(i, sequence.length));
            i += sequence.length;
        } else if (byte < 0x20 || byte == 0x7f || byte == '\\') {
            appendEscaped(shown, byte);
            ++i;
        } else {
            shown += static_cast<char>(byte);
            ++i;
        }
    }
    return shown;
}

}  // namespace kw

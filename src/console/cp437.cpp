/*
 * Converts between one-byte codes, Unicode code points and UTF-8. Two constant tables answer code
 * to glyph, and a reverse map, filled from them through toUnicode on first use, answers the other
 * way. toUtf8 and fromUtf8 chain these steps character by character, with a single code point as
 * the link between byte forms. That map is the one piece of state built at run time, and it does
 * not change afterwards.
 */
#include "console/cp437.h"

#include <array>
#include <unordered_map>

namespace kw::cp437 {
namespace {

// Codes 0 to 31, 127 and 128 to 255; 32 to 126 are ASCII.
constexpr char32_t kLow[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by code minus 128: code 225 reads entry 97, U+00DF.
constexpr char32_t kHigh[128] = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
    static const auto table = [] {
        std::unordered_map<char32_t, std::uint8_t> t;
        // Stops at 1 because code 0 shows as a space too and would otherwise claim that key from
        // code 32.
        for (int code = 255; code >= 1; --code)
            t[toUnicode(static_cast<std::uint8_t>(code))] = static_cast<std::uint8_t>(code);
        t.erase(U' ');
        t[U' '] = 32;
        // Look-alikes that keyboards and fonts produce for the same glyphs.
        t[U'\u03B2'] = 225;  // β for ß
        // These extra keys work one way: U+03BC gives 230, but toUnicode(230) gives back U+00B5.
        t[U'\u03BC'] = 230;  // μ for µ
        t[U'\u2126'] = 234;  // Ω sign
        t[U'\u2208'] = 238;  // ∈ for ε
        t[U'\u03D5'] = 237;  // ϕ for φ
        return t;
    }();
    return table;
}

}  // namespace

char32_t toUnicode(std::uint8_t code) {
    if (code < 32) return kLow[code];
    // Must be caught before the last line, where 127 would index kHigh at -1.
    if (code == 127) return U'\u2302';
    if (code < 127) return static_cast<char32_t>(code);
    return kHigh[code - 128];
}

std::optional<std::uint8_t> fromUnicode(char32_t codePoint) {
    // Tested first, or the ASCII shortcut below would pass controls through as codes. So U+000D
    // gives nothing, while the note U+266A gives 13 from the table.
    if (codePoint < 32 || codePoint == 127) return std::nullopt;
    if (codePoint < 127) return static_cast<std::uint8_t>(codePoint);
    const auto& table = reverseTable();
    auto it = table.find(codePoint);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint8_t> typedCode(char32_t codePoint) {
    const auto code = fromUnicode(codePoint);
    // U+2190 shows the difference from fromUnicode, which finds 27 for it; here it is refused.
    if (!code || *code < 32 || *code == 127) return std::nullopt;
    return code;
}

// Expects a code point of at most 0x10FFFF and does not check it.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+2588 comes out as E2 96 88: the top 4 bits, then two groups of 6.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string toUtf8(std::string_view text) {
    std::string out;
    // A starting size between one byte for ASCII and three for box drawing; longer output just
    // makes the string grow.
    out.reserve(text.size() * 2);
    for (char c : text) appendUtf8(out, toUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

std::optional<Decoded> decodeUtf8(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto b0 = static_cast<std::uint8_t>(bytes[0]);
    if (b0 < 0x80) return Decoded{b0, 1};
    std::size_t need = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 4;
        cp = b0 & 0x07;
    } else {
        // A stray continuation byte or F8 to FF cannot start a sequence. One byte is used up so
        // that the caller moves on.
        return Decoded{U'\uFFFD', 1};
    }
    for (std::size_t i = 1; i < need; ++i) {
        // Bytes already present are checked before more are asked for, so E2 followed by 'A' is
        // malformed at once instead of waiting for a third byte.
        if (i >= bytes.size()) return std::nullopt;
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // The offending byte is left unused, as it may start the next character: for E2 41, one
        // byte is used and 'A' is decoded next.
        if ((b & 0xC0) != 0x80) return Decoded{U'\uFFFD', i};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest value that needs each length, indexed by need. C0 80 decodes to 0, below 0x80, and
    // is rejected as overlong.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return Decoded{U'\uFFFD', need};
    return Decoded{cp, need};
}

std::optional<std::string> fromUtf8(std::string_view utf8, char32_t* badCharacter) {
    std::string out;
    while (!utf8.empty()) {
        auto d = decodeUtf8(utf8);
        // A sequence cut off at the end of the text can never be completed here, so it counts as
        // malformed. U+FFFD has no code, so both cases end the conversion.
        char32_t cp = d ? d->codePoint : U'\uFFFD';
        std::size_t used = d ? d->used : utf8.size();
        auto code = fromUnicode(cp);
        if (!code) {
            // Left untouched on success. For malformed input it receives U+FFFD, not the raw
            // bytes.
            if (badCharacter) *badCharacter = cp;
            return std::nullopt;
        }
        out.push_back(static_cast<char>(*code));
        utf8.remove_prefix(used);
    }
    return out;
}

}  // namespace kw::cp437

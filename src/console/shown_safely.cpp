#include "console/shown_safely.h"

namespace kw {

std::string shownSafely(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || byte == '\\') {
            shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0x0f]);
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace kw

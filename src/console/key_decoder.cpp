#include "console/key_decoder.h"

#include "console/cp437.h"

namespace kw {
namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than this without its final byte is junk, not a key still arriving.
constexpr std::size_t kLongestSequence = 32;

// The number-and-tilde keys of the VT220 family (ESC [ n ~), rxvt's ^ $ @ forms included.
std::optional<std::uint8_t> tildeKey(int n) {
    switch (n) {
        case 1: case 7: return scan::kHome;
        case 2: return scan::kInsert;
        case 3: return scan::kDelete;
        case 4: case 8: return scan::kEnd;
        case 5: return scan::kPageUp;
        case 6: return scan::kPageDown;
        case 11: case 12: case 13: case 14: case 15:
            return static_cast<std::uint8_t>(scan::kF1 + (n - 11));
        case 17: case 18: case 19: case 20: case 21:
            return static_cast<std::uint8_t>(scan::kF1 + 5 + (n - 17));
        case 23: return scan::kF11;
        case 24: return scan::kF12;
        default: return std::nullopt;
    }
}

// The final letter of a CSI or SS3 key (arrows, Home, End, F1 to F4, Shift+Tab).
std::optional<std::uint8_t> letterKey(char c) {
    switch (c) {
        case 'A': case 'a': return scan::kUp;
        case 'B': case 'b': return scan::kDown;
        case 'C': case 'c': return scan::kRight;
        case 'D': case 'd': return scan::kLeft;
        case 'H': return scan::kHome;
        case 'F': return scan::kEnd;
        case 'P': case 'Q': case 'R': case 'S': return static_cast<std::uint8_t>(scan::kF1 + (c - 'P'));
        case 'Z': return scan::kShiftTab;
        default: return std::nullopt;
    }
}

bool isParameter(char c) { return c >= 0x30 && c <= 0x3f; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2f; }
bool isFinal(char c) { return c >= 0x40 && c <= 0x7e; }

// The first number of a parameter string such as "5", "1;5" or "" (none: -1).
int firstNumber(std::string_view params) {
    int n = -1;
    for (char c : params) {
        if (c < '0' || c > '9') break;
        n = (n < 0 ? 0 : n) * 10 + (c - '0');
        if (n > 1000) return -1;
    }
    return n;
}

}  // namespace

KeyDecoder::KeyDecoder(double escTimeoutSeconds) : escTimeout_(escTimeoutSeconds) {}

void KeyDecoder::addSequence(std::string_view bytes, std::uint8_t scanCode) {
    if (bytes.size() < 2 || bytes[0] != kEsc || bytes.size() > kLongestSequence) return;
    for (Entry& e : table_) {
        if (e.bytes == bytes) {
            e.scanCode = scanCode;
            return;
        }
    }
    table_.push_back(Entry{std::string(bytes), scanCode});
}

void KeyDecoder::feed(std::string_view bytes, double now, KeyQueue& keys) {
    // Bytes held since before the timeout are settled first: what arrives now cannot belong
    // to them.
    run(now, keys);
    buffer_.append(bytes);
    run(now, keys);
}

void KeyDecoder::tick(double now, KeyQueue& keys) { run(now, keys); }

std::optional<double> KeyDecoder::deadline() const {
    if (!heldSince_) return std::nullopt;
    return *heldSince_ + escTimeout_;
}

void KeyDecoder::run(double now, KeyQueue& keys) {
    while (!buffer_.empty()) {
        if (decodeOne(keys) == Step::consumed) {
            heldSince_.reset();
            continue;
        }
        if (!heldSince_) heldSince_ = now;
        if (now < *heldSince_ + escTimeout_) return;
        // Nothing completed the held bytes in time: a terminal's string that was waiting for a
        // longer one it begins is taken as it stands (and so is what follows it); Esc alone is
        // the Esc key, and a sequence cut short is dropped whole rather than typed as letters.
        while (!buffer_.empty() && decodeOne(keys, true) == Step::consumed) {
        }
        if (buffer_.size() == 1 && buffer_[0] == kEsc) keys.pushCharacter(27);
        buffer_.clear();
    }
    heldSince_.reset();
}

KeyDecoder::Step KeyDecoder::decodeOne(KeyQueue& keys, bool settle) {
    const auto b = static_cast<std::uint8_t>(buffer_[0]);
    if (b == 0x1b) return decodeEscape(keys, settle);
    if (b >= 0x80) {
        const auto d = cp437::decodeUtf8(buffer_);
        if (!d) return Step::incomplete;
        if (auto code = cp437::fromUnicode(d->codePoint)) keys.pushCharacter(*code);
        buffer_.erase(0, d->used);
        return Step::consumed;
    }
    switch (b) {
        case 0x7f: case 0x08: keys.pushCharacter(8); break;
        case 0x0d: case 0x0a: keys.pushCharacter(13); break;
        case 0x09: keys.pushCharacter(9); break;
        default:
            // Other control bytes are no characters of the console; printable ASCII is itself.
            if (b >= 0x20) keys.pushCharacter(b);
            break;
    }
    buffer_.erase(0, 1);
    return Step::consumed;
}

KeyDecoder::Step KeyDecoder::decodeEscape(KeyQueue& keys, bool settle) {
    const std::string_view buf = buffer_;
    if (buf.size() == 1) return Step::incomplete;

    // The terminal's own strings come first.
    const Entry* match = nullptr;
    bool longerPossible = false;
    for (const Entry& e : table_) {
        if (buf.substr(0, e.bytes.size()) == e.bytes) {
            if (!match || e.bytes.size() > match->bytes.size()) match = &e;
        } else if (e.bytes.substr(0, buf.size()) == buf) {
            longerPossible = true;
        }
    }
    // The longest string wins: one that begins another waits until the longer one is complete
    // or cannot be.
    if (longerPossible && !settle) return Step::incomplete;
    if (match) {
        const std::uint8_t code = match->scanCode;
        buffer_.erase(0, match->bytes.size());
        keys.pushExtended(code);
        return Step::consumed;
    }

    auto swallow = [&](std::size_t n) {
        buffer_.erase(0, n);
        return Step::consumed;
    };
    auto emit = [&](std::optional<std::uint8_t> code, std::size_t n) {
        if (code) keys.pushExtended(*code);
        return swallow(n);
    };

    const char second = buf[1];
    if (second == '[') {
        // The linux console's F1 to F5: ESC [ [ A to E.
        if (buf.size() >= 3 && buf[2] == '[') {
            if (buf.size() < 4) return Step::incomplete;
            const char c = buf[3];
            if (c >= 'A' && c <= 'E') return emit(static_cast<std::uint8_t>(scan::kF1 + (c - 'A')), 4);
            return swallow(4);
        }
        std::size_t i = 2;
        while (i < buf.size() && isParameter(buf[i])) ++i;
        const std::string_view params = buf.substr(2, i - 2);
        // rxvt ends shifted keys with '$', which is otherwise an intermediate byte.
        if (i < buf.size() && buf[i] == '$' && !params.empty()) return emit(tildeKey(firstNumber(params)), i + 1);
        while (i < buf.size() && isIntermediate(buf[i])) ++i;
        if (i >= buf.size()) return i > kLongestSequence ? swallow(i) : Step::incomplete;
        const char final = buf[i];
        if (!isFinal(final)) return swallow(i);  // broken off by a control byte: drop the start
        const bool privateForm = !params.empty() && (params[0] < '0' || params[0] > ';');
        if (privateForm) return swallow(i + 1);  // mouse reports and the like
        if (final == '~' || final == '^' || final == '@') return emit(tildeKey(firstNumber(params)), i + 1);
        return emit(letterKey(final), i + 1);
    }
    if (second == 'O') {
        std::size_t i = 2;
        while (i < buf.size() && isParameter(buf[i])) ++i;
        if (i >= buf.size()) return i > kLongestSequence ? swallow(i) : Step::incomplete;
        const char final = buf[i];
        if (!isFinal(final)) return swallow(i);
        // The keypad in application mode sends its characters this way.
        if (final == 'M') {
            keys.pushCharacter(13);
            return swallow(i + 1);
        }
        if (final >= 'j' && final <= 'y') {
            keys.pushCharacter(static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']));
            return swallow(i + 1);
        }
        return emit(letterKey(final), i + 1);
    }
    if (second == kEsc) return swallow(1);  // Alt with a key that itself starts with Esc
    // Esc and one more byte at once is Alt with a key: not a key of the console.
    return swallow(2);
}

}  // namespace kw

#include "console/key_decoder.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"

namespace kw {
namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than this without its final byte is junk, not a key still arriving.
constexpr std::size_t kLongestSequence = 32;

// The number-and-tilde keys of the VT220 family (ESC [ n ~), rxvt's ^ $ @ forms included.
std::optional<std::uint8_t> tildeKey(int n) {
    switch (n) {
        case 1:
        case 7:
            return scan::kHome;
        case 2:
            return scan::kInsert;
        case 3:
            return scan::kDelete;
        case 4:
        case 8:
            return scan::kEnd;
        case 5:
            return scan::kPageUp;
        case 6:
            return scan::kPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<std::uint8_t>(scan::kF1 + (n - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<std::uint8_t>(scan::kF1 + 5 + (n - 17));
        case 23:
            return scan::kF11;
        case 24:
            return scan::kF12;
        // The linux console sends Shift+F1 to Shift+F8 as F13 to F20.
        case 25:
        case 26:
        case 28:
        case 29:
        case 31:
        case 32:
        case 33:
        case 34:
            return scan::kModifiedKey;
        default:
            return std::nullopt;
    }
}

// The final letter of a CSI or SS3 key (arrows, Home, End, F1 to F4, Shift+Tab).
std::optional<std::uint8_t> letterKey(char c) {
    switch (c) {
        case 'A':
            return scan::kUp;
        case 'B':
            return scan::kDown;
        case 'C':
            return scan::kRight;
        case 'D':
            return scan::kLeft;
        // rxvt's arrows with Shift (after CSI) or Ctrl (after SS3).
        case 'a':
        case 'b':
        case 'c':
        case 'd':
            return scan::kModifiedKey;
        case 'H':
            return scan::kHome;
        case 'F':
            return scan::kEnd;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return static_cast<std::uint8_t>(scan::kF1 + (c - 'P'));
        case 'Z':
            return scan::kShiftTab;
        default:
            return std::nullopt;
    }
}

bool isParameter(char c) {
    return c >= 0x30 && c <= 0x3f;
}
bool isIntermediate(char c) {
    return c >= 0x20 && c <= 0x2f;
}
bool isFinal(char c) {
    return c >= 0x40 && c <= 0x7e;
}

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

// The modifier of a parameter string such as "1;5" (xterm: 1 + Shift 1, Alt 2, Ctrl 4); 1 for
// none.
int modifierOf(std::string_view params) {
    const std::size_t semicolon = params.find(';');
    if (semicolon == std::string_view::npos) return 1;
    const int n = firstNumber(params.substr(semicolon + 1));
    return n < 0 ? 1 : n;
}

// The key a sequence names, as delivered: with a modifier it is another key altogether.
std::optional<std::uint8_t> withModifier(std::optional<std::uint8_t> key, bool modified) {
    if (key && modified) return scan::kModifiedKey;
    return key;
}

// What a byte sent on its own is as a key: the code of a one-character key, or none. Esc, which
// may begin a sequence, and the signal keys are dealt with before this is asked.
std::optional<std::uint8_t> singleByteKey(std::uint8_t b) {
    switch (b) {
        case 0x7f:
        case 0x08:
            return kBackspaceCode;  // terminals send either for Backspace
        // Ctrl-Space: a lone zero would read as the start of an extended key.
        case 0x00:
            return std::nullopt;
        default:
            return b < 0x80 ? std::optional<std::uint8_t>(b) : std::nullopt;
    }
}

// A character sent as UTF-8 is typed as its CP437 code only when that is a printable code: the
// pictures CP437 shows for the control codes (the arrow of Esc, the dot of Backspace) must not
// act as those keys.
bool glyphGivesCode(std::uint8_t code) {
    return code >= 0x20 && code != 0x7f;
}

}  // namespace

namespace {

// The rule itself, asked of each of the 256 codes once (isTypableCode keeps the answers).
bool typableByRule(std::uint8_t code) {
    // The one-character keys the game takes as commands, never as letters.
    if (code == kBackspaceCode || code == kTabCode || code == kEscapeCode) return false;
    for (std::uint8_t b : kUsualSignalBytes)
        if (code == b) return false;
    for (int b = 0; b < 0x80; ++b) {
        if (b == kEsc) continue;
        const bool isSignal = std::find(kUsualSignalBytes.begin(), kUsualSignalBytes.end(), b) !=
                              kUsualSignalBytes.end();
        if (!isSignal && singleByteKey(static_cast<std::uint8_t>(b)) == code) return true;
    }
    return glyphGivesCode(code) && cp437::fromUnicode(cp437::toUnicode(code)) == code;
}

}  // namespace

// Asked for every character of every record as a word file is opened: the answers are worked
// out once, where working each out again held the browser's start up on a slow phone.
bool isTypableCode(std::uint8_t code) {
    static const std::array<bool, 256> kTypable = [] {
        std::array<bool, 256> typable{};
        for (int c = 0; c < 256; ++c) typable[c] = typableByRule(static_cast<std::uint8_t>(c));
        return typable;
    }();
    return kTypable[code];
}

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

void KeyDecoder::tick(double now, KeyQueue& keys) {
    run(now, keys);
}

void KeyDecoder::setSignalByte(SignalKey key, std::optional<std::uint8_t> byte) {
    signalBytes_[static_cast<std::size_t>(key)] = byte;
}

std::optional<SignalKey> KeyDecoder::takeSignal() {
    const std::optional<SignalKey> signal = pendingSignal_;
    pendingSignal_.reset();
    return signal;
}

std::optional<SignalKey> KeyDecoder::signalOf(char byte) const {
    for (std::size_t k = 0; k < signalBytes_.size(); ++k)
        if (signalBytes_[k] == static_cast<std::uint8_t>(byte)) return static_cast<SignalKey>(k);
    return std::nullopt;
}

std::optional<double> KeyDecoder::deadline() const {
    if (!heldSince_) return std::nullopt;
    return *heldSince_ + escTimeout_;
}

void KeyDecoder::run(double now, KeyQueue& keys) {
    while (!buffer_.empty() && !pendingSignal_) {
        if (decodeOne(keys) == Step::consumed) {
            heldSince_.reset();
            continue;
        }
        if (!heldSince_) heldSince_ = now;
        if (now < *heldSince_ + escTimeout_) return;
        // Nothing completed the held bytes in time: a terminal's string that was waiting for a
        // longer one it begins is taken as it stands (and so is what follows it); Esc alone is
        // the Esc key, and a sequence cut short is dropped whole rather than typed as letters.
        while (!buffer_.empty() && !pendingSignal_ && decodeOne(keys, true) == Step::consumed) {
        }
        if (pendingSignal_) break;
        if (buffer_.size() == 1 && buffer_[0] == kEsc) keys.pushCharacter(kEscapeCode);
        buffer_.clear();
    }
    heldSince_.reset();
}

KeyDecoder::Step KeyDecoder::decodeOne(KeyQueue& keys, bool settle) {
    const auto b = static_cast<std::uint8_t>(buffer_[0]);
    if (auto signal = signalOf(buffer_[0])) {
        pendingSignal_ = signal;
        buffer_.erase(0, 1);
        return Step::consumed;
    }
    if (b == 0x1b) return decodeEscape(keys, settle);
    if (b >= 0x80) {
        const auto d = cp437::decodeUtf8(buffer_);
        if (!d) return Step::incomplete;
        const auto code = cp437::fromUnicode(d->codePoint);
        if (code && glyphGivesCode(*code)) keys.pushCharacter(*code);
        buffer_.erase(0, d->used);
        return Step::consumed;
    }
    // Ctrl with a letter sends codes 1 to 26 and the like: each is a one-character key.
    if (auto code = singleByteKey(b)) keys.pushCharacter(*code);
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
            if (c >= 'A' && c <= 'E')
                return emit(static_cast<std::uint8_t>(scan::kF1 + (c - 'A')), 4);
            return swallow(4);
        }
        // Esc and '[' with nothing after them in time is Alt with '['.
        if (settle && buf.size() == 2) return emit(scan::kModifiedKey, 2);
        std::size_t i = 2;
        while (i < buf.size() && isParameter(buf[i])) ++i;
        const std::string_view params = buf.substr(2, i - 2);
        // rxvt ends shifted keys with '$', which is otherwise an intermediate byte.
        if (i < buf.size() && buf[i] == '$' && !params.empty())
            return emit(withModifier(tildeKey(firstNumber(params)), true), i + 1);
        while (i < buf.size() && isIntermediate(buf[i])) ++i;
        if (i >= buf.size()) return i > kLongestSequence ? swallow(i) : Step::incomplete;
        const char final = buf[i];
        if (!isFinal(final)) return swallow(i);  // broken off by a control byte: drop the start
        const bool privateForm = !params.empty() && (params[0] < '0' || params[0] > ';');
        if (privateForm) return swallow(i + 1);  // mouse reports and the like
        const bool modified = modifierOf(params) > 1;
        if (final == '~') return emit(withModifier(tildeKey(firstNumber(params)), modified), i + 1);
        // rxvt's Ctrl (^) and Ctrl+Shift (@) forms of the same keys.
        if (final == '^' || final == '@')
            return emit(withModifier(tildeKey(firstNumber(params)), true), i + 1);
        return emit(withModifier(letterKey(final), modified), i + 1);
    }
    if (second == 'O') {
        if (settle && buf.size() == 2) return emit(scan::kModifiedKey, 2);  // Alt with 'O'
        std::size_t i = 2;
        while (i < buf.size() && isParameter(buf[i])) ++i;
        if (i >= buf.size()) return i > kLongestSequence ? swallow(i) : Step::incomplete;
        const char final = buf[i];
        if (!isFinal(final)) return swallow(i);
        // Some terminals put a modifier between SS3 and the final byte ("ESC O 2 P").
        const std::string_view params = buf.substr(2, i - 2);
        if (firstNumber(params) > 1 || modifierOf(params) > 1)
            return emit(scan::kModifiedKey, i + 1);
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
    // A signal key keeps its job even with Alt held: the Esc before it is dropped.
    if (signalOf(second)) return swallow(1);
    if (second == kEsc) {
        // Alt with Esc, or Alt with a key that itself begins with Esc (rxvt's Alt+PgUp is
        // Esc Esc [ 5 ~): the key that follows is decoded, and delivered as another key.
        if (buf.size() == 2) return settle ? emit(scan::kModifiedKey, 2) : Step::incomplete;
        if (buf[2] == kEsc) return emit(scan::kModifiedKey, 2);
        buffer_.erase(0, 1);
        KeyQueue inner;
        if (decodeEscape(inner, settle) == Step::incomplete) {
            buffer_.insert(0, 1, kEsc);
            return Step::incomplete;
        }
        if (!inner.empty()) keys.pushExtended(scan::kModifiedKey);
        return Step::consumed;
    }
    // Alt with a character sent as UTF-8.
    if (static_cast<std::uint8_t>(second) >= 0x80) {
        const auto d = cp437::decodeUtf8(buf.substr(1));
        if (!d) return settle ? swallow(buf.size()) : Step::incomplete;
        return emit(scan::kModifiedKey, 1 + d->used);
    }
    // Esc and one more byte at once is Alt with that key.
    return emit(scan::kModifiedKey, 2);
}

}  // namespace kw

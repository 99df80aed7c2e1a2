// Raw terminal bytes into the key decoder, cut into pieces that arrive at fuzzed times. The
// same bytes fed in one piece at one instant must give the same keys, every key must be in a
// PC form, and once time has passed nothing may stay held back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

using kw::KeyDecoder;
using kw::KeyQueue;

void check(bool ok) {
    if (!ok) std::abort();
}

// A terminal's own strings, as terminfo gives them, so that the table path is fuzzed too; one
// more may come from the input.
KeyDecoder makeDecoder(std::string_view extra) {
    KeyDecoder d;
    if (!extra.empty()) d.addSequence(extra, kw::scan::kInsert);
    d.addSequence("\x1b[11~", kw::scan::kF1);
    d.addSequence("\x1bOP", kw::scan::kF1);
    d.addSequence("\x1b[5~", kw::scan::kPageUp);
    d.addSequence("\x1b[6;5~", kw::scan::kPageDown);
    d.addSequence("\x1b[[A", kw::scan::kF1);
    d.addSequence("\x1bx", kw::scan::kF12);
    d.addSequence(extra, kw::scan::kDelete);  // a later string for the same bytes wins
    return d;
}

void take(KeyQueue& keys, std::vector<std::string>& out) {
    for (std::string k = keys.poll().pcForm(); !k.empty(); k = keys.poll().pcForm()) {
        check(k.size() == 1 || (k.size() == 2 && k[0] == '\0'));
        out.push_back(k);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A first byte below 8 gives the length of a string of the terminal's own that follows.
    // Then each piece: a control byte (low 3 bits + 1 bytes follow, high 5 bits the pause
    // before them in milliseconds), then its bytes.
    std::string_view extra;
    std::size_t i = 0;
    if (size > 0 && data[0] < 8) {
        const std::size_t n = std::min<std::size_t>(data[0], size - 1);
        extra = std::string_view(reinterpret_cast<const char*>(data + 1), n);
        i = 1 + n;
    }
    KeyDecoder pieces = makeDecoder(extra);
    KeyQueue keys;
    std::vector<std::string> piecewise;
    double now = 0;
    std::string all;
    bool sameInstant = true;
    while (i < size) {
        const std::uint8_t control = data[i++];
        const std::size_t n = std::min<std::size_t>((control & 7u) + 1, size - i);
        const double pause = (control >> 3) / 1000.0;
        if (pause > 0) sameInstant = false;
        now += pause;
        if (control >> 3 == 31) {
            pieces.tick(now, keys);
        }
        const std::string_view bytes(reinterpret_cast<const char*>(data + i), n);
        pieces.feed(bytes, now, keys);
        all.append(bytes);
        i += n;
        take(keys, piecewise);
        if (auto deadline = pieces.deadline()) check(*deadline >= now);
    }
    pieces.tick(now + 1, keys);
    take(keys, piecewise);
    check(!pieces.deadline());

    if (sameInstant) {
        KeyDecoder whole = makeDecoder(extra);
        std::vector<std::string> atOnce;
        whole.feed(all, 0, keys);
        take(keys, atOnce);
        whole.tick(1, keys);
        take(keys, atOnce);
        check(!whole.deadline());
        // The queue drops keys beyond its capacity; compare only what one feed can hold.
        if (atOnce.size() < KeyQueue::kCapacity) check(atOnce == piecewise);
    }
    return 0;
}

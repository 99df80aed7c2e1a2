#pragma once
// Turns the bytes a terminal sends into keys in the PC forms. Pure: bytes and the time they
// arrived go in, keys come out into a KeyQueue, so every sequence and the lone-Esc timeout can
// be tested without a terminal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace kw {

class KeyDecoder {
public:
    // A lone Esc is only known for one once nothing has followed it for this long.
    static constexpr double kDefaultEscTimeout = 0.025;

    explicit KeyDecoder(double escTimeoutSeconds = kDefaultEscTimeout);

    // Teaches the decoder a terminal's own string for an extended key (from its terminfo entry).
    // Only strings that begin with Esc are taken; a later string for the same bytes wins.
    void addSequence(std::string_view bytes, std::uint8_t scanCode);

    // Bytes read from the terminal at time `now` (seconds on any monotonic clock).
    void feed(std::string_view bytes, double now, KeyQueue& keys);
    // Time has passed with nothing read: an incomplete sequence older than the timeout is
    // settled (a lone Esc becomes key 27, anything else is dropped).
    void tick(double now, KeyQueue& keys);
    // When the bytes held back will be settled by `tick`; empty when none are held.
    std::optional<double> deadline() const;

private:
    enum class Step { consumed, incomplete };
    // `settle`: the timeout has passed, so nothing more will complete the bytes held.
    Step decodeOne(KeyQueue& keys, bool settle = false);
    Step decodeEscape(KeyQueue& keys, bool settle);
    void run(double now, KeyQueue& keys);

    struct Entry {
        std::string bytes;
        std::uint8_t scanCode;
    };
    std::vector<Entry> table_;
    std::string buffer_;
    double escTimeout_;
    std::optional<double> heldSince_;
};

}  // namespace kw

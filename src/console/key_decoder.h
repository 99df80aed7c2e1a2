#pragma once
// Turns the bytes a terminal sends into keys in the PC forms. Pure: bytes and the time they
// arrived go in, keys come out into a KeyQueue, so every sequence and the lone-Esc timeout can
// be tested without a terminal.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace kw {

// The keys a terminal turns into signals when it is the game's own: Ctrl-C, Ctrl-\ and Ctrl-Z.
// Their bytes reach the decoder only when the terminal does not (it is not the game's
// controlling terminal), and they are then handed to the session to act on, never typed.
enum class SignalKey : std::uint8_t { interrupt, quit, suspend };
inline constexpr int kSignalKeys = 3;
// The bytes those keys send unless the terminal's settings say otherwise.
inline constexpr std::array<std::uint8_t, kSignalKeys> kUsualSignalBytes{3, 28, 26};

// Whether a player can type this code as a letter: some key gives it as a one-character key
// (with the usual signal keys), and it is none of Backspace, Tab and Esc, which are never
// letters. A word holding any other code can never be finished. Built from the decoder's own
// rules, so that the two cannot drift apart.
bool isTypableCode(std::uint8_t code);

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

    // The byte that a signal key sends, or none when the terminal has it switched off.
    void setSignalByte(SignalKey key, std::optional<std::uint8_t> byte);
    // A signal key met in the bytes fed. Decoding stops behind it until it has been taken, so
    // that the keys typed after it are not read before the session has acted on it.
    std::optional<SignalKey> takeSignal();

private:
    enum class Step { consumed, incomplete };
    // `settle`: the timeout has passed, so nothing more will complete the bytes held.
    Step decodeOne(KeyQueue& keys, bool settle = false);
    Step decodeEscape(KeyQueue& keys, bool settle);
    void run(double now, KeyQueue& keys);
    std::optional<SignalKey> signalOf(char byte) const;

    struct Entry {
        std::string bytes;
        std::uint8_t scanCode;
    };
    std::vector<Entry> table_;
    std::string buffer_;
    double escTimeout_;
    std::optional<double> heldSince_;
    std::array<std::optional<std::uint8_t>, kSignalKeys> signalBytes_{
        kUsualSignalBytes[0], kUsualSignalBytes[1], kUsualSignalBytes[2]};
    std::optional<SignalKey> pendingSignal_;
};

}  // namespace kw

#pragma once
// The keyboard queue: keys wait here in typing order until `pollKey` takes them, each a
// character or an extended key. Scripts and tests write keys in the PC forms: one CP437
// character, or NUL followed by a scan code for an extended key.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/key.h"

namespace kw {

// The two-character text of an extended key.
inline std::string extendedKey(std::uint8_t scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

class KeyQueue {
public:
    static constexpr std::size_t kCapacity =
        256;  // further keys are dropped, as a full PC buffer did
    static constexpr int kSoftKeys = 10;
    static constexpr std::size_t kSoftKeyLength = 15;

    // An ordinary key: one CP437 character.
    void pushCharacter(std::uint8_t code);
    // An extended key. F1 to F10 with a text deliver that text, one character per poll,
    // before any later key.
    void pushExtended(std::uint8_t scanCode);
    // A key in either PC form ("a", or NUL + scan code).
    void push(std::string_view pcForm);

    // Never waits: no key (Key::Kind::none) when none waits.
    Key poll();
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    void clear() { keys_.clear(); }
    // Counts every key that has ever been pushed; a pause uses it to see that a key came.
    std::uint64_t arrivals() const { return arrivals_; }

    // Function key n (1 to 10) gets the first 15 characters of the text. False when n is out of
    // range.
    bool assignSoftKey(int n, std::string_view text);
    const std::string& softKey(int n) const { return softKeys_[n - 1]; }

private:
    void enqueue(Key key);

    std::deque<Key> keys_;
    std::array<std::string, kSoftKeys> softKeys_{};
    std::uint64_t arrivals_ = 0;
};

}  // namespace kw

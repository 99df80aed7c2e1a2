#pragma once
// A key as the game receives it: one CP437 character, or an extended key with its scan code.

#include <cstdint>
#include <string>

namespace kw {

// Scan codes of the extended keys the terminal can deliver.
namespace scan {
constexpr std::uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPageUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPageDown = 81;
constexpr std::uint8_t kInsert = 82;
constexpr std::uint8_t kDelete = 83;
constexpr std::uint8_t kShiftTab = 15;
// Alt with any key, and Shift, Ctrl or Alt with an extended key: each is an extended key of its
// own on the PC keyboard, none of them one the game knows. They share this one code, so that no
// such key can be taken for the plain key it was pressed with.
constexpr std::uint8_t kModifiedKey = 255;
}  // namespace scan

// Character codes the game gives a meaning of their own.
constexpr std::uint8_t kBackspaceCode = 8;
constexpr std::uint8_t kTabCode = 9;
constexpr std::uint8_t kEscapeCode = 27;

struct Key {
    // `gameStop`: no key will come to this game again (a script has run out, or the page asked
    // for a new game).
    enum class Kind { none, character, extended, gameStop };
    Kind kind = Kind::none;
    std::uint8_t code = 0;  // the character's CP437 code, or the extended key's scan code

    static constexpr Key character(std::uint8_t c) { return Key{Kind::character, c}; }
    static constexpr Key extended(std::uint8_t scanCode) { return Key{Kind::extended, scanCode}; }

    static constexpr Key gameStop() { return Key{Kind::gameStop, 0}; }

    bool isNone() const { return kind == Kind::none; }
    bool isGameStop() const { return kind == Kind::gameStop; }
    bool isCharacter() const { return kind == Kind::character; }
    bool isExtended(std::uint8_t scanCode) const {
        return kind == Kind::extended && code == scanCode;
    }
    bool isCharacter(std::uint8_t c) const { return kind == Kind::character && code == c; }
    // The PC form back: the text the keyboard queue and the scripts use.
    std::string pcForm() const {
        if (kind == Kind::character) return std::string(1, static_cast<char>(code));
        if (kind == Kind::extended) return std::string{'\0', static_cast<char>(code)};
        return {};
    }
    friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace kw

#pragma once
// The case of a language's letters: which letters are pairs of one capital and one small
// letter. A typed key is folded to the case of the letter the word expects, so that a player
// may type a letter in either case.

#include <cstdint>
#include <span>

#include "words/language_set.h"

namespace kw::words {

class LetterCase {
public:
    // A to Z with a to z always; the language's accented pairs beside them.
    explicit LetterCase(std::span<const CasePair> accentedPairs = {})
        : accentedPairs_(accentedPairs) {}

    char toLower(char c) const {
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c + ('a' - 'A'));
        for (const CasePair& pair : accentedPairs_)
            if (code(c) == pair.upper) return static_cast<char>(pair.lower);
        return c;
    }
    char toUpper(char c) const {
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - ('a' - 'A'));
        for (const CasePair& pair : accentedPairs_)
            if (code(c) == pair.lower) return static_cast<char>(pair.upper);
        return c;
    }

    // The typed key in the case of the expected letter. Keys fold to small letters when the
    // expected code is above 96 and to capitals otherwise, except that an accented capital of
    // a pair, whose code is above 96 too, asks for capitals. Without accented pairs that is
    // the rule A to Z have always had, and a hyphen or a blank in a word folds as it did.
    char foldToCaseOf(char typed, char expected) const {
        if (isCapital(expected) || code(expected) <= 96) return toUpper(typed);
        return toLower(typed);
    }

private:
    static std::uint8_t code(char c) { return static_cast<std::uint8_t>(c); }
    bool isCapital(char c) const { return toLower(c) != c; }

    std::span<const CasePair> accentedPairs_;
};

}  // namespace kw::words

#pragma once
// The small numeric rules of start-up and word choice, kept apart so that their edge cases
// can be checked on their own.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "words/word_file_record.h"

namespace kw::words {

// Only these word lengths can give a hidden row of 16 to 18 characters.
inline constexpr int kShortestPlayableWord = 3;
inline constexpr int kLongestPlayableWord = 8;

// The integer part of (random value x range), for a value in [0, 1) and a positive range. The
// product of a single-precision value and a 16-bit count is formed exactly in double precision,
// so it never rounds up to the next integer; being never negative, it truncates to its integer
// part (which spares a call to floor in the hidden-row loop).
inline int drawBelow(float randomValue, int range) {
    return static_cast<int>(static_cast<double>(randomValue) * range);
}

// How many distinct words are given before the recent-word list is emptied: the integer part of
// count x 0.9, with 0.9 the single-precision constant and the product exact; at least 1.
inline int recentWindowFor(int count) {
    const double window = std::floor(static_cast<double>(count) * static_cast<double>(0.9f));
    return std::max(1, static_cast<int>(window));
}

// A word can be played when the hidden row can hold it and every character can be typed. A
// zero byte (a record cut short, or a damaged file) shows as a blank that no key produces;
// Backspace, Tab and Esc are never taken as letters; the keys that end or stop the game send no
// character at all. A word holding any of them could only ever be lost.
inline bool isPlayableWord(std::string_view word) {
    const int length = static_cast<int>(word.size());
    return length >= kShortestPlayableWord && length <= kLongestPlayableWord &&
           std::all_of(word.begin(), word.end(),
                       [](char c) { return isTypableCode(static_cast<std::uint8_t>(c)); });
}

}  // namespace kw::words

#pragma once
// How a character of the word stands on the third level of the grid.

#include <string>

namespace kw {

// The completion test reads a blank cell as empty, so a blank of the word dropped as code 32
// could never be counted and a word with a blank inside could never be completed. It is
// stored as code 255 instead, which shows as a blank just the same.
constexpr char kPlacedBlank = '\xFF';

constexpr char thirdLevelForm(char c) {
    return c == ' ' ? kPlacedBlank : c;
}

inline std::string thirdLevelForm(std::string text) {
    for (char& c : text) c = thirdLevelForm(c);
    return text;
}

}  // namespace kw

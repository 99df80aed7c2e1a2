#pragma once
// The sixteen text colours by name, in the console's numbering. A foreground of 16 or more is
// the colour less 16, blinking.

namespace kw::colour {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kCyan = 3;
constexpr int kRed = 4;
constexpr int kMagenta = 5;
constexpr int kWhite = 7;
constexpr int kLightBlue = 9;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kBrightWhite = 15;
constexpr int kBlinking = 16;

constexpr int blinking(int colour) {
    return colour + kBlinking;
}

}  // namespace kw::colour

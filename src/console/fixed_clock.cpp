#include "console/fixed_clock.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kw {

std::optional<double> parseTestClock(std::string_view text) {
    // strtod, as not every standard library reads a double with from_chars yet.
    const std::string copy(text);
    char* end = nullptr;
    const double seconds = std::strtod(copy.c_str(), &end);
    // strtod would also skip leading blanks and read "nan" or hexadecimal: a digit must come first.
    if (copy.empty() || copy[0] < '0' || copy[0] > '9' || end != copy.c_str() + copy.size() ||
        !std::isfinite(seconds) || seconds < 0 || seconds >= 86400)
        return std::nullopt;
    return seconds;
}

std::optional<std::uint64_t> parseTestSeed(std::string_view text) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

}  // namespace kw

// The test hook's values as the terminal's environment and the page's address give them: only
// a time of day within a day and a seed of plain digits are taken; anything else leaves the
// real clock and seed in place.
#include "console/fixed_clock.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(FixedClockHook, TakesOnlyATimeOfDay) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"0", 0.0},    {"43200", 43200.0}, {"3600.5", 3600.5}, {"86399.99", 86399.99},
        {"86400", {}}, {"-1", {}},         {"", {}},           {"12h", {}},
        {"nan", {}},   {"inf", {}},        {" 5", {}},         {"5 ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseTestClock(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(FixedClockHook, TakesOnlyASeedOfDigits) {
    EXPECT_EQ(parseTestSeed("12345"), 12345u);
    EXPECT_EQ(parseTestSeed("18446744073709551615"), 18446744073709551615u);
    for (const char* bad : {"", "-1", "1e3", "12x", "18446744073709551616"})
        EXPECT_EQ(parseTestSeed(bad), std::nullopt) << '"' << bad << '"';
}

TEST(FixedClockHook, HoldsTheTimeOfDayAndPassesTheRestThrough) {
    VirtualEvents inner;
    FixedTimeOfDay fixed(inner, 3600.25);
    inner.advance(90);
    EXPECT_EQ(fixed.secondsSinceMidnight(), 3600.25);
    EXPECT_EQ(fixed.now(), inner.now());
    KeyQueue keys;
    inner.keyAt(100, "a");
    fixed.waitUntil(200, WakeOn::keyOrTime, keys);
    EXPECT_EQ(inner.now(), 100);
    EXPECT_EQ(keys.size(), 1u);
}

}  // namespace
}  // namespace kw

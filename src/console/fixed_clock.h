#pragma once
// A test hook that both front ends share: the time of day held fixed, and the first seed of the
// random numbers given. The game reseeds from the time of day before every word, so with both
// fixed it draws the same words and hidden rows in the terminal and in the browser, and their
// pages can be compared row by row. The terminal takes the hook from its environment
// (KW_TEST_CLOCK, KW_TEST_SEED), the page from its address (?clock=...&seed=...).

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/events.h"

namespace kw {

class FixedTimeOfDay : public EventSource {
public:
    FixedTimeOfDay(EventSource& inner, double secondsSinceMidnight)
        : inner_(inner), secondsSinceMidnight_(secondsSinceMidnight) {}

    double now() override { return inner_.now(); }
    double secondsSinceMidnight() override { return secondsSinceMidnight_; }
    void collectKeys(KeyQueue& keys) override { inner_.collectKeys(keys); }
    void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override {
        inner_.waitUntil(deadline, wake, keys);
    }
    bool gameStopped() const override { return inner_.gameStopped(); }

private:
    EventSource& inner_;
    double secondsSinceMidnight_ = 0;
};

// The hook's values as given in text: seconds since midnight from 0 to under 86400, and a seed
// of decimal digits. Anything else is no value, and the real clock or seed is used.
std::optional<double> parseTestClock(std::string_view text);
std::optional<std::uint64_t> parseTestSeed(std::string_view text);

}  // namespace kw

#include "console/random.h"

#include <cstring>
#include <stdexcept>

namespace kw {
namespace {

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::reseed(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The count of reseeds goes into the mix as well, so the same value twice in a row (a clock
    // that has not moved) still gives a new state.
    ++reseeds_;
    state_ = mix(state_ ^ mix(bits + 0x9E3779B97F4A7C15ULL * reseeds_));
}

std::uint64_t RandomGenerator::next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    return mix(state_);
}

float RandomGenerator::random() {
    // 24 bits fill a float's mantissa exactly, so every value is below 1.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

float ScriptedRandom::random() {
    if (draws_ >= drawLimit_)
        throw std::runtime_error("more random draws than the test allows: a loop did not end");
    ++draws_;
    if (values_.empty()) return fallback_.random();
    const float v = values_.front();
    values_.pop_front();
    return v;
}

}  // namespace kw

#pragma once
// Random numbers: single-precision values uniform in [0, 1), and a reseed that mixes a value
// into the generator's state, so that two reseeds with the same value still lead on to
// different values.

#include <cstdint>
#include <deque>
#include <memory>

namespace kw {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed(double value) = 0;
    virtual float random() = 0;
};

// The real generator: deterministic for a given sequence of reseeds and draws, which the
// tests rely on.
class RandomGenerator : public RandomSource {
public:
    explicit RandomGenerator(std::uint64_t initialState = 0x2545F4914F6CDD1DULL)
        : state_(initialState) {}
    void reseed(double value) override;
    float random() override;

private:
    std::uint64_t next();
    std::uint64_t state_;
    std::uint64_t reseeds_ = 0;
};

// For tests: hands out the given values in order; once they run out it falls back to a
// RandomGenerator. Counts the reseeds it was asked for.
class ScriptedRandom : public RandomSource {
public:
    void push(float value) { values_.push_back(value); }
    template <typename... T>
    void push(float first, T... rest) {
        push(first);
        push(static_cast<float>(rest)...);
    }
    void reseed(double value) override {
        ++reseeds_;
        fallback_.reseed(value);
    }
    float random() override;
    std::size_t remaining() const { return values_.size(); }
    int reseeds() const { return reseeds_; }
    int draws() const { return draws_; }
    // Bounds the rejection loops under test: once the limit is reached, the next draw throws
    // std::runtime_error, so a loop that never accepts fails its test instead of hanging it.
    // No test comes near the default; limitDraws sets a tighter one, counted from now.
    static constexpr int kDefaultDrawLimit = 10'000'000;
    void limitDraws(int count) { drawLimit_ = draws_ + count; }

private:
    std::deque<float> values_;
    RandomGenerator fallback_;
    int reseeds_ = 0;
    int draws_ = 0;
    int drawLimit_ = kDefaultDrawLimit;
};

}  // namespace kw

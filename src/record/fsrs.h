#pragma once
// FSRS-6, the free spaced-repetition scheduler: how a learner's memory of one word changes
// with each review, and when it is next due. A pure model of numbers and days: no clock, no
// storage, no randomness, so the same reviews always give the same schedule.
//
// The formulas are the published FSRS-6 ones, computed the way ts-fsrs 5.x computes them
// (the implementation the tests hold this one to). ts-fsrs rounds these values to 8
// decimals, and so does this code, in the same places:
//   - the curve factor, 0.9^(1/decay) - 1;
//   - the interval modifier, (retention^(1/decay) - 1) / factor;
//   - the retrievability, (1 + factor * t / S)^decay;
//   - the initial difficulty, before it is clamped;
//   - the damped change of difficulty, and the difficulty after its mean reversion;
//   - the stability after a recall, after a lapse, and after a same-day review;
//   - the lapse's lower bound S / e^(w17 * w18).
// Where ts-fsrs and the published formulas part, this follows ts-fsrs:
//   - the mean reversion pulls towards the initial difficulty of Easy as rounded, unclamped;
//   - a lapse's stability is the rounded bound above, clamped between 0.001 and the lapse
//     formula's value (without short-term reviews the bound is S itself);
//   - elapsed days are whole UTC calendar days between the reviews;
//   - in review, the interval of Hard is at most Good's and Good's above Hard's (and, without
//     short-term reviews, Again's at most Hard's and Hard's above it).

#include <array>
#include <cstdint>

namespace kw::record::fsrs {

enum class Grade { again = 1, hard = 2, good = 3, easy = 4 };

using Weights = std::array<double, 21>;

// The 21 default weights of FSRS-6, trained on the open benchmark's reviews.
inline constexpr Weights kDefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                            0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                            1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

inline constexpr double kMinimumStability = 0.001;
inline constexpr int kMaximumIntervalDays = 36500;

struct Parameters {
    Weights w = kDefaultWeights;
    double desiredRetention = 0.9;
    // Whether a review on the day of the one before it changes the stability by the same-day
    // formula (w17 to w19). Off, such a review is weighed as any other, with no day elapsed.
    bool shortTerm = true;
};

// What FSRS knows of one word. A word never reviewed has stability and difficulty 0.
struct MemoryState {
    double stability = 0;
    double difficulty = 0;
    bool operator==(const MemoryState&) const = default;
    bool isNew() const { return stability == 0 && difficulty == 0; }
};

class Scheduler {
public:
    explicit Scheduler(const Parameters& parameters = {});

    // The probability of recall after elapsedDays (not necessarily whole) at this stability.
    double retrievability(double elapsedDays, double stability) const;
    // The memory after a review graded `grade`, elapsedDays whole days after the one before.
    MemoryState next(const MemoryState& memory, std::int64_t elapsedDays, Grade grade) const;
    // The days until the next review at this stability: from 1 to kMaximumIntervalDays.
    int intervalDays(double stability) const;
    // The days until the next review of a word in review (not new, not in its steps) after
    // `grade`, with the grades' intervals kept in their order. `memory` is the state before.
    int reviewIntervalDays(const MemoryState& memory, std::int64_t elapsedDays, Grade grade) const;

    const Parameters& parameters() const { return parameters_; }

private:
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;

    Parameters parameters_;
    double decay_ = 0;
    double factor_ = 0;
    double intervalModifier_ = 0;
    double easyInitialDifficulty_ = 0;
};

// The whole UTC calendar days from one time to a later one, as the scheduler counts them.
std::int64_t elapsedDays(std::int64_t fromUnixSeconds, std::int64_t toUnixSeconds);

}  // namespace kw::record::fsrs

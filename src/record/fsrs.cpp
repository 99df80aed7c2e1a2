#include "record/fsrs.h"

#include <algorithm>
#include <cmath>

namespace kw::record::fsrs {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// JavaScript's Math.round: halves go up, towards positive infinity, where std::round takes
// them away from zero. The difference shows in the negative changes of difficulty.
double roundHalfUp(double x) {
    const double below = std::floor(x);
    return x - below >= 0.5 ? below + 1 : below;
}

double round8(double x) {
    constexpr double kScale = 1e8;
    return roundHalfUp(x * kScale) / kScale;
}

double clamp(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

int gradeNumber(Grade grade) {
    return static_cast<int>(grade);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

Scheduler::Scheduler(const Parameters& parameters) : parameters_(parameters) {
    decay_ = -parameters_.w[20];
    // In ts-fsrs's order of operations, so that the roundings fall alike.
    factor_ = round8(std::exp(std::pow(decay_, -1) * std::log(0.9)) - 1);
    intervalModifier_ = round8((std::pow(parameters_.desiredRetention, 1 / decay_) - 1) / factor_);
    easyInitialDifficulty_ = initialDifficulty(Grade::easy);
}

double Scheduler::retrievability(double elapsedDays, double stability) const {
    return round8(std::pow(1 + factor_ * elapsedDays / stability, decay_));
}

double Scheduler::initialDifficulty(Grade grade) const {
    const auto& w = parameters_.w;
    return round8(w[4] - std::exp((gradeNumber(grade) - 1) * w[5]) + 1);
}

double Scheduler::nextDifficulty(double difficulty, Grade grade) const {
    const auto& w = parameters_.w;
    const double change = -w[6] * (gradeNumber(grade) - 3);
    // The change shrinks as the difficulty nears its ceiling of 10.
    const double damped = difficulty + round8(change * (10 - difficulty) / 9);
    const double reverted = round8(w[7] * easyInitialDifficulty_ + (1 - w[7]) * damped);
    return clamp(reverted, 1, 10);
}

MemoryState Scheduler::next(const MemoryState& memory, std::int64_t elapsedDays,
                            Grade grade) const {
    const auto& w = parameters_.w;
    const int g = gradeNumber(grade);
    if (memory.isNew())
        return {std::max(w[static_cast<std::size_t>(g - 1)], 0.1),
                clamp(initialDifficulty(grade), 1, 10)};

    const double s = memory.stability;
    const double d = memory.difficulty;
    double stability = 0;
    if (elapsedDays == 0 && parameters_.shortTerm) {
        // A second look the same day: the stability moves by grade, less so the more stable
        // the word already is, and a passing grade never lowers it.
        double increase = std::pow(s, -w[19]) * std::exp(w[17] * (g - 3 + w[18]));
        if (grade != Grade::again) increase = std::max(increase, 1.0);
        stability = round8(clamp(s * increase, kMinimumStability, kMaximumIntervalDays));
    } else {
        const double r = retrievability(static_cast<double>(elapsedDays), s);
        if (grade == Grade::again) {
            const double afterLapse =
                round8(clamp(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) *
                                 std::exp((1 - r) * w[14]),
                             kMinimumStability, kMaximumIntervalDays));
            const double bound =
                parameters_.shortTerm ? round8(s / std::exp(w[17] * w[18])) : round8(s);
            stability = clamp(bound, kMinimumStability, afterLapse);
        } else {
            const double hardPenalty = grade == Grade::hard ? w[15] : 1;
            const double easyBonus = grade == Grade::easy ? w[16] : 1;
            stability = round8(
                clamp(s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) *
                                   (std::exp((1 - r) * w[10]) - 1) * hardPenalty * easyBonus),
                      kMinimumStability, kMaximumIntervalDays));
        }
    }
    return {stability, nextDifficulty(d, grade)};
}

int Scheduler::intervalDays(double stability) const {
    const double days = std::max(1.0, roundHalfUp(stability * intervalModifier_));
    return static_cast<int>(std::min(days, static_cast<double>(kMaximumIntervalDays)));
}

int Scheduler::reviewIntervalDays(const MemoryState& memory, std::int64_t elapsedDays,
                                  Grade grade) const {
    // Each grade's interval is worked out only where the one asked for depends on it.
    const auto intervalAfter = [&](Grade g) {
        return intervalDays(next(memory, elapsedDays, g).stability);
    };
    // With short-term reviews a lapse goes to the relearning steps, or without them to its own
    // interval; without them, Again stays at most Hard's and Hard above it.
    const auto again = [&] {
        const int own = intervalAfter(Grade::again);
        return parameters_.shortTerm ? own : std::min(own, intervalAfter(Grade::hard));
    };
    const auto hard = [&] {
        if (parameters_.shortTerm)
            return std::min(intervalAfter(Grade::hard), intervalAfter(Grade::good));
        return std::max(intervalAfter(Grade::hard), again() + 1);
    };
    const auto good = [&] { return std::max(intervalAfter(Grade::good), hard() + 1); };
    switch (grade) {
        case Grade::again:
            return again();
        case Grade::hard:
            return hard();
        case Grade::good:
            return good();
        case Grade::easy:
            return std::max(intervalAfter(Grade::easy), good() + 1);
    }
    return good();
}

std::int64_t elapsedDays(std::int64_t fromUnixSeconds, std::int64_t toUnixSeconds) {
    return floorDiv(toUnixSeconds, kSecondsPerDay) - floorDiv(fromUnixSeconds, kSecondsPerDay);
}

}  // namespace kw::record::fsrs

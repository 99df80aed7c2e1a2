// Drives the review's scheduler the way ts-fsrs drives its own, for the conformance check:
// cards with learning and relearning steps in minutes (or none), reviewed at given times.
// Reads from standard input, one command a line:
//   card SHORT_TERM LEARNING_STEPS RELEARNING_STEPS   steps in minutes, comma-separated, or -
//   review UNIX_MILLISECONDS GRADE                     grade 1 to 4
// and writes one line a review: the retrievability at the review, then the stability,
// difficulty, scheduled days and due time (Unix milliseconds) after it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "record/fsrs.h"

namespace {

using kw::record::fsrs::Grade;
using kw::record::fsrs::MemoryState;
using kw::record::fsrs::Scheduler;

constexpr std::int64_t kMinuteMs = 60 * 1000;
constexpr std::int64_t kDayMs = 24 * 60 * kMinuteMs;

enum class State { fresh, learning, review, relearning };

std::vector<int> parseSteps(const std::string& text) {
    std::vector<int> steps;
    if (text == "-") return steps;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) steps.push_back(std::stoi(item));
    return steps;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

struct Card {
    State state = State::fresh;
    int step = 0;
    MemoryState memory;
    std::int64_t lastReviewMs = 0;
    std::int64_t dueMs = 0;
    int scheduledDays = 0;
};

class Driver {
public:
    Driver(bool shortTerm, std::vector<int> learning, std::vector<int> relearning)
        : scheduler_(kw::record::fsrs::Parameters{.shortTerm = shortTerm}),
          shortTerm_(shortTerm),
          learning_(std::move(learning)),
          relearning_(std::move(relearning)) {}

    void review(std::int64_t nowMs, Grade grade) {
        const Card before = card_;
        const std::int64_t elapsed =
            before.state == State::fresh
                ? 0
                : floorDiv(nowMs, kDayMs) - floorDiv(before.lastReviewMs, kDayMs);
        const double r =
            before.state == State::fresh
                ? 0
                : scheduler_.retrievability(static_cast<double>(elapsed), before.memory.stability);
        card_.memory = scheduler_.next(before.memory, elapsed, grade);
        card_.lastReviewMs = nowMs;
        if (!shortTerm_) {
            // Without short-term reviews every card is scheduled in days, by the ordered rule.
            setDays(nowMs, scheduler_.reviewIntervalDays(before.memory, elapsed, grade));
            card_.state = State::review;
            card_.step = 0;
        } else if (before.state == State::review && grade != Grade::again) {
            setDays(nowMs, scheduler_.reviewIntervalDays(before.memory, elapsed, grade));
            card_.step = 0;
        } else {
            applySteps(before, nowMs, grade);
        }
        std::printf("%.17g %.17g %.17g %d %lld\n", r, card_.memory.stability,
                    card_.memory.difficulty, card_.scheduledDays,
                    static_cast<long long>(card_.dueMs));
    }

private:
    void setDays(std::int64_t nowMs, int days) {
        card_.scheduledDays = days;
        card_.dueMs = nowMs + days * kDayMs;
    }

    // ts-fsrs's basic learning steps: Again goes back to the first step, Hard repeats the
    // current one (at the mean of the first two), Good moves to the next, and a card past its
    // last step (or graded Easy) is scheduled in days.
    void applySteps(const Card& before, std::int64_t nowMs, Grade grade) {
        const bool relearn = before.state == State::review || before.state == State::relearning;
        const std::vector<int>& steps = relearn ? relearning_ : learning_;
        const State toState = before.state == State::review  ? State::relearning
                              : before.state == State::fresh ? State::learning
                                                             : before.state;
        int minutes = 0;
        int nextStep = 0;
        const int count = static_cast<int>(steps.size());
        if (count > 0 && before.step < count) {
            if (before.state == State::review) {
                if (grade == Grade::again) minutes = steps[static_cast<std::size_t>(before.step)];
            } else if (grade == Grade::again) {
                minutes = steps[0];
            } else if (grade == Grade::hard) {
                minutes = count == 1 ? static_cast<int>(std::lround(steps[0] * 1.5))
                                     : static_cast<int>(std::lround((steps[0] + steps[1]) / 2.0));
                nextStep = before.step;
            } else if (grade == Grade::good && before.step + 1 < count) {
                minutes = steps[static_cast<std::size_t>(before.step) + 1];
                nextStep = before.step + 1;
            }
        }
        if (minutes > 0 && minutes < 24 * 60) {
            card_.step = nextStep;
            card_.scheduledDays = 0;
            card_.state = toState;
            card_.dueMs = nowMs + minutes * kMinuteMs;
        } else if (minutes >= 24 * 60) {
            card_.state = State::review;
            card_.step = nextStep;
            card_.dueMs = nowMs + minutes * kMinuteMs;
            card_.scheduledDays = minutes / (24 * 60);
        } else {
            card_.state = State::review;
            card_.step = 0;
            setDays(nowMs, scheduler_.intervalDays(card_.memory.stability));
        }
    }

    Scheduler scheduler_;
    bool shortTerm_;
    std::vector<int> learning_;
    std::vector<int> relearning_;
    Card card_;
};

}  // namespace

int main() {
    std::string line;
    std::unique_ptr<Driver> driver;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "card") {
            int shortTerm = 1;
            std::string learning, relearning;
            in >> shortTerm >> learning >> relearning;
            driver = std::make_unique<Driver>(shortTerm != 0, parseSteps(learning),
                                              parseSteps(relearning));
        } else if (command == "review" && driver) {
            long long nowMs = 0;
            int grade = 0;
            in >> nowMs >> grade;
            if (grade < 1 || grade > 4) return 2;
            driver->review(nowMs, static_cast<Grade>(grade));
        } else if (!command.empty()) {
            std::fprintf(stderr, "driver: unknown line: %s\n", line.c_str());
            return 2;
        }
    }
    return 0;
}

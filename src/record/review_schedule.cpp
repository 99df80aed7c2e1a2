/*
 * Carries a word's review state forward one finish at a time, and judges from that state when the
 * word is due and how urgent it is. ReviewPlan numbers and grades a finish, then nextReviewState
 * updates the memory through the scheduler and places the word in the steps or in days. Finishes
 * must be noted in the order they happened, since both the word numbers and the elapsed days build
 * on the ones before.
 */
#include "record/review_schedule.h"

#include <algorithm>

namespace kw::record {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// The step must be a valid index into kReviewWordSteps. After word number 12, step 0 makes the
// word due from number 15 and step 1 from number 22. The time is cleared because ReviewState's
// equality compares it even in the steps.
ReviewState intoStep(ReviewState state, int step, std::int64_t wordNumber) {
    state.phase = ReviewPhase::steps;
    state.step = step;
    state.dueFromWordNumber = wordNumber + kReviewWordSteps[static_cast<std::size_t>(step)];
    state.dueFromUnixSeconds = 0;
    return state;
}

// Days run from the moment of the finish, not from midnight: 2 days after second 1000 is second
// 173800.
ReviewState intoDays(ReviewState state, int days, std::int64_t now) {
    state.phase = ReviewPhase::days;
    state.step = 0;
    state.dueFromWordNumber = 0;
    state.dueFromUnixSeconds = now + days * kSecondsPerDay;
    return state;
}

}  // namespace

fsrs::Grade gradeOfFinish(WordOutcome outcome, int missCount) {
    if (outcome == WordOutcome::lost) return fsrs::Grade::again;
    return missCount > 0 ? fsrs::Grade::hard : fsrs::Grade::good;
}

ReviewState nextReviewState(const std::optional<ReviewState>& state, const ReviewEvent& event,
                            const fsrs::Scheduler& scheduler) {
    const std::int64_t now = event.finishedAtUnixSeconds;
    ReviewState next = state.value_or(ReviewState{});
    next.lastGrade = event.grade;
    // From here on next holds the new time, so the elapsed days below have to be taken from state.
    next.lastReviewUnixSeconds = now;
    if (!state) {
        next.memory = scheduler.next({}, 0, event.grade);
        if (event.grade == fsrs::Grade::good)
            return intoDays(next, scheduler.intervalDays(next.memory.stability), now);
        return intoStep(next, 0, event.wordNumber);
    }

    // A clock set back counts as no time elapsed.
    const std::int64_t elapsed =
        std::max<std::int64_t>(0, fsrs::elapsedDays(state->lastReviewUnixSeconds, now));
    next.memory = scheduler.next(state->memory, elapsed, event.grade);
    if (event.grade == fsrs::Grade::again) return intoStep(next, 0, event.wordNumber);
    if (state->phase == ReviewPhase::steps) {
        // A word solved at step 0 moves to step 1. Solved again there, it gets step 2, which
        // equals the array's size, so it leaves for days.
        const int step = state->step + 1;
        if (step < static_cast<int>(kReviewWordSteps.size()))
            return intoStep(next, step, event.wordNumber);
        return intoDays(next, scheduler.intervalDays(next.memory.stability), now);
    }
    // The memory passed is the one from before this finish, because the grade and the elapsed days
    // go in with it; next.memory has already taken them in.
    return intoDays(next, scheduler.reviewIntervalDays(state->memory, elapsed, event.grade), now);
}

bool isDue(const ReviewState& state, std::int64_t nextWordNumber, std::int64_t nowUnixSeconds) {
    // The steps are counted within a sitting: a word left in them when the learner stopped is
    // due from the next day on, without waiting for its count of words.
    if (state.phase == ReviewPhase::steps)
        return nextWordNumber >= state.dueFromWordNumber ||
               fsrs::elapsedDays(state.lastReviewUnixSeconds, nowUnixSeconds) >= 1;
    return nowUnixSeconds >= state.dueFromUnixSeconds;
}

// Unlike isDue, this takes no word number: a word in its steps counts even when its turn is still
// some words away.
bool countsAsDue(const ReviewState& state, std::int64_t nowUnixSeconds) {
    return state.phase == ReviewPhase::steps || nowUnixSeconds >= state.dueFromUnixSeconds;
}

double retrievabilityAt(const ReviewState& state, std::int64_t nowUnixSeconds,
                        const fsrs::Scheduler& scheduler) {
    const std::int64_t days =
        std::max<std::int64_t>(0, fsrs::elapsedDays(state.lastReviewUnixSeconds, nowUnixSeconds));
    return scheduler.retrievability(static_cast<double>(days), state.memory.stability);
}

void ReviewPlan::noteFinished(std::string_view word, WordOutcome outcome, int missCount,
                              std::int64_t finishedAtUnixSeconds) {
    // Counted before the event is built, so the first finish is number 1. If that word is lost, it
    // is due from number 4.
    ++finishedCount_;
    const ReviewEvent event{gradeOfFinish(outcome, missCount), finishedCount_,
                            finishedAtUnixSeconds};
    auto found = states_.find(word);
    if (found == states_.end()) {
        states_.emplace(std::string(word), nextReviewState(std::nullopt, event, scheduler_));
    } else {
        found->second = nextReviewState(found->second, event, scheduler_);
    }
}

std::optional<ReviewState> ReviewPlan::stateOf(std::string_view word) const {
    const auto found = states_.find(word);
    if (found == states_.end()) return std::nullopt;
    return found->second;
}

// Urgency compares its fields in order, and the smaller value is the more urgent. The last field
// is a word number in the steps and a time in days; the two are never weighed against each other,
// because the phase decides first.
ReviewPlan::Urgency ReviewPlan::urgencyOf(const ReviewState& state,
                                          std::int64_t nowUnixSeconds) const {
    return {retrievabilityAt(state, nowUnixSeconds, scheduler_),
            state.phase == ReviewPhase::steps ? 0 : 1, state.step,
            state.phase == ReviewPhase::steps ? state.dueFromWordNumber : state.dueFromUnixSeconds};
}

ReviewOutlook reviewOutlook(const ReviewPlan& plan, std::int64_t nowUnixSeconds) {
    ReviewOutlook outlook;
    for (const auto& [word, state] : plan.states()) {
        if (countsAsDue(state, nowUnixSeconds)) {
            // Words in their steps all end here, so the branch below sees only words in days,
            // whose due time is set. Its tie on the smaller word keeps the result independent of
            // the map's order.
            ++outlook.dueCount;
        } else if (outlook.nextWord.empty() ||
                   state.dueFromUnixSeconds < outlook.nextDueUnixSeconds ||
                   (state.dueFromUnixSeconds == outlook.nextDueUnixSeconds &&
                    word < outlook.nextWord)) {
            outlook.nextWord = word;
            outlook.nextDueUnixSeconds = state.dueFromUnixSeconds;
        }
    }
    return outlook;
}

}  // namespace kw::record

#pragma once
// The review schedule: FSRS-6 (record/fsrs.h) over every word a learner has finished, graded
// by the play, since the game has no grade buttons: a lost word is Again, a word solved with
// misses Hard, one solved without a miss Good.
//
// A word lost, or solved with misses the first time it is seen, first goes through two steps
// counted in words finished in its language: it comes back 3 words later, then 10 words
// later, and only then waits days. A word solved cleanly at first sight skips the steps. A
// word lost after it has left the steps goes through them again. Losing a word in its steps
// starts them over; solving it, with misses or not, moves it to the next one.
//
// The steps and FSRS measure different things and do not fight: the steps only say when a
// word comes back within the play, while every finish, in the steps or not, moves the word's
// stability and difficulty by FSRS. A word seen twice on the same day is weighed by FSRS's
// same-day formula, which moves the stability a little by grade; from the next day on, by the
// usual formulas of recall and lapse. So the steps bring a weak word back while it is fresh,
// and the days after them come from a stability that has already taken in how those returns
// went.
//
// The state of each word is a function of the record: it is rebuilt by replaying the finished
// words of the language in order, and the same record always gives the same schedule.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "record/finished_word.h"
#include "record/fsrs.h"

namespace kw::record {

// The steps, in words finished in the language after the one just finished.
inline constexpr std::array<int, 2> kReviewWordSteps = {3, 10};

// The stability from which a word counts as learned.
inline constexpr double kLearnedStabilityDays = 21;

fsrs::Grade gradeOfFinish(WordOutcome outcome, int missCount);

enum class ReviewPhase { steps, days };

// Where one word stands.
struct ReviewState {
    fsrs::MemoryState memory;
    ReviewPhase phase = ReviewPhase::days;
    int step = 0;  // in the steps: the index in kReviewWordSteps of the step it waits on
    // In the steps: the number (1 for the first word ever finished in the language) of the
    // first word for which it is due.
    std::int64_t dueFromWordNumber = 0;
    // In days: the time from which it is due.
    std::int64_t dueFromUnixSeconds = 0;
    std::int64_t lastReviewUnixSeconds = 0;
    fsrs::Grade lastGrade = fsrs::Grade::good;
    bool operator==(const ReviewState&) const = default;
};

struct ReviewEvent {
    fsrs::Grade grade = fsrs::Grade::again;
    std::int64_t wordNumber = 0;  // the number of the word just finished in its language
    std::int64_t finishedAtUnixSeconds = 0;
};

// The state after one more finish; nullopt for a word never finished before.
ReviewState nextReviewState(const std::optional<ReviewState>& state, const ReviewEvent& event,
                            const fsrs::Scheduler& scheduler);

// Whether the word is due for the draw of word number nextWordNumber at the given time: in the
// steps, once its word comes or from the day after it was last seen; in days, from its time.
bool isDue(const ReviewState& state, std::int64_t nextWordNumber, std::int64_t nowUnixSeconds);

// What FSRS expects the learner to recall of the word at the given time, between 0 and 1,
// counting whole days since the word was last seen, as the scheduler does when it is reviewed.
double retrievabilityAt(const ReviewState& state, std::int64_t nowUnixSeconds,
                        const fsrs::Scheduler& scheduler);

// The schedule of every word of one language, built from the record and kept up to date as the
// game finishes words. Words are UTF-8 texts, as the record stores them.
class ReviewPlan {
public:
    void noteFinished(std::string_view word, WordOutcome outcome, int missCount,
                      std::int64_t finishedAtUnixSeconds);

    // The due word that the draw should give: the one FSRS expects the learner to recall
    // least; between words as sure as each other (all the words seen today are), one in its
    // steps before one in days, the earliest step first (the word just missed), then the
    // longest due. canDraw says whether the word file holds a word.
    template <typename CanDraw>
    std::optional<std::string> mostUrgentDue(std::int64_t nowUnixSeconds, CanDraw canDraw) const {
        const std::string* best = nullptr;
        Urgency bestUrgency;
        for (const auto& [word, state] : states_) {
            if (!isDue(state, finishedCount_ + 1, nowUnixSeconds) || !canDraw(word)) continue;
            const Urgency urgency = urgencyOf(state, nowUnixSeconds);
            // The words are kept in no order: a tie goes to the first by its bytes.
            if (best == nullptr || urgency < bestUrgency ||
                (!(bestUrgency < urgency) && word < *best)) {
                best = &word;
                bestUrgency = urgency;
            }
        }
        if (best == nullptr) return std::nullopt;
        return *best;
    }

    // A hash of the word, so that a replay of the whole record finds each word at once.
    struct WordHash {
        // The standard library's name, which lets a lookup take a string_view.
        using is_transparent = void;  // NOLINT(readability-identifier-naming)
        std::size_t operator()(std::string_view word) const {
            return std::hash<std::string_view>{}(word);
        }
    };
    using States = std::unordered_map<std::string, ReviewState, WordHash, std::equal_to<>>;

    std::optional<ReviewState> stateOf(std::string_view word) const;
    // In no order.
    const States& states() const { return states_; }
    std::int64_t finishedCount() const { return finishedCount_; }
    const fsrs::Scheduler& scheduler() const { return scheduler_; }

private:
    struct Urgency {
        double retrievability = 0;
        int phase = 0;  // the steps first
        int step = 0;
        std::int64_t due = 0;
        auto operator<=>(const Urgency&) const = default;
    };
    Urgency urgencyOf(const ReviewState& state, std::int64_t nowUnixSeconds) const;

    fsrs::Scheduler scheduler_;
    States states_;
    std::int64_t finishedCount_ = 0;
};

// What the review holds for the learner at a given time, for the summary after a game.
struct ReviewOutlook {
    int dueCount = 0;      // in their steps, or their day has come
    std::string nextWord;  // UTF-8; empty when no word waits beyond those
    std::int64_t nextDueUnixSeconds = 0;
};
ReviewOutlook reviewOutlook(const ReviewPlan& plan, std::int64_t nowUnixSeconds);

// Whether the word counts as due in the learner's figures: in its steps (it comes back within
// the next words of a game), or its day has come.
bool countsAsDue(const ReviewState& state, std::int64_t nowUnixSeconds);

}  // namespace kw::record

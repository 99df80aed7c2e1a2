#pragma once
// The review schedule: a Leitner scheme over the words a learner has missed. A missed word goes
// into the first box and comes back within a few words; each solve moves it a box up and
// further away, first counted in words finished, then in days; a solve in the last box lets
// the word leave the review. A miss in any box sends it back to the first.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "record/finished_word.h"

namespace kw::record {

inline constexpr int kReviewBoxes = 7;

// Where one word stands. Box 0 is a word under no review: never missed, or learned.
struct ReviewState {
    int box = 0;
    // In the boxes counted in words: the number (1 for the first word ever finished in the
    // language) of the first word for which it is due.
    std::int64_t dueFromWordNumber = 0;
    // In the boxes counted in days: the time from which it is due.
    std::int64_t dueFromUnixSeconds = 0;
    bool operator==(const ReviewState&) const = default;
};

struct ReviewEvent {
    WordOutcome outcome = WordOutcome::lost;
    std::int64_t wordNumber = 0;  // the number of the word just finished in its language
    std::int64_t finishedAtUnixSeconds = 0;
};

// The wait a box sets, in words or in days (exactly one of the two is above zero).
struct BoxWait {
    int words = 0;
    int days = 0;
};
BoxWait waitOfBox(int box);

ReviewState nextReviewState(const ReviewState& state, const ReviewEvent& event);

// Whether the word is due for the draw of word number nextWordNumber at the given time.
bool isDue(const ReviewState& state, std::int64_t nextWordNumber, std::int64_t nowUnixSeconds);

// The schedule of every word of one language, built from the record and kept up to date as the
// game finishes words. Words are UTF-8 texts, as the record stores them.
class ReviewPlan {
public:
    void noteFinished(std::string_view word, WordOutcome outcome,
                      std::int64_t finishedAtUnixSeconds);

    // The most urgent due word that the draw can give: the lowest box first (the words just
    // missed), then the longest due. canDraw says whether the word file holds a word.
    template <typename CanDraw>
    std::optional<std::string> mostUrgentDue(std::int64_t nowUnixSeconds, CanDraw canDraw) const {
        const std::string* best = nullptr;
        const ReviewState* bestState = nullptr;
        for (const auto& [word, state] : states_) {
            if (!isDue(state, finishedCount_ + 1, nowUnixSeconds) || !canDraw(word)) continue;
            if (bestState == nullptr || moreUrgent(state, *bestState)) {
                best = &word;
                bestState = &state;
            }
        }
        if (best == nullptr) return std::nullopt;
        return *best;
    }

    ReviewState stateOf(std::string_view word) const;
    std::int64_t finishedCount() const { return finishedCount_; }

private:
    static bool moreUrgent(const ReviewState& a, const ReviewState& b);

    std::map<std::string, ReviewState, std::less<>> states_;
    std::int64_t finishedCount_ = 0;
};

}  // namespace kw::record

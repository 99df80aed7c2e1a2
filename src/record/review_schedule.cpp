#include "record/review_schedule.h"

#include <array>

namespace kw::record {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Box 1 brings a missed word back as the third word after it, which leaves two words of room
// within the five promised for when several are due at once.
constexpr std::array<BoxWait, kReviewBoxes + 1> kBoxWaits = {{
    {0, 0},  // under no review
    {3, 0},  // just missed
    {10, 0},
    {30, 0},
    {0, 1},
    {0, 3},
    {0, 7},
    {0, 30},
}};

}  // namespace

BoxWait waitOfBox(int box) {
    if (box < 0 || box > kReviewBoxes) return {};
    return kBoxWaits[static_cast<std::size_t>(box)];
}

ReviewState nextReviewState(const ReviewState& state, const ReviewEvent& event) {
    int box = 0;
    if (event.outcome == WordOutcome::lost) {
        box = 1;
    } else if (state.box == 0 || state.box == kReviewBoxes) {
        // A word solved without ever being missed needs no review; one solved in the last box
        // is learned.
        return {};
    } else {
        box = state.box + 1;
    }
    const BoxWait wait = waitOfBox(box);
    ReviewState next;
    next.box = box;
    if (wait.words > 0) next.dueFromWordNumber = event.wordNumber + wait.words;
    if (wait.days > 0)
        next.dueFromUnixSeconds = event.finishedAtUnixSeconds + wait.days * kSecondsPerDay;
    return next;
}

bool isDue(const ReviewState& state, std::int64_t nextWordNumber, std::int64_t nowUnixSeconds) {
    if (state.box == 0) return false;
    if (waitOfBox(state.box).words > 0) return nextWordNumber >= state.dueFromWordNumber;
    return nowUnixSeconds >= state.dueFromUnixSeconds;
}

void ReviewPlan::noteFinished(std::string_view word, WordOutcome outcome,
                              std::int64_t finishedAtUnixSeconds) {
    ++finishedCount_;
    const ReviewEvent event{outcome, finishedCount_, finishedAtUnixSeconds};
    auto found = states_.find(word);
    if (found == states_.end()) {
        if (outcome == WordOutcome::solved) return;  // no state to keep for a word never missed
        found = states_.emplace(std::string(word), ReviewState{}).first;
    }
    found->second = nextReviewState(found->second, event);
    if (found->second.box == 0) states_.erase(found);
}

ReviewState ReviewPlan::stateOf(std::string_view word) const {
    const auto found = states_.find(word);
    return found == states_.end() ? ReviewState{} : found->second;
}

bool ReviewPlan::moreUrgent(const ReviewState& a, const ReviewState& b) {
    if (a.box != b.box) return a.box < b.box;
    if (waitOfBox(a.box).words > 0) return a.dueFromWordNumber < b.dueFromWordNumber;
    return a.dueFromUnixSeconds < b.dueFromUnixSeconds;
}

}  // namespace kw::record

#include "record/review_schedule.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kw::record {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kNoon = 1798200000;  // an arbitrary moment

TEST(ReviewSchedule, EachEventMovesAWordBetweenBoxes) {
    constexpr auto kLost = WordOutcome::lost;
    constexpr auto kSolved = WordOutcome::solved;
    struct Case {
        const char* what;
        ReviewState state;
        ReviewEvent event;
        ReviewState expected;
    };
    const Case cases[] = {
        // Words outside the review: a miss brings a word in, a solve leaves it out.
        {"first miss", {}, {kLost, 40, kNoon}, {1, 43, 0}},
        {"solved, never missed", {}, {kSolved, 40, kNoon}, {}},
        // Up the boxes counted in words...
        {"box 1 solved", {1, 43, 0}, {kSolved, 43, kNoon}, {2, 53, 0}},
        {"box 2 solved", {2, 53, 0}, {kSolved, 55, kNoon}, {3, 85, 0}},
        // ... then into the boxes counted in days, from the time of the solve.
        {"box 3 solved", {3, 85, 0}, {kSolved, 90, kNoon}, {4, 0, kNoon + kDay}},
        {"box 4 solved", {4, 0, kNoon}, {kSolved, 91, kNoon}, {5, 0, kNoon + 3 * kDay}},
        {"box 5 solved", {5, 0, kNoon}, {kSolved, 92, kNoon}, {6, 0, kNoon + 7 * kDay}},
        {"box 6 solved", {6, 0, kNoon}, {kSolved, 93, kNoon}, {7, 0, kNoon + 30 * kDay}},
        {"last box solved: learned", {7, 0, kNoon}, {kSolved, 94, kNoon}, {}},
        // A miss anywhere starts over.
        {"box 1 missed", {1, 43, 0}, {kLost, 43, kNoon}, {1, 46, 0}},
        {"box 5 missed", {5, 0, kNoon}, {kLost, 99, kNoon}, {1, 102, 0}},
        {"box 7 missed", {7, 0, kNoon}, {kLost, 99, kNoon}, {1, 102, 0}},
        // A word drawn by the plain draw before it is due still moves on when solved.
        {"solved early", {2, 53, 0}, {kSolved, 47, kNoon}, {3, 77, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(nextReviewState(c.state, c.event), c.expected) << c.what;
}

TEST(ReviewSchedule, AWordIsDueFromItsWordNumberOrItsTime) {
    struct Case {
        ReviewState state;
        std::int64_t nextWordNumber;
        std::int64_t now;
        bool due;
    };
    const Case cases[] = {
        {{}, 1000, kNoon + 1000 * kDay, false},
        {{1, 43, 0}, 42, 0, false},
        {{1, 43, 0}, 43, 0, true},
        {{3, 85, 0}, 200, 0, true},
        {{4, 0, kNoon}, 1000, kNoon - 1, false},
        {{4, 0, kNoon}, 0, kNoon, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDue(c.state, c.nextWordNumber, c.now), c.due)
            << "box " << c.state.box << " next word " << c.nextWordNumber << " at " << c.now;
}

// A plan fed the way a game feeds it: the draw takes the most urgent due word, else a new one.
// Every missed word must come back within the next five words, however many are missed.
TEST(ReviewPlan, EveryMissedWordComesBackWithinFiveWords) {
    for (const int missEvery : {1, 2, 3}) {
        ReviewPlan plan;
        int fresh = 0;
        std::vector<std::string> drawn;
        std::vector<std::int64_t> missedAt;  // index in drawn of each miss
        for (int turn = 0; turn < 60; ++turn) {
            auto due = plan.mostUrgentDue(kNoon, [](const std::string&) { return true; });
            const std::string word = due ? *due : "new" + std::to_string(fresh++);
            // New words are missed on a pattern; a word brought back is missed once more, then
            // solved.
            bool lose = false;
            if (!due) {
                lose = fresh % missEvery == 0;
            } else {
                int previous = 0;
                for (const auto& w : drawn) previous += w == word;
                lose = previous == 1;
            }
            drawn.push_back(word);
            plan.noteFinished(word, lose ? WordOutcome::lost : WordOutcome::solved, kNoon);
            if (lose) missedAt.push_back(turn);
        }
        for (const auto at : missedAt) {
            if (at + 5 >= static_cast<std::int64_t>(drawn.size())) continue;
            bool back = false;
            for (std::int64_t later = at + 1; later <= at + 5; ++later)
                back |= drawn[later] == drawn[at];
            EXPECT_TRUE(back) << drawn[at] << " missed at word " << at + 1 << ", one miss in "
                              << missEvery;
        }
    }
}

TEST(ReviewPlan, PrefersTheLowestBoxThenTheLongestDueAndOnlyWordsTheFileHolds) {
    ReviewPlan plan;
    const std::int64_t start = kNoon;
    plan.noteFinished("vieux", WordOutcome::lost, start);    // word 1: box 1, due from word 4
    plan.noteFinished("vieux", WordOutcome::solved, start);  // word 2: box 2, due from word 12
    plan.noteFinished("alpha", WordOutcome::lost, start);    // word 3: box 1, due from word 6
    plan.noteFinished("beta", WordOutcome::lost, start);     // word 4: box 1, due from word 7
    for (int i = 0; i < 10; ++i)
        plan.noteFinished("autre" + std::to_string(i), WordOutcome::solved, start);
    // Word 15 is next: all three are due.
    EXPECT_EQ(plan.finishedCount(), 14);
    const auto any = [](const std::string&) { return true; };
    EXPECT_EQ(plan.mostUrgentDue(start, any), "alpha");
    EXPECT_EQ(plan.mostUrgentDue(start, [](const std::string& w) { return w != "alpha"; }), "beta");
    EXPECT_EQ(plan.mostUrgentDue(start, [](const std::string& w) { return w == "vieux"; }),
              "vieux");
    EXPECT_EQ(plan.mostUrgentDue(start, [](const std::string&) { return false; }), std::nullopt);

    // Solved through every box, a word leaves the review.
    std::int64_t now = start;
    for (int box = 2; box <= kReviewBoxes; ++box) {
        plan.noteFinished("vieux", WordOutcome::solved, now);
        now += 31 * kDay;
    }
    EXPECT_EQ(plan.stateOf("vieux"), ReviewState{});
    EXPECT_EQ(plan.stateOf("alpha").box, 1);
}

}  // namespace
}  // namespace kw::record

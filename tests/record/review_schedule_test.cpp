#include "record/review_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace kw::record {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kNoon = 1798200000;  // an arbitrary moment

using fsrs::Grade;

TEST(ReviewSchedule, GradesComeFromThePlay) {
    EXPECT_EQ(gradeOfFinish(WordOutcome::lost, 0), Grade::again);
    EXPECT_EQ(gradeOfFinish(WordOutcome::lost, 7), Grade::again);
    EXPECT_EQ(gradeOfFinish(WordOutcome::solved, 1), Grade::hard);
    EXPECT_EQ(gradeOfFinish(WordOutcome::solved, 0), Grade::good);
}

// Where each finish sends a word: the steps counted in words, or days from FSRS.
TEST(ReviewSchedule, StepsAreCountedInWordsAndACleanFirstSightSkipsThem) {
    const fsrs::Scheduler scheduler;
    const ReviewState fresh = nextReviewState(std::nullopt, {Grade::again, 40, kNoon}, scheduler);
    const ReviewState step1 = nextReviewState(fresh, {Grade::good, 43, kNoon + 60}, scheduler);
    const ReviewState graduated = nextReviewState(step1, {Grade::hard, 53, kNoon + 120}, scheduler);
    const ReviewState clean = nextReviewState(std::nullopt, {Grade::good, 40, kNoon}, scheduler);
    const ReviewState lapsed =
        nextReviewState(graduated, {Grade::again, 90, kNoon + 5 * kDay}, scheduler);
    const ReviewState relearning =
        nextReviewState(lapsed, {Grade::again, 92, kNoon + 5 * kDay}, scheduler);

    struct Case {
        const char* what;
        ReviewState state;
        ReviewPhase phase;
        int step;
        std::int64_t dueWord;
        std::int64_t dueTime;
    };
    const auto days = [&](const ReviewState& s, std::int64_t from) {
        return from + scheduler.intervalDays(s.memory.stability) * kDay;
    };
    const Case cases[] = {
        {"lost at first sight", fresh, ReviewPhase::steps, 0, 43, 0},
        {"solved with misses at first sight",
         nextReviewState(std::nullopt, {Grade::hard, 40, kNoon}, scheduler), ReviewPhase::steps, 0,
         43, 0},
        {"first step passed", step1, ReviewPhase::steps, 1, 53, 0},
        {"second step passed, with misses", graduated, ReviewPhase::days, 0, 0,
         days(graduated, kNoon + 120)},
        {"solved cleanly at first sight", clean, ReviewPhase::days, 0, 0, kNoon + 2 * kDay},
        {"lost after the steps", lapsed, ReviewPhase::steps, 0, 93, 0},
        {"lost in the steps again", relearning, ReviewPhase::steps, 0, 95, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.state.phase, c.phase) << c.what;
        EXPECT_EQ(c.state.step, c.step) << c.what;
        EXPECT_EQ(c.state.dueFromWordNumber, c.dueWord) << c.what;
        EXPECT_EQ(c.state.dueFromUnixSeconds, c.dueTime) << c.what;
    }

    // Every finish in the steps still moves the memory: the same-day formula raises the
    // stability of a word solved a minute after it was lost, and a lapse lowers it.
    EXPECT_GT(step1.memory.stability, fresh.memory.stability);
    EXPECT_LT(lapsed.memory.stability, graduated.memory.stability);
    EXPECT_EQ(clean.memory, scheduler.next({}, 0, Grade::good));
}

TEST(ReviewSchedule, AWordIsDueFromItsWordNumberOrItsTime) {
    ReviewState inSteps;
    inSteps.phase = ReviewPhase::steps;
    inSteps.dueFromWordNumber = 43;
    inSteps.lastReviewUnixSeconds = kNoon;
    ReviewState inDays;
    inDays.dueFromUnixSeconds = kNoon;
    EXPECT_FALSE(isDue(inSteps, 42, kNoon + 11 * 60 * 60));
    EXPECT_TRUE(isDue(inSteps, 43, kNoon));
    // Left in its steps at the end of a sitting, a word is due the next day at once.
    EXPECT_TRUE(isDue(inSteps, 42, kNoon + 12 * 60 * 60));
    EXPECT_FALSE(isDue(inDays, 1000, kNoon - 1));
    EXPECT_TRUE(isDue(inDays, 0, kNoon));
}

// A word solved cleanly every time it is due goes ever further away (it is not dropped, as a
// word never missed used to be), and one that is missed each time stays near.
TEST(ReviewPlan, ACleanWordGoesEverFurtherAndAMissedOneStaysNear) {
    ReviewPlan plan;
    std::int64_t now = kNoon;
    std::vector<std::int64_t> waits;
    for (int review = 0; review < 8; ++review) {
        plan.noteFinished("chat", WordOutcome::solved, 0, now);
        const ReviewState state = *plan.stateOf("chat");
        waits.push_back((state.dueFromUnixSeconds - now) / kDay);
        now = state.dueFromUnixSeconds;
    }
    for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_GT(waits[i], waits[i - 1]) << i;
    EXPECT_GT(waits.back(), 365);

    plan.noteFinished("loup", WordOutcome::solved, 0, kNoon);
    for (int review = 0; review < 3; ++review) {
        plan.noteFinished("loup", WordOutcome::solved, 2, kNoon + (review + 1) * kDay);
        EXPECT_LE((plan.stateOf("loup")->dueFromUnixSeconds - kNoon) / kDay, 30) << review;
    }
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
            plan.noteFinished(word, lose ? WordOutcome::lost : WordOutcome::solved, 0, kNoon);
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

TEST(ReviewPlan, DrawsTheDueWordLeastLikelyRecalledAndOnlyWordsTheFileHolds) {
    ReviewPlan plan;
    const std::int64_t start = kNoon;
    plan.noteFinished("vieux", WordOutcome::solved, 0, start);        // word 1: in 2 days
    plan.noteFinished("alpha", WordOutcome::solved, 0, start);        // word 2: in 2 days
    plan.noteFinished("beta", WordOutcome::solved, 1, start + kDay);  // word 3: from word 6
    plan.noteFinished("gamma", WordOutcome::solved, 0, start + kDay);
    const auto any = [](const std::string&) { return true; };
    // Before anything is due, nothing is drawn (the game then draws as without the review).
    EXPECT_EQ(plan.mostUrgentDue(start + kDay, any), std::nullopt);
    plan.noteFinished("omega", WordOutcome::solved, 0, start + kDay);
    EXPECT_EQ(plan.mostUrgentDue(start + kDay, any), "beta");

    // Ten days on, all four are due; beta, the least stable, is the least sure, then the two
    // seen first (alike, so the first by name), then gamma.
    const std::int64_t later = start + 10 * kDay;
    const auto r = [&](const char* word) {
        return retrievabilityAt(*plan.stateOf(word), later, plan.scheduler());
    };
    EXPECT_LT(r("beta"), r("alpha"));
    EXPECT_EQ(r("alpha"), r("vieux"));
    EXPECT_LT(r("vieux"), r("gamma"));
    const auto without = [](const std::set<std::string>& left) {
        return [left](const std::string& w) { return !left.contains(w); };
    };
    EXPECT_EQ(plan.mostUrgentDue(later, any), "beta");
    EXPECT_EQ(plan.mostUrgentDue(later, without({"beta"})), "alpha");
    EXPECT_EQ(plan.mostUrgentDue(later, without({"beta", "alpha"})), "vieux");
    EXPECT_EQ(plan.mostUrgentDue(later, without({"beta", "alpha", "vieux"})), "gamma");
    EXPECT_EQ(plan.mostUrgentDue(later, [](const std::string&) { return false; }), std::nullopt);
}

TEST(ReviewPlan, TheOutlookCountsTheDueWordsAndNamesTheNextOne) {
    ReviewPlan plan;
    plan.noteFinished("arbre", WordOutcome::lost, 0, kNoon);
    plan.noteFinished("chat", WordOutcome::solved, 0, kNoon);
    plan.noteFinished("porte", WordOutcome::solved, 0, kNoon - 5 * kDay);
    const ReviewOutlook outlook = reviewOutlook(plan, kNoon);
    EXPECT_EQ(outlook.dueCount, 2);  // arbre in its steps, porte past its two days
    EXPECT_EQ(outlook.nextWord, "chat");
    EXPECT_EQ(outlook.nextDueUnixSeconds, kNoon + 2 * kDay);
}

}  // namespace
}  // namespace kw::record

#include "record/learner_session.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "record/learner_record.h"
#include "record/record_thread.h"
#include "record/scratch_folder.h"

namespace kw::record {
namespace {

using testing::finishedWord;
using testing::utc;

// The filter says which words may be drawn; this one accepts whatever it is asked about.
const auto kAnyWord = [](const std::string&) { return true; };

TEST(LearnerSession, ReviewStartsFromEarlierGamesAndBringsBackTodaysMisses) {
    testing::ScratchFolder folder;
    const auto file = folder / "record.sqlite";
    {
        LearnerSession earlier(LearnerRecord::openForGame(file), "fr", ReviewMode::off);
        earlier.wordFinished(finishedWord("fen\x88tre", WordOutcome::lost));
        for (const char* word : {"chat", "chien", "maison"})
            earlier.wordFinished(finishedWord(word, WordOutcome::solved));
        // Without the review nothing is ever due.
        EXPECT_EQ(earlier.dueWord(utc(2026, 12, 24), kAnyWord), std::nullopt);
    }

    LearnerSession game(LearnerRecord::openForGame(file), "fr", ReviewMode::on);
    // Missed three words before the last game ended: due at once, as UTF-8.
    EXPECT_EQ(game.dueWord(utc(2026, 12, 25), kAnyWord), "fen\u00EAtre");
    EXPECT_EQ(game.dueWord(utc(2026, 12, 25), [](const std::string& w) { return w == "chat"; }),
              std::nullopt);
    game.wordFinished(finishedWord("fen\x88tre", WordOutcome::solved, 80, utc(2026, 12, 25)));
    game.wordFinished(finishedWord("arbre", WordOutcome::lost, 0, utc(2026, 12, 25), "tree"));
    EXPECT_EQ(game.dueWord(utc(2026, 12, 25), kAnyWord), std::nullopt);
    game.wordFinished(finishedWord("porte", WordOutcome::solved, 100, utc(2026, 12, 25)));
    game.wordFinished(finishedWord("table", WordOutcome::solved, 100, utc(2026, 12, 25)));
    EXPECT_EQ(game.dueWord(utc(2026, 12, 25), kAnyWord), "arbre");

    EXPECT_EQ(game.summary(),
              "4 words played, 3 solved. GAME% 70.0\n"
              "Missed:\n"
              "  arbre \u2014 tree\n"
              // arbre and fen\u00EAtre in their steps; chat, solved cleanly the day before,
              // waits its two days.
              "Due for review: 2 words (next: chat, in 1 day)\n");
    // The history carries the misses the review grades by.
    const auto history = LearnerRecord::openForReading(file).history("fr");
    ASSERT_EQ(history.size(), 8u);
    EXPECT_EQ(history[0].missCount, 3);
    EXPECT_EQ(history[1].missCount, 0);
}

TEST(LearnerSession, WithoutARecordTheGameStillReviewsAndTheSummarySaysWhy) {
    LearnerSession game(LearnerRecord::notKept("HOME is not an absolute path"), "fr",
                        ReviewMode::on);
    game.wordFinished(finishedWord("arbre", WordOutcome::lost, 0, utc(2026, 12, 25), "tree"));
    for (const char* word : {"chat", "chien"})
        game.wordFinished(finishedWord(word, WordOutcome::solved));
    EXPECT_EQ(game.dueWord(utc(2026, 12, 25), kAnyWord), "arbre");
    EXPECT_EQ(game.summary(),
              "3 words played, 2 solved. GAME% 66.7\n"
              "Missed:\n"
              "  arbre \u2014 tree\n"
              "Due for review: 1 word (next: chat, in 2 days)\n"
              "The record was not kept: HOME is not an absolute path.\n");

    // --no-record: nothing to say about a record that was not wanted.
    LearnerSession unrecorded(LearnerRecord(), "fr", ReviewMode::off);
    EXPECT_EQ(unrecorded.summary(), "No word was finished.\n");
}

// A record that takes its time to open holds up nothing: the review's first draw waits a bounded
// time for it, a finished word is handed over at once, and the text for a signal follows the
// record as it catches up, from the record's own thread.
TEST(LearnerSession, ARecordStillOpeningHoldsUpNothing) {
    std::promise<void> allowOpening;
    std::shared_future<void> opening = allowOpening.get_future().share();
    LearnerSession game(std::make_unique<RecordThread>([opening] {
                            opening.wait();
                            return LearnerRecord::notKept("the disk is full");
                        }),
                        "fr", ReviewMode::on);
    std::vector<std::string> told;
    std::mutex toldMutex;
    game.onSummaryChanged([&](const std::string& summary) {
        const std::lock_guard lock(toldMutex);
        told.push_back(summary);
    });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "No word was finished.\n");

    EXPECT_EQ(game.dueWord(utc(2026, 12, 25), kAnyWord), std::nullopt);
    game.wordFinished(finishedWord("arbre", WordOutcome::lost, 0, utc(2026, 12, 25), "tree"));
    const std::string words =
        "1 word played, 0 solved. GAME% 0.0\n"
        "Missed:\n"
        "  arbre \u2014 tree\n"
        "Due for review: 1 word\n"
        "The review began without the earlier games: the record was not ready in time.\n";
    game.finishWrites(std::chrono::milliseconds(50));
    EXPECT_EQ(game.summary(),
              words + "The record was not kept: it was still opening when the game ended.\n");

    allowOpening.set_value();
    game.finishWrites(std::chrono::seconds(10));
    const std::string expected = words + "The record was not kept: the disk is full.\n";
    EXPECT_EQ(game.summary(), expected);
    const std::lock_guard lock(toldMutex);
    EXPECT_EQ(told.back(), expected);
}

}  // namespace
}  // namespace kw::record

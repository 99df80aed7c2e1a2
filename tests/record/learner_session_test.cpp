#include "record/learner_session.h"

#include <gtest/gtest.h>

#include <future>

#include "record/learner_record.h"
#include "record/opening_record.h"
#include "record/scratch_folder.h"

namespace kw::record {
namespace {

using testing::finishedWord;
using testing::utc;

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
              "  arbre \u2014 tree\n");
    EXPECT_EQ(LearnerRecord::openForReading(file).history("fr").size(), 8u);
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
              "The record was not kept: HOME is not an absolute path.\n");

    // --no-record: nothing to say about a record that was not wanted.
    LearnerSession unrecorded(LearnerRecord(), "fr", ReviewMode::off);
    EXPECT_EQ(unrecorded.summary(), "No word was finished.\n");
}

TEST(LearnerSession, ARecordStillOpeningHoldsUpNothingUntilAWordEnds) {
    std::promise<void> allowOpening;
    std::shared_future<void> opening = allowOpening.get_future().share();
    LearnerSession game(std::make_unique<OpeningRecord>([opening] {
                            opening.wait();
                            return LearnerRecord::notKept("the disk is full");
                        }),
                        "fr", ReviewMode::on);
    // The first screen's text for a signal comes at once, without the record's notes.
    EXPECT_EQ(game.summaryWithoutWaiting(), "No word was finished.\n");

    allowOpening.set_value();
    game.wordFinished(finishedWord("arbre", WordOutcome::lost, 0, utc(2026, 12, 25), "tree"));
    const std::string expected =
        "1 word played, 0 solved. GAME% 0.0\n"
        "Missed:\n"
        "  arbre \u2014 tree\n"
        "The record was not kept: the disk is full.\n";
    EXPECT_EQ(game.summary(), expected);
    EXPECT_EQ(game.summaryWithoutWaiting(), expected);
}

}  // namespace
}  // namespace kw::record

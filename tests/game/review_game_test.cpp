// --review in whole games on the virtual clock: a missed word comes back within five words,
// past the recent-word window, while without the review the draw is the plain one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/learner_link.h"
#include "record/learner_record.h"
#include "support/harness.h"

namespace kw {
namespace {

using testing::GameHarness;

// Twelve words: the recent-word window holds ten, so the plain draw never gives a word twice
// within five.
const std::vector<testing::WordEntry> kAnimals{
    {"chat", "matou"},  {"loup", "canide"},    {"ours", "plantigrade"}, {"lion", "felin"},
    {"vache", "bovin"}, {"poule", "volaille"}, {"canard", "palmipede"}, {"cheval", "equide"},
    {"mouton", "ovin"}, {"renard", "goupil"},  {"tigre", "rayure"},     {"zebu", "bovide"}};

enum class Link { none, attached };
enum class FirstWord { lost, solved };

// Plays `turns` words, each solved but perhaps the first. Gives the words in the order they
// were drawn.
std::vector<std::string> playGame(record::ReviewMode review, int turns,
                                  Link linked = Link::attached, FirstWord first = FirstWord::lost) {
    GameHarness g(kAnimals);
    record::LearnerSession session(record::LearnerRecord(), "fr", review);
    LearnerLink link(session, "fr");
    if (linked == Link::attached) link.attachTo(g.game);

    std::vector<std::string> drawn;
    g.display.onPresent = [&](const testing::Seen&) {
        const Round* round = g.game.round();
        if (round == nullptr || g.game.wordsPlayed() == static_cast<int>(drawn.size())) return;
        const std::string word = g.game.drawnWord().word;
        drawn.push_back(word);
        if (static_cast<int>(drawn.size()) > turns) {
            g.events.keyWhenIdle("\x1b");
            g.events.keyWhenIdle("q");
        } else if (drawn.size() == 1 && first == FirstWord::lost) {
            // The last letter typed over and over while the first is expected: a miss each time.
            g.events.typeWhenIdle(std::string(word.size(), word.back()));
        } else {
            g.events.typeWhenIdle(word);
        }
    };
    EXPECT_EQ(g.run(), 0);
    if (linked == Link::attached) {
        EXPECT_EQ(session.finishedWords().size(), static_cast<std::size_t>(turns));
        EXPECT_EQ(session.finishedWords().front().outcome == record::WordOutcome::lost,
                  first == FirstWord::lost);
    }
    return drawn;
}

TEST(ReviewGame, AMissedWordComesBackWithinFiveWords) {
    const std::vector<std::string> drawn = playGame(record::ReviewMode::on, 8);
    ASSERT_GE(drawn.size(), 6u);
    // Due as the third word after the miss; the two between come from the plain draw.
    EXPECT_EQ(drawn[3], drawn[0]);
    EXPECT_NE(drawn[1], drawn[0]);
    EXPECT_NE(drawn[2], drawn[0]);
    // Solved on its return, it waits ten words before it is due again.
    for (std::size_t i = 4; i < drawn.size(); ++i)
        EXPECT_NE(drawn[i], drawn[0]) << "word " << i + 1;
}

TEST(ReviewGame, WithoutTheReviewTheDrawKeepsItsWindow) {
    const std::vector<std::string> drawn = playGame(record::ReviewMode::off, 8);
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_NE(drawn[i], drawn[0]) << "word " << i + 1;
}

// The virtual clock and the scripted seeds make the plain draw repeatable: with nothing due,
// the words come exactly as in a game that keeps no record at all.
TEST(ReviewGame, WithNothingDueTheDrawIsExactlyThePlainOne) {
    const auto plain = playGame(record::ReviewMode::off, 14, Link::none, FirstWord::solved);
    EXPECT_EQ(playGame(record::ReviewMode::off, 14, Link::attached, FirstWord::solved), plain);
    EXPECT_EQ(playGame(record::ReviewMode::on, 14, Link::attached, FirstWord::solved), plain);
}

}  // namespace
}  // namespace kw

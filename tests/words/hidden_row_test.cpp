// The hidden row: the exact rows that scripted random values give, and the shape of the rows
// that real draws give for every word length that can be played.
#include "words/hidden_row.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/harness.h"

namespace kw {
namespace {

using testing::GameHarness;

constexpr int kPool = 78;
// Random values that draw a run's start s (1 to 78), a run's length n (1 to 3) and the
// leading run's length n (0 to 4).
float start(int s) {
    return (static_cast<float>(s) - 0.5f) / kPool;
}
float length(int n) {
    return (static_cast<float>(n) - 0.5f) / 3;
}
float leading(int n) {
    return (static_cast<float>(n) + 0.5f) / 5;
}

class HiddenRow : public ::testing::Test {
protected:
    HiddenRow() { h.game.start(); }
    void compose(const std::string& word) {
        // An 8-letter word needs about 500 attempts of 18 draws; a row that never comes out
        // makes the test fail here instead of hanging.
        h.random.limitDraws(kDrawsPerRow);
        h.console.reseed(h.console.clockSeconds());
        row_ = composeHiddenRow(word, h.game.language().fillerPool,
                                [this] { return h.console.random(); });
    }
    static constexpr int kDrawsPerRow = 200000;
    std::string row() const { return cp437::toUtf8(row_); }
    GameHarness h;
    std::string row_;
};

TEST_F(HiddenRow, ScriptedValuesGiveTheirExactRow) {
    struct Case {
        const char* what;
        std::string word;
        std::vector<float> values;  // per letter its run's start and length; then the leading run
        std::string row;
    };
    // The pool begins à â e é è î o û n y a â b c d é è f; it ends ç Ç.
    const std::vector<Case> cases{
        {"five letters, leading run 2, runs 3 1 2 3 1",
         "MONDE",
         {start(1), length(3), start(11), length(1), start(13), length(2), start(16), length(3),
          start(9), length(1), start(9), leading(2)},
         "nyMàâeOaNbcDéèfEn"},
        {"runs from the last position have one letter whatever their drawn length",
         "ABCDEFGH",
         {start(78), length(3), start(78), length(2), start(78), length(3), start(78), length(1),
          start(78), length(3), start(78), length(3), start(78), length(3), start(78), length(3),
          start(77), leading(4)},
         "çÇAÇBÇCÇDÇEÇFÇGÇHÇ"},
        {"an empty leading run: the row begins with the first letter",
         "ABCDEFGH",
         {start(78), length(3), start(78), length(3), start(78), length(3), start(78), length(3),
          start(78), length(3), start(78), length(3), start(78), length(3), start(78), length(3),
          start(78), leading(0)},
         "AÇBÇCÇDÇEÇFÇGÇHÇ"},
        {"three letters: four fillers in front and three after each letter",
         "SEL",
         {start(1), length(3), start(4), length(3), start(7), length(3), start(10), leading(4)},
         "yaâbSàâeEéèîLoûn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (float v : c.values) h.random.push(v);
        compose(c.word);
        EXPECT_EQ(row(), c.row);
        EXPECT_EQ(h.random.remaining(), 0u);
    }
}

TEST_F(HiddenRow, ARowOutsideSixteenToEighteenIsComposedAgainWithoutReseeding) {
    // Runs 3 3 3 2 3 with a leading run of 4 give 23 characters; then the example row.
    for (float v : {start(1), length(3), start(1), length(3), start(1), length(3), start(1),
                    length(2), start(1), length(3), start(1), leading(4)})
        h.random.push(v);
    for (float v : {start(1), length(3), start(11), length(1), start(13), length(2), start(16),
                    length(3), start(9), length(1), start(9), leading(2)})
        h.random.push(v);
    const int reseedsBefore = h.random.reseeds();
    compose("MONDE");
    EXPECT_EQ(row(), "nyMàâeOaNbcDéèfEn");
    EXPECT_EQ(h.random.reseeds() - reseedsBefore, 1);
}

// Real draws: the word's letters are capitals, which the pool never holds, so the fillers can
// be told apart and every run checked.
TEST_F(HiddenRow, EveryAcceptedRowHasTheShapeOfTheRules) {
    const std::string pool = h.game.language().fillerPool;
    const std::string alphabet = "ABCDEFGH";
    for (int letters = 3; letters <= 8; ++letters) {
        SCOPED_TRACE(letters);
        const std::string word = alphabet.substr(0, letters);
        std::set<int> lengths;
        std::set<int> leadingLengths;
        for (int n = 0; n < 300; ++n) {
            compose(word);
            const std::string& r = row_;
            ASSERT_GE(r.size(), 16u) << row();
            ASSERT_LE(r.size(), 18u) << row();
            lengths.insert(static_cast<int>(r.size()));

            std::vector<std::string> runs(1);  // runs[0] the leading run, runs[i] after letter i
            std::string found;
            for (char ch : r) {
                if (alphabet.find(ch) != std::string::npos) {
                    found += ch;
                    runs.emplace_back();
                } else {
                    runs.back() += ch;
                }
            }
            ASSERT_EQ(found, word) << row();
            ASSERT_LE(runs[0].size(), 4u) << row();
            leadingLengths.insert(static_cast<int>(runs[0].size()));
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (i > 0) {
                    ASSERT_GE(runs[i].size(), 1u) << row();  // the row ends with filler
                    ASSERT_LE(runs[i].size(), 3u) << row();
                }
                ASSERT_NE(pool.find(runs[i]), std::string::npos) << row();
            }
            if (letters == 3) {
                std::vector<std::size_t> sizes;
                sizes.reserve(runs.size());
                for (const std::string& run : runs) sizes.push_back(run.size());
                ASSERT_EQ(sizes, (std::vector<std::size_t>{4, 3, 3, 3})) << row();
            }
        }
        if (letters == 3) {
            EXPECT_EQ(lengths, (std::set<int>{16}));
        } else {
            EXPECT_EQ(lengths, (std::set<int>{16, 17, 18}));
        }
        if (letters >= 5) {
            EXPECT_TRUE(leadingLengths.count(0)) << "a row may begin with the word";
        }
    }
}

TEST_F(HiddenRow, NoRowCanBeMadeGivesNoneInsteadOfLoopingForever) {
    struct Case {
        const char* what;
        std::string word;
        std::string pool;
    };
    const std::string gamePool = h.game.language().fillerPool;
    const std::vector<Case> cases{
        // Start-up offers only playable records; a file changed under the game can still give one.
        {"a word too short to place", "ab", gamePool},
        {"no word at all", "", gamePool},
        {"no filler to draw from", "CHAT", ""},
        // Three fillers make runs of three at most: 3 + 3 x 3 + 3 = 15 letters.
        {"too few fillers for sixteen letters", "SEL", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.random.limitDraws(0);
        EXPECT_EQ(composeHiddenRow(c.word, c.pool, [this] { return h.console.random(); }), "");
    }
}

}  // namespace
}  // namespace kw

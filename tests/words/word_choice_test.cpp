// Word choice: the draw among the playable records, the recent-word list, the box colour and
// the trimming of the two fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/harness.h"
#include "words/rules.h"

namespace kw {
namespace {

using testing::GameHarness;
using testing::WordEntry;

std::vector<WordEntry> numberedWords(int count) {
    std::vector<WordEntry> words;
    for (int n = 1; n <= count; ++n) words.push_back({"mot" + std::to_string(n), "clue"});
    return words;
}

// A random value that draws the k-th of n choices.
float pick(int k, int n) {
    return (static_cast<float>(k) - 0.5f) / static_cast<float>(n);
}

// The next word drawn; a draw that finds nothing fails the test.
DrawnWord choose(GameHarness& h) {
    const std::optional<DrawnWord> drawn = h.game.words().chooseWord();
    EXPECT_TRUE(drawn);
    return drawn.value_or(DrawnWord{});
}

TEST(RecentWords, WordsBetweenTwoEmptyingsAreAllDifferent) {
    struct Case {
        int records;
        int window;
    };
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{10, 8}, Case{11, 9}, Case{100, 89}}) {
        SCOPED_TRACE(c.records);
        GameHarness h(numberedWords(c.records));
        h.game.start();
        std::vector<int> block;
        bool repeatedInARow = false;
        int last = 0;
        for (int word = 1; word <= 2 * c.window + 3; ++word) {
            const DrawnWord drawn = choose(h);
            const WordSource& s = h.game.words();
            EXPECT_EQ(s.recentWindow, c.window);
            // The list fills up to the window and is emptied at the check after that.
            EXPECT_EQ(s.recentFill, (word - 1) % c.window + 1);
            if (s.recentFill == 1) block.clear();
            EXPECT_EQ(std::count(block.begin(), block.end(), s.recordNumber), 0);
            block.push_back(s.recordNumber);
            EXPECT_EQ(drawn.word, "mot" + std::to_string(s.recordNumber));
            EXPECT_EQ(drawn.recordNumber, s.recordNumber);
            repeatedInARow = repeatedInARow || s.recordNumber == last;
            last = s.recordNumber;
        }
        // With a window of 1 the word just given may come straight back.
        if (c.records == 2) {
            EXPECT_TRUE(repeatedInARow);
        }
    }
}

TEST(RecentWords, ARejectedDrawIsDrawnAgainAfterNewReseedsAndIsNotCounted) {
    GameHarness h(numberedWords(3));  // window 2
    h.game.start();
    h.random.push(pick(1, 3), 0.0f);  // record 1, colour 1
    choose(h);
    h.random.push(pick(1, 3), pick(2, 3), 0.0f);  // record 1 again: rejected; then record 2
    choose(h);
    const WordSource& s = h.game.words();
    EXPECT_EQ(s.recordNumber, 2);
    EXPECT_EQ(h.random.reseeds(), 2 + 4);  // two reseeds before every draw
    EXPECT_EQ(s.recentFill, 2);
    EXPECT_EQ(std::vector<int>(s.recentWords.begin(), s.recentWords.begin() + 4),
              (std::vector<int>{0, 1, 2, 0}));

    // The full list is emptied at the next check, so record 1 can come back at once.
    h.random.push(pick(1, 3), 0.0f);
    choose(h);
    EXPECT_EQ(s.recordNumber, 1);
    EXPECT_EQ(s.recentFill, 1);
    EXPECT_EQ(std::vector<int>(s.recentWords.begin(), s.recentWords.begin() + 4),
              (std::vector<int>{0, 1, 0, 0}));
}

TEST(WordChoice, BoxColourIsNeverEight) {
    GameHarness h(numberedWords(2));
    h.game.start();
    // 0.5 gives 8 twice; the draw is made again without reseeding until it is not 8.
    h.random.push(0.0f, 0.5f, 0.5f, 0.99f);
    EXPECT_EQ(choose(h).firstBoxColour, 15);
    EXPECT_EQ(h.random.reseeds(), 2);
    EXPECT_EQ(h.random.remaining(), 0u);

    std::set<int> seen;
    for (int word = 0; word < 600; ++word) {
        seen.insert(choose(h).firstBoxColour);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(WordChoice, DrawsOnlyAmongPlayableRecords) {
    // Records 1, 2 and 4 can never give a hidden row.
    GameHarness h(
        {{"", "blank"}, {"ab", "two"}, {"chat", "cat"}, {"x", "one"}, {"pomme", "apple"}});
    h.game.start();
    EXPECT_EQ(h.game.words().wordCount, 5);
    EXPECT_EQ(h.game.words().playableRecords, (std::vector<int>{3, 5}));
    h.random.push(0.0f, 0.0f);
    EXPECT_EQ(choose(h).word, "chat");
    EXPECT_EQ(h.game.words().recentWindow, 1);  // from the two playable records, not the five
    h.random.push(0.6f, 0.0f);
    EXPECT_EQ(choose(h).word, "pomme");
}

// The scan reads the file in blocks of records: the records either side of a block's edge
// keep their numbers, and a block whose read fails is reported and read again whole.
TEST(WordChoice, TheScanKeepsRecordNumbersAcrossBlocksAndThroughAFailedRead) {
    constexpr int kRecords = 2 * 4096 + 3;
    const std::vector<int> playable = {1, 4096, 4097, 8192, 8193, kRecords};
    std::vector<WordEntry> words(kRecords, WordEntry{"ab", "too short"});
    for (int n : playable) words[static_cast<std::size_t>(n - 1)] = {"mot" + std::to_string(n), ""};
    GameHarness h(words);
    h.files.failRead(2, EIO);  // the second block
    h.events.typeWhenIdle("x");
    h.game.start();
    EXPECT_EQ(h.game.diskError().diskErrorCode, 72);
    EXPECT_EQ(h.game.words().wordCount, kRecords);
    EXPECT_EQ(h.game.words().playableRecords, playable);
    EXPECT_EQ(h.files.reads(), 3) << "a read per block";
    // The record buffer holds the last record, as a scan one record at a time leaves it.
    const auto buffer = h.console.wordRecordBuffer(WordSource::kWordFile);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 7), "mot8195");
}

TEST(WordChoice, WhenEveryRecordIsPlayableTheDrawIsThePlainOne) {
    struct Case {
        float value;
        int record;
    };
    // record = integer part of (value x 10) + 1; the product is exact, so 0.1f (a hair above
    // one tenth) already reaches record 2 and the largest value below 1 stays on record 10.
    for (Case c : {Case{0.0f, 1}, Case{0.0999999f, 1}, Case{0.1f, 2}, Case{0.55f, 6},
                   Case{0.99999994f, 10}}) {
        GameHarness h(numberedWords(10));
        h.game.start();
        h.random.push(c.value, 0.0f);
        choose(h);
        EXPECT_EQ(h.game.words().recordNumber, c.record) << c.value;
    }
}

TEST(WordChoice, OnlyTrailingBlanksAreTrimmed) {
    struct Case {
        std::string record;  // raw bytes of the record (a short last record is a part record)
        std::string word;
        std::string clue;
        const char* count;
    };
    const std::string fullClue = "abcdefghijklmnopqrstuvwxy";
    const std::vector<Case> cases{
        {"chat    " + std::string("cat") + std::string(22, ' '), "chat", "cat", "4"},
        {"pomme de" + std::string("  deux  blancs") + std::string(11, ' '), "pomme de",
         "  deux  blancs", "8"},
        {"abc     " + fullClue, "abc", fullClue, "3"},
        // A part record of 20 bytes: its missing bytes read as 0 and are not blanks.
        {"maison  abcdefghijkl", "maison", "abcdefghijkl" + std::string(13, '\0'), "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GameHarness h;
        h.dir.writeFile(GameHarness::kWordFile,
                        testing::wordFileBytes({{"chien", "dog"}}) + c.record);
        h.game.start();
        ASSERT_EQ(h.game.words().wordCount, 2);
        h.random.push(pick(2, 2), 0.0f);
        const DrawnWord drawn = choose(h);
        EXPECT_EQ(drawn.word, c.word);
        EXPECT_EQ(drawn.clue, c.clue);
        EXPECT_EQ(drawn.letterCountText, c.count);
        EXPECT_EQ(drawn.letterCount, c.count[0] - '0');
    }
}

TEST(WordRules, RecentWindowAndRecordCount) {
    struct Window {
        int count;
        int window;
    };
    // The single-precision 0.9 lies just below nine tenths.
    for (Window w : {Window{0, 1}, Window{101, 90}, Window{1000, 899}, Window{32767, 29490}})
        EXPECT_EQ(words::recentWindowFor(w.count), w.window) << w.count;

    struct Count {
        std::int64_t bytes;
        int records;
    };
    for (Count c : {Count{0, 0}, Count{16, 0}, Count{17, 1}, Count{32767LL * 33 + 16, 32767},
                    Count{32767LL * 33 + 17, 32767}, Count{1LL << 40, 32767}})
        EXPECT_EQ(words::recordCountForLength(c.bytes), c.records) << c.bytes;
}

}  // namespace
}  // namespace kw

#include "record/game_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/scratch_folder.h"

namespace kw::record {
namespace {

using testing::finishedWord;

std::string summaryOf(const std::vector<FinishedWord>& words,
                      const std::vector<std::string>& notes = {}) {
    return formatGameSummary(words, notes);
}

TEST(GameSummary, CountsTheWordsGivesGamePercentAndListsTheMissedOnes) {
    const std::vector<FinishedWord> words = {
        finishedWord("chat", WordOutcome::solved, 100),
        // CP437 136 is ê.
        finishedWord("fen\x88tre", WordOutcome::lost, 0, testing::utc(2026, 12, 24), "window"),
        finishedWord("maison", WordOutcome::solved, 66.66667f),
        finishedWord("fen\x88tre", WordOutcome::lost, 0, testing::utc(2026, 12, 24), "window"),
        finishedWord("arbre", WordOutcome::lost, 0, testing::utc(2026, 12, 24), ""),
    };
    // (100 + 66.66667) / 5 = 33.3: a word missed twice is listed once; a clue-less word alone.
    EXPECT_EQ(summaryOf(words),
              "5 words played, 2 solved. GAME% 33.3\n"
              "Missed:\n"
              "  fen\u00EAtre \u2014 window\n"
              "  arbre\n");
    EXPECT_EQ(summaryOf({finishedWord("chat", WordOutcome::solved, 87.5f)}),
              "1 word played, 1 solved. GAME% 87.5\n");
    // With no words there is no count to divide by, so the text has no percentage.
    EXPECT_EQ(summaryOf({}), "No word was finished.\n");
}

TEST(GameSummary, ShowsTenMissedWordsThenCountsTheRest) {
    std::vector<FinishedWord> words;
    words.reserve(13);
    // The names differ because equal ones would be listed once. Ten are shown, so 13 - 10 = 3 are
    // only counted.
    for (int i = 0; i < 13; ++i)
        words.push_back(finishedWord("mot" + std::to_string(i), WordOutcome::lost, 0,
                                     testing::utc(2026, 12, 24), "clue"));
    const std::string summary = summaryOf(words);
    EXPECT_NE(summary.find("  mot9 \u2014 clue\n  and 3 more\n"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("mot10"), std::string::npos) << summary;
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(summary.rfind("13 words played, 0 solved. GAME% 0.0\n", 0), 0u) << summary;
}

// Word-file bytes are glyphs: a control byte shows as its CP437 picture, never as a code the
// terminal would obey; the same for a note that carries an odd path.
TEST(GameSummary, NeverPassesControlBytesThrough) {
    const std::vector<FinishedWord> words = {
        finishedWord("a\x1b[2Jb", WordOutcome::lost, 0, testing::utc(2026, 12, 24), "bell\x07\x7f"),
    };
    const std::vector<std::string> notes = {"The record was not kept: /tmp/\x1b]0;x\x07 is odd.",
                                            "bad \xC3 byte", "turned \u202Earound"};
    const std::string summary = summaryOf(words, notes);
    for (const char byte : summary) {
        const auto code = static_cast<unsigned char>(byte);
        EXPECT_TRUE(code >= 0x20 || code == '\n')
            << "control byte " << int(code) << " in " << summary;
    }
    EXPECT_NE(summary.find("  a\u2190[2Jb \u2014 bell\u2022\u2302\n"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("/tmp/\uFFFD]0;x\uFFFD is odd.\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("bad \uFFFD byte\n"), std::string::npos) << summary;
    // A mark that turns the text around would turn the rest of the line with it.
    EXPECT_NE(summary.find("turned \uFFFDaround\n"), std::string::npos) << summary;
}

// With the review on, one line says what it holds: days rounded up, the word made safe.
TEST(GameSummary, SaysWhatTheReviewHoldsWhenItWasOn) {
    const std::vector<FinishedWord> words = {finishedWord("chat", WordOutcome::solved, 100)};
    constexpr std::int64_t kNow = 1798200000;
    constexpr std::int64_t kDay = 24 * 60 * 60;
    const struct {
        ReviewOutlook outlook;
        const char* line;
    } cases[] = {
        {{0, "chat", kNow + kDay + kDay / 2}, "Due for review: 0 words (next: chat, in 2 days)\n"},
        {{1, "ch\x1b[2Jat", kNow + 60}, "Due for review: 1 word (next: ch\uFFFD[2Jat, in 1 day)\n"},
        {{3, "", 0}, "Due for review: 3 words\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatGameSummary(words, std::vector<std::string>{"a note"}, c.outlook, kNow),
                  std::string("1 word played, 1 solved. GAME% 100.0\n") + c.line + "a note\n");
    }
}

}  // namespace
}  // namespace kw::record

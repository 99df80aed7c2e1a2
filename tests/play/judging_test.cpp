// Judging keys on the play page: drops, misses, wrong letters, illegal entries and WORD%.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/play_fixture.h"

namespace kw {
namespace {

using testing::PlayHarness;
using testing::PlayWord;
using Ended = PlayHarness::Ended;

// One row of the judging table: a word and its hidden row, the keys typed, and what the page and
// the round must show once play stops. The three level strings hold 16 characters, one per
// hidden-row place.
struct JudgingCase {
    const char* name;
    std::string word;
    std::string hiddenRow;
    std::string keys;  // typed one by one, each when the game waits for a key
    // After the keys: the first level, the hidden row and the third level at the grid cells,
    // the last-letter box, the counted misses and WORD% as shown.
    std::string firstLevel;
    std::string hiddenLevel;
    std::string thirdLevel;
    // Read back from the screen as UTF-8, so key code \x82 is expected as é. It keeps the case
    // that was typed: C stays C even when the word has c.
    std::string echo;
    int misses;
    // Five columns with the number to the right, so the leading blank counts: one miss on a
    // four-letter word gives " 75.0".
    std::string wordScore;
    // The keys ran out with the word neither solved nor lost; rows whose last key completes the
    // word set solved instead.
    Ended ended = Ended::scriptOut;
};

const std::string kBlank16(16, ' ');

TEST(Judging, KeysAgainstTheWordAndTheHiddenRow) {
    // c at 2, h at 4, a at 6, t at 8; b three times as filler.
    const std::string chat = "kcbhmabtnpbqgrws";
    // A miss needs a letter that the hidden row holds but that is not the one expected. A key the
    // row lacks is illegal and costs nothing. That is why q after "e" in "e-mail" scores no miss:
    // with "-" expected it is folded up to Q, and the row has only q.
    const JudgingCase cases[] = {
        {"correct letter", "chat", chat, "c", kBlank16, "k bhmabtnpbqgrws", " c              ", "c",
         0, "100.0"},
        {"correct letter typed in the other case", "chat", chat, "C", kBlank16, "k bhmabtnpbqgrws",
         " c              ", "C", 0, "100.0"},
        {"upper-case word, lower-case key", "CHAT", "kCbHmAbTnpbqgrws", "c", kBlank16,
         "k bHmAbTnpbqgrws", " C              ", "c", 0, "100.0"},
        {"two correct letters", "chat", chat, "ch", kBlank16, "k b mabtnpbqgrws",
         " c h            ", "h", 0, "100.0"},
        {"letter of the word out of turn", "chat", chat, "h", kBlank16, chat, kBlank16, "h", 1,
         " 75.0"},
        {"wrong letter shown above each place", "chat", chat, "b", "  b   b   b     ", chat,
         kBlank16, "b", 1, " 75.0"},
        {"the same wrong letter again", "chat", chat, "bb", "  b   b   b     ", chat, kBlank16, "b",
         2, " 50.0"},
        {"illegal entry: digit", "chat", chat, "7", kBlank16, chat, kBlank16, "7", 0, "100.0"},
        {"illegal entry: blank", "chat", chat, " ", kBlank16, chat, kBlank16, " ", 0, "100.0"},
        {"illegal entry: letter the row lacks", "chat", chat, "z", kBlank16, chat, kBlank16, "z", 0,
         "100.0"},
        {"illegal entry: accented letter", "chat", chat, "\x82", kBlank16, chat, kBlank16, "é", 0,
         "100.0"},
        {"filler equal to the expected letter takes the drop", "chat", "kcchmabtnpbqgrws", "ch",
         kBlank16, "k c mabtnpbqgrws", " c h            ", "h", 0, "100.0"},
        {"repeated letters drop further and further right", "papa", "xpyazpwaqrstuvwn", "papa",
         kBlank16, "x y z w qrstuvwn", " p a p a        ", "a", 0, "100.0", Ended::solved},
        {"non-letter expected: its key is correct", "e-mail", "ke-qmbaiylpzrsxt", "e-m", kBlank16,
         "k  q baiylpzrsxt", " e- m           ", "m", 0, "100.0"},
        {"non-letter expected: a lower-case key is folded up and is illegal", "e-mail",
         "ke-qmbaiylpzrsxt", "eq", kBlank16, "k -qmbaiylpzrsxt", " e              ", "q", 0,
         "100.0"},
        {"same letter in both cases", "Eve", "qrstEabcvdfgehij", "eve", kBlank16,
         "qrst abc dfg hij", "    E   v   e   ", "e", 0, "100.0", Ended::solved},
        {"control code inside the word, typed as Enter", "c\rt", "qrstcuvw\rxyztbcd", "c\rt",
         kBlank16, "qrst uvw xyz bcd", "    c   ♪   t   ", "t", 0, "100.0", Ended::solved},
        {"blank inside the word", "a b", "qrstauvw xyzbcdf", "a b", kBlank16, "qrst uvw xyz cdf",
         "    a   \u00a0   b   ", "b", 0, "100.0", Ended::solved},
    };
    for (const JudgingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so that misses and dropped letters do not carry over.
        PlayHarness h;
        h.startWord({c.word, c.hiddenRow, "indice"});
        h.events.typeWhenIdle(c.keys);
        EXPECT_EQ(h.playKeys(), c.ended);
        EXPECT_EQ(h.gridRow(9), c.firstLevel);
        EXPECT_EQ(h.gridRow(11), c.hiddenLevel);
        EXPECT_EQ(h.gridRow(13), c.thirdLevel);
        EXPECT_EQ(h.text(17, 2, 2), c.echo);
        EXPECT_EQ(h.round->missCount(), c.misses);
        EXPECT_EQ(h.text(4, 21, 25), c.wordScore);
        EXPECT_NE(h.round->outcome(), RoundOutcome::lost);
        // Columns 1 to 7 of both rows are where "Entry" and "Illegal" appear. They must be blank
        // again even after an illegal key.
        EXPECT_EQ(h.text(20, 1, 7) + h.text(21, 1, 7), std::string(14, ' '));
    }
}

// Place p of the hidden row is at screen column 2p + 1: c at place 2 is in column 5, the first b
// at place 3 in column 7.
TEST(Judging, CellsOfADropAndOfAWrongLetter) {
    PlayHarness h;
    h.startWord({"chat", "kcbhmabtnpbqgrws", "indice"});
    h.events.typeWhenIdle("cb");
    h.playKeys();
    // The drop: light red on the third level, the hidden cell and the cell above blanked.
    EXPECT_EQ(h.cell(13, 5), (Cell{'c', 12, 0}));
    // Cells are compared with their colours, so a blank written with another foreground fails too.
    EXPECT_EQ(h.cell(11, 5), (Cell{' ', 12, 0}));
    EXPECT_EQ(h.cell(9, 5), (Cell{' ', 20, 0}));
    // The wrong letter, green on red, and WORD% in its box's colours.
    EXPECT_EQ(h.cell(9, 7), (Cell{'b', 2, 4}));
    // One miss in four letters shows " 75.0" in columns 21 to 25: a blank first and a 0 last.
    EXPECT_EQ(h.cell(4, 21), (Cell{' ', 9, 2}));
    EXPECT_EQ(h.cell(4, 25), (Cell{'0', 9, 2}));
    EXPECT_EQ(h.cell(17, 2), (Cell{'b', 14, 0}));
}

TEST(Judging, WordScoreAfterEachMissForEveryLetterCount) {
    // Row n - 1 is for a word of n letters, column k for k misses. Shorter rows leave null entries
    // at their end, which the loop does not read because k stops at n.
    const char* const table[8][9] = {
        {"100.0", "  0.0"},
        {"100.0", " 50.0", "  0.0"},
        {"100.0", " 66.7", " 33.3", "  0.0"},
        {"100.0", " 75.0", " 50.0", " 25.0", "  0.0"},
        {"100.0", " 80.0", " 60.0", " 40.0", " 20.0", "  0.0"},
        {"100.0", " 83.3", " 66.7", " 50.0", " 33.3", " 16.7", "  0.0"},
        {"100.0", " 85.7", " 71.4", " 57.1", " 42.9", " 28.6", " 14.3", "  0.0"},
        {"100.0", " 87.5", " 75.0", " 62.5", " 50.0", " 37.5", " 25.0", " 12.5", "  0.0"},
    };
    for (int n = 1; n <= 8; ++n) {
        for (int k = 0; k <= n; ++k) {
            PlayHarness h;
            const std::string word = std::string("abcdefgh").substr(0, n);
            // The word fills the first n places and z the rest, so for n = 3 the row is "abc" and
            // 13 times z. As z is in the row but not in the word, each z typed is a miss and not
            // an illegal entry.
            h.startWord({word, word + std::string(16 - n, 'z'), ""});
            h.events.typeWhenIdle(std::string(k, 'z'));
            const Ended ended = h.playKeys();
            // With 3 letters and 1 miss, two thirds are left: " 66.7".
            EXPECT_EQ(h.text(4, 21, 25), table[n - 1][k]) << n << " letters, " << k << " misses";
            // The word is lost at the n-th miss, and only then.
            EXPECT_EQ(ended, k == n ? Ended::lost : Ended::scriptOut) << n << ", " << k;
            EXPECT_EQ(h.round->outcome() == RoundOutcome::lost, k == n) << n << ", " << k;
        }
    }
}

TEST(Judging, IllegalEntryIsAnnouncedForOneSecond) {
    // What the visible page showed of rows 20 and 21 each time it was shown, and when.
    PlayHarness h;
    // The two lists grow together, so an index found in one gives the time in the other.
    struct Shown {
        std::vector<std::string> shown;
        std::vector<double> times;
    } display;
    // Set before the word starts, so that pages shown from then on are recorded.
    h.display.onPresent = [&](const testing::Seen& seen) {
        display.shown.push_back(seen.row(20).substr(0, 5) + "/" + seen.row(21).substr(0, 7));
        display.times.push_back(h.events.now());
    };
    h.startWord({"chat", "kcbhmabtnpbqgrws", ""});
    h.events.typeWhenIdle("7");
    EXPECT_EQ(h.playKeys(), Ended::scriptOut);
    const auto& shown = display.shown;
    const auto notice = std::find(shown.begin(), shown.end(), "Entry/Illegal");
    ASSERT_NE(notice, shown.end());
    // The search starts at the notice, as a blank page shown earlier would match as well.
    const auto gone = std::find(notice, shown.end(), "     /       ");
    ASSERT_NE(gone, shown.end());
    // 18 ticks at 18.2 per second, about 0.989 seconds, measured on the harness's clock.
    EXPECT_NEAR(display.times[gone - shown.begin()] - display.times[notice - shown.begin()],
                18 / 18.2, 1e-9);
    // By now the notice is gone, yet the blank left in its place still has the foreground 30.
    EXPECT_EQ(h.console.screen().cell(1, 20, 1).foreground, 30);
}

}  // namespace
}  // namespace kw

// The end of a word: the box of typed letters, the solved word, the lost word with its reveal,
// the score total and the keys typed meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/posix/posix_files.h"
#include "support/play_fixture.h"

namespace kw {
namespace {

using testing::PlayHarness;
using Ended = PlayHarness::Ended;

// c at 2, h at 4, a at 6, t at 8; b (not in the word) at 3, 7 and 11.
const testing::PlayWord kChat{"chat", "kcbhmabtnpbqgrws", "indice", 1, 0, 13};

double ticks(double n) {
    return n / 18.2;
}

TEST(WordEnd, TypedLettersBoxFollowsTheLettersPlaced) {
    struct Case {
        const char* name;
        const char* keys;  // typed one by one
        bool complete;
        const char* typedBox;  // rows 2 to 4, columns 3 to 8
    };
    const Case cases[] = {
        {"nothing placed", "", false, "┌┐    |││    |└┘    "},
        {"two letters", "ch", false, "┌──┐  |│ch│  |└──┘  "},
        {"a miss leaves the letters", "chb", false, "┌──┐  |│ch│  |└──┘  "},
        // Solved: the frame is widened over the letters shown so far, and the whole word is
        // left to the celebration.
        {"the word", "chat", true, "┌────┐|│cha││|└────┘"},
        {"the word in another case", "CHAT", true, "┌────┐|│cha││|└────┘"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayHarness h;
        h.startWord(kChat);
        h.events.typeWhenIdle(c.keys);
        EXPECT_EQ(h.playKeys(), c.complete ? Ended::solved : Ended::scriptOut);
        const std::string box = h.text(2, 3, 8) + "|" + h.text(3, 3, 8) + "|" + h.text(4, 3, 8);
        EXPECT_EQ(box, c.typedBox);
        if (*c.keys) {
            EXPECT_EQ(h.cell(2, 3).foreground, 13) << "the frame takes the word's box colour";
        }
    }
}

TEST(WordEnd, SolvedWordIsCelebratedAndScoresItsWordPercent) {
    PlayHarness h;
    h.startWord(kChat);
    h.events.typeWhenIdle("chbat");  // one miss
    ASSERT_EQ(h.playKeys(), Ended::solved);
    h.celebrateSolvedWord();

    // The page stays as the pause left it: the word blinking and " is correct".
    EXPECT_EQ(h.text(3, 3, 8), "│chat│");
    for (int c = 4; c <= 7; ++c) EXPECT_EQ(h.cell(3, c).foreground, 30);
    EXPECT_EQ(h.text(5, 1, 12), " is correct ");
    EXPECT_EQ(h.cell(5, 2).foreground, 4);

    EXPECT_EQ(h.scoreTotal, 75.0f);
    EXPECT_FALSE(h.round) << "the round ends with its word";
    EXPECT_EQ(h.wordEnd.tuneDelay, 0);
}

TEST(WordEnd, TheIdleCountsAfterTheTunesAreWaitsTheClockSees) {
    // Every timed wait of the celebration, by its length.
    struct TimedWaits : VirtualEvents {
        void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override {
            if (wake == WakeOn::time) lengths.push_back(deadline - now());
            VirtualEvents::waitUntil(deadline, wake, keys);
        }
        std::vector<double> lengths;
    } events;
    SilentSink sound;
    PosixFileSystem files{"."};
    ScriptedRandom random;
    Console console{ConsoleBackends{events, sound, files, random, nullptr}};
    PlayPageView page{console};
    WordEnd end{console, page};
    Round round(kChat.word, kChat.hiddenRow, 4);
    for (char c : kChat.word) round.judge(Key::character(static_cast<std::uint8_t>(c)));
    end.celebrateSolvedWord(round);
    // The counts run to 425, 350, 275, 200, 125 and 50 after the first six tunes, one
    // microsecond a step; the last four tunes have none. The speaker's own waits are ticks long.
    std::vector<double> counts;
    for (double length : events.lengths)
        if (length < 1e-3) counts.push_back(std::round(length * 1e6));
    EXPECT_EQ(counts, (std::vector<double>{425, 350, 275, 200, 125, 50}));
}

TEST(WordEnd, LostWordRevealsOnlyTheMissingLettersThenClearsThePage) {
    PlayHarness h;
    h.startWord({"chat", "kcbhmabtnpbqgrws", "indice", 3, 150});
    h.events.typeWhenIdle("cbbab");  // c placed, then misses b, b, a (out of turn), b
    ASSERT_EQ(h.playKeys(), Ended::lost);
    const double lostAt = h.events.now();
    h.page.revealWord(h.round->word(), h.round->hiddenRow(), h.round->placedCount());

    // Letters already placed are passed over; the missing ones blink yellow on the third level.
    EXPECT_EQ(h.gridRow(13), " c h a t        ");
    EXPECT_EQ(h.cell(13, 5).foreground, 12);
    for (int p : {4, 6, 8}) EXPECT_EQ(h.cell(13, 2 * p + 1).foreground, 30) << p;
    EXPECT_EQ(h.gridRow(11), "k b m b npbqgrws");
    EXPECT_EQ(h.gridRow(9), "  b   b   b     ") << "wrong letters stay until the page is cleared";
    // One second first, then one second for each of the three revealed letters.
    EXPECT_NEAR(h.events.now() - lostAt, 4 * ticks(18), 1e-9);
}

TEST(WordEnd, RevealPassesOverABlankOfTheWordPlacedOrNot) {
    struct Case {
        const char* name;
        testing::PlayWord word;
        const char* keys;
        int revealed;  // letters that blink in, each with its tone and its second
    };
    // a at 5, the blank at 9, b at 13; the misses are typed as 7, which no case folding changes.
    const testing::PlayWord aBlankB{"a b", "qrstauvw xy7bcdf", "indice"};
    const Case cases[] = {
        // A blank of the word already looks like what it is, placed or not.
        {"blank not placed", aBlankB, "a777", 1},
        {"blank placed", aBlankB, "a 777", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayHarness h;
        h.startWord(c.word);
        h.events.typeWhenIdle(c.keys);
        ASSERT_EQ(h.playKeys(), Ended::lost);
        const double lostAt = h.events.now();
        const std::size_t soundsBefore = h.sound.events.size();
        h.page.revealWord(h.round->word(), h.round->hiddenRow(), h.round->placedCount());
        const auto revealTones = std::count_if(
            h.sound.events.begin() + static_cast<std::ptrdiff_t>(soundsBefore),
            h.sound.events.end(), [](const SoundEvent& e) { return e.frequencyHz == 3000; });
        EXPECT_EQ(revealTones, c.revealed);
        EXPECT_NEAR(h.events.now() - lostAt, (1 + c.revealed) * ticks(18), 1e-9);
    }
}

TEST(WordEnd, LostWordAddsNothingAndLeavesABlankPageForASecond) {
    PlayHarness h;
    h.startWord({"chat", "kcbhmabtnpbqgrws", "indice", 3, 150});
    h.events.typeWhenIdle("bbbb");
    ASSERT_EQ(h.playKeys(), Ended::lost);
    h.finishWord();
    // From the moment the last tone of the sweep begins: the reveal (1 s, and 1 s for each of
    // the four letters), 2 s, then the blank second.
    ASSERT_FALSE(h.sound.events.empty());
    const auto lastSweepTone =
        std::find_if(h.sound.events.rbegin(), h.sound.events.rend(),
                     [](const SoundEvent& e) { return e.frequencyHz == 100; });
    ASSERT_NE(lastSweepTone, h.sound.events.rend());
    EXPECT_NEAR(h.events.now() - lastSweepTone->startSeconds, 5 * ticks(18) + ticks(36) + ticks(18),
                1e-9);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(h.row(1, r), std::string(40, ' ')) << r;
    EXPECT_EQ(h.scoreTotal, 150.0f);
    EXPECT_FALSE(h.round) << "the round ends with its word";
}

// How long the end of a lost word takes, from a twin game that nobody touches.
double lostWordEndSeconds() {
    PlayHarness h;
    h.startWord(kChat);
    h.events.typeWhenIdle("bbbb");
    h.playKeys();
    const double lostAt = h.events.now();
    h.finishWord();
    return h.events.now() - lostAt;
}

TEST(WordEnd, KeysTypedDuringTheEndAreDiscardedExceptInTheLastBlankSecond) {
    const double end = lostWordEndSeconds();
    struct Case {
        const char* name;
        double beforeEnd;  // seconds before the end of the undisturbed twin
        bool stays;
    };
    const Case cases[] = {
        {"during the reveal", 4.5, false},
        {"during the two-second pause", 1.5, false},
        {"during the last blank second", 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayHarness h;
        h.startWord(kChat);
        h.events.typeWhenIdle("bbbb");
        ASSERT_EQ(h.playKeys(), Ended::lost);
        h.events.keyAt(h.events.now() + end - c.beforeEnd, "q");
        h.finishWord();
        h.console.events().collectKeys(h.console.keys());
        EXPECT_EQ(h.console.keys().size(), c.stays ? 1u : 0u);
    }

    // During the celebration the key is discarded too.
    PlayHarness h;
    h.startWord(kChat);
    h.events.typeWhenIdle("chat");
    ASSERT_EQ(h.playKeys(), Ended::solved);
    h.events.keyAt(h.events.now() + 0.5, "q");
    h.celebrateSolvedWord();
    h.console.events().collectKeys(h.console.keys());
    EXPECT_TRUE(h.console.keys().empty());
}

}  // namespace
}  // namespace kw

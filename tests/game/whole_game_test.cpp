// Whole games on the virtual clock: words solved and lost one after another, their sounds,
// GAME% from word to word, and keys typed between two words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "support/harness.h"

namespace kw {
namespace {

using testing::GameHarness;

constexpr double kTick = 1.0 / 18.2;
// Esc, then the key that leaves the closing screen.
const std::string kEsc = "\x1b";
const std::string kLeave = "q";
const std::vector<testing::WordEntry> kChatFile{{"chat", "matou"}};

// Keeps the GAME% field each time a play page with its boxes is shown and the value changed.
struct GameScoresShown {
    explicit GameScoresShown(GameHarness& game) {
        game.display.onPresent = [this, &game](const testing::Seen&) {
            const TextScreen& screen = game.console.screen();
            if (screen.visiblePage() != 1 || screen.cell(1, 2, 33).code != 'G') return;
            std::string field;
            for (int c = 33; c <= 37; ++c) field += static_cast<char>(screen.cell(1, 4, c).code);
            if (values.empty() || values.back() != field) values.push_back(field);
        };
    }
    std::vector<std::string> values;
};

TEST(WholeGame, GameScoreIsTheAverageOfTheFinishedWords) {
    // One word in the file, so it comes back every turn.
    GameHarness g(std::vector<testing::WordEntry>{{"elephant", "pachyderme"}});
    const GameScoresShown shown(g);
    g.events.typeWhenIdle("ttt");  // three misses out of eight letters, then solved: 62.5
    g.events.typeWhenIdle("elephant");
    g.events.typeWhenIdle("elephant");  // solved without a miss: 100
    g.events.typeWhenIdle("tttttttt");  // lost: 0
    g.events.keyWhenIdle("t");          // a miss, then Esc: the word adds nothing
    g.events.keyWhenIdle(kEsc);
    g.events.keyWhenIdle(kLeave);
    EXPECT_EQ(g.run(), 0);
    EXPECT_EQ(g.game.wordsPlayed(), 4);
    EXPECT_EQ(g.game.scoreTotal(), 162.5f);
    // 000.0 on the first word, then 62.5 / 1, 162.5 / 2 and 162.5 / 3.
    EXPECT_EQ(shown.values, (std::vector<std::string>{"000.0", " 62.5", " 81.3", " 54.2"}));
}

std::vector<SoundEvent> matching(const std::vector<SoundEvent>& all, double hz, double ticks) {
    std::vector<SoundEvent> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const SoundEvent& s) {
        return s.frequencyHz == hz && std::abs(s.durationSeconds - ticks * kTick) < 1e-9;
    });
    return out;
}

TEST(WholeGame, SoundsOfASolvedWordAndOfALostOne) {
    GameHarness h(kChatFile);
    h.events.typeWhenIdle("chat");    // solved
    h.events.typeWhenIdle("chtttt");  // c and h placed, then four misses: lost
    h.events.keyWhenIdle(kEsc);
    h.events.keyWhenIdle(kLeave);
    EXPECT_EQ(h.run(), 0);
    const std::vector<SoundEvent>& all = h.sound.events;

    // The tune ten times: a rising chromatic octave of sixty-fourth notes at tempo 255.
    const double notes[] = {2093, 2218, 2350, 2489, 2637, 2794, 2960, 3136, 3323, 3520, 3730, 3951};
    std::vector<SoundEvent> tune;
    std::copy_if(all.begin(), all.end(), std::back_inserter(tune), [](const SoundEvent& s) {
        return std::abs(s.durationSeconds - 240.0 / (255 * 64)) < 1e-9;
    });
    ASSERT_EQ(tune.size(), 120u);
    for (std::size_t i = 0; i < tune.size(); ++i)
        EXPECT_NEAR(tune[i].frequencyHz, notes[i % 12], 1.0) << i;

    // The lost word: 39 falling tones of one tick, then one tone for each missing letter.
    std::vector<SoundEvent> sweep;
    std::copy_if(all.begin(), all.end(), std::back_inserter(sweep), [](const SoundEvent& s) {
        return std::abs(s.durationSeconds - kTick) < 1e-9 && s.frequencyHz >= 100;
    });
    ASSERT_EQ(sweep.size(), 39u);
    for (std::size_t i = 0; i < sweep.size(); ++i)
        EXPECT_EQ(sweep[i].frequencyHz, 2000 - 50.0 * static_cast<double>(i));
    const auto reveal = matching(all, 3000, 4.0);
    ASSERT_EQ(reveal.size(), 2u) << "only a and t were missing";
    EXPECT_GE(reveal[0].startSeconds, sweep.back().startSeconds + 18 * kTick - 1e-9);
    EXPECT_NEAR(reveal[1].startSeconds - reveal[0].startSeconds, 18 * kTick, 1e-9);

    // The key loop's own tones: 150 Hz per miss, 50 Hz after each judged key that ends
    // nothing (misses included).
    EXPECT_EQ(matching(all, 150, 3.0).size(), 4u);
    EXPECT_EQ(matching(all, 50, 1.0).size(), 3u + 2u + 3u);  // c h a; c h, t t t
    EXPECT_EQ(h.game.scoreTotal(), 100.0f);
}

TEST(WholeGame, KeyTypedInTheLastBlankSecondIsTheFirstKeyOfTheNextWord) {
    // A twin game learns when the last blank second of a lost word begins: it follows the last
    // revealed letter's second and the two-second pause.
    double blankSecond = 0;
    {
        GameHarness twin(kChatFile);
        twin.events.typeWhenIdle("tttt");
        EXPECT_EQ(twin.run(), -1);
        const auto reveal = matching(twin.sound.events, 3000, 4.0);
        ASSERT_EQ(reveal.size(), 4u);
        blankSecond = reveal.back().startSeconds + (18 + 36) * kTick;
    }
    struct Case {
        double at;  // relative to the start of the blank second
        float scoreTotal;
    };
    // In the blank second the c is kept and starts the next word; a little earlier, during the
    // pause before it, it is thrown away and "hat" then costs three misses.
    const Case cases[] = {{0.5, 100.0f}, {-0.5, 25.0f}};
    for (const Case& c : cases) {
        GameHarness h(kChatFile);
        h.events.typeWhenIdle("tttt");
        h.events.keyAt(blankSecond + c.at, "c");
        h.events.typeWhenIdle("hat");
        if (c.at < 0) h.events.typeWhenIdle("chat");
        h.events.keyWhenIdle(kEsc);
        h.events.keyWhenIdle(kLeave);
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(h.game.scoreTotal(), c.scoreTotal) << c.at;
    }
}

}  // namespace
}  // namespace kw

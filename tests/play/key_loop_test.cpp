// The key loop: which keys are judged, which are rejected, and what happens to keys typed ahead.
#include <gtest/gtest.h>

#include <string>

#include "support/play_fixture.h"

namespace kw {
namespace {

using testing::PlayHarness;
using Ended = PlayHarness::Ended;

// c at 2, h at 4, a at 6, t at 8.
const testing::PlayWord kChat{"chat", "kcbhmabtnpbqgrws", "indice"};

TEST(KeyLoop, WhatAKeyDoesBeforeTheRoundSeesIt) {
    struct Case {
        const char* name;
        Key key;
        KeyAction action;
    };
    const Case cases[] = {
        {"PgUp", Key::extended(scan::kPageUp), KeyAction::showHelp},
        {"PgDn", Key::extended(scan::kPageDown), KeyAction::showSpecialPage},
        {"Esc", Key::character(27), KeyAction::quit},
        // Everything else goes to the round, which rejects what is no letter.
        {"a letter", Key::character('a'), KeyAction::judge},
        {"Backspace", Key::character(8), KeyAction::judge},
        {"the character of PgUp's scan code", Key::character(scan::kPageUp), KeyAction::judge},
        {"the extended key of Esc's code", Key::extended(27), KeyAction::judge},
        {"a modified key", Key::extended(scan::kModifiedKey), KeyAction::judge},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(keyActionFor(c.key)), static_cast<int>(c.action)) << c.name;
}

TEST(KeyLoop, RejectedKeysAreNotJudgedAndDiscardWhatWasTypedAhead) {
    const std::string rejected[] = {"\b",
                                    "\t",
                                    extendedKey(scan::kShiftTab),
                                    extendedKey(scan::kUp),
                                    extendedKey(scan::kDelete),
                                    extendedKey(scan::kF1),
                                    extendedKey(scan::kF11)};
    for (const std::string& key : rejected) {
        PlayHarness h;
        h.startWord(kChat);
        h.events.keyAt(1.0, key);
        h.events.keyAt(1.0, "c");  // typed ahead, discarded with the rejected key
        h.events.keyAt(2.0, "h");  // typed later: judged (a miss, as c never arrived)
        EXPECT_EQ(h.playKeys(), Ended::scriptOut);
        EXPECT_EQ(h.gridRow(13), std::string(16, ' ')) << static_cast<int>(key.back());
        EXPECT_EQ(h.text(17, 2, 2), "h");
        EXPECT_EQ(h.round->missCount(), 1);
        // The rejected key's tone, then the miss's and the loop's own.
        ASSERT_EQ(h.sound.events.size(), 3u);
        EXPECT_EQ(h.sound.events[0].frequencyHz, 3000);
        EXPECT_NEAR(h.sound.events[0].durationSeconds, 2.0 / 18.2, 1e-9);
        EXPECT_EQ(h.sound.events[1].frequencyHz, 150);
        EXPECT_EQ(h.sound.events[2].frequencyHz, 50);
    }
}

TEST(KeyLoop, KeysTypedAheadAreJudgedAfterACorrectLetterAndLostAfterAWrongOne) {
    struct Case {
        const char* keys;  // all typed at the same moment
        const char* thirdLevel;
        int misses;
    };
    const Case cases[] = {
        {"chat", " c h a t        ", 0},  // each correct letter lets the next one through
        {"cxat", " c              ", 0},  // x is illegal: a and t are lost with it
        {"chta", " c h            ", 1},  // t out of turn: a is lost with it
    };
    for (const Case& c : cases) {
        PlayHarness h;
        h.startWord(kChat);
        for (const char* k = c.keys; *k; ++k) h.events.keyAt(1.0, std::string(1, *k));
        const Ended ended = h.playKeys();
        EXPECT_EQ(h.gridRow(13), c.thirdLevel) << c.keys;
        EXPECT_EQ(h.round->missCount(), c.misses) << c.keys;
        EXPECT_EQ(ended, c.misses == 0 && std::string(c.keys) == "chat" ? Ended::solved
                                                                        : Ended::scriptOut);
    }
}

TEST(KeyLoop, ViewerKeysAndEmptyPollsLeaveTheWordAsItWas) {
    PlayHarness h;
    h.startWord(kChat);
    h.events.typeWhenIdle("c");
    h.playKeys();
    const std::string before = h.pageWithColours(1);
    const Round s = *h.round;
    const std::size_t sounds = h.sound.events.size();
    // PgUp opens the two help pages, each left with PgUp; PgDn opens the special page and
    // closes it again.
    for (int i = 0; i < 3; ++i) h.events.keyWhenIdle(extendedKey(scan::kPageUp));
    for (int i = 0; i < 2; ++i) h.events.keyWhenIdle(extendedKey(scan::kPageDown));
    EXPECT_EQ(h.playKeys(), Ended::scriptOut);
    EXPECT_EQ(h.pageWithColours(1), before);
    EXPECT_EQ(h.round->placedCount(), s.placedCount());
    EXPECT_EQ(h.round->wordScore(), s.wordScore());
    EXPECT_EQ(h.round->searchStart(), s.searchStart());
    EXPECT_EQ(h.sound.events.size(), sounds) << "neither empty polls nor the viewers sound";
    // The next key is judged on the unchanged page.
    h.events.typeWhenIdle("h");
    h.playKeys();
    EXPECT_EQ(h.gridRow(13), " c h            ");
}

TEST(KeyLoop, EscapeEndsTheProgramWithoutScoringTheWord) {
    PlayHarness h;
    h.startWord({"chat", "kcbhmabtnpbqgrws", "", 2, 100});
    h.events.typeWhenIdle("c\x1bq");  // the closing screen ends on any key
    EXPECT_EQ(h.playKeys(), Ended::quit);
    EXPECT_EQ(h.round->missCount(), 0);
    // In a whole game the word being played leaves the total as it was, and the exit status is 0.
    testing::GameHarness game;
    game.events.typeWhenIdle("c\x1bq");
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(game.game.scoreTotal(), 0.0f);
    EXPECT_EQ(game.game.wordsPlayed(), 1);
}

TEST(KeyLoop, FunctionKeyTextIsEchoedAndJudgedLikeATypedLetter) {
    PlayHarness h;
    h.console.assignSoftKey(4, "\x82");  // é
    h.startWord({"\x82t\x82",
                 "qrst\x82"
                 "abct\x82"
                 "defg\x82hij",
                 ""});
    h.events.keyWhenIdle(extendedKey(scan::kF1 + 3));
    EXPECT_EQ(h.playKeys(), Ended::scriptOut);
    EXPECT_EQ(h.text(17, 2, 2), "é");
    EXPECT_EQ(h.gridRow(13), "    é" + std::string(13, ' '));
}

TEST(KeyLoop, EnterIsJudgedAsAnIllegalEntryAndWritesNoCharacter) {
    PlayHarness h;
    h.startWord(kChat);
    h.events.typeWhenIdle("\r");
    h.playKeys();
    EXPECT_EQ(h.text(17, 1, 3), "║ ║");
    EXPECT_EQ(h.round->missCount(), 0);
    EXPECT_EQ(Round(kChat.word, kChat.hiddenRow, 4).judge(Key::character(13)).verdict,
              Verdict::illegalEntry);
}

}  // namespace
}  // namespace kw

// A whole game as a screen reader hears it: every sentence the game says, in order, from the
// first word to the closing screen, with the game's words marked with the language played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace kw {
namespace {

using testing::GameHarness;

const std::string kPageUp = extendedKey(scan::kPageUp);
const std::string kPageDown = extendedKey(scan::kPageDown);
const std::string kFrenchSpecialPage =
    std::string("Special characters: F1 {fr:à}, F2 {fr:â}, F3 {fr:è}, F4 {fr:é}, F5 {fr:ê}, ") +
    "F6 {fr:î}, F7 {fr:ô}, F8 {fr:û}, F9 {fr:ç}, F10 {fr:Ç}. PgDn to return.";

TEST(SpokenGame, SaysEachStepOfAGameInTheLanguagePlayed) {
    // One word in the file, so it comes back every turn: solved after a letter out of turn and
    // an illegal entry, with the help and the special page opened on the way; then lost; then
    // Esc ends the game.
    GameHarness g(std::vector<testing::WordEntry>{{"chat", "cat"}});
    g.events.typeWhenIdle("ca7");
    for (const std::string& key : {kPageUp, kPageUp, kPageUp, kPageDown, kPageDown})
        g.events.keyWhenIdle(key);
    g.events.typeWhenIdle("hat");
    g.events.typeWhenIdle("tttt");
    g.events.keyWhenIdle("\x1b");
    g.events.keyWhenIdle("q");
    EXPECT_EQ(g.run(), 0);
    EXPECT_EQ(g.display.said, (std::vector<std::string>{
                                  "New word: 4 letters. Clue: cat.",
                                  "Correct: {fr:c}. 1 of 4 letters.",
                                  "Out of turn: {fr:a}. WORD% 75.0.",
                                  "Illegal entry: {fr:7}.",
                                  "Help, page 1 of 2. PgUp for more.",
                                  "Help, page 2 of 2. PgUp to go back to the word.",
                                  kFrenchSpecialPage,
                                  "Correct: {fr:h}. 2 of 4 letters.",
                                  "Correct: {fr:a}. 3 of 4 letters.",
                                  "Correct: {fr:t}. 4 of 4 letters.",
                                  "Solved: {fr:chat}, cat. GAME% 75.0.",
                                  "New word: 4 letters. Clue: cat.",
                                  "Out of turn: {fr:t}. WORD% 75.0.",
                                  "Out of turn: {fr:t}. WORD% 50.0.",
                                  "Out of turn: {fr:t}. WORD% 25.0.",
                                  "Out of turn: {fr:t}. WORD% 0.0.",
                                  "Lost: the word was {fr:chat}. GAME% 37.5.",
                                  "New word: 4 letters. Clue: cat.",
                                  "Game over. GAME% 37.5. Press any key to end.",
                              }));
}

TEST(SpokenGame, MarksTheWordsWithTheLanguageOfTheGame) {
    GameHarness g(std::vector<testing::WordEntry>{{"Haus", "house"}}, true,
                  words::languageSetByCode("de").value());
    g.events.typeWhenIdle("haus");
    g.events.keyWhenIdle("\x1b");
    g.events.keyWhenIdle("q");
    EXPECT_EQ(g.run(), 0);
    ASSERT_GE(g.display.said.size(), 6U);
    EXPECT_EQ(g.display.said[1], "Correct: {de:H}. 1 of 4 letters.");
    EXPECT_EQ(g.display.said[5], "Solved: {de:Haus}, house. GAME% 100.0.");
}

}  // namespace
}  // namespace kw

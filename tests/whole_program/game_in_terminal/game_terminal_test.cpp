// Whole games of the built program in a real terminal: a private tmux server per test, keys
// sent as a player types them, and the pane read back with its glyphs and colours.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/game_pane.h"

namespace kw::testing {
namespace {

const std::vector<WordEntry> kTwoWords = {{"chat", "félin domestique"}, {"loup", "canidé sauvage"}};

// Types the word letter by letter, each one after the previous one has dropped, and checks
// every drop: the letter on the third level in light red, its hidden-row cell emptied, the
// key echoed in the last-letter box and the letters so far in the typed-letters box.
void typeWord(GamePane& game, const Page& start, const std::string& wordUtf8,
              const std::vector<std::string>& keyNames = {}) {
    const std::u32string word = glyphsOf(wordUtf8);
    const std::vector<int> drops = dropPositions(hiddenRowOf(start), word);
    std::string placed;
    for (std::size_t i = 0; i < word.size(); ++i) {
        SCOPED_TRACE("letter " + std::to_string(i + 1) + " of " + wordUtf8);
        const std::string letter = utf8Of(word[i]);
        if (i < keyNames.size() && !keyNames[i].empty()) game.keys(keyNames[i]);
        else game.literal(letter);
        placed += letter;
        const int column = 2 * drops[i] + 1;
        Page shown;
        ASSERT_TRUE(
            game.waitForPage([&](const Page& p) { return p.text(13, column, 1) == letter; }, shown))
            << shown.dump();
        EXPECT_EQ(shown.foreground(13, column), 12);
        EXPECT_EQ(shown.text(11, column, 1), " ");
        if (i + 1 < word.size()) {
            EXPECT_TRUE(game.waitForPage(
                [&](const Page& p) {
                    return p.text(3, 4, static_cast<int>(i + 1)) == placed &&
                           p.text(17, 2, 1) == letter;
                },
                shown))
                << shown.dump();
            EXPECT_EQ(shown.foreground(3, 4), 14);
            EXPECT_EQ(shown.foreground(17, 2), 14);
        }
    }
}

// The celebration of a solved word: the word blinking in the typed-letters box and
// " is correct" under it.
void expectCelebration(GamePane& game, const std::string& word) {
    const int length = static_cast<int>(glyphsOf(word).size());
    Page shown;
    ASSERT_TRUE(game.waitForPage(
        [&](const Page& p) {
            return p.text(5, 1, 11) == " is correct" && p.text(3, 4, length) == word;
        },
        shown))
        << shown.dump();
    EXPECT_EQ(shown.foreground(5, 2), 4);
    EXPECT_TRUE(shown.at(3, 4).blink);
    EXPECT_EQ(shown.foreground(3, 4), 14);
}

class StartUp : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StartUp, NoticesThenThePlayPageCellForCell) {
    const auto [width, height] = GetParam();
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    game.launch(width, height, "", true);
    game.recordOutput(game.file("output"));
    game.go();

    Page shown;
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.text(12, 13, 14) == " PLEASE  WAIT "; }, shown))
        << shown.dump();
    for (int r = 11; r <= 13; ++r) EXPECT_EQ(shown.background(r, 13), 2) << "row " << r;
    EXPECT_EQ(shown.foreground(12, 14), 4);
    EXPECT_TRUE(shown.at(12, 14).blink);

    ASSERT_TRUE(game.waitForPage(GamePane::isPlayPage, shown)) << shown.dump();
    PlayPageFacts facts = readPlayPage(shown);
    EXPECT_GE(facts.hiddenRow.size(), 16u);
    EXPECT_LE(facts.hiddenRow.size(), 18u);
    EXPECT_TRUE(hidesInOrder(facts.hiddenRow, U"chat"));
    EXPECT_GE(facts.gridColour, 1);
    EXPECT_NE(facts.borderColour, facts.gridColour);
    EXPECT_TRUE(isBorderGlyph(facts.borderGlyph));
    facts.clue = "félin domestique";
    facts.letterCount = 4;
    EXPECT_TRUE(showsPage(shown, playPage(facts)));

    // The notice of each new word reaches the terminal between the two.
    const std::string output = readTextFile(game.file("output"));
    const std::size_t wait = output.find("PLEASE  WAIT");
    // The text alone: the blanks around it may be drawn in other colours than its letters,
    // since a blank shows only its background.
    const std::size_t grid = output.find("SETTING UP GRID...");
    const std::size_t page = output.find("WORD%");
    EXPECT_NE(wait, std::string::npos);
    EXPECT_NE(grid, std::string::npos);
    EXPECT_LT(wait, grid);
    EXPECT_LT(grid, page);
}

INSTANTIATE_TEST_SUITE_P(Windows, StartUp, ::testing::Values(std::pair{40, 25}, std::pair{52, 31}),
                         [](const auto& tp) {
                             return std::to_string(tp.param.first) + "x" +
                                    std::to_string(tp.param.second);
                         });

TEST(GameInTerminal, WordTypedWithoutAMissThenTheNextWord) {
    GamePane game(kTwoWords);
    game.launch();
    Page first;
    const WordEntry* word = game.waitForWord(1, first);
    ASSERT_TRUE(word) << first.dump();
    typeWord(game, first, word->word);
    expectCelebration(game, word->word);

    Page second;
    word = game.waitForWord(2, second);
    ASSERT_TRUE(word) << second.dump();
    PlayPageFacts facts = readPlayPage(second);
    facts.clue = word->clue;
    facts.letterCount = 4;
    facts.wordsPlayed = 2;
    facts.gameScore = "100.0";
    EXPECT_TRUE(showsPage(second, playPage(facts)));
}

TEST(GameInTerminal, WordLostThenRevealedAndTheScoreFalls) {
    GamePane game(kTwoWords);
    game.launch();
    Page shown;
    const WordEntry* word = game.waitForWord(1, shown);
    ASSERT_TRUE(word) << shown.dump();
    typeWord(game, shown, word->word);
    expectCelebration(game, word->word);

    word = game.waitForWord(2, shown);
    ASSERT_TRUE(word) << shown.dump();
    const std::u32string letters = glyphsOf(word->word);
    const std::u32string row = hiddenRowOf(shown);
    const std::vector<int> drops = dropPositions(row, letters);
    // A letter of the hidden row that the word lacks.
    char32_t wrong = 0;
    for (char32_t c : row)
        if (letters.find(c) == std::u32string::npos) wrong = c;
    ASSERT_NE(wrong, 0u) << shown.dump();

    // The first letter right, then one miss for each letter of the word.
    typeWord(game, shown, utf8Of(letters[0]));
    const std::vector<std::string> scores = {" 75.0", " 50.0", " 25.0", "  0.0"};
    for (const std::string& score : scores) {
        game.literal(utf8Of(wrong));
        ASSERT_TRUE(
            game.waitForPage([&](const Page& p) { return p.text(4, 21, 5) == score; }, shown))
            << score << "\n"
            << shown.dump();
        for (std::size_t j = 0; j < row.size(); ++j) {
            const int column = 2 * static_cast<int>(j) + 3;
            if (row[j] != wrong) continue;
            EXPECT_EQ(shown.at(9, column).glyph, wrong) << "column " << column;
            EXPECT_EQ(shown.foreground(9, column), 2);
            EXPECT_EQ(shown.background(9, column), 4);
        }
    }

    // The missing letters appear one by one, blinking, where they would have dropped.
    ASSERT_TRUE(game.waitForPage(
        [&](const Page& p) {
            for (std::size_t i = 0; i < letters.size(); ++i)
                if (p.at(13, 2 * drops[i] + 1).glyph != letters[i]) return false;
            return true;
        },
        shown, 15000ms))
        << shown.dump();
    EXPECT_EQ(shown.foreground(13, 2 * drops[0] + 1), 12);
    EXPECT_FALSE(shown.at(13, 2 * drops[0] + 1).blink);
    for (std::size_t i = 1; i < letters.size(); ++i) {
        const int column = 2 * drops[i] + 1;
        EXPECT_EQ(shown.foreground(13, column), 14) << "letter " << i;
        EXPECT_TRUE(shown.at(13, column).blink) << "letter " << i;
        EXPECT_EQ(shown.text(11, column, 1), " ") << "letter " << i;
    }
    EXPECT_EQ(shown.text(4, 21, 5), "  0.0");
    // The wrong letters stay on the first level until the page is cleared.
    for (std::size_t j = 0; j < row.size(); ++j) {
        if (row[j] != wrong) continue;
        EXPECT_EQ(shown.at(9, 2 * static_cast<int>(j) + 3).glyph, wrong);
    }

    ASSERT_TRUE(game.waitForPage([](const Page& p) { return p.blank(); }, shown)) << shown.dump();
    word = game.waitForWord(3, shown);
    ASSERT_TRUE(word) << shown.dump();
    EXPECT_EQ(shown.text(4, 33, 5), " 50.0");
}

TEST(GameInTerminal, IllegalEntryAndTheViewersLeaveThePlayPageAsItWas) {
    GamePane game(kTwoWords);
    const fs::path capture = game.file("speaker.pcm");
    ToneWait rejected(capture, 3000, 2.0 / 18.2);
    game.launch(40, 25, diskAudioTo(capture));
    Page start;
    ASSERT_TRUE(game.waitForWord(1, start)) << start.dump();

    game.literal("7");
    Page shown;
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.text(20, 1, 5) == "Entry" && p.text(21, 1, 7) == "Illegal"; },
        shown))
        << shown.dump();
    for (int r : {20, 21}) {
        EXPECT_EQ(shown.foreground(r, 1), 14);
        EXPECT_TRUE(shown.at(r, 1).blink);
    }
    EXPECT_EQ(shown.text(17, 2, 1), "7");
    EXPECT_EQ(shown.text(4, 21, 5), "100.0");
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.text(20, 1, 5) == "     " && p.text(21, 1, 7) == "       "; },
        shown))
        << shown.dump();
    EXPECT_EQ(shown.text(4, 21, 5), "100.0");
    const Page before = shown;

    // Both help pages, a stray key on the first, and back.
    game.keys("PPage");
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.row(1).starts_with("At the top of the screen are 5 boxes."); },
        shown))
        << shown.dump();
    EXPECT_EQ(shown.foreground(1, 1), 2);
    EXPECT_EQ(shown.foreground(9, 1), 4);
    EXPECT_EQ(shown.text(22, 1, 38), "must type the word in proper sequence,");
    EXPECT_EQ(shown.text(24, 26, 15), "PgUp FOR MORE █");
    EXPECT_EQ(shown.foreground(24, 26), 1);
    EXPECT_TRUE(shown.at(24, 40).blink);
    EXPECT_EQ(shown.foreground(24, 40), 2);
    // A stray key sounds and empties the keyboard, so PgUp waits until its tone is heard.
    rejected.arm();
    game.literal("x");
    ASSERT_TRUE(rejected.heard());
    game.keys("PPage");
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) {
            return p.row(1).starts_with("using each letter in the same order as");
        },
        shown))
        << shown.dump();
    EXPECT_EQ(shown.foreground(1, 1), 4);
    EXPECT_EQ(shown.text(23, 1, 37), "the noted function keys to type them.");
    EXPECT_EQ(shown.foreground(23, 1), 2);
    EXPECT_EQ(shown.text(25, 26, 12), "PgUp Begin █");
    EXPECT_TRUE(shown.at(25, 37).blink);
    game.keys("PPage");
    ASSERT_TRUE(game.waitForPage(GamePane::isPlayPage, shown)) << shown.dump();
    EXPECT_TRUE(shown.looksLike(before)) << shown.dump() << before.dump();

    // The special-character page, a stray key, and back.
    game.keys("NPage");
    ASSERT_TRUE(game.waitForPage([](const Page& p) { return p.text(8, 17, 6) == "F1 = à"; }, shown))
        << shown.dump();
    const char* accents[] = {"à", "â", "è", "é", "ê", "î", "ô", "û", "ç", "Ç"};
    for (int k = 1; k <= 10; ++k) {
        const std::string line = "F" + std::to_string(k) + " = " + accents[k - 1];
        EXPECT_EQ(shown.text(k + 7, 17, static_cast<int>(glyphsOf(line).size())), line);
        EXPECT_EQ(shown.foreground(k + 7, 17), 2);
        EXPECT_EQ(shown.text(k + 7, 14, 1), "║");
        EXPECT_EQ(shown.text(k + 7, 26, 1), "║");
    }
    EXPECT_EQ(shown.text(7, 14, 13), "╔═══════════╗");
    EXPECT_EQ(shown.text(18, 14, 13), "╚═══════════╝");
    EXPECT_EQ(shown.foreground(7, 14), 1);
    EXPECT_EQ(shown.text(23, 26, 15), " PgDn  = Return");
    EXPECT_EQ(shown.foreground(23, 27), 0);
    EXPECT_EQ(shown.background(23, 27), 4);
    EXPECT_EQ(shown.foreground(23, 34), 4);
    game.literal("x");
    game.keys("NPage");
    ASSERT_TRUE(game.waitForPage(GamePane::isPlayPage, shown)) << shown.dump();
    EXPECT_TRUE(shown.looksLike(before)) << shown.dump() << before.dump();
}

TEST(GameInTerminal, FunctionKeysAndUtf8TypeTheAccentedLetters) {
    // Each word is typed with function keys and, for some letters, the letter itself.
    struct Plan {
        WordEntry entry;
        std::vector<std::string> keys;  // key names, or empty to type the letter as UTF-8
    };
    const std::vector<Plan> plans = {
        {{"àâèéêîôû", "huit accents"}, {"F1", "F2", "F3", "", "F5", "F6", "F7", "F8"}},
        {{"çÇéà", "quatre accents"}, {"F9", "F10", "F4", ""}},
    };
    GamePane game({plans[0].entry, plans[1].entry});
    game.launch();
    bool solved[2] = {false, false};
    for (int count = 1; count <= 4 && !(solved[0] && solved[1]); ++count) {
        Page shown;
        const WordEntry* word = game.waitForWord(count, shown);
        ASSERT_TRUE(word) << shown.dump();
        const std::size_t which = word->word == plans[0].entry.word ? 0 : 1;
        typeWord(game, shown, word->word, plans[which].keys);
        expectCelebration(game, word->word);
        solved[which] = true;
    }
    Page shown;
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return GamePane::isPlayPage(p) && p.text(4, 33, 5) == "100.0"; },
        shown))
        << shown.dump();
}

// Each language from the command line: a word file whose name gives no language is played in
// the one --language names, its accented word typed with that language's function keys, and
// the farewell names the language. (The scripted games type the letters directly too.)
TEST(GameInTerminal, EachLanguageIsPlayedWithItsOwnKeys) {
    const struct {
        const char* code;
        WordEntry entry;
        std::vector<std::string> keys;  // key names, or empty to type the letter as UTF-8
        const char* title;
    } cases[] = {
        {"es",
         {"pingüino", "penguin"},
         {"", "", "", "", "F7", "", "", ""},
         " KALDERWINKLE - Spanish "},
        {"de", {"Äpfel", "apples"}, {"F5", "", "", "", ""}, " KALDERWINKLE - German "},
        {"it", {"perché", "why"}, {"", "", "", "", "", "F3"}, " KALDERWINKLE - Italian "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GamePane game({c.entry});
        std::ofstream(game.playDirectory() / "list.dat", std::ios::binary)
            << wordFileBytes({c.entry});
        game.programArguments = {"--words", "list.dat", "--language", c.code};
        game.launch(40, 25, "", false, false);
        Page shown;
        ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
        typeWord(game, shown, c.entry.word, c.keys);
        expectCelebration(game, c.entry.word);
        ASSERT_TRUE(game.waitForWord(2, shown)) << shown.dump();
        game.keys("Escape");
        const std::string title = c.title;
        const int column = static_cast<int>(40 - glyphsOf(title).size()) / 2;
        ASSERT_TRUE(game.waitForPage(
            [&](const Page& p) {
                return p.text(2, column, static_cast<int>(title.size())) == title;
            },
            shown))
            << shown.dump();
        game.literal("q");
        EXPECT_EQ(game.exitStatus(), 0) << game.plain();
    }
}

TEST(GameInTerminal, CtrlWithALetterIsEchoedAndJudgedAsAnIllegalEntry) {
    GamePane game(kTwoWords);
    game.launch();
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    // Ctrl-A is code 1 and Ctrl-J code 10, shown as the PC's pictures of those codes.
    const std::pair<const char*, const char*> keys[] = {{"C-a", "☺"}, {"C-j", "◙"}};
    for (const auto& [key, glyphOfKey] : keys) {
        SCOPED_TRACE(key);
        game.keys(key);
        // A lambda takes a copy, not the binding itself: not every compiler captures those yet.
        const std::string glyph = glyphOfKey;
        ASSERT_TRUE(game.waitForPage(
            [&](const Page& p) {
                return p.text(17, 2, 1) == glyph && p.text(21, 1, 7) == "Illegal";
            },
            shown))
            << shown.dump();
        ASSERT_TRUE(
            game.waitForPage([](const Page& p) { return p.text(21, 1, 7) == "       "; }, shown))
            << shown.dump();
    }
    EXPECT_EQ(shown.text(4, 21, 5), "100.0");
}

TEST(GameInTerminal, ModifiedExtendedKeysAreNeitherLettersNorViewers) {
    GamePane game(kTwoWords);
    const fs::path capture = game.file("speaker.pcm");
    ToneWait rejected(capture, 3000, 2.0 / 18.2);
    game.launch(40, 25, diskAudioTo(capture));
    Page start;
    ASSERT_TRUE(game.waitForWord(1, start)) << start.dump();
    // Shift+F1 typed à and Ctrl+PgUp opened the help, as if the modifier were not there.
    for (const char* key : {"S-F1", "C-PPage", "M-NPage", "S-Up", "M-x"}) {
        SCOPED_TRACE(key);
        rejected.arm();
        game.keys(key);
        // The key's tone shows it was taken; whatever it drew was shown before the tone.
        ASSERT_TRUE(rejected.heard());
        Page shown;
        ASSERT_TRUE(game.waitForPage(GamePane::isPlayPage, shown)) << shown.dump();
        EXPECT_TRUE(shown.looksLike(start)) << shown.dump();
    }
    // The game still takes keys: a stray one is judged and echoed.
    game.literal("7");
    Page shown;
    EXPECT_TRUE(game.waitForPage([](const Page& p) { return p.text(17, 2, 1) == "7"; }, shown))
        << shown.dump();
}

TEST(GameInTerminal, EscShowsTheClosingScreenAndAKeyGivesTheTerminalBack) {
    GamePane game(kTwoWords);
    game.launch();
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    EXPECT_EQ(game.format("#{alternate_on}"), "1");

    game.keys("Escape");
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.text(2, 8, 23) == " KALDERWINKLE - French "; }, shown))
        << shown.dump();
    std::string plusMinus;
    for (int c = 0; c < 40; ++c) plusMinus += "±";
    EXPECT_EQ(shown.row(1), plusMinus);
    EXPECT_EQ(shown.row(3), plusMinus);
    EXPECT_EQ(shown.text(2, 1, 7), plusMinus.substr(0, 7 * 2));
    EXPECT_EQ(shown.foreground(1, 1), 4);
    EXPECT_EQ(shown.foreground(2, 9), 2);
    std::string rule;
    for (int c = 0; c < 38; ++c) rule += "═";
    EXPECT_EQ(shown.row(21), "╔" + rule + "╗");
    EXPECT_EQ(shown.row(24), "╚" + rule + "╝");
    EXPECT_EQ(shown.foreground(21, 1), 15);
    EXPECT_EQ(shown.text(25, 33, 1), "█");
    EXPECT_TRUE(shown.at(25, 33).blink);
    // The program waits for the key.
    EXPECT_FALSE(game.exitStatus(300ms));

    game.literal("q");
    EXPECT_EQ(game.exitStatus(), 0) << game.plain();
    EXPECT_TRUE(game.ttySettingsRestored());
    EXPECT_EQ(game.format("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_TRUE(game.waitFor("main-screen-marker"));
}

TEST(GameInTerminal, MissingWordFileIsAskedForUntilItIsThere) {
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    // The built program would find the built word file beside it: a copy elsewhere has none.
    game.useCopyOfTheProgram();
    game.launch(40, 25, "", false, false);
    Page shown;
    const auto asksForTheFile = [](const Page& p) {
        return p.row(1).starts_with("File Not Found.") &&
               p.row(2).starts_with("Put Program Disk in drive,") &&
               p.row(3).starts_with("and hit any key.");
    };
    ASSERT_TRUE(game.waitForPage(asksForTheFile, shown)) << shown.dump();
    EXPECT_EQ(shown.foreground(1, 1), 4);
    EXPECT_EQ(shown.foreground(3, 1), 4);

    // A key while the file is still missing: the screen asks again. The keys are the word's
    // first letter, so that a key the screen had not taken before the file came would start
    // the game, and the next one would then drop into the grid.
    game.literal("c");
    ASSERT_TRUE(game.waitForPage(asksForTheFile, shown)) << shown.dump();

    game.writeWordFile();
    game.literal("c");
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    // A stray key after them, judged once every key before it has been: no letter dropped.
    game.literal("7");
    ASSERT_TRUE(game.waitForPage(
        [](const Page& p) { return p.text(17, 2, 1) == "7" && p.text(21, 1, 7) == "       "; },
        shown))
        << shown.dump();
    const int cells = static_cast<int>(hiddenRowOf(shown).size());
    for (int c = 3; c < 2 * cells + 2; c += 2) EXPECT_EQ(shown.text(13, c, 1), " ") << shown.dump();
    // The message is gone from the special-character page it was written on.
    game.keys("NPage");
    ASSERT_TRUE(game.waitForPage([](const Page& p) { return p.text(8, 17, 6) == "F1 = à"; }, shown))
        << shown.dump();
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(shown.row(r), std::string(40, ' ')) << "row " << r;
}

TEST(GameInTerminal, WithoutAWordFileHereTheOneBesideTheProgramIsPlayed) {
    GamePane game(kTwoWords);
    game.launch(40, 25, "", false, false);
    Page shown;
    ASSERT_TRUE(game.waitForPage(GamePane::isPlayPage, shown)) << shown.dump();
    // The built list, not the test's two words.
    EXPECT_EQ(game.wordOn(shown), nullptr) << shown.dump();
}

TEST(GameInTerminal, AWordFileNamedOnTheCommandLineIsOpenedAsGiven) {
    // Missing here, though the built program has a file of that name beside it: refused with a
    // line, before anything is sent to the terminal or changed in it.
    GamePane missing(kTwoWords);
    missing.programArguments = {"--words", "freneng.F2"};
    missing.launch(80, 25, "", false, false);
    EXPECT_EQ(missing.exitStatus(), 1) << missing.plain();
    EXPECT_TRUE(
        missing.waitFor("kalderwinkle: cannot open 'freneng.F2': No such file or directory"))
        << missing.plain();
    EXPECT_TRUE(missing.ttySettingsRestored());
    EXPECT_EQ(missing.format("#{alternate_on} #{cursor_flag}"), "0 1");
    Page shown;

    GamePane elsewhere(kTwoWords);
    elsewhere.writeWordFile();
    fs::create_directories(elsewhere.dir() / "lists");
    fs::rename(elsewhere.playDirectory() / "freneng.F2", elsewhere.dir() / "lists" / "chosen.F2");
    elsewhere.programArguments = {"--words", "../lists/chosen.F2"};
    elsewhere.launch(40, 25, "", false, false);
    ASSERT_TRUE(elsewhere.waitForWord(1, shown)) << shown.dump();
}

// The screen of a file with nothing to play names it in its own characters, and a name too
// long for the message's first row takes a row of its own.
TEST(GameInTerminal, AnEmptyWordFilesLongAccentedNameShowsWithinTheScreen) {
    GamePane game(kTwoWords);
    const std::string name = "listes/vocabulaire-\u00e9t\u00e9-2026/d\u00e9.F2";
    fs::create_directories(game.playDirectory() / "listes" / "vocabulaire-\u00e9t\u00e9-2026");
    std::ofstream(game.playDirectory() / name).close();
    game.programArguments = {"--words", name};
    game.launch(40, 25, "", false, false);
    Page shown;
    ASSERT_TRUE(
        game.waitForPage([](const Page& p) { return p.row(3).starts_with(" listes/"); }, shown))
        << shown.dump();
    EXPECT_EQ(shown.row(2), " The word file" + std::string(26, ' '));
    EXPECT_EQ(shown.row(3), " " + name + std::string(39 - glyphsOf(name).size(), ' '));
    EXPECT_EQ(shown.row(4), " has no record." + std::string(25, ' '));
    game.literal("x");
    EXPECT_EQ(game.exitStatus(), 1);
}

TEST(GameInTerminal, SmallWindowShowsTheNoticeThenThePageWhole) {
    GamePane game(kTwoWords);
    game.launch();
    Page before;
    ASSERT_TRUE(game.waitForWord(1, before)) << before.dump();

    game.resized(30, 10);
    EXPECT_TRUE(game.waitFor("Please make the window")) << game.plain();
    EXPECT_TRUE(game.waitFor("at least 40 x 25")) << game.plain();
    game.resized(40, 25);
    Page after;
    EXPECT_TRUE(game.waitForPage([&](const Page& p) { return p.looksLike(before); }, after))
        << after.dump() << before.dump();
}

struct Ending {
    const char* name;
    int signal;
};

class SignalMidWord : public ::testing::TestWithParam<Ending> {};

TEST_P(SignalMidWord, EndsWithItsStatusAndGivesTheTerminalBack) {
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    game.launch();
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    typeWord(game, shown, "c");
    const int signalNumber = GetParam().signal;
    if (signalNumber == SIGINT) game.keys("C-c");
    else kill(game.programPid(), signalNumber);

    EXPECT_EQ(game.exitStatus(), 128 + signalNumber) << game.plain();
    EXPECT_TRUE(game.ttySettingsRestored());
    EXPECT_EQ(game.format("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_TRUE(game.waitFor("main-screen-marker"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalMidWord,
                         ::testing::Values(Ending{"Term", SIGTERM}, Ending{"Hangup", SIGHUP},
                                           Ending{"CtrlC", SIGINT}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Every signal whose default action ends a program, sent while a word is played: the terminal
// comes back as it was found, and the game ends as the signal ends it. The games run side by
// side, each in its own terminal.
TEST(Signals, EachFatalSignalGivesTheTerminalBackThenEndsWithItsStatus) {
    const std::vector<std::pair<const char*, int>> fatal = {
        {"HUP", SIGHUP},   {"INT", SIGINT},   {"QUIT", SIGQUIT}, {"ILL", SIGILL},
        {"TRAP", SIGTRAP}, {"ABRT", SIGABRT}, {"BUS", SIGBUS},   {"FPE", SIGFPE},
        {"SEGV", SIGSEGV}, {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"PIPE", SIGPIPE},
        {"ALRM", SIGALRM}, {"TERM", SIGTERM}, {"XCPU", SIGXCPU}, {"VTALRM", SIGVTALRM},
        {"PROF", SIGPROF}, {"SYS", SIGSYS}};
    std::vector<std::unique_ptr<GamePane>> games;
    for (std::size_t i = 0; i < fatal.size(); ++i) {
        games.push_back(std::make_unique<GamePane>(kTwoWords));
        games.back()->launch();
    }
    for (std::size_t i = 0; i < fatal.size(); ++i) {
        SCOPED_TRACE(fatal[i].first);
        Page shown;
        ASSERT_TRUE(games[i]->waitForWord(1, shown, 30000ms)) << shown.dump();
        kill(games[i]->programPid(), fatal[i].second);
    }
    for (std::size_t i = 0; i < fatal.size(); ++i) {
        SCOPED_TRACE(fatal[i].first);
        GamePane& game = *games[i];
        EXPECT_EQ(game.exitStatus(10000ms), 128 + fatal[i].second) << game.plain();
        EXPECT_TRUE(game.ttySettingsRestored());
        EXPECT_EQ(game.format("#{alternate_on} #{cursor_flag}"), "0 1");
        EXPECT_TRUE(game.waitFor("main-screen-marker"));
    }
}

// A signal that the game was started with ignored (a shell's background job, nohup) stays
// ignored: the game plays on.
TEST(Signals, OneIgnoredByWhoeverStartedTheGameStaysIgnored) {
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    game.launch(40, 25,
                "SDL_AUDIODRIVER=dummy sh -c 'trap \"\" USR1 PIPE && exec \"$@\"' ignoring");
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    kill(game.programPid(), SIGUSR1);
    kill(game.programPid(), SIGPIPE);
    // A key answered after the signals were sent: the game has lived through them.
    typeWord(game, shown, "c");
    EXPECT_FALSE(game.exitStatus(0ms));
}

// Started with setsid, the game does not lead its terminal's session: the terminal sends no
// signal to it, and the game reads those keys itself.
struct SignalKeyCase {
    const char* name;
    const char* key;
    int signal;
};

class SignalKeyWithoutControllingTerminal : public ::testing::TestWithParam<SignalKeyCase> {};

TEST_P(SignalKeyWithoutControllingTerminal, EndsTheGameAsTheSignalWould) {
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    game.launch(40, 25, "SDL_AUDIODRIVER=dummy setsid");
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    // Nobody could continue a stopped game here, so Ctrl-Z leaves it playing.
    game.keys("C-z");
    EXPECT_FALSE(game.exitStatus(300ms));
    typeWord(game, shown, "c");

    game.keys(shellQuote(GetParam().key));
    EXPECT_EQ(game.exitStatus(), 128 + GetParam().signal) << game.plain();
    EXPECT_TRUE(game.ttySettingsRestored());
    EXPECT_EQ(game.format("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_TRUE(game.waitFor("main-screen-marker"));
}

INSTANTIATE_TEST_SUITE_P(Keys, SignalKeyWithoutControllingTerminal,
                         ::testing::Values(SignalKeyCase{"CtrlC", "C-c", SIGINT},
                                           SignalKeyCase{"CtrlBackslash", "C-\\", SIGQUIT}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace kw::testing

// Start-up: the state it hands to the first turn, the notices, the record count, and a word
// file that holds nothing to play.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/harness.h"

namespace kw {
namespace {

using testing::GameHarness;
using testing::WordEntry;

// A notice box: rows first..first+2 from the column, as wide as the text, its blank rows in the
// same colours; every other cell of the page blank on black.
void expectNoticeBox(const TextScreen& screen, int page, int firstRow, int column,
                     const std::string& text, int foreground, int background) {
    const int width = static_cast<int>(text.size());
    SCOPED_TRACE(screen.pageTextWithColours(page));
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int col = 1; col <= TextScreen::kColumns; ++col) {
            const Cell& cell = screen.cell(page, row, col);
            const bool inBox =
                row >= firstRow && row < firstRow + 3 && col >= column && col < column + width;
            if (!inBox) {
                ASSERT_EQ(cell.code, 32) << "(" << row << ", " << col << ")";
                ASSERT_EQ(cell.background, 0) << "(" << row << ", " << col << ")";
                continue;
            }
            const char expected = row == firstRow + 1 ? text[col - column] : ' ';
            ASSERT_EQ(cell.code, static_cast<std::uint8_t>(expected))
                << "(" << row << ", " << col << ")";
            ASSERT_EQ(cell.foreground, foreground) << "(" << row << ", " << col << ")";
            ASSERT_EQ(cell.background, background) << "(" << row << ", " << col << ")";
        }
    }
}

TEST(StartUp, HandsOverThePagesKeysAndCountsTheFirstTurnNeeds) {
    GameHarness h({{"chat", "cat"}, {"chien", "dog"}, {"oiseau", "bird"}});
    h.game.start();
    const Language& s = h.game.language();
    const TextScreen& screen = h.console.screen();

    EXPECT_EQ(screen.visiblePage(), 0);
    EXPECT_EQ(screen.activePage(), 3);  // the second help page was written last
    expectNoticeBox(screen, 0, 11, 13, " PLEASE  WAIT ", 20, 2);
    EXPECT_EQ(screen.foreground(), 4);
    EXPECT_EQ(screen.background(), 0);
    EXPECT_TRUE(screen.softKeyLineHidden());
    EXPECT_FALSE(screen.cursorVisible());

    EXPECT_EQ(s.wordFileName, "freneng.F2");
    EXPECT_EQ(s.languageLetter, "F");
    EXPECT_EQ(cp437::toUtf8(s.fillerPool),
              "àâeéèîoûnyaâbcdéèfghaeîoûyâéiôûçÇjklaeiôumnoôpqrstuàâeîôuyvwxyzàeioôuyàâéèîôçÇ");
    EXPECT_EQ(s.fillerPool.size(), 78u);

    // F1 to F10 type à â è é ê î ô û ç Ç, as typed letters.
    EXPECT_EQ(h.game.specialKeys().specialKeyCount, 10);
    const std::vector<int> codes{133, 131, 138, 130, 136, 140, 147, 150, 135, 128};
    for (int k = 1; k <= 10; ++k) {
        const std::string letter(1, static_cast<char>(codes[k - 1]));
        EXPECT_EQ(h.game.specialKeys().specialKeyText[k], letter) << "F" << k;
        EXPECT_EQ(h.console.keys().softKey(k), letter) << "F" << k;
        h.console.keys().pushExtended(static_cast<std::uint8_t>(scan::kF1 + k - 1));
        EXPECT_EQ(h.console.pollKey().pcForm(), letter) << "F" << k;
    }

    EXPECT_EQ(h.game.words().wordCount, 3);
    EXPECT_EQ(h.game.words().recentWords, std::vector<int>(5, 0));
    EXPECT_EQ(h.game.words().playableRecords, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h.game.wordsPlayed(), 0);
    EXPECT_TRUE(h.console.errors().installed());
}

TEST(StartUp, FirstNoticeWaitsOneSecondUnlessAKeyComes) {
    {
        GameHarness h;
        h.game.start();
        EXPECT_NEAR(h.events.now(), 18 / 18.2, 1e-9);  // the one pause of start-up
    }
    {
        GameHarness h;
        h.events.keyAt(0.25, "x");
        h.game.start();
        EXPECT_NEAR(h.events.now(), 0.25, 1e-9);
        EXPECT_EQ(h.console.pollKey().pcForm(),
                  "x");  // the key that cut the wait short is not lost
    }
    {
        // The notice as it stands during the wait, cursor hidden.
        GameHarness h;
        h.console.setTextWidth(40);
        Notices(h.console).showPleaseWait();
        expectNoticeBox(h.console.screen(), 0, 11, 13, " PLEASE  WAIT ", 20, 2);
        EXPECT_FALSE(h.console.screen().cursorVisible());
        EXPECT_EQ(h.console.screen().foreground(), 7);
    }
}

TEST(StartUp, RecordCountRoundsPartRecords) {
    struct Case {
        std::size_t bytes;
        int wordCount;
    };
    // A part record of 17 bytes or more counts; one of 16 or fewer does not.
    for (Case c :
         {Case{99, 3}, Case{99 + 16, 3}, Case{99 + 17, 4}, Case{33 + 32, 2}, Case{17, 1}}) {
        GameHarness h;
        std::string bytes;
        while (bytes.size() < c.bytes) bytes += testing::wordFileBytes({{"chat", "cat"}});
        h.dir.writeFile(GameHarness::kWordFile, bytes.substr(0, c.bytes));
        h.game.start();
        EXPECT_EQ(h.game.words().wordCount, c.wordCount) << c.bytes << " bytes";
        EXPECT_EQ(h.game.words().recentWords.size(), static_cast<std::size_t>(c.wordCount) + 2);
    }
}

TEST(StartUp, AFileOfMoreThan32767RecordsIsPlayedFromItsFirst32767) {
    GameHarness h;
    std::string bytes;
    const std::string record = testing::wordFileBytes({{"chat", "cat"}});
    for (int n = 0; n < 32767 + 3; ++n) bytes += record;
    h.dir.writeFile(GameHarness::kWordFile, bytes);
    h.game.start();
    EXPECT_EQ(h.game.words().wordCount, 32767);
    EXPECT_EQ(h.game.words().playableRecords.size(), 32767u);
    EXPECT_EQ(h.game.words().playableRecords.back(), 32767);
    h.random.push(0.99999994f);  // the largest value below 1 draws the last record
    ASSERT_TRUE(h.game.words().chooseWord());
    EXPECT_EQ(h.game.words().recordNumber, 32767);
    EXPECT_EQ(h.game.words().recentWindow, 29490);
}

TEST(StartUp, WordsThatNoKeyCanTypeAreLeftOutOfTheDraw) {
    // Codes 27, 8, 9, 3, 28, 26 and 127 (their CP437 pictures here) are Esc, Backspace, Tab,
    // the signal keys and a code no key sends; Ctrl-A (1) and Ctrl-J (10) type their codes.
    GameHarness h({{"ch←t", "esc"},
                   {"ch◘t", "backspace"},
                   {"ch○t", "tab"},
                   {"ch♥t", "ctrl-c"},
                   {"ch∟t", "ctrl-backslash"},
                   {"ch→t", "ctrl-z"},
                   {"ch⌂t", "127"},
                   {"ch☺t", "ctrl-a"},
                   {"ch◙t", "ctrl-j"},
                   {"chat", "cat"}});
    h.game.start();
    EXPECT_EQ(h.game.words().wordCount, 10);
    EXPECT_EQ(h.game.words().playableRecords, (std::vector<int>{8, 9, 10}));
}

TEST(StartUp, AWordFileWithNothingToPlayEndsWithAMessage) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* fault;
    };
    const std::vector<Case> cases{
        {"empty file", "", "has no record."},
        {"part record only", std::string(16, 'a'), "has no record."},
        {"words too short", testing::wordFileBytes({{"", "blank"}, {"ab", "two"}, {"x", "one"}}),
         "has no word of 3 to 8 letters."},
        // A zero byte shows as a blank that no key can type, so the word could never be finished.
        {"words holding a zero byte",
         std::string("ab\0de   ", 8) + std::string(25, 'c') + std::string(8, '\0') +
             std::string(25, 'c'),
         "has no word of 3 to 8 letters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        h.dir.writeFile(GameHarness::kWordFile, c.bytes);
        h.events.keyWhenIdle(" ");
        EXPECT_EQ(h.run(), 1);
        const std::string page = h.page(0);
        EXPECT_NE(page.find("The word file freneng.F2"), std::string::npos) << page;
        EXPECT_NE(page.find(c.fault), std::string::npos) << page;
        EXPECT_NE(page.find("Press any key to end."), std::string::npos) << page;
        EXPECT_TRUE(h.events.scriptEmpty());  // it waited for the key
    }
    // Without a key it keeps the message up rather than going on.
    GameHarness h;
    h.dir.writeFile(GameHarness::kWordFile, "");
    EXPECT_EQ(h.run(), -1);
}

TEST(Turns, EveryWordStartsAtFullScoreBehindTheSettingUpNotice) {
    GameHarness h({{"chat", "cat"}, {"chien", "dog"}});
    h.game.start();
    for (int turn = 1; turn <= 3; ++turn) {
        h.display.seen.clear();
        ASSERT_EQ(h.game.beginTurn(), std::nullopt);
        ASSERT_NE(h.game.round(), nullptr);
        EXPECT_EQ(h.game.round()->wordScore(), 100.0f);
        EXPECT_EQ(h.game.wordsPlayed(), turn);
        // The notice stays on page 0 behind the play page.
        expectNoticeBox(h.console.screen(), 0, 11, 10, " SETTING UP GRID... ", 18, 4);
        EXPECT_GE(h.game.round()->hiddenRow().size(), 16u);
        EXPECT_LE(h.game.round()->hiddenRow().size(), 18u);
    }
    // The notice leaves page 0 active in white on black.
    Notices(h.console).showSettingUpGrid();
    expectNoticeBox(h.console.screen(), 0, 11, 10, " SETTING UP GRID... ", 18, 4);
    EXPECT_EQ(h.console.screen().activePage(), 0);
    EXPECT_EQ(h.console.screen().foreground(), 7);
    EXPECT_EQ(h.console.screen().background(), 0);
}

// Nothing waits between the notice and the play page, so the notice must be shown on its own.
TEST(Turns, TheSettingUpNoticeReachesTheScreenBeforeEveryPlayPage) {
    testing::GameHarness rig({{"chat", "cat"}, {"chien", "dog"}});
    rig.game.start();
    for (int turn = 1; turn <= 2; ++turn) {
        rig.display.seen.clear();
        ASSERT_EQ(rig.game.beginTurn(), std::nullopt);
        rig.console.present();
        const std::vector<testing::Seen> notices = rig.display.onPage(0);
        ASSERT_EQ(notices.size(), 1u) << "turn " << turn;
        EXPECT_EQ(notices[0].row(12).substr(9, 20), " SETTING UP GRID... ");
        EXPECT_EQ(rig.display.seen.back().visiblePage, 1);
    }
}

TEST(Turns, TheProgramRunsATurnAndEndsOnEsc) {
    GameHarness h;  // one record: chat, cat
    h.events.keyWhenIdle("\x1b");
    h.events.keyWhenIdle(" ");  // the closing screen's key
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.game.wordsPlayed(), 1);
    EXPECT_EQ(h.game.drawnWord().word, "chat");
    EXPECT_EQ(h.game.drawnWord().clue, "cat");
    // The grid stood from row 8 down, as wide as the hidden row.
    const std::vector<testing::Seen> play = h.display.onPage(1);
    ASSERT_FALSE(play.empty());
    const std::string top = play.front().row(8);
    EXPECT_NE(top.find("╔═"), std::string::npos) << top;
    EXPECT_NE(top.find("═╗"), std::string::npos) << top;
    ASSERT_NE(h.game.round(), nullptr);
    // One wall between each two positions of the hidden row.
    std::size_t walls = 0;
    for (std::size_t at = top.find("╦"); at != std::string::npos; at = top.find("╦", at + 1))
        ++walls;
    EXPECT_EQ(walls + 1, h.game.round()->hiddenRow().size());
}

// Every read of start-up and of the first word failing in turn: each brings the disk-error
// screen, and the key that answers it goes on to the very play page a run without faults
// shows.
TEST(StartUp, EachReadOfStartUpAndTheFirstWordMayFailInTurn) {
    const std::vector<WordEntry> words = {{"chat", "cat"}, {"chien", "dog"}, {"oiseau", "bird"}};
    const auto firstPlayPage = [](GameHarness& h) {
        EXPECT_EQ(h.run(), kGameStoppedStatus);
        EXPECT_EQ(h.game.wordsPlayed(), 1);
        return h.display.seen.empty() ? std::string() : h.display.seen.back().pageWithColours;
    };
    GameHarness clean(words);
    const std::string want = firstPlayPage(clean);
    const int reads = clean.files.reads();
    ASSERT_GE(reads, 2) << "start-up and the word read the file";
    ASSERT_NE(want.find("WORD%"), std::string::npos) << want;

    for (int k = 1; k <= reads; ++k) {
        SCOPED_TRACE("read " + std::to_string(k) + " of " + std::to_string(reads) + " fails");
        GameHarness h(words);
        h.files.failRead(k, ENXIO);
        h.events.keyWhenIdle("x");
        EXPECT_EQ(firstPlayPage(h), want);
        const std::vector<testing::Seen> error = h.display.onPage(4);
        ASSERT_EQ(error.size(), 1u);
        EXPECT_EQ(error.front().row(1).substr(0, 15), "Disk not ready.");
        EXPECT_EQ(h.files.reads(), reads);
    }
}

}  // namespace
}  // namespace kw

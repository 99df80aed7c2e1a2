// The disk-error screen: its messages, its cursor, the clean-up, and the retry of the failed
// operation, as met by a scripted start-up and a scripted word choice.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/harness.h"

namespace kw {
namespace {

using testing::GameHarness;
using testing::Seen;

std::string padded(const std::string& text) {
    return text + std::string(40 - text.size(), ' ');
}

// The rows of a page text from the given row on.
std::string rowsFrom(int row, const std::string& pageText) {
    std::size_t at = 0;
    for (int r = 1; r < row; ++r) at = pageText.find('\n', at) + 1;
    return pageText.substr(at);
}

TEST(DiskError, EachCodeShowsItsMessageWithTheBlockCursorBehindIt) {
    struct Case {
        int errnoValue;
        int code;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {ETIMEDOUT, 24, {"Device Time out.", "Correct Problem and hit any key."}},
        {EFAULT, 25, {"Device Time out.", "Correct Problem and hit any key."}},
        {ENOENT, 53, {"File Not Found.", "Put Program Disk in drive,", "and hit any key."}},
        {EACCES, 70, {"Permission Denied.", "Remove Write Tab and press any key."}},
        {ENXIO, 71, {"Disk not ready.", "Close Drive door and press any key."}},
        {EIO, 72, {}},     // a code without a message
        {ENOSPC, 57, {}},  // likewise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GameHarness rig;
        rig.files.failOpen(testing::GameHarness::kWordFile, c.errnoValue);
        rig.events.keyWhenIdle("k");
        rig.game.start();

        const std::vector<Seen> shown = rig.display.onPage(4);
        ASSERT_FALSE(shown.empty());
        const Seen& screen = shown.back();
        for (int row = 1; row <= 3; ++row) {
            const std::string text = row <= static_cast<int>(c.rows.size()) ? c.rows[row - 1] : "";
            EXPECT_EQ(screen.row(row), padded(text)) << "row " << row;
        }
        // Red on black; the cursor a tall block right after the last character.
        const std::string colours =
            screen.pageWithColours.substr(0, screen.pageWithColours.find('\n'));
        if (!c.rows.empty()) {
            EXPECT_EQ(colours.substr(colours.find('|') + 1, 1), "4");
        }
        EXPECT_TRUE(screen.cursorVisible);
        EXPECT_EQ(screen.cursorFirstLine, 2);
        EXPECT_EQ(screen.cursorLastLine, 10);
        const int lastRow = c.rows.empty() ? 1 : static_cast<int>(c.rows.size());
        const int lastColumn = c.rows.empty() ? 1 : static_cast<int>(c.rows.back().size()) + 1;
        EXPECT_EQ(screen.cursorRow, lastRow);
        EXPECT_EQ(screen.cursorColumn, lastColumn);

        // Retried after the key: the file is open and start-up went on to the end.
        EXPECT_EQ(rig.game.diskError().diskErrorCode, c.code);
        EXPECT_EQ(rig.game.words().wordCount, 1);
        EXPECT_TRUE(rig.events.scriptEmpty());
    }
}

TEST(DiskError, CleanUpLeavesPage4AsItWasAndSelectsPage0) {
    GameHarness rig;
    rig.game.start();  // page 4 now holds the special-character page
    Console& c = rig.console;
    const std::string before = c.screen().pageText(4);
    const std::string coloursBelow = rowsFrom(4, c.screen().pageTextWithColours(4));
    c.selectPages(2, 3);
    rig.events.keyWhenIdle("k");
    rig.game.diskError().showDiskError(53);

    EXPECT_EQ(c.screen().pageText(4), before);
    EXPECT_EQ(rowsFrom(4, c.screen().pageTextWithColours(4)), coloursBelow);  // untouched
    EXPECT_EQ(c.screen().activePage(), 0);
    EXPECT_EQ(c.screen().visiblePage(), 0);
    EXPECT_FALSE(c.screen().cursorVisible());
    EXPECT_EQ(c.screen().foreground(), 4);
    EXPECT_EQ(c.screen().background(), 0);
}

TEST(DiskError, AMissingWordFileIsAskedForUntilItIsThere) {
    GameHarness rig;
    rig.removeWordFile();
    // The player presses a key twice before putting the file in place, then once more.
    int asked = 0;
    rig.display.onPresent = [&](const Seen& seen) {
        if (seen.visiblePage != 4 || seen.row(1).rfind("File Not Found.", 0) != 0) return;
        if (++asked == 2)
            rig.dir.writeFile(testing::GameHarness::kWordFile,
                              testing::wordFileBytes({{"maison", "house"}}));
    };
    rig.events.typeWhenIdle("abc");
    rig.game.start();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(rig.game.words().wordCount, 1);
    EXPECT_EQ(rig.events.scriptEmpty(), false);  // the third key is left for play
    // After the screen the notice went up again on page 0.
    EXPECT_EQ(rig.console.screen().visiblePage(), 0);
    EXPECT_NE(rig.console.screen().rowText(0, 12).find("PLEASE  WAIT"), std::string::npos);
}

TEST(DiskError, AFailingReadOfTheWordIsRetriedAsOftenAsItFails) {
    GameHarness rig({{"chat", "cat"}, {"chien", "dog"}});
    rig.game.start();
    // Start-up read both records in one read; the word's read is the second.
    rig.files.failRead(2, ENXIO, 2);
    rig.events.typeWhenIdle("xy");
    rig.random.push(0.75f, 0.0f);  // record 2, box colour 1
    const std::optional<DrawnWord> drawn = rig.game.words().chooseWord();
    EXPECT_EQ(rig.display.onPage(4).size(), 2u);
    EXPECT_EQ(rig.game.diskError().diskErrorCode, 71);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->word, "chien");
    EXPECT_EQ(rig.game.words().recentFill, 1) << "the word is given once";
    EXPECT_EQ(rig.console.screen().activePage(), 0);
}

TEST(DiskError, AFailureWhileTheScreenWaitsEndsTheProgramInsteadOfRecursing) {
    GameHarness rig;
    rig.files.failOpen(testing::GameHarness::kWordFile, ENOENT);
    // The key reading of the screen itself fails: the screen is not opened inside itself.
    rig.events.failWhile = [&] { return rig.console.errors().handling(); };
    rig.events.keyWhenIdle("k");
    try {
        rig.game.run();
        FAIL() << "the program went on";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.errorNumber(), kDeviceIoError);
    }
    EXPECT_FALSE(rig.console.errors().handling());
    EXPECT_LE(rig.display.onPage(4).size(), 1u);  // opened once, never inside itself
}

}  // namespace
}  // namespace kw

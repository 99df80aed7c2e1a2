// The word file going wrong: a directory in its place at start-up, and the file cut short,
// overwritten or replaced while words are being played.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/posix/posix_files.h"
#include "support/harness.h"

namespace kw {
namespace {

using testing::GameHarness;
using testing::ScratchDirectory;
using testing::Seen;
using testing::WordEntry;
using testing::wordFileBytes;

TEST(WordFileFaults, ADirectoryInItsPlaceIsAskedForAsAMissingFileUntilAFileIsThere) {
    GameHarness rig;
    const auto path = rig.dir.path() / GameHarness::kWordFile;
    rig.removeWordFile();
    std::filesystem::create_directory(path);
    std::vector<std::string> shown;
    rig.display.onPresent = [&](const Seen& seen) {
        if (seen.visiblePage != 4) return;
        shown = {seen.row(1), seen.row(2), seen.row(3)};
        // The player answers the screen by putting the real file in place.
        std::filesystem::remove(path);
        rig.dir.writeFile(GameHarness::kWordFile, wordFileBytes({{"maison", "house"}}));
    };
    rig.events.keyWhenIdle("k");
    rig.game.start();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].rfind("File Not Found.", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1].rfind("Put Program Disk in drive,", 0), 0u) << shown[1];
    EXPECT_EQ(shown[2].rfind("and hit any key.", 0), 0u) << shown[2];
    EXPECT_EQ(rig.game.diskError().diskErrorCode, 53);
    EXPECT_EQ(rig.game.words().wordCount, 1);
}

// A player who only ever types letters of the hidden row that are not the one expected, so
// that every word is lost after as many misses as it has letters. The change to the file comes
// while the second word is played; the script ends as the seventh begins.
class LosingPlayer : public VirtualEvents {
public:
    std::function<void()> change;
    std::vector<std::string> words;  // each word as it was first seen
    Game* game = nullptr;

    void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override {
        const Round* round = game->round();
        const int wordsPlayed = game->wordsPlayed();
        if (round && static_cast<int>(words.size()) < wordsPlayed) words.push_back(round->word());
        if (wake != WakeOn::idleKeyWait) return VirtualEvents::waitUntil(deadline, wake, keys);
        if (wordsPlayed == 2 && change) std::exchange(change, nullptr)();
        if (wordsPlayed > 6 || ++keys_ > 1000) {
            endInput();
            return;
        }
        const std::string word = round ? round->word() : "";
        const std::string hiddenRow = round ? round->hiddenRow() : "";
        const char expected =
            word.empty() ? '\0'
                         : word[static_cast<std::size_t>(round->placedCount()) % word.size()];
        // A typed letter takes the case of the one expected, so only a letter already in that
        // case (or an accented one, which has none) stays a letter of the row.
        const bool lower = static_cast<std::uint8_t>(expected) > 96;
        std::string key = "\r";
        for (const char c : hiddenRow) {
            const bool keepsCase = static_cast<std::uint8_t>(c) >= 128 ||
                                   (lower ? !(c >= 'A' && c <= 'Z') : !(c >= 'a' && c <= 'z'));
            if (c != expected && keepsCase) key = std::string(1, c);
        }
        keys.push(key);
        advance(0.1);
    }

private:
    int keys_ = 0;
};

TEST(WordFileFaults, AFileChangedUnderTheGameLeavesOnlyWordsThatCanStillBePlayed) {
    const std::vector<WordEntry> before = {
        {"maison", "house"}, {"jardin", "garden"}, {"fleur", "flower"}};
    struct Case {
        const char* name;
        std::function<void(const ScratchDirectory&)> change;
        // The words that may be drawn after the change; none: the game ends with its message.
        std::vector<std::string> possible;
    };
    const auto path = [](const ScratchDirectory& d) { return d.path() / GameHarness::kWordFile; };
    // Records read past the end of a cut file come back as zeros, which no key can type: such
    // a record leaves the draw instead of giving a word that can never be finished.
    const std::vector<Case> cases = {
        {"cut to nothing",
         [&](const ScratchDirectory& d) { std::filesystem::resize_file(path(d), 0); },
         {}},
        {"cut inside the second record",
         [&](const ScratchDirectory& d) { std::filesystem::resize_file(path(d), 33 + 3); },
         {"maison"}},
        {"overwritten in place",
         [&](const ScratchDirectory& d) {
             d.writeFile(GameHarness::kWordFile,
                         wordFileBytes({{"bateau", "boat"}, {"avion", "plane"}}));
         },
         {"bateau", "avion"}},
        // The game keeps the file it opened: a new file renamed over it changes nothing.
        {"replaced by another file",
         [&](const ScratchDirectory& d) {
             d.writeFile("new", wordFileBytes({{"bateau", "boat"}}));
             std::filesystem::rename(d.path() / "new", path(d));
         },
         {"maison", "jardin", "fleur"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        dir.writeFile(GameHarness::kWordFile, wordFileBytes(before));
        LosingPlayer events;
        SilentSink sound;
        PosixFileSystem files{dir.path()};
        RandomGenerator random(7);
        Console console{ConsoleBackends{events, sound, files, random, nullptr}};
        Game game{console};
        events.game = &game;
        events.change = [&] { c.change(dir); };
        const int status = game.run();
        const bool scriptEnded = events.gameStopped();
        if (c.possible.empty()) {
            // Nothing left to play: the message, a key, and the end with status 1.
            EXPECT_FALSE(scriptEnded);
            EXPECT_EQ(status, 1);
            EXPECT_EQ(game.wordsPlayed(), 2);
            const std::string page = console.screen().pageText(0);
            EXPECT_NE(page.find("has no word of 3 to 8 letters."), std::string::npos) << page;
            continue;
        }
        EXPECT_TRUE(scriptEnded);
        EXPECT_EQ(game.wordsPlayed(), 7);
        ASSERT_EQ(events.words.size(), 7u);
        for (std::size_t i = 2; i < events.words.size(); ++i)
            EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), events.words[i]),
                      c.possible.end())
                << "word " << i + 1 << ": " << ::testing::PrintToString(events.words[i]);
        // Every word was played to its end: its misses make the total fall by 100 each.
        EXPECT_EQ(game.scoreTotal(), 0.0f);
    }
}

}  // namespace
}  // namespace kw

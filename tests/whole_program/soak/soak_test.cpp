// A long run of random keys over thousands of words, in virtual time, with now and then a
// failing read of the word file, and the game's invariants checked every time the game waits.
// The number of keys comes from KW_SOAK_KEYS: a short run by default so that the ordinary test
// run stays quick; CI runs a million under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KW_SOAK_ASAN 1
#endif

#ifdef KW_SOAK_ASAN
// The sanitizer runtime's count of the bytes allocated and not yet freed (its allocator keeps
// the heap, so malloc's own statistics say nothing).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "console/posix/posix_files.h"
#include "screens/play_page.h"
#include "screens/play_page_layout.h"
#include "support/harness.h"

namespace kw {
namespace {

using kw::testing::ScratchDirectory;

// Bytes of the heap in use right now (the sanitizer's allocator keeps its own count).
std::size_t heapInUse() {
#ifdef KW_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

#ifdef KW_SOAK_ASAN
constexpr const char* kResidentNote =
    " (the sanitizer keeps freed blocks in a quarantine of up to 256 MB)";
#else
constexpr const char* kResidentNote = "";
#endif

long peakResidentKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// A varied word file: every playable length, words too short to play, blanks inside a word,
// both cases, accented letters and other high codes, and clues of any length and any code.
std::string variedWordFile(std::size_t records, std::uint32_t seed) {
    std::mt19937 rng(seed);
    static const std::string accents = "\x85\x83\x8A\x82\x88\x8C\x93\x96\x87\x80\x89\x8B\x81\x97";
    std::string bytes;
    for (std::size_t r = 0; r < records; ++r) {
        const int length = static_cast<int>(rng() % 10 == 0 ? rng() % 3 : 3 + rng() % 6);
        std::string word;
        for (int i = 0; i < length; ++i) {
            const auto kind = static_cast<unsigned>(rng() % 20);
            char c;
            if (kind < 12) c = static_cast<char>('a' + rng() % 26);
            else if (kind < 15) c = static_cast<char>('A' + rng() % 26);
            else if (kind < 18) c = accents[rng() % accents.size()];
            else if (kind < 19 && i > 0 && i + 1 < length) c = ' ';
            else c = static_cast<char>(33 + rng() % 223);  // any glyph but the blank and Esc
            if (c == 27) c = 'e';
            word += c;
        }
        std::string clue;
        const int clueLength = static_cast<int>(rng() % 26);
        for (int i = 0; i < clueLength; ++i) clue += static_cast<char>(1 + rng() % 255);
        bytes += words::encodeRecord(word, clue);
    }
    return bytes;
}

// Peak heap use per block of a thousand words.
constexpr int kWordsPerBlock = 1000;

// Delivers random keys whenever the game waits idle for one (and now and then during a pause),
// and checks the invariants each time the game waits. (A drain that only collects keys is no
// wait: the end of a solved word resets its counts in the middle of one.)
class SoakEvents : public VirtualEvents {
public:
    SoakEvents(long keys, std::uint32_t seed) : keysLeft_(keys), rng_(seed) {}
    void attach(Game& game) { game_ = &game; }

    void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override {
        check();
        if (wake == WakeOn::idleKeyWait) {
            if (keysLeft_ <= 0) {
                endInput();
                return;
            }
            // Mostly one key, sometimes a burst that the drains after a judged key must eat.
            const int burst = rng_() % 16 == 0 ? 2 + static_cast<int>(rng_() % 3) : 1;
            for (int i = 0; i < burst && keysLeft_ > 0; ++i) send(keys);
            advance(0.05);
            return;
        }
        if (wake == WakeOn::keyOrTime && keysLeft_ > 0 && rng_() % 8 == 0) {
            // A key typed in the middle of a pause ends it early.
            advance(std::max(0.0, deadline - now()) * static_cast<double>(rng_() % 100) / 100.0);
            send(keys);
            return;
        }
        VirtualEvents::waitUntil(deadline, wake, keys);
    }

    long keysSent = 0;
    long checks = 0;  // waits at which a word stood on the play page
    int wordsSolved = 0;
    std::vector<std::size_t> blockPeaks;  // peak heap use in each block of words
    long residentAfterFirstBlock = 0;
    std::string failure;

private:
    void send(KeyQueue& keys) {
        keys.push(randomKey());
        ++keysSent;
        --keysLeft_;
    }

    std::string randomKey() {
        const Round* round = game_->round();
        const std::string word = round ? round->word() : "";
        const std::string hiddenRow = round ? round->hiddenRow() : "";
        const auto kind = static_cast<unsigned>(rng_() % 100);
        if (kind < 40 && !word.empty()) {
            // A letter of the word: mostly the one expected next, sometimes another one,
            // sometimes in the other case.
            std::size_t at = std::min<std::size_t>(round->placedCount(), word.size() - 1);
            if (rng_() % 4 == 0) at = rng_() % word.size();
            char c = word[at];
            if (rng_() % 6 == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                c = static_cast<char>(c ^ 0x20);
            return std::string(1, c);
        }
        if (kind < 55 && !hiddenRow.empty())
            return std::string(1, hiddenRow[rng_() % hiddenRow.size()]);
        if (kind < 65) return std::string(1, static_cast<char>('a' + rng_() % 26));
        if (kind < 70) return std::string(1, static_cast<char>('A' + rng_() % 26));
        if (kind < 76) return std::string(1, static_cast<char>(128 + rng_() % 128));
        if (kind < 82) {
            char c = static_cast<char>(rng_() % 32);  // Backspace and Tab among them
            if (c == 27) c = 8;                       // never Esc: it would end the game
            return std::string(1, c);
        }
        if (kind < 85) return std::string(1, static_cast<char>(32 + rng_() % 96));
        if (kind < 91) return extendedKey(static_cast<std::uint8_t>(scan::kF1 + rng_() % 10));
        if (kind < 94) return extendedKey(rng_() % 2 ? scan::kPageUp : scan::kPageDown);
        if (kind < 98) {
            static const std::uint8_t others[] = {scan::kUp,     scan::kDown,   scan::kLeft,
                                                  scan::kRight,  scan::kHome,   scan::kEnd,
                                                  scan::kInsert, scan::kDelete, scan::kShiftTab,
                                                  scan::kF11,    scan::kF12};
            return extendedKey(others[rng_() % sizeof others]);
        }
        return extendedKey(static_cast<std::uint8_t>(rng_() % 256));  // any scan code at all
    }

    void fail(const std::string& what) {
        if (failure.empty())
            failure = what + " (word " + std::to_string(game_->wordsPlayed()) + ", after " +
                      std::to_string(keysSent) + " keys)";
    }

    void sampleMemory(int wordsPlayed) {
        const std::size_t block = static_cast<std::size_t>((wordsPlayed - 1) / kWordsPerBlock);
        if (block >= blockPeaks.size()) {
            if (block == 1) residentAfterFirstBlock = peakResidentKb();
            blockPeaks.resize(block + 1, 0);
        }
        blockPeaks[block] = std::max(blockPeaks[block], heapInUse());
    }

    void check() {
        if (!game_ || !failure.empty()) return;
        const int wordsPlayed = game_->wordsPlayed();
        if (wordsPlayed != lastWord_) {
            // The word before has ended with the WORD% last seen on its page.
            if (lastWord_ > 0) finishedTotal_ = finishedTotal_ + lastWordScore_;
            if (lastWord_ > 0 && lastWordScore_ > 0) ++wordsSolved;
            lastWord_ = wordsPlayed;
            sampleMemory(wordsPlayed);
        }
        const TextScreen& screen = game_->console().screen();
        // Only while a word stands on the play page and the key loop owns it.
        const Round* round = game_->round();
        if (!round || round->letterCount() == 0 || screen.visiblePage() != playpage::kPage) return;
        const Round& s = *round;
        ++checks;
        auto shown = [&](int row, int column, int width) {
            std::string text;
            for (int c = column; c < column + width; ++c)
                text += static_cast<char>(screen.cell(playpage::kPage, row, c).code);
            return text;
        };

        float q = static_cast<float>(s.missCount()) / static_cast<float>(s.letterCount());
        q = q * 100.0f;
        const float word = 100.0f - q;
        if (s.wordScore() != word)
            fail("WORD% is " + std::to_string(s.wordScore()) + ", not " + std::to_string(word));
        lastWordScore_ = s.wordScore();
        if (shown(playpage::kWordScoreRow, playpage::kWordScoreColumn, 5) != formatScore(word))
            fail("the WORD% box shows '" +
                 shown(playpage::kWordScoreRow, playpage::kWordScoreColumn, 5) + "'");

        // The third level read left to right, while the word is played (the reveal of a lost
        // word leaves the word's blanks as empty cells); a drop at position 0 lands on the
        // border cell, which then no longer holds the border's own character.
        std::string third;
        for (int p = 1; p <= static_cast<int>(s.hiddenRow().size()); ++p) {
            const std::uint8_t code =
                screen.cell(playpage::kPage, playpage::kThirdLevelRow, playpage::cellColumn(p))
                    .code;
            if (code != 32 && code != 0) third += static_cast<char>(code);
        }
        const std::string target = thirdLevelForm(s.word());
        const bool dropAtZero =
            screen.cell(playpage::kPage, playpage::kThirdLevelRow, playpage::cellColumn(0)).code !=
            game_->playPage().borderChar;
        if (s.outcome() != RoundOutcome::lost && target.compare(0, third.size(), third) != 0 &&
            !dropAtZero)
            fail("the third level '" + third + "' is no prefix of the word '" + s.word() + "'");

        if (wordsPlayed > 1) {
            // The total is also kept here, from what each finished word showed.
            if (game_->scoreTotal() != finishedTotal_)
                fail("scoreTotal is " + std::to_string(game_->scoreTotal()) +
                     ", the words scored " + std::to_string(finishedTotal_));
            const float game = game_->scoreTotal() / static_cast<float>(wordsPlayed - 1);
            if (game_->playPage().gameScore != game)
                fail("GAME% is " + std::to_string(game_->playPage().gameScore) + ", not " +
                     std::to_string(game));
            const std::string box = shown(playpage::kGameScoreRow, playpage::kGameScoreColumn, 5);
            if (box != formatScore(game)) fail("the GAME% box shows '" + box + "'");
        }
    }

    Game* game_ = nullptr;
    long keysLeft_;
    std::mt19937 rng_;
    int lastWord_ = 0;
    float lastWordScore_ = 0;
    float finishedTotal_ = 0;
};

TEST(Soak, RandomKeysAndFailingReadsOverThousandsOfWordsKeepTheInvariantsAndTheMemory) {
    long keys = 60000;
    if (const char* env = std::getenv("KW_SOAK_KEYS")) keys = std::atol(env);
    ScratchDirectory dir;
    dir.writeFile("freneng.F2", variedWordFile(4000, 2024));

    SoakEvents events(keys, 12345);
    SilentSink sound;  // a recorder would keep every sound of the run
    PosixFileSystem realFiles{dir.path()};
    // Now and then the read of a word fails, once or a few times: the disk-error screen comes
    // up, a random key answers it, and the read is tried again. Start-up reads the 4000 records
    // in one read.
    FaultPlan files{realFiles};
    std::vector<int> faultyReads;
    {
        std::mt19937 faults(7);
        const int errnos[] = {EIO, ENXIO, ETIMEDOUT, EACCES, ENOENT};
        constexpr int kStartUpReads = 1;
        for (int n = kStartUpReads + 50; n < kStartUpReads + 200000;
             n += 20 + static_cast<int>(faults() % 300)) {
            files.failRead(n, errnos[faults() % 5], 1 + static_cast<int>(faults() % 3));
            faultyReads.push_back(n);
        }
    }
    RandomGenerator random(99);
    Console console{ConsoleBackends{events, sound, files, random, nullptr}};
    Game game{console};
    events.attach(game);

    const int status = game.run();
    const bool scriptEnded = events.gameStopped();
    EXPECT_EQ(status, kGameStoppedStatus);
    EXPECT_TRUE(scriptEnded) << "the game ended before the keys ran out";
    EXPECT_EQ(events.failure, "");
    EXPECT_EQ(events.keysSent, keys);

    // The last block may be short; a block needs a few hundred words to say anything.
    std::vector<std::size_t> peaks = events.blockPeaks;
    if (peaks.size() > 2 && game.wordsPlayed() % kWordsPerBlock < kWordsPerBlock / 2)
        peaks.pop_back();
    const auto failedReads = std::count_if(faultyReads.begin(), faultyReads.end(),
                                           [&](int n) { return n <= files.reads(); });
    std::printf(
        "[ soak ] %ld keys, %d words (%d solved), %.0f virtual hours, invariants checked %ld times,"
        " %ld reads failed\n",
        events.keysSent, game.wordsPlayed(), events.wordsSolved, events.now() / 3600.0,
        events.checks, static_cast<long>(failedReads));
    EXPECT_GT(failedReads, 0);
    EXPECT_GT(events.wordsSolved, game.wordsPlayed() / 10);
    EXPECT_GT(events.checks, events.keysSent / 2);
    if (peaks.size() >= 2) {
        std::printf("[ soak ] peak heap in use: %zu bytes in the first %d words, %zu in the last\n",
                    peaks.front(), kWordsPerBlock, peaks.back());
        std::printf(
            "[ soak ] peak resident (VmHWM): %ld kB after the first %d words, %ld kB at the "
            "end%s\n",
            events.residentAfterFirstBlock, kWordsPerBlock, peakResidentKb(), kResidentNote);
        // A few kilobytes of slack for the allocator's own bookkeeping; a leak of even one
        // string a word would pass it within the first thousand words.
        EXPECT_LE(peaks.back(), peaks.front() + 16 * 1024);
    }
}

}  // namespace
}  // namespace kw

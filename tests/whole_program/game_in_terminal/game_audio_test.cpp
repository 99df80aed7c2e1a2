// The sound of a solved word as the game really plays it: SDL's disk driver writes what the
// game's speaker renders to a file, and the tune is measured note by note.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/game_pane.h"

namespace kw::testing {
namespace {

// The rate the game's speaker asks for; the disk driver takes it as it is.
constexpr int kRate = 48000;
// A sixty-fourth note at tempo 255.
constexpr double kNoteSeconds = 240.0 / (255.0 * 64.0);
constexpr double kOctaveFive[12] = {2093, 2218, 2350, 2489, 2637, 2794,
                                    2960, 3136, 3323, 3520, 3730, 3951};

// Where the wave of a stretch of sound first changes sign eight times in a row within
// `halfCycle` samples each, less a quarter of that: the start of its first fast note, to a
// few samples. A single short interval can come from a tone starting afresh mid-cycle.
std::optional<double> fastOnset(const std::vector<float>& pcm, const Segment& s, double halfCycle) {
    std::size_t runStart = 0;
    std::size_t previous = 0;
    int run = 0;
    for (std::size_t i = s.begin + 1; i < s.end; ++i) {
        if ((pcm[i - 1] < 0) == (pcm[i] < 0)) continue;
        if (previous != 0 && static_cast<double>(i - previous) < halfCycle) {
            if (run++ == 0) runStart = previous;
            if (run == 8)
                return std::max(static_cast<double>(runStart) - halfCycle / 4,
                                static_cast<double>(s.begin));
        } else {
            run = 0;
        }
        previous = i;
    }
    return std::nullopt;
}

TEST(GameSound, SolvedWordPlaysTheRisingOctaveTenTimes) {
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    const fs::path capture = game.file("speaker.pcm");
    game.launch(40, 25, diskAudioTo(capture));
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    const std::vector<int> drops = dropPositions(hiddenRowOf(shown), U"chat");
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string letter(1, "chat"[i]);
        game.literal(letter);
        ASSERT_TRUE(game.waitForPage(
            [&](const Page& p) { return p.text(13, 2 * drops[i] + 1, 1) == letter; }, shown))
            << shown.dump();
    }
    // The next word comes once the tune and the pause after it are over.
    ASSERT_TRUE(game.waitForWord(2, shown, 15000ms)) << shown.dump();
    game.keys("Escape");
    ASSERT_TRUE(game.waitFor("KALDERWINKLE"));
    game.literal("q");
    ASSERT_EQ(game.exitStatus(), 0);

    // The ticks of the letters typed run straight into the tune, so each stretch of sound is
    // measured from where its wave first turns fast (above 1 kHz) and cut into notes from there.
    const std::vector<float> pcm = readFloatPcm(capture);
    const double noteFrames = kNoteSeconds * kRate;
    std::vector<double> notes;
    double tuneFrames = 0;
    for (const Segment& s : soundingSegments(pcm)) {
        const std::optional<double> begin = fastOnset(pcm, s, kRate / 2000.0);
        if (!begin) continue;
        const double length = static_cast<double>(s.end) - *begin;
        tuneFrames += length;
        const auto count = static_cast<std::size_t>(std::lround(length / noteFrames));
        for (std::size_t k = 0; k < count; ++k) {
            const double from = *begin + static_cast<double>(k) * noteFrames + 40;
            const double to = *begin + static_cast<double>(k + 1) * noteFrames - 40;
            notes.push_back(measuredFrequency(pcm, static_cast<std::size_t>(from),
                                              static_cast<std::size_t>(to), kRate));
        }
    }
    ASSERT_EQ(notes.size(), 120u) << "sounding samples " << tuneFrames;
    EXPECT_NEAR(tuneFrames, 120 * noteFrames, 120 * noteFrames * 0.01);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double want = kOctaveFive[i % 12];
        EXPECT_NEAR(notes[i], want, want * 0.01) << "note " << i % 12 << " of tune " << i / 12;
    }
}

TEST(GameSound, AltAndModifiedExtendedKeysSoundTheRejectedKeyTone) {
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    const fs::path capture = game.file("speaker.pcm");
    game.launch(40, 25, diskAudioTo(capture));
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    // Each key is sent once the tone of the one before has sounded, so that the next key is not
    // among those its tone throws away.
    const std::vector<std::string> keys = {"M-x", "S-F1", "C-PPage", "M-Escape"};
    ToneWait rejected(capture, 3000, 2.0 / 18.2);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        rejected.arm();
        game.keys(key);
        ASSERT_TRUE(rejected.heard());
    }
    game.keys("Escape");
    ASSERT_TRUE(game.waitFor("KALDERWINKLE"));
    game.literal("q");
    ASSERT_EQ(game.exitStatus(), 0);

    // Each key gives 3000 Hz for two clock ticks, as Backspace does.
    const std::vector<float> pcm = readFloatPcm(capture);
    const double toneFrames = 2.0 / 18.2 * kRate;
    int rejectedTones = 0;
    for (const Segment& s : soundingSegments(pcm)) {
        const double length = static_cast<double>(s.end - s.begin);
        const double hz = measuredFrequency(pcm, s.begin, s.end, kRate);
        if (std::abs(hz - 3000) < 30 && std::abs(length - toneFrames) < toneFrames * 0.1)
            ++rejectedTones;
    }
    EXPECT_EQ(rejectedTones, static_cast<int>(keys.size()));
}

// --mute: nothing reaches the sound system, and the tune of a solved word still takes its time
// before the next word comes, so the game's pace is the one a player with sound knows.
TEST(GameSound, MutedGameOpensNoDeviceAndKeepsTheTunesTime) {
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    const fs::path capture = game.file("speaker.pcm");
    game.programArguments = {"--mute"};
    game.launch(40, 25, diskAudioTo(capture));
    Page shown;
    ASSERT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    const std::vector<int> drops = dropPositions(hiddenRowOf(shown), U"chat");
    auto lastLetterAt = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string letter(1, "chat"[i]);
        lastLetterAt = std::chrono::steady_clock::now();
        game.literal(letter);
        ASSERT_TRUE(game.waitForPage(
            [&](const Page& p) { return p.text(13, 2 * drops[i] + 1, 1) == letter; }, shown))
            << shown.dump();
    }
    ASSERT_TRUE(game.waitForWord(2, shown, 15000ms)) << shown.dump();
    const auto untilNextWord = std::chrono::steady_clock::now() - lastLetterAt;
    game.keys("Escape");
    ASSERT_TRUE(game.waitFor("KALDERWINKLE"));
    game.literal("q");
    ASSERT_EQ(game.exitStatus(), 0);

    EXPECT_FALSE(fs::exists(capture)) << "the disk driver was opened";
    // Ten rising octaves of twelve sixty-fourth notes: a bound from below only, so that a slow
    // machine cannot fail it.
    EXPECT_GE(untilNextWord, std::chrono::duration<double>(120 * kNoteSeconds));
}

}  // namespace
}  // namespace kw::testing

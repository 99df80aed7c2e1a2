// The finished word said aloud (--speak), as the game really plays it: SDL's disk driver writes
// what the speaker renders, paced like a sound card, and the page is read through tmux.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/game_pane.h"
#include "support/pcm_analysis.h"

namespace kw::testing {
namespace {

constexpr int kRate = 48000;
constexpr double kNoteSeconds = 240.0 / (255.0 * 64.0);
constexpr int kTuneNotes = 120;

struct SolvedWordRun {
    std::vector<float> pcm;
    // How much the device had played when the next word's page was seen.
    std::size_t framesAtNextWord = 0;
    bool speechLibraryLoaded = false;
    std::string nextWordPage;
    std::string afterTheGame;  // the pane once the game has ended
};

// Solves "chat", waits for the next word's page, and ends the game.
SolvedWordRun solveOneWord(const std::vector<std::string>& arguments,
                           const std::string& environment = "") {
    SolvedWordRun run;
    GamePane game(std::vector<WordEntry>{{"chat", "félin domestique"}});
    const fs::path capture = game.file("speaker.pcm");
    game.programArguments = arguments;
    // Wide enough that the lines after the game do not wrap.
    game.launch(100, 25,
                "KW_TEST_CLOCK=43200 KW_TEST_SEED=7 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                    shellQuote(capture.string()) + " " + environment);
    Page shown;
    EXPECT_TRUE(game.waitForWord(1, shown)) << shown.dump();
    const std::vector<int> drops = dropPositions(hiddenRowOf(shown), U"chat");
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string letter(1, "chat"[i]);
        game.literal(letter);
        EXPECT_TRUE(game.waitForPage(
            [&](const Page& p) { return p.text(13, 2 * drops[i] + 1, 1) == letter; }, shown))
            << shown.dump();
    }
    EXPECT_TRUE(game.waitForWord(2, shown, 20000ms)) << shown.dump();
    run.framesAtNextWord = readFloatPcm(capture).size();
    run.nextWordPage = shown.dump();
    const std::string maps = readTextFile("/proc/" + std::to_string(game.programPid()) + "/maps");
    run.speechLibraryLoaded = maps.find("libespeak-ng") != std::string::npos;
    game.keys("Escape");
    EXPECT_TRUE(game.waitFor("KALDERWINKLE"));
    game.literal("q");
    EXPECT_EQ(game.exitStatus(), 0);
    run.afterTheGame = game.plain();
    run.pcm = readFloatPcm(capture);
    return run;
}

// Where the tune starts: the first run of eight half cycles shorter than a kilohertz's, which
// the letters' ticks before it never make.
std::size_t tuneStart(const std::vector<float>& pcm) {
    std::size_t previous = 0;
    int run = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i) {
        if ((pcm[i - 1] < 0) == (pcm[i] < 0) || pcm[i] == 0) continue;
        if (previous != 0 && i - previous < kRate / 2000) {
            if (run++ == 0) runStart = previous;
            if (run == 8) return runStart;
        } else {
            run = 0;
        }
        previous = i;
    }
    return pcm.size();
}

struct Heard {
    std::size_t begin = 0;
    std::size_t end = 0;  // past the last sound
};
std::optional<Heard> soundAfter(const std::vector<float>& pcm, std::size_t from, std::size_t to) {
    to = std::min(to, pcm.size());
    const auto loud = [](float v) { return v != 0.0f; };
    const auto first = std::find_if(pcm.begin() + static_cast<long>(std::min(from, to)),
                                    pcm.begin() + static_cast<long>(to), loud);
    if (first == pcm.begin() + static_cast<long>(to)) return std::nullopt;
    const auto last = std::find_if(pcm.rend() - static_cast<long>(to), pcm.rend(), loud).base();
    return Heard{static_cast<std::size_t>(first - pcm.begin()),
                 static_cast<std::size_t>(last - pcm.begin())};
}

// Speech, not a tone: a square wave spends nearly all its samples at its peak and keeps one
// pitch, so its zero crossings come at one rate throughout.
void expectSpeech(const std::vector<float>& pcm, const Heard& h) {
    float peak = 0;
    for (std::size_t i = h.begin; i < h.end; ++i) peak = std::max(peak, std::abs(pcm[i]));
    std::size_t nearPeak = 0;
    for (std::size_t i = h.begin; i < h.end; ++i) nearPeak += std::abs(pcm[i]) >= 0.9f * peak;
    EXPECT_LT(static_cast<double>(nearPeak) / static_cast<double>(h.end - h.begin), 0.1);
    std::vector<double> crossingRates;
    const std::size_t window = kRate / 40;
    for (std::size_t at = h.begin; at + window <= h.end; at += window) {
        int crossings = 0;
        for (std::size_t i = at + 1; i < at + window; ++i)
            crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
        if (crossings > 0) crossingRates.push_back(crossings);
    }
    ASSERT_GE(crossingRates.size(), 4u);
    const auto [lowest, highest] = std::minmax_element(crossingRates.begin(), crossingRates.end());
    EXPECT_GT(*highest / *lowest, 2.0) << "one pitch throughout";
}

TEST(GameSpeech, TheSolvedWordIsSaidAfterItsTuneAndTheNextWordWaitsForIt) {
    const SolvedWordRun run = solveOneWord({"--speak"});
    EXPECT_TRUE(run.speechLibraryLoaded);
    const std::size_t start = tuneStart(run.pcm);
    ASSERT_LT(start, run.pcm.size());
    const auto tuneEnd = start + static_cast<std::size_t>(kTuneNotes * kNoteSeconds * kRate);
    const auto speech = soundAfter(run.pcm, tuneEnd + kRate / 1000, run.pcm.size());
    ASSERT_TRUE(speech) << "nothing after the tune";
    const double seconds = static_cast<double>(speech->end - speech->begin) / kRate;
    EXPECT_GE(seconds, 0.2);
    EXPECT_LE(seconds, 2.0);
    // It follows the tune at once: the schedule puts it where the tune ends.
    EXPECT_LT(static_cast<double>(speech->begin - tuneEnd) / kRate, 0.15);
    expectSpeech(run.pcm, *speech);
    // The device had played the whole word when the next word's page came.
    EXPECT_LE(speech->end, run.framesAtNextWord);
    EXPECT_EQ(run.afterTheGame.find("not spoken"), std::string::npos);
}

// Without --speak the library is never loaded and nothing follows the tune; with --mute the
// device is not even opened, and nothing is said either.
TEST(GameSpeech, WithoutSpeechOrMutedNothingIsSaidAndTheLibraryIsNotLoaded) {
    const SolvedWordRun plain = solveOneWord({});
    EXPECT_FALSE(plain.speechLibraryLoaded);
    const std::size_t start = tuneStart(plain.pcm);
    ASSERT_LT(start, plain.pcm.size());
    const auto tuneEnd = start + static_cast<std::size_t>(kTuneNotes * kNoteSeconds * kRate);
    EXPECT_EQ(soundAfter(plain.pcm, tuneEnd + kRate / 1000, plain.framesAtNextWord), std::nullopt);

    const SolvedWordRun muted = solveOneWord({"--mute", "--speak"});
    EXPECT_FALSE(muted.speechLibraryLoaded);
    EXPECT_TRUE(muted.pcm.empty());
    // The same page either way, and nothing said about speech after the game.
    EXPECT_EQ(muted.nextWordPage, plain.nextWordPage);
    EXPECT_EQ(muted.afterTheGame.find("not spoken"), std::string::npos);
}

TEST(GameSpeech, WithoutTheLibraryTheGamePlaysAndTheSummarySaysWhy) {
    const SolvedWordRun run =
        // The sanitized build's runtime must come first among the libraries unless told that
        // a preloaded one may stand before it.
        solveOneWord({"--speak"}, std::string("ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=") +
                                      KW_NO_SPEECH_LIBRARY_PATH);
    EXPECT_FALSE(run.speechLibraryLoaded);
    EXPECT_NE(run.afterTheGame.find("Words were not spoken: libespeak-ng.so.1 could not be loaded"),
              std::string::npos)
        << run.afterTheGame;
}

}  // namespace
}  // namespace kw::testing

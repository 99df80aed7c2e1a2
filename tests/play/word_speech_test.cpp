// The finished word said by the console's voice: after the word's own sounds, inside the pause
// that follows, which lasts until the word has been said; a key ends both. On the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/play_fixture.h"

namespace kw {
namespace {

using testing::PlayHarness;
using Ended = PlayHarness::Ended;

const testing::PlayWord kChat{"chat", "kcbhmabtnpbqgrws", "indice", 1, 0, 13};

// A voice that takes a set time to say anything, and keeps what it was asked.
class ScriptedVoice : public SpeechOutput {
public:
    explicit ScriptedVoice(double seconds) : seconds_(seconds) {}
    bool say(std::string_view text, std::string_view languageCode, double startSeconds) override {
        said.push_back(std::string(text) + "/" + std::string(languageCode));
        startedAt = startSeconds;
        until_ = startSeconds + seconds_;
        return true;
    }
    std::optional<double> speakingUntil(double now) override {
        if (until_ && now >= *until_) until_.reset();
        return until_;
    }
    void stop() override {
        ++stops;
        until_.reset();
    }
    std::vector<std::string> said;
    double startedAt = -1;
    int stops = 0;

private:
    double seconds_;
    std::optional<double> until_;
};

double soundsEnd(const PlayHarness& h) {
    double end = 0;
    for (const SoundEvent& e : h.sound.events)
        end = std::max(end, e.startSeconds + e.durationSeconds);
    return end;
}

struct WordEndRun {
    double endedAt = 0;    // when the next word could begin
    double soundsEnd = 0;  // of the word's own sounds
    std::vector<SoundEvent> sounds;
};

// Plays the word to its end with the keys given, and a key typed `keyAfter` seconds after the
// word's own sounds end when asked for.
WordEndRun playToTheEnd(SpeechOutput* voice, const char* keys,
                        std::optional<double> keyAfter = std::nullopt) {
    PlayHarness h(voice);
    h.startWord(kChat);
    h.events.typeWhenIdle(keys);
    const Ended ended = h.playKeys();
    EXPECT_TRUE(ended == Ended::solved || ended == Ended::lost);
    WordEndRun run;
    if (ended == Ended::solved) {
        // The tune is queued at once, so its end is known before the pause starts.
        if (keyAfter) h.events.keyAt(h.events.now() + 1.765 + *keyAfter, "x");
        h.celebrateSolvedWord();
    } else {
        if (keyAfter) h.events.keyAt(h.events.now() + 6.57 + *keyAfter, "x");
        h.finishWord();
    }
    run.endedAt = h.events.now();
    run.soundsEnd = soundsEnd(h);
    run.sounds = h.sound.events;
    return run;
}

TEST(WordSpeech, SaidAfterTheWordsSoundsAndThePauseLastsUntilItHasBeenSaid) {
    for (const char* keys : {"chat", "bbbb"}) {
        SCOPED_TRACE(keys);
        const WordEndRun silent = playToTheEnd(nullptr, keys);

        // A short word is said inside the pause: nothing changes, not a sound nor a moment.
        ScriptedVoice quick(0.1);
        const WordEndRun withQuick = playToTheEnd(&quick, keys);
        EXPECT_EQ(quick.said, std::vector<std::string>{"chat/fr"});
        EXPECT_DOUBLE_EQ(quick.startedAt, silent.soundsEnd) << "right after the word's sounds";
        EXPECT_EQ(withQuick.sounds, silent.sounds);
        EXPECT_DOUBLE_EQ(withQuick.endedAt, silent.endedAt);

        // A long one holds the pause until it ends; the next word is never cut off.
        ScriptedVoice slow(5.0);
        const WordEndRun withSlow = playToTheEnd(&slow, keys);
        EXPECT_EQ(withSlow.sounds, silent.sounds);
        EXPECT_GE(withSlow.endedAt, slow.startedAt + 5.0);
        EXPECT_GT(withSlow.endedAt, silent.endedAt);
        EXPECT_EQ(slow.stops, 0);
    }
}

TEST(WordSpeech, AKeyEndsThePauseAndTheSpeechTogether) {
    for (const char* keys : {"chat", "bbbb"}) {
        SCOPED_TRACE(keys);
        ScriptedVoice slow(5.0);
        const WordEndRun run = playToTheEnd(&slow, keys, 1.0);
        ASSERT_EQ(slow.said.size(), 1u);
        EXPECT_EQ(slow.stops, 1);
        EXPECT_LT(run.endedAt, slow.startedAt + 5.0);
    }
}

}  // namespace
}  // namespace kw

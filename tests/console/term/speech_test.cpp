// The words as espeak-ng says them: the voice the game chooses for each language, and a
// library that cannot be loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/speaker.h"
#include "console/term/espeak_speech.h"

namespace kw::term {
namespace {

// Keeps what it is given, as a device would play it.
class ClipRecorder : public AudioSink {
public:
    void play(const SoundEvent&) override {}
    std::optional<double> playClip(double startSeconds, const std::vector<float>& samples,
                                   int sampleRate) override {
        clips.push_back(samples);
        rate = sampleRate;
        return startSeconds + static_cast<double>(samples.size()) / sampleRate;
    }
    void stopClips() override { ++stops; }
    std::vector<std::vector<float>> clips;
    int rate = 0;
    int stops = 0;
};

// espeak-ng's own reading of one word per language, in the voice the game chose for it: a
// voice of another language (English reading French says "mˈeɪsən") fails it.
TEST(EspeakSpeech, EachLanguageIsReadInItsOwnVoice) {
    struct Case {
        const char* code;
        const char* word;
        const char* phonemes;
    };
    for (const Case& c : {Case{"fr", "maison", "mɛzˈɔ̃"}, Case{"es", "gracias", "ɡɾˈaθjas"},
                          Case{"de", "Mädchen", "mˈɛːdçən"}, Case{"it", "ragazzo", "raɡˈatsːo"}}) {
        SCOPED_TRACE(c.code);
        ClipRecorder sink;
        EspeakSpeech speech(sink, c.code);
        ASSERT_EQ(speech.failure(), std::nullopt);
        EXPECT_EQ(speech.phonemesOf(c.word), std::optional<std::string>(c.phonemes))
            << "voice " << speech.voiceName();

        // Said from the given time, as one clip of speech some tenths of a second long.
        ASSERT_TRUE(speech.say(c.word, c.code, 5.0));
        ASSERT_EQ(sink.clips.size(), 1u);
        const double seconds = static_cast<double>(sink.clips[0].size()) / sink.rate;
        EXPECT_GT(seconds, 0.2);
        EXPECT_LT(seconds, 2.0);
        EXPECT_EQ(speech.speakingUntil(5.0), std::optional<double>(5.0 + seconds));
        EXPECT_EQ(speech.speakingUntil(5.0 + seconds), std::nullopt);
    }
}

// A key ends the speech through the sink, once; a word of another language than the one loaded
// is not said in the wrong voice.
TEST(EspeakSpeech, StopEndsTheWordAndAnotherLanguageIsNotSaid) {
    ClipRecorder sink;
    EspeakSpeech speech(sink, "fr");
    ASSERT_TRUE(speech.say("grenouille", "fr", 1.0));
    EXPECT_TRUE(speech.speakingUntil(1.1));
    speech.stop();
    speech.stop();
    EXPECT_EQ(sink.stops, 1);
    EXPECT_EQ(speech.speakingUntil(1.1), std::nullopt);
    EXPECT_FALSE(speech.say("gracias", "es", 2.0));
    EXPECT_EQ(sink.clips.size(), 1u);
}

TEST(EspeakSpeech, ALibraryThatCannotBeLoadedIsNamedAndNothingIsSaid) {
    ClipRecorder sink;
    EspeakSpeech speech(sink, "fr", "libespeak-ng-not-here.so.1");
    const auto failure = speech.failure();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("libespeak-ng-not-here.so.1"), std::string::npos) << *failure;
    EXPECT_FALSE(speech.say("maison", "fr", 0));
    EXPECT_EQ(speech.phonemesOf("maison"), std::nullopt);
    EXPECT_TRUE(sink.clips.empty());

    EspeakSpeech unknown(sink, "xx");
    EXPECT_TRUE(unknown.failure());
}

}  // namespace
}  // namespace kw::term

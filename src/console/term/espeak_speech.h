#pragma once
// The words said by espeak-ng, loaded at run time as SDL is, only when the player asks for
// speech. Each word is synthesised into memory and played as a clip through the same speaker
// as the tones, so there is one audio path and one clock.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/speaker.h"
#include "console/speech.h"

namespace kw::term {

// The voice of espeak-ng that says the words of a language, by the game's code: none for a
// language it is not known to speak well.
std::optional<std::string_view> espeakVoiceFor(std::string_view languageCode);

// One at a time in a process: espeak-ng keeps its state in the library, not in an object.
class EspeakSpeech final : public SpeechOutput {
public:
    // Starts loading the library and the language's voice on a thread of its own, so that the
    // first word is not late. The library name is the one the package depends on.
    EspeakSpeech(AudioSink& sink, std::string languageCode,
                 std::string libraryName = "libespeak-ng.so.1");
    ~EspeakSpeech() override;
    EspeakSpeech(const EspeakSpeech&) = delete;
    EspeakSpeech& operator=(const EspeakSpeech&) = delete;

    bool say(std::string_view text, std::string_view languageCode, double startSeconds) override;
    std::optional<double> speakingUntil(double nowSeconds) override;
    void stop() override;

    // Why no word can be said, once the loading has ended: the library or the voice missing.
    // None when the voice is ready.
    std::optional<std::string> failure();
    // The voice loaded, as espeak-ng names it; empty when none is.
    std::string voiceName();
    // espeak-ng's own reading of the text in that voice, in the International Phonetic
    // Alphabet; none without a voice.
    std::optional<std::string> phonemesOf(std::string_view text);
    // The text synthesised, with the silence around it trimmed away, at the rate of the
    // synthesiser, which is given back; empty without a voice.
    std::vector<float> synthesize(std::string_view text, int& sampleRate);

private:
    void ready();

    AudioSink& sink_;
    std::string languageCode_;
    std::string libraryName_;
    std::thread loader_;
    // Written by the loader, read once it has been joined.
    std::optional<std::string> failure_;
    std::optional<double> speakingUntil_;
};

}  // namespace kw::term

#include "console/term/espeak_speech.h"

#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "console/term/quiet_output.h"

namespace kw::term {

namespace {

struct EspeakFunctions {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByProperties) setVoiceByProperties = nullptr;
    decltype(&espeak_GetCurrentVoice) getCurrentVoice = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_TextToPhonemes) textToPhonemes = nullptr;
};

// Loaded once per process: espeak-ng keeps its state in the library, not in an object.
EspeakFunctions gEspeak;
bool gInitialized = false;
int gSynthesisRate = 0;

// A learner hears each sound better a little slower than espeak-ng's usual 175 words a minute.
constexpr int kWordsPerMinute = 140;
// Samples quieter than this (of full scale) before and after the word are its silence.
constexpr float kSilenceLevel = 0.01f;
// Kept of that silence after the word, so that its last sound dies away rather than stops.
constexpr double kTailSeconds = 0.03;

// The language of the voice for each of the game's languages: France's French, as the word
// list is.
struct Voice {
    std::string_view code;
    std::string_view voice;
};
constexpr Voice kVoices[] = {{"fr", "fr-fr"}, {"es", "es"}, {"de", "de"}, {"it", "it"}};

// Synthesis is synchronous: espeak-ng calls this on the calling thread, before espeak_Synth
// returns, with the samples of each stretch it has made.
std::vector<short>* gCollected = nullptr;
int collect(short* wave, int count, espeak_EVENT*) {
    if (wave != nullptr && count > 0 && gCollected != nullptr)
        gCollected->insert(gCollected->end(), wave, wave + count);
    return 0;
}

std::optional<std::string> load(const std::string& libraryName) {
    void* library = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return libraryName + " could not be loaded (install libespeak-ng1)";
    bool all = true;
    const auto find = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        all = all && function != nullptr;
    };
    EspeakFunctions& f = gEspeak;
    find(f.initialize, "espeak_Initialize");
    find(f.setSynthCallback, "espeak_SetSynthCallback");
    find(f.setVoiceByProperties, "espeak_SetVoiceByProperties");
    find(f.getCurrentVoice, "espeak_GetCurrentVoice");
    find(f.setParameter, "espeak_SetParameter");
    find(f.synth, "espeak_Synth");
    find(f.textToPhonemes, "espeak_TextToPhonemes");
    if (!all) return libraryName + " lacks functions the game needs";
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> espeakVoiceFor(std::string_view languageCode) {
    for (const Voice& v : kVoices)
        if (v.code == languageCode) return v.voice;
    return std::nullopt;
}

EspeakSpeech::EspeakSpeech(AudioSink& sink, std::string languageCode, std::string libraryName)
    : sink_(sink), languageCode_(std::move(languageCode)), libraryName_(std::move(libraryName)) {
    loader_ = std::thread([this] {
        const auto voice = espeakVoiceFor(languageCode_);
        if (!voice) {
            failure_ = "no voice is known for the language " + languageCode_;
            return;
        }
        // Loaded again by name even when a voice was loaded before in this process: a second
        // load is only a look-up, and says whether this name is there.
        if (auto failed = load(libraryName_)) {
            failure_ = std::move(failed);
            return;
        }
        if (!gInitialized) {
            // espeak-ng prints what it cannot find, and without this flag ends the program.
            QuietOutput quiet;
            const int rate = gEspeak.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                                espeakINITIALIZE_DONT_EXIT);
            if (rate <= 0) {
                failure_ = "the speech library found no data (install espeak-ng-data)";
                return;
            }
            gInitialized = true;
            gSynthesisRate = rate;
            gEspeak.setSynthCallback(&collect);
        }
        // The voice is chosen by its language, and taken only if it is that language's: a
        // voice of another language would read the word by the wrong rules.
        QuietOutput quiet;
        const std::string language(*voice);
        espeak_VOICE wanted{};
        wanted.languages = language.c_str();
        const espeak_VOICE* chosen =
            gEspeak.setVoiceByProperties(&wanted) == EE_OK ? gEspeak.getCurrentVoice() : nullptr;
        if (chosen == nullptr || chosen->languages == nullptr ||
            language != chosen->languages + 1) {
            failure_ =
                "the speech library has no voice for " + language + " (install espeak-ng-data)";
            return;
        }
        gEspeak.setParameter(espeakRATE, kWordsPerMinute, 0);
    });
}

// espeak_Terminate is not called: in espeak-ng 1.51 it waits forever on a thread of its own
// that synchronous output never starts. What the library keeps stays until the program ends,
// reachable from the library, and a later voice of the same process takes it up again.
EspeakSpeech::~EspeakSpeech() {
    if (loader_.joinable()) loader_.join();
}

void EspeakSpeech::ready() {
    if (loader_.joinable()) loader_.join();
}

std::optional<std::string> EspeakSpeech::failure() {
    ready();
    return failure_;
}

std::string EspeakSpeech::voiceName() {
    ready();
    if (failure_) return {};
    const espeak_VOICE* voice = gEspeak.getCurrentVoice();
    return voice != nullptr && voice->name != nullptr ? voice->name : "";
}

std::optional<std::string> EspeakSpeech::phonemesOf(std::string_view text) {
    ready();
    if (failure_) return std::nullopt;
    const std::string owned(text);
    const void* at = owned.c_str();
    std::string phonemes;
    // Each call reads one clause and moves the pointer on; it is null once the text is read.
    while (at != nullptr) {
        const char* clause = gEspeak.textToPhonemes(&at, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (clause == nullptr) break;
        if (!phonemes.empty() && *clause != '\0') phonemes += ' ';
        phonemes += clause;
    }
    return phonemes;
}

std::vector<float> EspeakSpeech::synthesize(std::string_view text, int& sampleRate) {
    ready();
    sampleRate = gSynthesisRate;
    if (failure_) return {};
    std::vector<short> wave;
    gCollected = &wave;
    const std::string owned(text);
    gEspeak.synth(owned.c_str(), owned.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                  nullptr);
    gCollected = nullptr;
    const auto loud = [](short v) { return std::abs(v / 32768.0f) >= kSilenceLevel; };
    const auto first = std::find_if(wave.begin(), wave.end(), loud);
    if (first == wave.end()) return {};
    const auto last = std::find_if(wave.rbegin(), wave.rend(), loud).base();
    const auto tail = std::min<std::ptrdiff_t>(
        wave.end() - last, static_cast<std::ptrdiff_t>(kTailSeconds * gSynthesisRate));
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(last + tail - first));
    for (auto it = first; it != last + tail; ++it) samples.push_back(*it / 32768.0f);
    return samples;
}

bool EspeakSpeech::say(std::string_view text, std::string_view languageCode, double startSeconds) {
    speakingUntil_.reset();
    if (languageCode != languageCode_) return false;
    int rate = 0;
    const std::vector<float> samples = synthesize(text, rate);
    if (samples.empty()) return false;
    speakingUntil_ = sink_.playClip(startSeconds, samples, rate);
    return speakingUntil_.has_value();
}

std::optional<double> EspeakSpeech::speakingUntil(double nowSeconds) {
    if (speakingUntil_ && nowSeconds >= *speakingUntil_) speakingUntil_.reset();
    return speakingUntil_;
}

void EspeakSpeech::stop() {
    if (!speakingUntil_) return;
    speakingUntil_.reset();
    sink_.stopClips();
}

}  // namespace kw::term

#pragma once
// The real speaker: the queued sounds rendered as square waves through SDL2 audio, or silence
// with the same timing when no audio device opens. Only SDL's audio subsystem is used, and
// nothing SDL or the sound libraries print reaches the terminal.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "console/speaker.h"

namespace kw::term {

// Whether the speaker opens an audio device. A silent one never touches the sound system and
// plays by the events clock, as a speaker without a device does.
enum class SpeakerOutput { device, silent };

struct SpeakerSettings {
    SpeakerOutput output = SpeakerOutput::device;
    // Peak of the square wave, full scale 1. Beeps at full scale are painful in headphones.
    double volume = 0.12;
    // Peak of a spoken word: speech spends far less of its time near its peak than a square
    // wave does, so at the same peak it would sound much quieter than the tones.
    double speechVolume = 0.35;
    int sampleRate = 48000;  // asked for; the device may choose another
    int bufferFrames = 512;
    // Even a paused SDL device keeps its audio thread waking every buffer, so after this long
    // with nothing to play the device is closed; the next sound opens it again. Short, since
    // the game mostly waits for a key, and a key's answer shows on the screen before its tone.
    double closeAfterIdleSeconds = 0.5;
};

class SdlSpeakerSink : public AudioSink {
public:
    explicit SdlSpeakerSink(const SpeakerSettings& settings = {});
    ~SdlSpeakerSink() override;
    SdlSpeakerSink(const SdlSpeakerSink&) = delete;
    SdlSpeakerSink& operator=(const SdlSpeakerSink&) = delete;

    void play(const SoundEvent& sound) override;
    // Several sounds handed to the renderer in one step, so that none of them can be found
    // already late while the others are still arriving.
    void playAll(std::span<const SoundEvent> sounds);
    void idle(double nowSeconds) override;
    std::optional<double> nextIdleDue() const override;
    // The clip resampled to the device's rate and brought to the speech volume.
    std::optional<double> playClip(double startSeconds, const std::vector<float>& samples,
                                   int sampleRate) override;
    void stopClips() override;
    // Where the renderer stands while the device plays; the events clock otherwise, and
    // always without a device, so that the silent speaker keeps the same time.
    double playedUntil(double nowSeconds) override;
    // Two buffers, as the device asks for the next one while it plays the last, and a margin
    // for a game thread that wakes late on a loaded machine. The same without a device.
    double handOverLeadSeconds() const override;

    // False when no device could be opened: every call is then silent.
    bool hasDevice() const;
    bool deviceOpen() const;
    bool devicePlaying() const;  // open and not paused
    int sampleRate() const;      // the rate the device gave, 0 without one
    // How far the renderer has got, in seconds on the clock of the sounds played. A sound that
    // reaches the device late (it renders ahead of the clock) after a quiet spell starts where
    // the renderer stands, and this clock is set back to the sound's own start.
    double renderedUntilSeconds() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The speaker for the game: SDL audio when a device opens, a silent sink otherwise. Call it
// before the terminal is set up or after, but from the game's thread.
std::unique_ptr<SdlSpeakerSink> openSpeakerSink(const SpeakerSettings& settings = {});

// The same speaker, opened on a thread of its own so that the first screen need not wait for
// SDL to load and look for a device; each call waits for the opening to end first. Start it
// once the terminal is set up, since the opening hushes standard output and error a moment.
std::unique_ptr<AudioSink> openSpeakerInBackground(const SpeakerSettings& settings = {});

}  // namespace kw::term

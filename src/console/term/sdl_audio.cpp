#include "console/term/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "console/sound_renderer.h"
#include "console/term/quiet_output.h"
#include "console/term/sdl_library.h"

namespace kw::term {

namespace {

void discardLog(void*, int, SDL_LogPriority, const char*) {}

// How late the game thread may hand over a sound that follows another and still be in time.
constexpr double kLateWakeMarginSeconds = 0.025;

}  // namespace

struct SdlSpeakerSink::Impl {
    SpeakerSettings settings;
    bool subsystemUp = false;
    bool failed = false;  // no device: silent for the rest of the run
    SDL_AudioDeviceID device = 0;
    int rate = 0;
    int bufferFrames = 0;  // the buffer the device gave
    bool playing = false;
    double lastEndSeconds = 0;
    // When the device last fell quiet; unknown until the first wait after it opened.
    double pausedAtSeconds = std::numeric_limits<double>::quiet_NaN();
    // When the device next needs an idle call to pause or close it, as the last call found.
    std::optional<double> idleDue;

    // Shared with the audio callback; guarded by the device lock.
    SoundRenderer renderer;

    explicit Impl(const SpeakerSettings& s) : settings(s), renderer(s.volume) {}

    bool openDevice() {
        SDL_AudioSpec want{};
        want.freq = settings.sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = static_cast<Uint16>(settings.bufferFrames);
        want.callback = &Impl::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        QuietOutput quiet;
        device = sdl().openAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0) return false;
        rate = have.freq;
        bufferFrames = have.samples;
        // Nothing is scheduled while the device is closed, and the callback only starts once
        // it is unpaused.
        renderer.setSampleRate(rate);
        playing = false;
        pausedAtSeconds = std::numeric_limits<double>::quiet_NaN();
        return true;
    }

    // Silent for the rest of the run.
    void giveUp() { failed = true; }

    // A driver that found no device may still keep a thread that looks for one every tenth
    // of a second (ALSA's does), and a silent sink needs nothing of SDL: the audio subsystem
    // goes. Stopping that thread can take its tenth of a second, so it is done from idle,
    // where the game is about to wait anyway, and not while the first screen is awaited.
    void releaseSubsystem() {
        if (!subsystemUp) return;
        QuietOutput quiet;
        sdl().quitSubSystem(SDL_INIT_AUDIO);
        subsystemUp = false;
    }

    void closeDevice() {
        if (device == 0) return;
        QuietOutput quiet;
        sdl().closeAudioDevice(device);
        device = 0;
        playing = false;
    }

    // The device's own sample clock drives the renderer: it asks for a buffer, and gets the
    // next frames of the schedule.
    static void callback(void* userdata, Uint8* stream, int length) {
        static_cast<Impl*>(userdata)->renderer.render(reinterpret_cast<float*>(stream),
                                                      length / static_cast<int>(sizeof(float)));
    }

    double renderedUntil() const { return renderer.renderedUntil(); }
};

SdlSpeakerSink::SdlSpeakerSink(const SpeakerSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {
    // A muted game never loads SDL: the silent sink keeps every tone's timing.
    if (settings.output == SpeakerOutput::silent || !sdl().loaded) {
        impl_->giveUp();
        return;
    }
    sdl().logSetOutputFunction(&discardLog, nullptr);
    // The game handles its own signals (it restores the terminal); SDL must not install any.
    sdl().setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        QuietOutput quiet;
        impl_->subsystemUp = sdl().initSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!impl_->subsystemUp || !impl_->openDevice()) impl_->giveUp();
}

SdlSpeakerSink::~SdlSpeakerSink() {
    impl_->closeDevice();
    if (impl_->subsystemUp) {
        QuietOutput quiet;
        sdl().quitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlSpeakerSink::play(const SoundEvent& sound) {
    playAll({&sound, 1});
}

void SdlSpeakerSink::playAll(std::span<const SoundEvent> sounds) {
    Impl& d = *impl_;
    // Rests need nothing: the renderer is silent wherever no tone is scheduled.
    const auto audible = [](const SoundEvent& s) {
        return s.frequencyHz > 0 && s.durationSeconds > 0;
    };
    if (d.failed || std::none_of(sounds.begin(), sounds.end(), audible)) return;
    if (d.device == 0 && !d.openDevice()) {
        d.giveUp();
        return;
    }
    sdl().lockAudioDevice(d.device);
    for (const SoundEvent& sound : sounds) {
        if (!audible(sound)) continue;
        const ScheduledSound s{sound.startSeconds, sound.startSeconds + sound.durationSeconds,
                               sound.frequencyHz, nullptr};
        d.renderer.add(s, !d.playing);
        d.lastEndSeconds = std::max(d.lastEndSeconds, s.endSeconds);
    }
    sdl().unlockAudioDevice(d.device);
    if (!d.playing) {
        sdl().pauseAudioDevice(d.device, 0);
        d.playing = true;
    }
}

std::optional<double> SdlSpeakerSink::playClip(double startSeconds,
                                               const std::vector<float>& samples, int sampleRate) {
    Impl& d = *impl_;
    if (d.failed || samples.empty()) return std::nullopt;
    if (d.device == 0 && !d.openDevice()) {
        d.giveUp();
        return std::nullopt;
    }
    auto clip = std::make_shared<std::vector<float>>(resampled(samples, sampleRate, d.rate));
    float peak = 0;
    for (const float v : *clip) peak = std::max(peak, std::abs(v));
    if (peak > 0) {
        const auto gain = static_cast<float>(d.settings.speechVolume) / peak;
        for (float& v : *clip) v *= gain;
    }
    const double endSeconds = startSeconds + static_cast<double>(clip->size()) / d.rate;
    sdl().lockAudioDevice(d.device);
    // A clip that comes late, after a quiet spell, starts where the renderer stands, and the
    // renderer's clock is set back to the clip's start: its end stays where it is reckoned.
    d.renderer.add(ScheduledSound{startSeconds, endSeconds, 0, std::move(clip)}, !d.playing);
    sdl().unlockAudioDevice(d.device);
    d.lastEndSeconds = std::max(d.lastEndSeconds, endSeconds);
    if (!d.playing) {
        sdl().pauseAudioDevice(d.device, 0);
        d.playing = true;
    }
    return endSeconds;
}

void SdlSpeakerSink::stopClips() {
    Impl& d = *impl_;
    if (d.device == 0) return;
    sdl().lockAudioDevice(d.device);
    d.renderer.dropClips();
    sdl().unlockAudioDevice(d.device);
}

void SdlSpeakerSink::idle(double nowSeconds) {
    Impl& d = *impl_;
    // Nothing more is due unless a step below says when it is.
    d.idleDue.reset();
    if (d.failed) d.releaseSubsystem();
    if (d.failed || d.device == 0) return;
    if (d.playing) {
        // Some margin past the last end, so the buffers already handed over play out.
        const double margin = 2.0 * d.settings.bufferFrames / d.rate + 0.05;
        const double quietAt = d.lastEndSeconds + margin;
        if (nowSeconds < quietAt) {
            d.idleDue = quietAt;
            return;
        }
        sdl().lockAudioDevice(d.device);
        const bool done = d.renderer.empty();
        sdl().unlockAudioDevice(d.device);
        if (!done) {
            // The renderer is behind the clock: it is looked at again a buffer later, never
            // at once, so a stalled device cannot make the game's wait spin.
            d.idleDue = nowSeconds + static_cast<double>(d.bufferFrames) / d.rate;
            return;
        }
        sdl().pauseAudioDevice(d.device, 1);
        d.playing = false;
        d.renderer.clear();
        d.pausedAtSeconds = nowSeconds;
        d.idleDue = nowSeconds + d.settings.closeAfterIdleSeconds;
        return;
    }
    if (std::isnan(d.pausedAtSeconds)) {
        d.pausedAtSeconds = nowSeconds;
        d.idleDue = nowSeconds + d.settings.closeAfterIdleSeconds;
        return;
    }
    // Compared as the due time was reckoned, so that a wait that ends on it closes the device.
    const double closeAt = d.pausedAtSeconds + d.settings.closeAfterIdleSeconds;
    if (nowSeconds >= closeAt) d.closeDevice();
    else d.idleDue = closeAt;
}

std::optional<double> SdlSpeakerSink::nextIdleDue() const {
    return impl_->idleDue;
}

double SdlSpeakerSink::playedUntil(double nowSeconds) {
    Impl& d = *impl_;
    if (d.failed || d.device == 0 || !d.playing) return nowSeconds;
    sdl().lockAudioDevice(d.device);
    const double until = d.renderedUntil();
    sdl().unlockAudioDevice(d.device);
    return until;
}

double SdlSpeakerSink::handOverLeadSeconds() const {
    const Impl& d = *impl_;
    const bool known = d.rate > 0 && d.bufferFrames > 0;
    const double bufferSeconds =
        known ? static_cast<double>(d.bufferFrames) / d.rate
              : static_cast<double>(d.settings.bufferFrames) / d.settings.sampleRate;
    return 2.0 * bufferSeconds + kLateWakeMarginSeconds;
}

bool SdlSpeakerSink::hasDevice() const {
    return !impl_->failed;
}
bool SdlSpeakerSink::deviceOpen() const {
    return impl_->device != 0;
}
bool SdlSpeakerSink::devicePlaying() const {
    return impl_->device != 0 && impl_->playing;
}
int SdlSpeakerSink::sampleRate() const {
    return impl_->failed ? 0 : impl_->rate;
}

double SdlSpeakerSink::renderedUntilSeconds() const {
    Impl& d = *impl_;
    if (d.device == 0) return d.rate ? d.renderedUntil() : 0;
    sdl().lockAudioDevice(d.device);
    const double until = d.renderedUntil();
    sdl().unlockAudioDevice(d.device);
    return until;
}

std::unique_ptr<SdlSpeakerSink> openSpeakerSink(const SpeakerSettings& settings) {
    return std::make_unique<SdlSpeakerSink>(settings);
}

}  // namespace kw::term

#include "console/term/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <type_traits>

namespace kw::term {

namespace {

// Points stdout and stderr at /dev/null for its lifetime. The sound libraries SDL loads print
// their complaints straight to the descriptors (ALSA prints several lines when no card opens),
// which would land on the game's screen.
class QuietOutput {
public:
    QuietOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        for (int i = 0; i < 2; ++i) {
            saved_[i] = ::fcntl(kFds[i], F_DUPFD_CLOEXEC, 3);
            if (saved_[i] >= 0) ::dup2(null, kFds[i]);
        }
        ::close(null);
    }
    ~QuietOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < 2; ++i) {
            if (saved_[i] < 0) continue;
            ::dup2(saved_[i], kFds[i]);
            ::close(saved_[i]);
        }
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    static constexpr int kFds[2] = {STDOUT_FILENO, STDERR_FILENO};
    int saved_[2] = {-1, -1};
};

// SDL is loaded when the speaker opens, not when the program starts: it brings in some fifty
// libraries (the clients of the sound servers and of the display systems), and their loading
// would otherwise come before the first screen.
struct SdlFunctions {
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;
    decltype(&SDL_LogSetOutputFunction) logSetOutputFunction = nullptr;
    // Frees what SDL keeps for the calling thread (its error text among it); a thread that SDL
    // did not start must call it before it ends. Optional: older SDL builds lack it.
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;
    bool loaded = false;
};

const SdlFunctions& sdl() {
    static const SdlFunctions functions = [] {
        SdlFunctions f;
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return f;
        bool all = true;
        const auto find = [&](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            all = all && function != nullptr;
        };
        find(f.setHint, "SDL_SetHint");
        find(f.initSubSystem, "SDL_InitSubSystem");
        find(f.quitSubSystem, "SDL_QuitSubSystem");
        find(f.openAudioDevice, "SDL_OpenAudioDevice");
        find(f.closeAudioDevice, "SDL_CloseAudioDevice");
        find(f.pauseAudioDevice, "SDL_PauseAudioDevice");
        find(f.lockAudioDevice, "SDL_LockAudioDevice");
        find(f.unlockAudioDevice, "SDL_UnlockAudioDevice");
        find(f.logSetOutputFunction, "SDL_LogSetOutputFunction");
        f.loaded = all;
        f.tlsCleanup = reinterpret_cast<decltype(f.tlsCleanup)>(dlsym(library, "SDL_TLSCleanup"));
        return f;
    }();
    return functions;
}

void discardLog(void*, int, SDL_LogPriority, const char*) {}

// How late the game thread may hand over a sound that follows another and still be in time.
constexpr double kLateWakeMarginSeconds = 0.025;

// The correction that rounds off a step of the square wave over one sample either side of it,
// so the edges carry far less energy above the Nyquist frequency to fold back as false tones.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Scheduled {
    double startSeconds = 0;
    double endSeconds = 0;
    double frequencyHz = 0;
};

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
    std::deque<Scheduled> schedule;
    double anchorSeconds = 0;  // the clock time of frame 0
    std::int64_t frame = 0;    // frames rendered since the anchor
    double phase = 0;          // of the square wave, in cycles; kept across notes

    double renderedUntil() const { return anchorSeconds + static_cast<double>(frame) / rate; }
    std::int64_t firstFrameOf(const Scheduled& s) const {
        return static_cast<std::int64_t>(std::ceil((s.startSeconds - anchorSeconds) * rate));
    }
    std::int64_t endFrameOf(const Scheduled& s) const {
        return static_cast<std::int64_t>(std::ceil((s.endSeconds - anchorSeconds) * rate));
    }
    // A sound that ends exactly with a buffer leaves the schedule with that buffer, not at the
    // next callback, so the schedule only ever holds sounds still to be heard: whether a sound
    // handed over is late, and whether the device may pause, is read from it alone.
    void dropEnded() {
        while (!schedule.empty() && endFrameOf(schedule.front()) <= frame) schedule.pop_front();
    }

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

    static void callback(void* userdata, Uint8* stream, int length) {
        static_cast<Impl*>(userdata)->render(reinterpret_cast<float*>(stream),
                                             length / static_cast<int>(sizeof(float)));
    }

    // Frames are rendered by the schedule alone, on the device's own sample clock: a sound
    // covers the frames from its start to its end rounded up, computed from the clock times
    // every time, so running time never drifts, not even over many short notes.
    void render(float* out, int frames) {
        int i = 0;
        while (i < frames) {
            const int left = frames - i;
            dropEnded();
            if (schedule.empty()) {
                std::fill(out + i, out + frames, 0.0f);
                frame += left;
                return;
            }
            const Scheduled& s = schedule.front();
            const std::int64_t first = firstFrameOf(s);
            const std::int64_t end = endFrameOf(s);
            if (first > frame) {
                const int n = static_cast<int>(std::min<std::int64_t>(first - frame, left));
                std::fill(out + i, out + i + n, 0.0f);
                i += n;
                frame += n;
                continue;
            }
            const int n = static_cast<int>(std::min<std::int64_t>(end - frame, left));
            synthesize(out + i, n, s.frequencyHz);
            i += n;
            frame += n;
        }
        dropEnded();
    }

    void synthesize(float* out, int n, double frequencyHz) {
        const double step = frequencyHz / rate;
        const auto volume = static_cast<float>(settings.volume);
        if (step >= 0.5) {
            // No square wave of this pitch exists at this rate: it keeps its time in silence.
            std::fill(out, out + n, 0.0f);
            return;
        }
        if (step * 3 >= 0.5) {
            // Every overtone lies above the Nyquist frequency: what is left of the square
            // wave is its fundamental.
            constexpr double kFundamental = 4.0 / std::numbers::pi;
            for (int k = 0; k < n; ++k) {
                out[k] = volume * static_cast<float>(kFundamental *
                                                     std::sin(2.0 * std::numbers::pi * phase));
                phase += step;
                if (phase >= 1.0) phase -= 1.0;
            }
            return;
        }
        for (int k = 0; k < n; ++k) {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += polyBlep(phase, step);
            double half = phase + 0.5;
            if (half >= 1.0) half -= 1.0;
            v -= polyBlep(half, step);
            out[k] = volume * static_cast<float>(v);
            phase += step;
            if (phase >= 1.0) phase -= 1.0;
        }
    }
};

SdlSpeakerSink::SdlSpeakerSink(const SpeakerSettings& settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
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
        const Scheduled s{sound.startSeconds, sound.startSeconds + sound.durationSeconds,
                          sound.frequencyHz};
        if (!d.playing && d.schedule.empty()) {
            d.anchorSeconds = s.startSeconds;
            d.frame = 0;
        } else if (d.schedule.empty() && s.startSeconds < d.renderedUntil()) {
            // The device renders ahead of the clock, so a sound given "now" after a quiet
            // spell would already be partly in the past. It starts where the renderer stands
            // instead, and everything queued behind it keeps its spacing.
            d.anchorSeconds = s.startSeconds - static_cast<double>(d.frame) / d.rate;
        }
        d.schedule.push_back(s);
        d.lastEndSeconds = std::max(d.lastEndSeconds, s.endSeconds);
    }
    sdl().unlockAudioDevice(d.device);
    if (!d.playing) {
        sdl().pauseAudioDevice(d.device, 0);
        d.playing = true;
    }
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
        const bool done = d.schedule.empty();
        sdl().unlockAudioDevice(d.device);
        if (!done) {
            // The renderer is behind the clock: it is looked at again a buffer later, never
            // at once, so a stalled device cannot make the game's wait spin.
            d.idleDue = nowSeconds + static_cast<double>(d.bufferFrames) / d.rate;
            return;
        }
        sdl().pauseAudioDevice(d.device, 1);
        d.playing = false;
        d.schedule.clear();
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

namespace kw::term {
namespace {

// The speaker opened on a thread of its own, started by the first call the game makes of it.
// The console makes every call after it has shown the page, so SDL and its libraries load
// after the first frame: a load running beside the first frame held it up by some
// milliseconds in one start in three, the loader's work competing with the game's. The first
// frame is followed by a pause of a second, in which the opening ends long before any sound.
// A sound, and the clock the sounds are played by, wait for the opening to end; the idle calls
// made meanwhile have nothing to pause or close yet, and come back a little later.
class BackgroundSpeaker final : public AudioSink {
public:
    explicit BackgroundSpeaker(const SpeakerSettings& settings) : settings_(settings) {}
    ~BackgroundSpeaker() override {
        if (opener_.joinable()) opener_.join();
    }
    BackgroundSpeaker(const BackgroundSpeaker&) = delete;
    BackgroundSpeaker& operator=(const BackgroundSpeaker&) = delete;

    void play(const SoundEvent& sound) override { ready().play(sound); }
    void idle(double nowSeconds) override {
        start();
        if (!opened_) {
            idleSkippedAt_ = nowSeconds;
            return;
        }
        idleSkippedAt_.reset();
        ready().idle(nowSeconds);
    }
    std::optional<double> nextIdleDue() const override {
        if (!opened_) {
            // Not started, or still opening: nothing to pause or close yet.
            if (!idleSkippedAt_) return std::nullopt;
            return *idleSkippedAt_ + kOpeningLookAgainSeconds;
        }
        // The opening ended after the last idle call was skipped: the device it opened has not
        // been told to pause or close yet, so that call is due at once.
        if (idleSkippedAt_) return *idleSkippedAt_;
        return ready().nextIdleDue();
    }
    double playedUntil(double nowSeconds) override { return ready().playedUntil(nowSeconds); }
    double handOverLeadSeconds() const override { return ready().handOverLeadSeconds(); }

private:
    // How soon an idle call skipped during the opening is made again.
    static constexpr double kOpeningLookAgainSeconds = 0.05;

    void start() const {
        if (started_) return;
        started_ = true;
        opener_ = std::thread([this] {
            sink_ = std::make_unique<SdlSpeakerSink>(settings_);
            // A muted game never loads SDL, so there is nothing to free then.
            if (settings_.output != SpeakerOutput::silent && sdl().tlsCleanup != nullptr)
                sdl().tlsCleanup();
            opened_ = true;
        });
    }
    SdlSpeakerSink& ready() const {
        start();
        if (opener_.joinable()) opener_.join();
        return *sink_;
    }

    SpeakerSettings settings_;
    mutable std::unique_ptr<SdlSpeakerSink> sink_;
    mutable bool started_ = false;
    mutable std::atomic<bool> opened_ = false;
    // When the last idle call was skipped because the opening had not ended; none once one
    // has reached the sink.
    std::optional<double> idleSkippedAt_;
    mutable std::thread opener_;
};

}  // namespace

std::unique_ptr<AudioSink> openSpeakerInBackground(const SpeakerSettings& settings) {
    return std::make_unique<BackgroundSpeaker>(settings);
}

}  // namespace kw::term

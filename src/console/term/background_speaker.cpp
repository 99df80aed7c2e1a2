// The speaker opened in the background (declared with the sink, in sdl_audio.h).
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "console/term/sdl_audio.h"
#include "console/term/sdl_library.h"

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
    std::optional<double> playClip(double startSeconds, const std::vector<float>& samples,
                                   int sampleRate) override {
        return ready().playClip(startSeconds, samples, sampleRate);
    }
    void stopClips() override { ready().stopClips(); }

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

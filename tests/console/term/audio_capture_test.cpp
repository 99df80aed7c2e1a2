// What SDL really plays: the speaker's output captured by SDL's disk driver and measured.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/speaker.h"
#include "console/term/sdl_audio.h"
#include "console/term/sdl_state.h"
#include "support/pcm_analysis.h"

namespace kw::term {
namespace {

using kw::testing::measuredFrequency;
using kw::testing::powerAt;
using kw::testing::Segment;
using kw::testing::soundingSegments;

class JumpingTimeline : public Timeline {
public:
    double now() override { return now_; }
    void waitUntil(double deadline, WakeOn) override { now_ = std::max(now_, deadline); }

private:
    double now_ = 0;
};

// The schedule under test, as the speaker model queues it: separate tones, one above the
// Nyquist frequency, and a long legato run of sixty-fourth notes that must not drift.
std::vector<SoundEvent> testSchedule() {
    JumpingTimeline clock;
    RecorderSink recorder;
    Speaker speaker(clock, recorder);
    EXPECT_TRUE(speaker.playTune("MB"));
    EXPECT_TRUE(speaker.tone(440, 2.0));
    EXPECT_TRUE(speaker.playTune("P32"));
    EXPECT_TRUE(speaker.tone(30000, 1.0));
    EXPECT_TRUE(speaker.tone(1000, 1.0));
    EXPECT_TRUE(speaker.playTune("P32"));
    const std::string octave = "CC#DD#EFF#GG#AA#B";
    EXPECT_TRUE(speaker.playTune("T255MLL64O5" + octave + octave + octave));
    EXPECT_TRUE(speaker.playTune("P32"));
    EXPECT_TRUE(speaker.tone(200, 4.0));
    EXPECT_TRUE(speaker.playTune("P32"));
    EXPECT_TRUE(speaker.tone(3951, 4.0));
    return recorder.events;
}

class AudioCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-audio-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        ASSERT_GE(fd, 0);
        ::close(fd);
        capturePath = pattern;
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(capturePath, ignored);
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }

    // The disk driver renders far faster than real time, so the wait is for the renderer's
    // own sample clock to pass the end of the schedule.
    static void waitForRenderer(const SdlSpeakerSink& sink, double untilSeconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sink.renderedUntilSeconds() < untilSeconds &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_GE(sink.renderedUntilSeconds(), untilSeconds);
    }

    std::vector<float> capturedPcm() const { return kw::testing::readFloatPcm(capturePath); }

    std::filesystem::path capturePath;
};

TEST_F(AudioCaptureTest, EachToneAtItsPitchAndForItsTime) {
    const std::vector<SoundEvent> schedule = testSchedule();
    const SpeakerSettings settings;
    int rate = 0;
    // The dispositions this process started with: a shell job may have been started with
    // SIGINT ignored, and opening the sink must leave whatever was there.
    const auto dispositionOf = [](int signalNumber) {
        struct sigaction action {};
        ::sigaction(signalNumber, nullptr, &action);
        return std::pair{reinterpret_cast<void*>(action.sa_handler), action.sa_flags & SA_SIGINFO};
    };
    const std::pair before{dispositionOf(SIGINT), dispositionOf(SIGTERM)};
    {
        SdlSpeakerSink sink(settings);
        ASSERT_TRUE(sink.hasDevice());
        // Only audio (with the event queue SDL ties to it) is set up, and no signal handler.
        EXPECT_FALSE(sdlIsUpBeyondAudioAndEvents());
        EXPECT_EQ(dispositionOf(SIGINT), before.first);
        EXPECT_EQ(dispositionOf(SIGTERM), before.second);

        rate = sink.sampleRate();
        sink.playAll(schedule);
        waitForRenderer(sink,
                        schedule.back().startSeconds + schedule.back().durationSeconds + 0.05);
    }
    const std::vector<float> pcm = capturedPcm();
    ASSERT_GT(rate, 0);
    const double tolerance = rate / 1000.0;  // 1 ms in samples

    // Where each sound should be, in samples from the first one; legato neighbours and the
    // tone no wave can carry at this rate are merged into the silence or the run around them.
    const double t0 = schedule.front().startSeconds;
    const auto frameOf = [&](double seconds) { return (seconds - t0) * rate; };
    std::vector<std::pair<double, double>> expected;
    for (const SoundEvent& e : schedule) {
        if (e.frequencyHz <= 0 || e.frequencyHz >= rate / 2.0) continue;
        const double begin = frameOf(e.startSeconds);
        const double end = frameOf(e.startSeconds + e.durationSeconds);
        if (!expected.empty() && std::abs(expected.back().second - begin) < 1e-6)
            expected.back().second = end;
        else expected.emplace_back(begin, end);
    }
    const std::vector<Segment> heard = soundingSegments(pcm);
    ASSERT_EQ(heard.size(), expected.size());
    const double origin = static_cast<double>(heard.front().begin);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE("sounding stretch " + std::to_string(i));
        EXPECT_NEAR(static_cast<double>(heard[i].begin) - origin, expected[i].first, tolerance);
        EXPECT_NEAR(static_cast<double>(heard[i].end) - origin, expected[i].second, tolerance);
    }

    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, settings.volume * 1.05);
    EXPECT_GE(peak, settings.volume * 0.9);

    for (const SoundEvent& e : schedule) {
        if (e.frequencyHz <= 0) continue;
        const double begin = origin + frameOf(e.startSeconds);
        const double end = origin + frameOf(e.startSeconds + e.durationSeconds);
        const auto from = static_cast<std::size_t>(begin + 0.0005 * rate);
        const auto to = static_cast<std::size_t>(end - 0.0005 * rate);
        SCOPED_TRACE(std::to_string(e.frequencyHz) + " Hz at " + std::to_string(e.startSeconds));
        if (e.frequencyHz >= rate / 2.0) {
            for (std::size_t i = from; i < to; ++i) ASSERT_EQ(pcm[i], 0.0f);
        } else {
            EXPECT_NEAR(measuredFrequency(pcm, from, to, rate), e.frequencyHz,
                        e.frequencyHz * 0.005);
        }
    }

    // A high note's overtones fold back below the Nyquist frequency as false tones unless its
    // edges are band-limited: the 11th and 13th harmonics of 3951 Hz would land near 4.5 and
    // 3.4 kHz at about a tenth of the note's own strength.
    {
        const SoundEvent& high = schedule.back();
        const auto from = static_cast<std::size_t>(origin + frameOf(high.startSeconds));
        const auto to = from + static_cast<std::size_t>(high.durationSeconds * rate) - 1;
        const double fundamental = powerAt(pcm, from, to, high.frequencyHz, rate);
        for (int harmonic : {11, 13}) {
            double folded = std::fmod(harmonic * high.frequencyHz, rate);
            if (folded > rate / 2.0) folded = rate - folded;
            const double db = 10 * std::log10(powerAt(pcm, from, to, folded, rate) / fundamental);
            EXPECT_LT(db, -40.0) << "harmonic " << harmonic << " folded to " << folded << " Hz";
        }
    }

    // Between legato notes the wave goes on from where it stood: every half cycle that spans
    // a change of note lasts at least as long as the shorter of the two notes' half cycles. A
    // wave started afresh would cut the half cycle it interrupted short.
    for (std::size_t k = 1; k < schedule.size(); ++k) {
        const SoundEvent& a = schedule[k - 1];
        const SoundEvent& b = schedule[k];
        if (a.frequencyHz <= 0 || b.frequencyHz <= 0) continue;
        if (std::abs(a.startSeconds + a.durationSeconds - b.startSeconds) > 1e-9) continue;
        const auto boundary = static_cast<std::size_t>(origin + std::ceil(frameOf(b.startSeconds)));
        const double shortestHalf = rate / (2.0 * std::max(a.frequencyHz, b.frequencyHz));
        // The half cycles on either side of the change (a sample either way, as the first
        // sample of a wave can be exactly zero and so place the origin one late).
        for (std::size_t at = boundary - 2; at <= boundary + 1; ++at) {
            std::size_t first = at;
            std::size_t last = at;
            const bool positive = pcm[at] >= 0;
            while (first > 0 && (pcm[first - 1] >= 0) == positive) --first;
            while (last + 1 < pcm.size() && (pcm[last + 1] >= 0) == positive) ++last;
            EXPECT_GE(static_cast<double>(last - first + 1), shortestHalf - 1.5)
                << "at the change from " << a.frequencyHz << " to " << b.frequencyHz << " Hz";
        }
    }
}

// The game's own clock: real time, and waits that sleep, as the terminal's do. Like the
// console, it lets the sink know before every wait.
class SteadyTimeline : public Timeline {
public:
    explicit SteadyTimeline(AudioSink& sink) : sink_(sink) {}
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void waitUntil(double deadline, WakeOn) override {
        if (SoundDevice* const device = sink_.device()) device->rest(now());
        const double seconds = deadline - now();
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

private:
    AudioSink& sink_;
};

// Hands every sound on to the sink under test and keeps a copy of the schedule.
class TeeSink : public AudioSink {
public:
    explicit TeeSink(AudioSink& sink) : sink_(sink) {}
    void play(const SoundEvent& sound) override {
        events.push_back(sound);
        askedAtSeconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
        sink_.play(sound);
    }
    SoundDevice* device() override { return sink_.device(); }
    double handOverLeadSeconds() const override { return sink_.handOverLeadSeconds(); }
    std::vector<SoundEvent> events;
    // When each sound reached the sink, on the steady clock the timeline reads.
    std::vector<double> askedAtSeconds;

private:
    AudioSink& sink_;
};

// The sweep of a lost word: 39 one-tick tones, each asked for while the one before still
// sounds, so each must follow it without a break.
void playLostWordSweep(Speaker& speaker) {
    for (int hz = 2000; hz >= 100; hz -= 50) ASSERT_TRUE(speaker.tone(hz, 1.0));
}
constexpr double kSweepSeconds = 39 / 18.2;

TEST_F(AudioCaptureTest, AForegroundSweepPlaysWithoutABreakAtItsOwnLength) {
    // The disk driver paced like a sound card, one buffer at a time, instead of racing ahead.
    ::unsetenv("SDL_DISKAUDIODELAY");
    int rate = 0;
    {
        SdlSpeakerSink device;
        ASSERT_TRUE(device.hasDevice());
        rate = device.sampleRate();
        TeeSink sink(device);
        SteadyTimeline clock(sink);
        Speaker speaker(clock, sink);
        playLostWordSweep(speaker);
        ASSERT_EQ(sink.events.size(), 39u);
        const SoundEvent& last = sink.events.back();
        waitForRenderer(device, last.startSeconds + last.durationSeconds + 0.05);
    }
    const std::vector<float> pcm = capturedPcm();
    const auto first = std::find_if(pcm.begin(), pcm.end(), [](float v) { return v != 0; });
    const auto last = std::find_if(pcm.rbegin(), pcm.rend(), [](float v) { return v != 0; });
    ASSERT_NE(first, pcm.end());
    std::size_t longestSilence = 0;
    std::size_t silence = 0;
    for (auto it = first; it != last.base(); ++it) {
        silence = *it == 0 ? silence + 1 : 0;
        longestSilence = std::max(longestSilence, silence);
    }
    const double lengthMs = 1000.0 * static_cast<double>(last.base() - first) / rate;
    const double longestSilenceMs = 1000.0 * static_cast<double>(longestSilence) / rate;
    EXPECT_LT(longestSilenceMs, 1.0) << "in a sweep of " << lengthMs << " ms";
    EXPECT_NEAR(lengthMs, 1000 * kSweepSeconds, 5 * kSweepSeconds);  // within 0.5 %
}

TEST_F(AudioCaptureTest, PausesWhenQuietClosesWhenLongQuietAndComesBack) {
    SpeakerSettings settings;
    settings.closeAfterIdleSeconds = 2.0;
    SdlSpeakerSink sink(settings);
    ASSERT_TRUE(sink.hasDevice());
    sink.play(SoundEvent{10.0, 440, 0.1});
    EXPECT_TRUE(sink.devicePlaying());
    waitForRenderer(sink, 10.1);

    // Each call says when the next is due, so that a game waiting for a key need not wake
    // before then: just after the sound has played out, then when the device is to close,
    // then never.
    sink.rest(10.05);  // still sounding
    EXPECT_TRUE(sink.devicePlaying());
    ASSERT_TRUE(sink.nextRestDue());
    EXPECT_GT(*sink.nextRestDue(), 10.1);
    EXPECT_LT(*sink.nextRestDue(), 10.5);
    sink.rest(10.5);
    EXPECT_FALSE(sink.devicePlaying());
    EXPECT_TRUE(sink.deviceOpen());
    EXPECT_EQ(sink.nextRestDue(), std::optional<double>(12.5));
    sink.rest(12.5);
    EXPECT_FALSE(sink.deviceOpen());
    EXPECT_EQ(sink.nextRestDue(), std::nullopt);

    sink.play(SoundEvent{13.0, 880, 0.1});
    EXPECT_TRUE(sink.devicePlaying());
    waitForRenderer(sink, 13.1);
}

// A device renders ahead of the clock, so a sound given "now" after a quiet spell is already
// late for it: it must start where the renderer stands and still sound its whole length.
TEST_F(AudioCaptureTest, ASoundThatArrivesLateStillSoundsWhole) {
    int rate = 0;
    {
        SdlSpeakerSink sink;
        ASSERT_TRUE(sink.hasDevice());
        rate = sink.sampleRate();
        sink.play(SoundEvent{0, 440, 0.05});
        waitForRenderer(sink, 0.2);
        sink.play(SoundEvent{0.1, 880, 0.05});
        // The renderer's clock now counts from the late sound's start.
        waitForRenderer(sink, 0.2);
    }
    const std::vector<Segment> heard = soundingSegments(capturedPcm());
    ASSERT_EQ(heard.size(), 2u);
    for (const Segment& s : heard)
        EXPECT_NEAR(static_cast<double>(s.end - s.begin), 0.05 * rate, rate / 1000.0);
}

TEST(AudioWithoutDevice, PlaysSilentlyAndPrintsNothing) {
    // The ALSA driver with a device name that cannot exist: ALSA fails and would print.
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "kw_no_such_device", 1);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
        SdlSpeakerSink sink;
        EXPECT_FALSE(sink.hasDevice());
        EXPECT_EQ(sink.sampleRate(), 0);
        for (const SoundEvent& e : testSchedule()) sink.play(e);
        sink.rest(100);
        EXPECT_FALSE(sink.devicePlaying());
        EXPECT_EQ(sink.nextRestDue(), std::nullopt) << "a silent sink never needs the game awake";
        // Once the game waits, nothing of SDL's audio stays up: ALSA's driver would keep a
        // thread that looks for a device ten times a second while the game waits for a key.
        EXPECT_FALSE(sdlAudioIsUp());
    }
    // Without a device the speaker keeps the same time: the sweep's tones follow each other
    // without a break on the schedule, and each call still waits for its turn.
    {
        SdlSpeakerSink silent;
        ASSERT_FALSE(silent.hasDevice());
        TeeSink sink(silent);
        SteadyTimeline clock(sink);
        Speaker speaker(clock, sink);
        const double start = clock.now();
        playLostWordSweep(speaker);
        ASSERT_EQ(sink.events.size(), 39u);
        // A tone asked for while the one before is still due starts exactly where it ends. On a
        // loaded machine the game's thread may wake too late for that; such a tone may only start
        // later, never earlier.
        // The wait ends early enough that, on any but a starved machine, most tones are asked
        // for in time: a wait that ran to the end of the tone before would ask for none.
        std::size_t askedInTime = 0;
        for (std::size_t k = 1; k < sink.events.size(); ++k) {
            const SoundEvent& before = sink.events[k - 1];
            const double beforeEnds = before.startSeconds + before.durationSeconds;
            if (sink.askedAtSeconds[k] < beforeEnds) {
                ++askedInTime;
                EXPECT_EQ(sink.events[k].startSeconds, beforeEnds) << "tone " << k;
            } else {
                EXPECT_GE(sink.events[k].startSeconds, beforeEnds) << "tone " << k;
            }
        }
        EXPECT_GE(askedInTime, sink.events.size() / 2);
        EXPECT_GE(clock.now() - start, 38 / 18.2 - silent.handOverLeadSeconds());
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("AUDIODEV");
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// The speaker opened in the background starts its opening at the first call and skips the rest
// calls made meanwhile. Once the opening has ended, the device it opened must still be paused
// and closed: a skipped call is due again at once, and the rest calls that follow the due times
// close the device, after which nothing more is due.
TEST_F(AudioCaptureTest, TheBackgroundSpeakerClosesTheDeviceItOpenedWhileRestCallsWereSkipped) {
    SpeakerSettings settings;
    settings.closeAfterIdleSeconds = 0.2;
    const auto speaker = openSpeakerInBackground(settings);
    SoundDevice* const device = speaker->device();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->nextRestDue(), std::nullopt);  // nothing opened before the first call
    device->rest(1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double now = 1.5;
    int calls = 0;
    for (auto due = device->nextRestDue(); due && calls < 10; due = device->nextRestDue()) {
        now = std::max(now, *due);
        device->rest(now);
        ++calls;
    }
    EXPECT_EQ(device->nextRestDue(), std::nullopt);
    EXPECT_GE(calls, 1) << "the device the opening left open was never paused or closed";
    EXPECT_LT(calls, 10);
}

}  // namespace
}  // namespace kw::term

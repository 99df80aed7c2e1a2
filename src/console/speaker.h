#pragma once
// The speaker as a model in time: a queue of tones and tune notes that play one after another
// while the game goes on. The model decides when each sound starts; an AudioSink makes it
// heard (SDL2), keeps silent with the same timing, or records it for tests.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "console/events.h"
#include "console/music_macro.h"

namespace kw {

struct SoundEvent {
    double startSeconds = 0;  // on the events clock
    double frequencyHz = 0;   // 0 for a rest
    double durationSeconds = 0;
    bool operator==(const SoundEvent&) const = default;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Sounds arrive in start order and never overlap; a sound may start right where the one
    // before it ends (legato), which a real sink plays without a break in the wave.
    virtual void play(const SoundEvent& sound) = 0;
    // Called when the game is about to wait; a real sink pauses its device once nothing plays.
    virtual void idle(double /*nowSeconds*/) {}
    // When, on the events clock, the sink next needs `idle` called, as decided by the last
    // call; none when nothing is due. A game waiting for a key sleeps until then, or until the
    // key comes, and not a moment longer than the sink needs.
    virtual std::optional<double> nextIdleDue() const { return std::nullopt; }
    // The clock the sink plays by, on the timeline of the sounds it is given: how far its
    // output has got at events time nowSeconds. A device renders ahead of the events clock,
    // or falls behind it; a sink with no clock of its own keeps to the events clock.
    virtual double playedUntil(double nowSeconds) { return nowSeconds; }
    // How long before a sound is due on that clock the sink must have it, for it to follow
    // the sound before without a break.
    virtual double handOverLeadSeconds() const { return 0; }
    // Recorded sound (a spoken word): mono samples at sampleRate, played from startSeconds
    // after the sounds before it. Returns when it ends on the same clock, or none when the
    // sink plays nothing, as one without a device does.
    virtual std::optional<double> playClip(double /*startSeconds*/,
                                           const std::vector<float>& /*samples*/,
                                           int /*sampleRate*/) {
        return std::nullopt;
    }
    // Ends every clip at once, the one playing included; the tones play on.
    virtual void stopClips() {}
};

class SilentSink : public AudioSink {
public:
    void play(const SoundEvent&) override {}
};

class RecorderSink : public AudioSink {
public:
    void play(const SoundEvent& sound) override { events.push_back(sound); }
    std::vector<SoundEvent> events;
};

// What the speaker needs of the console: the clock, and a wait that shows the screen first.
class Timeline {
public:
    virtual ~Timeline() = default;
    virtual double now() = 0;
    virtual void waitUntil(double deadline, WakeOn wake) = 0;
};

class Speaker {
public:
    static constexpr double kTickSeconds = 1.0 / 18.2;
    static constexpr int kQueueCapacity = 38;

    Speaker(Timeline& timeline, AudioSink& sink) : timeline_(timeline), sink_(sink) {}

    // Each returns false, doing nothing, for an argument out of range (error number 5).
    // Frequency 37 to 32767 Hz; the duration in clock ticks of 1/18.2 s.
    bool tone(double frequencyHz, double durationTicks);
    // Queues the notes of a tune in the music macro notation; returns when they are queued.
    // MB in a tune makes every later call only queue; MF makes later calls wait again for the
    // sound before them to end, tune notes included. A malformed tune changes nothing.
    bool playTune(std::string_view tune);
    // Queued sounds, tones included, not yet begun. A rest of a tune (P, N0) counts as a sound;
    // the short silence that ends a note played normally or staccato belongs to that note.
    int tuneNotesPending();
    // Waits until the queue is empty, then sounds about 800 Hz for about a quarter second.
    void beep();
    bool backgroundMode() const { return background_; }
    // Where the last sound queued ends, on the events clock; what follows the sounds starts
    // there.
    double soundsEndAt() const { return lastEnd_; }

private:
    // One queue slot: a tone, a tune note with its articulation gap, or a rest. The sink hears
    // the gap as a rest of its own, but it takes no slot and is not counted as pending.
    enum class StartAt {
        lastEnd,     // right where the sound before ends, which was still due when asked for
        nowOrLater,  // now, or where the sound before ends if that is later
    };
    void enqueue(double frequencyHz, double soundSeconds, double silenceSeconds = 0,
                 StartAt startAt = StartAt::nowOrLater);
    void waitForRoom();
    // Waits until the queued sounds are about to end on the sink's clock. Returns whether one
    // was still due to end when called: the next sound then follows it without a break.
    StartAt waitForTurn();
    void forgetEnded(double now);

    Timeline& timeline_;
    AudioSink& sink_;
    std::deque<SoundEvent> scheduled_;  // slots not yet ended; durations include the gap
    double lastEnd_ = 0;
    bool background_ = false;
    // Tune state that persists between playTune calls, as the notation's settings did.
    MusicSettings tuneSettings_;
};

}  // namespace kw

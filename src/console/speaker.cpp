#include "console/speaker.h"

#include <algorithm>
#include <cmath>

namespace kw {

namespace {

constexpr double kLowestHz = 37;
constexpr double kHighestHz = 32767;
// The longest tone the clock-tick count of the old interface could ask for: about an hour.
constexpr double kLongestTicks = 65535;
constexpr double kBeepHz = 800;
constexpr double kBeepSeconds = 0.25;
// A sink whose clock stops (a device that stalls) holds a waiting call at most this long past
// the time the sound before should have ended, so the game never hangs on it.
constexpr double kStalledSinkGraceSeconds = 0.25;

}  // namespace

bool Speaker::tone(double frequencyHz, double durationTicks) {
    // Written so that NaN fails both checks.
    if (!(frequencyHz >= kLowestHz && frequencyHz <= kHighestHz)) return false;
    if (!(durationTicks >= 0 && durationTicks <= kLongestTicks)) return false;
    const StartAt startAt = background_ ? StartAt::nowOrLater : waitForTurn();
    // A tone of no length still waits its turn above, but there is nothing to hear.
    if (durationTicks > 0) enqueue(frequencyHz, durationTicks * kTickSeconds, 0, startAt);
    return true;
}

bool Speaker::playTune(std::string_view tune) {
    const auto parsed = parseMusicMacro(tune, tuneSettings_);
    if (!parsed) return false;
    tuneSettings_ = parsed->settings;
    for (const MusicItem& item : parsed->items) {
        switch (item.kind) {
            case MusicItem::Kind::background:
                background_ = true;
                break;
            case MusicItem::Kind::foreground:
                background_ = false;
                break;
            case MusicItem::Kind::note:
            case MusicItem::Kind::rest: {
                // In the foreground a tune's notes wait for one another as tones do.
                const StartAt startAt = background_ ? StartAt::nowOrLater : waitForTurn();
                enqueue(item.kind == MusicItem::Kind::note ? item.frequencyHz : 0,
                        item.soundSeconds, item.silenceSeconds, startAt);
                break;
            }
        }
    }
    return true;
}

int Speaker::tuneNotesPending() {
    const double now = timeline_.now();
    forgetEnded(now);
    return static_cast<int>(
        std::count_if(scheduled_.begin(), scheduled_.end(),
                      [now](const SoundEvent& s) { return s.startSeconds > now; }));
}

void Speaker::beep() {
    enqueue(kBeepHz, kBeepSeconds, 0, waitForTurn());
}

void Speaker::enqueue(double frequencyHz, double soundSeconds, double silenceSeconds,
                      StartAt startAt) {
    waitForRoom();
    // A wait never ends exactly on time, and the sink's clock is not the events clock: a
    // sound that was asked for while the one before still played starts where that one ends,
    // not at whatever time the wait happened to end.
    const double start =
        startAt == StartAt::lastEnd ? lastEnd_ : std::max(timeline_.now(), lastEnd_);
    const double silenceStart = start + soundSeconds;
    const double end = silenceStart + silenceSeconds;
    sink_.play(SoundEvent{start, frequencyHz, soundSeconds});
    if (silenceSeconds > 0) sink_.play(SoundEvent{silenceStart, 0, silenceSeconds});
    scheduled_.push_back(SoundEvent{start, frequencyHz, end - start});
    lastEnd_ = end;
}

void Speaker::waitForRoom() {
    for (;;) {
        const double now = timeline_.now();
        forgetEnded(now);
        // Slots are kept in start order, so those not yet begun are the last ones.
        const auto firstWaiting =
            std::find_if(scheduled_.begin(), scheduled_.end(),
                         [now](const SoundEvent& s) { return s.startSeconds > now; });
        if (scheduled_.end() - firstWaiting < kQueueCapacity) return;
        timeline_.waitUntil(firstWaiting->startSeconds, WakeOn::time);
    }
}

Speaker::StartAt Speaker::waitForTurn() {
    // Measured on the clock the sink plays by, so that the next sound is handed over while
    // the sink can still start it where the one before ends. Waiting on the events clock for
    // the end instead hands it over after the sink has already played on into silence.
    double now = timeline_.now();
    double played = sinkPlayedUntil(now);
    if (played >= lastEnd_) return StartAt::nowOrLater;
    const double handOverAt = lastEnd_ - sink_.handOverLeadSeconds();
    const double latest = now + (lastEnd_ - played) + kStalledSinkGraceSeconds;
    while (played < handOverAt && now < latest) {
        // The sink's clock moves at the pace of the events clock, so the distance still to go
        // on one is the wait on the other; written so that a sink that keeps to the events
        // clock waits for exactly handOverAt.
        timeline_.waitUntil(std::min(latest, handOverAt + (now - played)), WakeOn::time);
        now = timeline_.now();
        played = sinkPlayedUntil(now);
    }
    return StartAt::lastEnd;
}

double Speaker::sinkPlayedUntil(double now) {
    SoundDevice* const device = sink_.device();
    return device != nullptr ? device->playedUntil(now) : now;
}

void Speaker::forgetEnded(double now) {
    while (!scheduled_.empty() &&
           scheduled_.front().startSeconds + scheduled_.front().durationSeconds <= now)
        scheduled_.pop_front();
}

}  // namespace kw

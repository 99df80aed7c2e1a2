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

}  // namespace

bool Speaker::tone(double frequencyHz, double durationTicks) {
    // Written so that NaN fails both checks.
    if (!(frequencyHz >= kLowestHz && frequencyHz <= kHighestHz)) return false;
    if (!(durationTicks >= 0 && durationTicks <= kLongestTicks)) return false;
    if (!background_) waitUntilEnded(lastEnd_);
    // A tone of no length still waits its turn above, but there is nothing to hear.
    if (durationTicks > 0) enqueue(frequencyHz, durationTicks * kTickSeconds);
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
            case MusicItem::Kind::rest:
                // In the foreground a tune's notes wait for one another as tones do.
                if (!background_) waitUntilEnded(lastEnd_);
                enqueue(item.kind == MusicItem::Kind::note ? item.frequencyHz : 0,
                        item.soundSeconds, item.silenceSeconds);
                break;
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
    waitUntilEnded(lastEnd_);
    enqueue(kBeepHz, kBeepSeconds);
}

void Speaker::enqueue(double frequencyHz, double soundSeconds, double silenceSeconds) {
    waitForRoom();
    const double start = std::max(timeline_.now(), lastEnd_);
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

void Speaker::waitUntilEnded(double deadline) {
    while (timeline_.now() < deadline) timeline_.waitUntil(deadline, WakeOn::time);
}

void Speaker::forgetEnded(double now) {
    while (!scheduled_.empty() &&
           scheduled_.front().startSeconds + scheduled_.front().durationSeconds <= now)
        scheduled_.pop_front();
}

}  // namespace kw

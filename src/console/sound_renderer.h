#pragma once
// The samples of the speaker's sounds, rendered from a schedule on a sample clock of its own.
// A sound is a note, played as a band-limited square wave, or a clip of recorded samples (a
// spoken word). It knows nothing of a device: whoever feeds one asks it for the next buffer.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace kw {

// Recorded sound at the renderer's rate, shared so that scheduling one copies nothing.
using SampleClip = std::shared_ptr<const std::vector<float>>;

struct ScheduledSound {
    double startSeconds = 0;  // on the clock of the sounds played
    double endSeconds = 0;
    double frequencyHz = 0;  // of a note; unused for a clip
    SampleClip clip;         // none for a note
};

// Samples recorded at one rate, at another: each output sample interpolated from the four
// input samples around it (Catmull-Rom), which keeps speech clear without a filter of its own.
std::vector<float> resampled(const std::vector<float>& samples, int fromRate, int toRate);

class SoundRenderer {
public:
    // volume: the peak of the square wave, full scale 1. Clips play as they are.
    explicit SoundRenderer(double volume = 0.12) : volume_(volume) {}

    // The rate the samples are rendered at; set before the first sound, and again only while
    // nothing is scheduled.
    void setSampleRate(int rate) { rate_ = rate; }
    int sampleRate() const { return rate_; }

    // Sounds are added in start order and never overlap. When the output was stopped, the
    // clock starts afresh at the sound's start. Otherwise a sound that comes after a quiet
    // spell, when the renderer has already rendered past its start, starts where the renderer
    // stands instead, and everything queued behind it keeps its spacing.
    void add(const ScheduledSound& sound, bool outputStopped);
    // Fills the buffer with the next frames, silent wherever no sound is scheduled.
    void render(float* out, int frames);
    // Takes every clip out of the schedule, the one playing included: a key ends speech.
    void dropClips();
    void clear() { schedule_.clear(); }

    // How far rendering has got, in seconds on the clock of the sounds.
    double renderedUntil() const { return anchorSeconds_ + static_cast<double>(frame_) / rate_; }
    // Whether sounds are still to be heard; only those are kept.
    bool empty() const { return schedule_.empty(); }

private:
    std::int64_t frameAt(double seconds) const;
    void dropEnded();
    void synthesize(float* out, int n, double frequencyHz);

    double volume_;
    int rate_ = 0;
    std::deque<ScheduledSound> schedule_;
    double anchorSeconds_ = 0;  // the clock time of frame 0
    std::int64_t frame_ = 0;    // frames rendered since the anchor
    double phase_ = 0;          // of the square wave, in cycles; kept across notes
};

}  // namespace kw

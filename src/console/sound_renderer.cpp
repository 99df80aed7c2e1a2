#include "console/sound_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kw {

namespace {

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

}  // namespace

std::vector<float> resampled(const std::vector<float>& samples, int fromRate, int toRate) {
    if (fromRate == toRate || samples.empty() || fromRate <= 0 || toRate <= 0) return samples;
    const auto n = static_cast<std::int64_t>(samples.size());
    const auto at = [&](std::int64_t k) {
        return samples[static_cast<std::size_t>(std::clamp<std::int64_t>(k, 0, n - 1))];
    };
    const auto count = static_cast<std::size_t>(
        std::ceil(static_cast<double>(samples.size()) * toRate / fromRate));
    std::vector<float> out(count);
    const double step = static_cast<double>(fromRate) / toRate;
    for (std::size_t j = 0; j < count; ++j) {
        const double position = static_cast<double>(j) * step;
        const auto k = static_cast<std::int64_t>(position);
        const auto t = static_cast<float>(position - static_cast<double>(k));
        const float p0 = at(k - 1);
        const float p1 = at(k);
        const float p2 = at(k + 1);
        const float p3 = at(k + 2);
        out[j] =
            p1 +
            0.5f * t *
                (p2 - p0 +
                 t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
    }
    return out;
}

std::int64_t SoundRenderer::frameAt(double seconds) const {
    return static_cast<std::int64_t>(std::ceil((seconds - anchorSeconds_) * rate_));
}

void SoundRenderer::add(const ScheduledSound& sound, bool outputStopped) {
    if (outputStopped && schedule_.empty()) {
        anchorSeconds_ = sound.startSeconds;
        frame_ = 0;
    } else if (schedule_.empty() && sound.startSeconds < renderedUntil()) {
        // The output renders ahead of the clock, so a sound given "now" after a quiet spell
        // would already be partly in the past.
        anchorSeconds_ = sound.startSeconds - static_cast<double>(frame_) / rate_;
    }
    schedule_.push_back(sound);
}

// A sound that ends exactly with a buffer leaves the schedule with that buffer, not at the next
// one, so the schedule only ever holds sounds still to be heard: whether a sound handed over is
// late, and whether the output may pause, is read from it alone.
void SoundRenderer::dropEnded() {
    while (!schedule_.empty() && frameAt(schedule_.front().endSeconds) <= frame_)
        schedule_.pop_front();
}

void SoundRenderer::dropClips() {
    std::erase_if(schedule_, [](const ScheduledSound& s) { return s.clip != nullptr; });
}

// Frames are rendered by the schedule alone: a sound covers the frames from its start to its
// end rounded up, computed from the clock times every time, so running time never drifts, not
// even over many short notes.
void SoundRenderer::render(float* out, int frames) {
    int i = 0;
    while (i < frames) {
        const int left = frames - i;
        dropEnded();
        if (schedule_.empty()) {
            std::fill(out + i, out + frames, 0.0f);
            frame_ += left;
            return;
        }
        const ScheduledSound& s = schedule_.front();
        const std::int64_t first = frameAt(s.startSeconds);
        const std::int64_t end = frameAt(s.endSeconds);
        if (first > frame_) {
            const int n = static_cast<int>(std::min<std::int64_t>(first - frame_, left));
            std::fill(out + i, out + i + n, 0.0f);
            i += n;
            frame_ += n;
            continue;
        }
        const int n = static_cast<int>(std::min<std::int64_t>(end - frame_, left));
        if (s.clip) {
            // Sample k of the clip is frame first + k; the rounding of the end may leave one
            // frame past the last sample, which is silent.
            const std::vector<float>& samples = *s.clip;
            for (int k = 0; k < n; ++k) {
                const std::int64_t at = frame_ + k - first;
                out[i + k] = at >= 0 && at < static_cast<std::int64_t>(samples.size())
                                 ? samples[static_cast<std::size_t>(at)]
                                 : 0.0f;
            }
        } else {
            synthesize(out + i, n, s.frequencyHz);
        }
        i += n;
        frame_ += n;
    }
    dropEnded();
}

void SoundRenderer::synthesize(float* out, int n, double frequencyHz) {
    const double step = frequencyHz / rate_;
    const auto volume = static_cast<float>(volume_);
    if (step >= 0.5) {
        // No square wave of this pitch exists at this rate: it keeps its time in silence.
        std::fill(out, out + n, 0.0f);
        return;
    }
    if (step * 3 >= 0.5) {
        // Every overtone lies above the Nyquist frequency: what is left of the square wave is
        // its fundamental.
        constexpr double kFundamental = 4.0 / std::numbers::pi;
        for (int k = 0; k < n; ++k) {
            out[k] = volume *
                     static_cast<float>(kFundamental * std::sin(2.0 * std::numbers::pi * phase_));
            phase_ += step;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
        return;
    }
    for (int k = 0; k < n; ++k) {
        double v = phase_ < 0.5 ? 1.0 : -1.0;
        v += polyBlep(phase_, step);
        double half = phase_ + 0.5;
        if (half >= 1.0) half -= 1.0;
        v -= polyBlep(half, step);
        out[k] = volume * static_cast<float>(v);
        phase_ += step;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
}

}  // namespace kw

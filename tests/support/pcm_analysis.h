#pragma once
// Measurements of captured mono PCM: where sound is, and at what pitch.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace kw::testing {

struct Segment {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Runs of sound; a square wave never holds exactly zero for 16 samples, silence always does.
inline std::vector<Segment> soundingSegments(const std::vector<float>& pcm) {
    std::vector<Segment> segments;
    std::size_t zeros = 0;
    bool inSound = false;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        if (pcm[i] != 0.0f) {
            if (!inSound) segments.push_back({i, i + 1});
            inSound = true;
            zeros = 0;
            segments.back().end = i + 1;
        } else if (inSound && ++zeros >= 16) {
            inSound = false;
        }
    }
    return segments;
}

// The power of one frequency in a stretch of samples (Goertzel), Hann-windowed.
inline double powerAt(const std::vector<float>& pcm, std::size_t from, std::size_t to, double hz,
                      int rate) {
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double n = static_cast<double>(to - from);
    double s1 = 0;
    double s2 = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double window =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i - from) / n);
        const double s0 = pcm[i] * window + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
}

// Frequency from the upward zero crossings between two sample positions, interpolated.
inline double measuredFrequency(const std::vector<float>& pcm, std::size_t from, std::size_t to,
                                int rate) {
    std::vector<double> crossings;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (pcm[i - 1] < 0 && pcm[i] >= 0)
            crossings.push_back(static_cast<double>(i - 1) + pcm[i - 1] / (pcm[i - 1] - pcm[i]));
    }
    if (crossings.size() < 2) return 0;
    return static_cast<double>(crossings.size() - 1) * rate /
           (crossings.back() - crossings.front());
}

// How many tones of one pitch a capture holds: runs of whole cycles of that period (within 4 %)
// lasting at least `minSeconds`. Counted by the cycle, a tone is found where it runs straight
// into a sound of another pitch as well as where silence parts it from the next.
inline int tonesAt(const std::vector<float>& pcm, double hz, double minSeconds, int rate) {
    const double period = rate / hz;
    const double cyclesWanted = minSeconds * hz;
    int tones = 0;
    int cycles = 0;
    double previous = -1;
    for (std::size_t i = 1; i < pcm.size(); ++i) {
        if (pcm[i] == 0.0f && pcm[i - 1] == 0.0f) {
            cycles = 0;
            previous = -1;
            continue;
        }
        if (!(pcm[i - 1] < 0 && pcm[i] >= 0)) continue;
        const double at = static_cast<double>(i - 1) + pcm[i - 1] / (pcm[i - 1] - pcm[i]);
        if (previous >= 0 && std::abs(at - previous - period) <= period * 0.04) {
            if (++cycles == static_cast<int>(std::ceil(cyclesWanted))) ++tones;
        } else {
            cycles = 0;
        }
        previous = at;
    }
    return tones;
}

// A capture file of native 32-bit floats, as SDL's disk driver writes them.
inline std::vector<float> readFloatPcm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> pcm(bytes.size() / sizeof(float));
    // An empty capture (a muted game opens no device) has no buffer to copy from.
    if (!pcm.empty()) std::memcpy(pcm.data(), bytes.data(), pcm.size() * sizeof(float));
    return pcm;
}

}  // namespace kw::testing

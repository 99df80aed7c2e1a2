// The samples of a schedule of notes and clips, rendered without any device.
#include "console/sound_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "support/pcm_analysis.h"

namespace kw {
namespace {

constexpr int kRate = 48000;
constexpr double kVolume = 0.12;

SampleClip rampClip(int n) {
    auto samples = std::make_shared<std::vector<float>>(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        (*samples)[static_cast<std::size_t>(k)] =
            0.5f * static_cast<float>(k + 1) / static_cast<float>(n);
    return samples;
}

ScheduledSound note(double start, double seconds, double hz) {
    return {start, start + seconds, hz, nullptr};
}
ScheduledSound clipAt(double start, const SampleClip& clip) {
    return {start, start + static_cast<double>(clip->size()) / kRate, 0, clip};
}

std::vector<float> renderAll(SoundRenderer& renderer, std::size_t frames, int buffer) {
    std::vector<float> out(frames);
    for (std::size_t at = 0; at < frames; at += static_cast<std::size_t>(buffer))
        renderer.render(out.data() + at,
                        static_cast<int>(std::min<std::size_t>(buffer, frames - at)));
    return out;
}

// A word's tune, then its spoken word right where the tune ends, then a later note: each at its
// own frames, the clip's samples exactly as given, and the same whatever the buffers' size.
// The times are exact in binary, so that every sound starts on the frame its time names.
TEST(SoundRenderer, NotesAndAClipEachAtTheirFramesWhateverTheBufferSize) {
    const SampleClip clip = rampClip(6000);
    std::vector<float> first;
    for (int buffer : {512, 441, 1, 4096}) {
        SCOPED_TRACE("buffer " + std::to_string(buffer));
        SoundRenderer renderer(kVolume);
        renderer.setSampleRate(kRate);
        renderer.add(note(0, 0.125, 440), true);
        renderer.add(note(0.125, 0.125, 880), false);
        renderer.add(clipAt(0.25, clip), false);
        renderer.add(note(0.5, 0.0625, 1000), false);
        const std::vector<float> pcm = renderAll(renderer, 30000, buffer);
        EXPECT_TRUE(renderer.empty());
        EXPECT_DOUBLE_EQ(renderer.renderedUntil(), 0.625);

        EXPECT_NEAR(testing::measuredFrequency(pcm, 100, 5900, kRate), 440, 2);
        EXPECT_NEAR(testing::measuredFrequency(pcm, 6100, 11900, kRate), 880, 4);
        for (std::size_t k = 0; k < clip->size(); ++k)
            ASSERT_EQ(pcm[12000 + k], (*clip)[k]) << "clip sample " << k;
        for (std::size_t k = 18000; k < 24000; ++k) ASSERT_EQ(pcm[k], 0.0f) << "frame " << k;
        const auto heard = testing::soundingSegments(pcm);
        ASSERT_EQ(heard.size(), 2u);  // the notes and the clip run into one another
        EXPECT_EQ(heard[0].end, 18000u);
        EXPECT_EQ(heard[1].begin, 24000u);
        EXPECT_EQ(heard[1].end, 27000u);
        float peak = 0;
        for (std::size_t k = 0; k < 12000; ++k) peak = std::max(peak, std::abs(pcm[k]));
        EXPECT_NEAR(peak, kVolume, kVolume * 0.05);
        if (first.empty()) first = pcm;
        else EXPECT_EQ(pcm, first);
    }
}

// A key ends the speech: the clip stops at the next buffer, and the note after it still plays.
TEST(SoundRenderer, DroppingClipsCutsTheOnePlayingAndKeepsTheNotes) {
    SoundRenderer renderer(kVolume);
    renderer.setSampleRate(kRate);
    renderer.add(clipAt(0, rampClip(9600)), true);
    renderer.add(note(0.3, 0.05, 500), false);
    std::vector<float> pcm = renderAll(renderer, 2400, 480);
    EXPECT_NE(pcm.back(), 0.0f);
    renderer.dropClips();
    EXPECT_FALSE(renderer.empty());
    pcm = renderAll(renderer, kRate * 3 / 10 - 2400, 480);
    EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](float v) { return v == 0.0f; }));
    pcm = renderAll(renderer, 2400, 480);
    EXPECT_NEAR(testing::measuredFrequency(pcm, 0, 2400, kRate), 500, 3);
    EXPECT_TRUE(renderer.empty());
}

// The output renders ahead of the clock: a sound given for a time it has already passed, after a
// quiet spell, starts where the renderer stands and still sounds its whole length.
TEST(SoundRenderer, ALateSoundAfterAQuietSpellStartsWhereTheRendererStands) {
    SoundRenderer renderer(kVolume);
    renderer.setSampleRate(kRate);
    renderer.add(note(0, 0.015625, 440), true);
    renderAll(renderer, 6000, 480);  // up to 0.125 s
    renderer.add(note(0.0625, 0.015625, 440), false);
    EXPECT_DOUBLE_EQ(renderer.renderedUntil(), 0.0625);
    const auto heard = testing::soundingSegments(renderAll(renderer, 4800, 480));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].begin, 0u);
    EXPECT_EQ(heard[0].end, 750u);
}

}  // namespace
}  // namespace kw

namespace kw {
namespace {

// A spoken word comes at the synthesiser's rate and is played at the device's: the same sound,
// as long, at the same pitch.
TEST(SoundRenderer, AClipResampledKeepsItsLengthAndPitch) {
    constexpr int kFrom = 22050;
    std::vector<float> tone(kFrom / 2);
    for (std::size_t k = 0; k < tone.size(); ++k)
        tone[k] = 0.5f * static_cast<float>(std::sin(2 * 3.141592653589793 * 440.0 *
                                                     static_cast<double>(k) / kFrom));
    const std::vector<float> out = resampled(tone, kFrom, kRate);
    EXPECT_NEAR(static_cast<double>(out.size()), kRate / 2.0, 1.0);
    EXPECT_NEAR(testing::measuredFrequency(out, 100, out.size() - 100, kRate), 440, 0.5);
    float peak = 0;
    for (const float v : out) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_EQ(resampled(tone, kRate, kRate), tone);
}

}  // namespace
}  // namespace kw

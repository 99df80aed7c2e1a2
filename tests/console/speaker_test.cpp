#include "console/speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace kw {
namespace {

constexpr double kTick = Speaker::kTickSeconds;

// A clock that only moves when the speaker waits, and a record of each wait.
class ManualTimeline : public Timeline {
public:
    double now() override { return now_; }
    void waitUntil(double deadline, WakeOn wake) override {
        EXPECT_EQ(wake, WakeOn::time);
        waits.push_back(deadline);
        if (deadline > now_) now_ = deadline;
    }
    void advanceTo(double t) { now_ = t; }
    std::vector<double> waits;

private:
    double now_ = 0;
};

class SpeakerTest : public ::testing::Test {
protected:
    ManualTimeline clock;
    RecorderSink sink;
    Speaker speaker{clock, sink};
};

TEST_F(SpeakerTest, BeforeAnyTuneEachToneWaitsForTheOneBefore) {
    ASSERT_TRUE(speaker.tone(440, 18.2));
    EXPECT_DOUBLE_EQ(clock.now(), 0);
    ASSERT_TRUE(speaker.tone(880, 9.1));
    EXPECT_DOUBLE_EQ(clock.now(), 1.0);  // the first tone had to end
    EXPECT_FALSE(speaker.backgroundMode());
    EXPECT_EQ(sink.events,
              (std::vector<SoundEvent>{{0, 440, 18.2 * kTick}, {18.2 * kTick, 880, 9.1 * kTick}}));
}

// A sink with a clock of its own, as a device has: it stands a fixed distance from the
// events clock, or stops altogether.
class ClockedSink : public RecorderSink, public SoundDevice {
public:
    SoundDevice* device() override { return this; }
    void rest(double /*nowSeconds*/) override {}
    std::optional<double> nextRestDue() const override { return std::nullopt; }
    double playedUntil(double nowSeconds) override {
        return stopped ? stoppedAt : nowSeconds + aheadSeconds;
    }
    double handOverLeadSeconds() const override { return 0.05; }
    double aheadSeconds = 0;
    bool stopped = false;
    double stoppedAt = 0;
};

TEST(SpeakerOnASinkClock, AForegroundToneWaitsOnTheSinkClockAndFollowsWithoutABreak) {
    struct Case {
        const char* name;
        double aheadSeconds;
    };
    for (const Case& c : {Case{"sink ahead", 0.02}, Case{"sink behind", -0.03}}) {
        SCOPED_TRACE(c.name);
        ManualTimeline clock;
        ClockedSink sink;
        sink.aheadSeconds = c.aheadSeconds;
        Speaker speaker(clock, sink);
        ASSERT_TRUE(speaker.tone(440, 18.2));
        ASSERT_TRUE(speaker.tone(880, 1));
        // Handed over the sink's lead before the end by its own clock, to start right there.
        EXPECT_NEAR(sink.playedUntil(clock.now()), 1.0 - 0.05, 1e-9);
        ASSERT_EQ(sink.events.size(), 2u);
        EXPECT_EQ(sink.events[1].startSeconds,
                  sink.events[0].startSeconds + sink.events[0].durationSeconds);
    }
}

TEST(SpeakerOnASinkClock, ASinkWhoseClockStopsHoldsAToneOnlyBriefly) {
    ManualTimeline clock;
    ClockedSink sink;
    sink.stopped = true;
    Speaker speaker(clock, sink);
    ASSERT_TRUE(speaker.tone(440, 18.2));
    ASSERT_TRUE(speaker.tone(880, 1));
    EXPECT_GT(clock.now(), 1.0);
    EXPECT_LT(clock.now(), 1.5);
}

TEST_F(SpeakerTest, AfterATuneWithMbCallsOnlyQueue) {
    ASSERT_TRUE(speaker.playTune("MB"));
    ASSERT_TRUE(speaker.tone(440, 18.2));
    ASSERT_TRUE(speaker.tone(880, 9.1));
    EXPECT_DOUBLE_EQ(clock.now(), 0);
    EXPECT_TRUE(speaker.backgroundMode());
    // Queued back to back all the same.
    EXPECT_EQ(sink.events,
              (std::vector<SoundEvent>{{0, 440, 18.2 * kTick}, {18.2 * kTick, 880, 9.1 * kTick}}));
    EXPECT_EQ(speaker.tuneNotesPending(), 1);

    // MF brings the waiting back.
    ASSERT_TRUE(speaker.playTune("MF"));
    ASSERT_TRUE(speaker.tone(440, 1));
    EXPECT_DOUBLE_EQ(clock.now(), 1.5);
}

TEST_F(SpeakerTest, ForegroundTuneNotesWaitLikeTones) {
    ASSERT_TRUE(speaker.playTune("MLT120L4CD"));
    EXPECT_DOUBLE_EQ(clock.now(), 0.5);  // D could only be queued once C had ended
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_DOUBLE_EQ(sink.events[1].startSeconds, 0.5);
}

TEST_F(SpeakerTest, PendingCountsSoundsNotYetBegun) {
    ASSERT_TRUE(speaker.playTune("MBMNT120L4CP4D"));  // note, rest, note: 0.5 s each
    EXPECT_EQ(speaker.tuneNotesPending(), 2);
    clock.advanceTo(0.49);  // C is still sounding; its articulation gap is no sound of its own
    EXPECT_EQ(speaker.tuneNotesPending(), 2);
    clock.advanceTo(0.5);
    EXPECT_EQ(speaker.tuneNotesPending(), 1);
    clock.advanceTo(1.0);  // the last sound begins
    EXPECT_EQ(speaker.tuneNotesPending(), 0);
    clock.advanceTo(2.0);
    EXPECT_EQ(speaker.tuneNotesPending(), 0);

    const std::vector<SoundEvent> expected = {{0, 1047, 0.4375},
                                              {0.4375, 0, 0.0625},
                                              {0.5, 0, 0.5},
                                              {1.0, 1175, 0.4375},
                                              {1.4375, 0, 0.0625}};
    EXPECT_EQ(sink.events, expected);
}

TEST_F(SpeakerTest, SoundsStartAtNowOnceTheQueueHasRunDry) {
    ASSERT_TRUE(speaker.playTune("MB"));
    ASSERT_TRUE(speaker.tone(440, 1));
    clock.advanceTo(5.0);
    ASSERT_TRUE(speaker.tone(440, 1));
    EXPECT_DOUBLE_EQ(sink.events.back().startSeconds, 5.0);
}

TEST_F(SpeakerTest, AFullQueueHoldsTheCallerUntilTheOldestWaitingSoundBegins) {
    ASSERT_TRUE(speaker.playTune("MB"));
    // The first tone begins at once; the next 38 fill the queue.
    for (int i = 0; i <= Speaker::kQueueCapacity; ++i) ASSERT_TRUE(speaker.tone(440, 1));
    EXPECT_DOUBLE_EQ(clock.now(), 0);
    EXPECT_EQ(speaker.tuneNotesPending(), Speaker::kQueueCapacity);

    ASSERT_TRUE(speaker.tone(880, 1));
    EXPECT_DOUBLE_EQ(clock.now(), kTick);  // room came when the second tone began
    EXPECT_EQ(speaker.tuneNotesPending(), Speaker::kQueueCapacity);
    EXPECT_DOUBLE_EQ(sink.events.back().startSeconds, (Speaker::kQueueCapacity + 1) * kTick);

    // A long tune fills up the same way: playTune returns when its last note is queued.
    clock.advanceTo(100);
    ASSERT_TRUE(
        speaker.playTune("MLT255L64O5CC#DD#EFF#GG#AA#BCC#DD#EFF#GG#AA#BCC#DD#EFF#GG#AA#B"
                         "CC#DD#EFF#GG#AA#B"));
    const double note = 240.0 / (255 * 64);
    EXPECT_NEAR(clock.now(), 100 + (48 - 1 - Speaker::kQueueCapacity) * note, 1e-9);
    EXPECT_EQ(speaker.tuneNotesPending(), Speaker::kQueueCapacity);
}

TEST_F(SpeakerTest, BeepWaitsForTheQueueToEmpty) {
    ASSERT_TRUE(speaker.playTune("MB"));
    ASSERT_TRUE(speaker.tone(440, 18.2));
    ASSERT_TRUE(speaker.tone(440, 18.2));
    speaker.beep();
    const double queueEnd = 2 * 18.2 * kTick;
    EXPECT_DOUBLE_EQ(clock.now(), queueEnd);  // and then returns while it sounds
    EXPECT_EQ(sink.events.back(), (SoundEvent{queueEnd, 800, 0.25}));
}

TEST_F(SpeakerTest, OutOfRangeCallsDoNothing) {
    struct ToneCase {
        double hz;
        double ticks;
    };
    for (const auto& c : std::vector<ToneCase>{{36.9, 1},
                                               {32768, 1},
                                               {0, 1},
                                               {-440, 1},
                                               {440, -1},
                                               {440, 1e9},
                                               {std::numeric_limits<double>::quiet_NaN(), 1},
                                               {440, std::numeric_limits<double>::infinity()}}) {
        EXPECT_FALSE(speaker.tone(c.hz, c.ticks)) << c.hz << " Hz, " << c.ticks << " ticks";
    }
    EXPECT_TRUE(speaker.tone(37, 1));
    EXPECT_TRUE(speaker.tone(32767, 1));
    EXPECT_EQ(sink.events.size(), 2u);

    // A malformed tune changes no setting and no mode, even in the part before the fault.
    sink.events.clear();
    EXPECT_FALSE(speaker.playTune("MBO2C X"));
    EXPECT_FALSE(speaker.backgroundMode());
    EXPECT_TRUE(sink.events.empty());
    ASSERT_TRUE(speaker.playTune("MLA"));
    EXPECT_EQ(sink.events.back().frequencyHz, 1760);  // still octave 4
}

TEST_F(SpeakerTest, TuneSettingsLastFromOneTuneToTheNext) {
    ASSERT_TRUE(speaker.playTune("MBO2L8MLT60"));
    ASSERT_TRUE(speaker.playTune("A"));
    EXPECT_EQ(sink.events.back(), (SoundEvent{0, 440, 0.5}));
}

}  // namespace
}  // namespace kw

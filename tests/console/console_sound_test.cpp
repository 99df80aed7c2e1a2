// The speaker as the game reaches it: through the console, on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "console/posix/posix_files.h"

namespace kw {
namespace {

class ConsoleSoundTest : public ::testing::Test {
protected:
    ConsoleSoundTest() {
        console.errors().install([this](int number) { reported.push_back(number); });
    }
    VirtualEvents events{0};
    RecorderSink sink;
    PosixFileSystem files{"."};
    RandomGenerator random;
    Console console{ConsoleBackends{events, sink, files, random, nullptr}};
    std::vector<int> reported;
};

TEST_F(ConsoleSoundTest, ArgumentsOutOfRangeReportErrorFiveAndQueueNothing) {
    console.tone(20, 1);
    console.tone(440, -2);
    console.playTune("O9C");
    EXPECT_EQ(reported, (std::vector<int>{5, 5, 5}));
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(ConsoleSoundTest, TheLostWordSweepWaitsOnTheVirtualClock) {
    console.playTune("MBt255MLL64O5CC#DD#EFF#GG#AA#B");
    const double start = events.now();
    for (int f = 2000; f >= 100; f -= 50) console.tone(f, 1.0);
    // 39 tones behind the tune: the queue was full, so the caller waited for room.
    EXPECT_GT(events.now(), start);
    while (console.tuneNotesPending() > 0) console.pause(1);
    EXPECT_EQ(sink.events.size(), 12u + 39u);
    EXPECT_GE(events.now(), sink.events.back().startSeconds);
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace kw

// The keyboard queue, pauses and the clock, random numbers, the word file and the error path.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "console/console.h"
#include "console/posix/posix_files.h"
#include "support/harness.h"

namespace kw {
namespace {

using kw::testing::ScratchDirectory;

TEST(KeyQueue, FunctionKeyTextsComeOneCharacterPerPollBeforeLaterKeys) {
    KeyQueue keys;
    ASSERT_TRUE(keys.assignSoftKey(1, "\x85xy"));
    keys.pushExtended(scan::kF1);
    keys.pushCharacter('z');
    keys.pushExtended(static_cast<std::uint8_t>(scan::kF1 + 1));  // no text: stays an extended key
    EXPECT_EQ(keys.poll().pcForm(), "\x85");
    EXPECT_EQ(keys.poll().pcForm(), "x");
    EXPECT_EQ(keys.poll().pcForm(), "y");
    EXPECT_EQ(keys.poll().pcForm(), "z");
    EXPECT_EQ(keys.poll().pcForm(), extendedKey(static_cast<std::uint8_t>(scan::kF1 + 1)));
    EXPECT_EQ(keys.poll().pcForm(), "");
}

TEST(KeyQueue, SoftKeyTextsAreCutTo15AndKeysOutOfRangeRefused) {
    KeyQueue keys;
    EXPECT_TRUE(keys.assignSoftKey(10, "0123456789abcdefgh"));
    EXPECT_EQ(keys.softKey(10), "0123456789abcde");
    EXPECT_FALSE(keys.assignSoftKey(0, "a"));
    EXPECT_FALSE(keys.assignSoftKey(11, "a"));
}

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        console.errors().install([this](int e) { reported.push_back(e); });
        console.setTextWidth(40);
    }
    ScratchDirectory dir;
    VirtualEvents events;
    RecorderSink sound;
    PosixFileSystem realFiles{dir.path()};
    FaultPlan files{realFiles};
    RandomGenerator random;
    Console console{ConsoleBackends{events, sound, files, random, nullptr}};
    std::vector<int> reported;
};

TEST_F(ConsoleTest, OutOfRangeArgumentsReportFiveOnceAndDoNothing) {
    console.moveCursor(3, 3);
    console.moveCursor(0, 50);
    console.setColour(40, 0);
    console.assignSoftKey(12, "x");
    EXPECT_EQ(console.cellChar(0, 0), 32);
    EXPECT_EQ(reported, (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(console.cursorRow(), 3);
}

TEST_F(ConsoleTest, PauseLastsItsTicksUnlessAKeyComes) {
    // 18 n + round(n / 5) ticks of 1/18.2 s.
    struct Case {
        int seconds;
        int ticks;
    };
    for (Case c : {Case{1, 18}, Case{2, 36}, Case{5, 91}}) {
        const double before = events.now();
        console.pause(c.seconds);
        EXPECT_NEAR(events.now() - before, c.ticks / 18.2, 1e-9) << c.seconds;
    }
    const double before = events.now();
    events.keyAfter(0.3, "q");
    console.pause(2);
    EXPECT_NEAR(events.now() - before, 0.3, 1e-9);
    EXPECT_EQ(console.pollKey().pcForm(), "q");  // the key that ended the pause stays queued
}

// A key typed just before the pause is waiting in the terminal, not yet read, when the pause
// begins: it is no key pressed during the pause and must not cut it short.
TEST_F(ConsoleTest, AKeyTypedBeforeThePauseDoesNotEndIt) {
    events.keyAt(events.now(), "a");
    events.advance(0.1);
    const double before = events.now();
    console.pause(1);
    EXPECT_NEAR(events.now() - before, 18 / 18.2, 1e-9);
    EXPECT_EQ(console.pollKey().pcForm(), "a");
}

TEST_F(ConsoleTest, PollingGivesTheProcessorAwayOnlyWhenNothingWaits) {
    console.keys().pushCharacter('a');
    EXPECT_EQ(console.pollKey().pcForm(), "a");
    EXPECT_EQ(console.pollKey().pcForm(), "");  // emptying the queue answers at once
    EXPECT_EQ(events.idleWaits(), 0u);
    events.keyAt(10.0, "b");
    std::string key;
    while ((key = console.pollKey().pcForm()).empty()) {
    }
    EXPECT_EQ(key, "b");
    EXPECT_GE(events.idleWaits(), 1u);
    EXPECT_DOUBLE_EQ(events.now(), 10.0);  // the key is taken up the moment it arrives
}

// A poll loop that finds no key sleeps until one comes, or until the speaker next needs to be
// looked at (to pause or close its device), and never on a timer of its own.
TEST_F(ConsoleTest, AnIdleWaitLastsUntilAKeyOrTheSpeakersNextCall) {
    struct DueSink : RecorderSink, SoundDevice {
        std::optional<double> due;
        int rests = 0;
        SoundDevice* device() override { return this; }
        void rest(double /*nowSeconds*/) override { ++rests; }
        std::optional<double> nextRestDue() const override { return due; }
        double playedUntil(double nowSeconds) override { return nowSeconds; }
    };
    struct DeadlineEvents : VirtualEvents {
        std::vector<double> idleDeadlines;
        void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override {
            if (wake == WakeOn::idleKeyWait) idleDeadlines.push_back(deadline);
            VirtualEvents::waitUntil(deadline, wake, keys);
        }
    };
    DeadlineEvents timed;
    DueSink sink;
    Console c{ConsoleBackends{timed, sink, files, random, nullptr}};
    sink.due = 3.0;
    timed.keyAt(10.0, "a");
    EXPECT_EQ(c.pollKey().pcForm(), "");  // the first empty poll answers at once
    EXPECT_EQ(c.pollKey().pcForm(), "a");
    const int restsBefore = sink.rests;
    sink.due.reset();
    timed.keyAt(20.0, "b");
    EXPECT_EQ(c.pollKey().pcForm(), "");
    EXPECT_EQ(c.pollKey().pcForm(), "b");
    EXPECT_GT(sink.rests, restsBefore) << "the speaker is asked before each wait";
    EXPECT_EQ(timed.idleDeadlines, (std::vector<double>{3.0, kNoDeadline}));
}

TEST_F(ConsoleTest, ClockSecondsCountsHundredthsSinceMidnight) {
    events.advance(0.123456);
    EXPECT_DOUBLE_EQ(console.clockSeconds(), 12 * 3600.0 + 0.12);
}

TEST(RandomGenerator, ValuesInUnitIntervalAsSinglePrecision) {
    RandomGenerator random;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.random();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(RandomGenerator, SameReseedTwiceStillLeadsToNewValues) {
    RandomGenerator random;
    random.reseed(4321.5);
    const float first = random.random();
    random.reseed(4321.5);
    const float second = random.random();
    EXPECT_NE(first, second);
}

TEST(RandomGenerator, SameReseedsInAFreshGeneratorGiveTheSameValues) {
    auto run = [] {
        RandomGenerator random;
        std::vector<float> values;
        for (double seed : {10.0, 10.0, 99.25}) {
            random.reseed(seed);
            values.push_back(random.random());
            values.push_back(random.random());
        }
        return values;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ConsoleTest, RecordsReadWithAZeroFilledPartialLastRecord) {
    dir.writeFile("w.dat", std::string("abcdefgh") + "12345");
    console.openWordFile("w.dat", 1, 8);
    EXPECT_EQ(console.fileLength(1), 13);
    console.readWordRecord(1, 2);
    const auto buffer = console.wordRecordBuffer(1);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string("12345\0\0\0", 8));
    console.readWordRecord(1, 7);  // wholly past the end
    EXPECT_EQ(std::string(console.wordRecordBuffer(1).begin(), console.wordRecordBuffer(1).end()),
              std::string(8, '\0'));
    EXPECT_TRUE(reported.empty());
}

TEST_F(ConsoleTest, FileFaultsReachTheHandlerAndAreRetried) {
    struct Case {
        int errnoValue;
        int shown;
    };
    // Each fault is reported with its number and the operation then succeeds on its retry.
    for (Case c : {Case{ENOENT, 53}, Case{EACCES, 70}, Case{ENXIO, 71}, Case{EIO, 72},
                   Case{EFAULT, 25}, Case{ENOSPC, 57}}) {
        reported.clear();
        dir.writeFile("w.dat", "0123456789");
        files.failOpen("w.dat", c.errnoValue, 2);
        Console fresh{ConsoleBackends{events, sound, files, random, nullptr}};
        fresh.errors().install([this](int e) { reported.push_back(e); });
        fresh.openWordFile("w.dat", 1, 5);
        EXPECT_EQ(reported, (std::vector<int>{c.shown, c.shown})) << c.errnoValue;
        EXPECT_EQ(fresh.fileLength(1), 10);
    }
}

TEST_F(ConsoleTest, AFailingReadIsRetriedUntilItSucceeds) {
    dir.writeFile("w.dat", "0123456789");
    console.openWordFile("w.dat", 1, 5);
    files.failRead(1, EIO, 3);
    console.readWordRecord(1, 2);
    EXPECT_EQ(reported, (std::vector<int>{72, 72, 72}));
    EXPECT_EQ(std::string(console.wordRecordBuffer(1).begin(), console.wordRecordBuffer(1).end()),
              "56789");
}

TEST_F(ConsoleTest, MissingFileIsFoundOnceItAppears) {
    console.errors().install([this](int e) {
        reported.push_back(e);
        dir.writeFile("late.dat", "xyz");  // the player puts the file in place
    });
    console.openWordFile("late.dat", 1, 33);
    EXPECT_EQ(reported, (std::vector<int>{53}));
    EXPECT_EQ(console.fileLength(1), 3);
}

TEST_F(ConsoleTest, ADirectoryIsNoWordFile) {
    std::filesystem::create_directory(dir.path() / "folder.dat");
    // The handler gives up on the second report, or the open would be tried again for ever.
    struct GiveUp {};
    console.errors().install([&](int e) {
        reported.push_back(e);
        if (reported.size() == 2) throw GiveUp{};
    });
    EXPECT_THROW(console.openWordFile("folder.dat", 1, 33), GiveUp);
    EXPECT_EQ(reported, (std::vector<int>{53, 53}));
}

TEST(ErrorChannel, AFailureInsideTheHandlerDoesNotRecurse) {
    ErrorChannel errors;
    int calls = 0;
    errors.install([&](int) {
        ++calls;
        errors.report(53);  // the handler's own operation fails too
    });
    EXPECT_THROW(errors.report(72), PlatformError);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(errors.handling());
}

TEST(ErrorChannel, WithoutAHandlerAFailureIsAnException) {
    ErrorChannel errors;
    EXPECT_THROW(errors.report(53), PlatformError);
}

}  // namespace
}  // namespace kw

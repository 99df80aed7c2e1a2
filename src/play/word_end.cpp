#include "play/word_end.h"

#include "play/key_loop.h"
#include "screens/play_page.h"

namespace kw {

namespace {

constexpr const char* kSolvedTune = "MBt255MLL64O5CC#DD#EFF#GG#AA#B";
constexpr int kTuneRepeats = 10;
constexpr int kTuneDelayStep = 75;
constexpr int kIdleCountBound = 500;
// One step of the idle count after a tune. It was a machine's loop, of no fixed length; here it
// is a wait on the game's clock, so that a virtual clock sees it and a test can count it.
constexpr double kIdleCountStepSeconds = 1e-6;
constexpr int kSolvedPauseSeconds = 2;

constexpr int kSweepHighHz = 2000;
constexpr int kSweepLowHz = 100;
constexpr int kSweepStepHz = 50;
constexpr double kSweepTicks = 1.0;
constexpr int kLostPauseSeconds = 2;
constexpr int kBlankPageSeconds = 1;

}  // namespace

void WordEnd::celebrateSolvedWord(const Round& round) {
    playPage_.showSolved(round.word());

    EventSource& events = c_.events();
    for (int i = 1; i <= kTuneRepeats; ++i) {
        tuneDelay += kTuneDelayStep;
        c_.playTune(kSolvedTune);
        // An idle count that shrinks with every repetition: the first tunes are handed over
        // with a little space between them, the last ones at once.
        const int count = kIdleCountBound - tuneDelay;
        if (count > 0)
            events.waitUntil(events.now() + count * kIdleCountStepSeconds, WakeOn::time, c_.keys());
    }
    // The word is said after its tune, inside the pause that follows.
    c_.speak(round.word(), spokenLanguage);
    c_.pause(kSolvedPauseSeconds);
    drainKeys(c_);
}

void WordEnd::playLostSweep() {
    for (int f = kSweepHighHz; f >= kSweepLowHz; f -= kSweepStepHz) c_.tone(f, kSweepTicks);
    // The clock only moves on while the game waits, so the wait for the queue is made of
    // short waits, each showing the screen first.
    EventSource& events = c_.events();
    while (c_.tuneNotesPending() > 0) {
        c_.present();
        events.waitUntil(events.now() + Speaker::kTickSeconds, WakeOn::time, c_.keys());
    }
}

void WordEnd::finishWord(const Round& round) {
    c_.setCursorVisible(false);
    if (round.outcome() == RoundOutcome::lost) {
        playLostSweep();
        // The word is said after its last revealed letter, inside the pauses that follow.
        playPage_.revealWord(round.word(), round.hiddenRow(), round.placedCount(),
                             [&] { c_.speak(round.word(), spokenLanguage); });
        c_.pause(kLostPauseSeconds);
        c_.clearPage();
        drainKeys(c_);
    }
    tuneDelay = 0;
}

void WordEnd::pauseAfterWord(RoundOutcome outcome) {
    if (outcome == RoundOutcome::lost) c_.pause(kBlankPageSeconds);
}

}  // namespace kw

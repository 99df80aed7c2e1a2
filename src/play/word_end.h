#pragma once
// The end of a word: the celebration of a solved word, the sweep and the reveal of a lost one.

#include <string>

#include "console/console.h"
#include "play/round.h"

namespace kw {

class PlayPageView;

class WordEnd {
public:
    WordEnd(Console& console, PlayPageView& playPage) : c_(console), playPage_(playPage) {}

    // The word blinks in its box to a tune played ten times, and " is correct" stands below.
    void celebrateSolvedWord(const Round& round);
    // What the page shows once a word is over: for a lost word the sweep, the reveal of the
    // missing letters and a blank page.
    void finishWord(const Round& round);
    // The blank second after a lost word, once the round is gone.
    void pauseAfterWord(RoundOutcome outcome);

    // The language the finished words are said in, when the console has a voice.
    std::string spokenLanguage;

    // Grows by 75 with each repetition of the solved tune and bounds the idle count after it.
    int tuneDelay = 0;

private:
    void playLostSweep();

    Console& c_;
    PlayPageView& playPage_;
};

}  // namespace kw

#pragma once
// The key loop: the only place where keys are read while a word is played. It asks the round
// what a key means, has the play page show it and plays its tones.

#include "console/console.h"
#include "play/round.h"

namespace kw {

class PlayPageView;
class HelpPages;
class SpecialPage;
class ClosingScreen;

// Takes every key that waits, and never waits itself.
void drainKeys(Console& console);

// What a key does before the round sees it.
enum class KeyAction { judge, showHelp, showSpecialPage, quit };
KeyAction keyActionFor(const Key& key);

// `gameStopped`: no key will come again, and the game returns up its stack.
enum class WordOutcome { solved, lost, quit, gameStopped };

struct KeyLoopViews {
    PlayPageView& playPage;
    HelpPages& help;
    SpecialPage& special;
    ClosingScreen& closing;
};

class KeyLoop {
public:
    KeyLoop(Console& console, KeyLoopViews views) : c_(console), views_(views) {}

    // Plays the round until the word is solved or lost, or the player quits (the closing
    // screen has then been answered), or the input ends.
    WordOutcome runKeyLoop(Round& round, int firstBoxColour);

private:
    void showJudgement(const Judgement& judgement);

    Console& c_;
    KeyLoopViews views_;
};

}  // namespace kw

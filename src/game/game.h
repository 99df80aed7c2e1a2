#pragma once
// The game: its procedures work on the shared state and the console. Each procedure is
// defined in the folder of the subsystem that owns it (words/, play/, screens/).

#include <utility>

#include "console/console.h"
#include "game/state.h"
#include "words/language_set.h"

namespace kw {

class Game {
public:
    // The game plays the given word file in the given language; by default French's own file.
    explicit Game(Console& console, words::WordFileChoice wordFile = {})
        : c_(console), wordFile_(std::move(wordFile)) {}

    // Runs the program from start-up until it ends; returns the exit status.
    int run();

    GameState& state() { return s_; }
    const GameState& state() const { return s_; }
    Console& console() { return c_; }

    // One turn: the play of one word, from startNextWord to finishWord.
    void playTurn();

    // words/: start-up and language, word choice, hidden row.
    void start();  // steps 1 to 14 of start-up; `run` then plays turn after turn
    void setUpLanguage();
    void assignSpecialKeys();
    void startNextWord();
    void chooseWord();
    bool checkRecentWords();  // false: the draw is abandoned
    void trimWordAndClue();
    void composeHiddenRow();
    void findPlayableRecords();

    // screens/: notices, play page, help and special pages, closing screen, disk error.
    void showPleaseWait();
    void writePleaseWaitBox();  // the box alone: no clearing, no wait; colours 7 on 0 after
    void showSettingUpGrid();
    void preparePlayPage();  // step 1 of the drawing, before the hidden row is composed
    void drawPlayPage();     // the rest of the drawing
    void chooseBorderChar();
    void writeHelpPages();
    void buildSpecialPage();
    void showHelp();
    void showSpecialPage();
    [[noreturn]] void showClosingScreen();
    void showDiskError(int errorNumber);
    [[noreturn]] void showUnplayableFile(const std::string& fault);

    // play/: key loop, judging, end of a word.
    enum class WordOutcome { solved, lost };
    WordOutcome runKeyLoop();
    void drainKeys();
    void judgeKey();
    void markWrongKey();
    bool checkWordComplete();
    void redrawTypedLettersBox();
    void celebrateSolvedWord();
    void finishWord();
    void playLostSweep();
    void revealWord();

private:
    Console& c_;
    words::WordFileChoice wordFile_;
    GameState s_;
};

}  // namespace kw

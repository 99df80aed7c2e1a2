#pragma once
// The game: it owns the word source, the views of the pages, the key loop and the end of a
// word, and runs the cycle of turns between them. It holds what belongs to the whole game: the
// language, the totals, and the round of the word being played.

#include <array>
#include <optional>
#include <string>

#include "console/console.h"
#include "play/game_totals.h"
#include "play/key_loop.h"
#include "play/round.h"
#include "play/word_end.h"
#include "screens/closing_screen.h"
#include "screens/disk_error.h"
#include "screens/help_pages.h"
#include "screens/notices.h"
#include "screens/play_page.h"
#include "screens/special_page.h"
#include "words/language_set.h"
#include "words/word_source.h"

namespace kw {

// The language the game is set up for.
struct Language {
    std::string wordFileName;
    std::string languageLetter;
    std::string fillerPool;
};

// A word as it ended, for whoever keeps a record of the words played.
struct FinishedTurn {
    std::string word;  // CP437, as the word file holds it
    std::string clue;
    RoundOutcome outcome = RoundOutcome::lost;
    float wordScore = 0;  // the final WORD%
    int missCount = 0;
};

class TurnListener {
public:
    virtual ~TurnListener() = default;
    // Called as soon as a word is solved or lost, before its tune or sweep: a word decided just
    // before the game is ended is handed over all the same. It must not wait, or the word's
    // end would lose its timing.
    virtual void wordFinished(const FinishedTurn& finished) = 0;
};

class Game {
public:
    // The game plays the given word file in the given language; by default French's own file.
    explicit Game(Console& console, words::WordFileChoice wordFile = {});
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs the program from start-up until it ends; returns the exit status.
    int run();

    // Steps 1 to 14 of start-up; an exit status when the program ends there.
    std::optional<int> start();
    void setUpLanguage();
    void assignSpecialKeys();
    // One turn: the play of one word, from the draw to its end; an exit status when the
    // program ends in it. It is the two halves below, one after the other.
    std::optional<int> playTurn();
    // The draw of a word, the notice, its hidden row and its page shown: the round begins.
    std::optional<int> beginTurn();
    // The key loop until the word is over, and its end.
    std::optional<int> playWord();

    // Nobody listens unless told; the game plays the same either way.
    void setTurnListener(TurnListener* listener) { listener_ = listener; }

    Console& console() { return c_; }
    const Console& console() const { return c_; }
    const Language& language() const { return language_; }
    const SpecialKeys& specialKeys() const { return specialKeys_; }
    WordSource& words() { return words_; }
    const WordSource& words() const { return words_; }
    PlayPageView& playPage() { return playPage_; }
    const PlayPageView& playPage() const { return playPage_; }
    DiskErrorScreen& diskError() { return diskError_; }
    const DiskErrorScreen& diskError() const { return diskError_; }
    // The round of the word on the play page; none between words.
    const Round* round() const { return round_ ? &*round_ : nullptr; }
    const DrawnWord& drawnWord() const { return drawn_; }
    const GameTotals& totals() const { return totals_; }
    int wordsPlayed() const { return totals_.wordsPlayed; }
    float scoreTotal() const { return totals_.scoreTotal; }

private:
    int showUnplayableFile(const std::string& fault);
    // The input's end, once the game has met it: then it returns instead of going on.
    std::optional<int> endedInput() const;

    Console& c_;
    words::WordFileChoice wordFile_;
    Language language_;
    SpecialKeys specialKeys_;
    Notices notices_;
    PlayPageView playPage_;
    HelpPages help_;
    SpecialPage special_;
    ClosingScreen closing_;
    DiskErrorScreen diskError_;
    WordSource words_;
    KeyLoop keyLoop_;
    WordEnd wordEnd_;

    TurnListener* listener_ = nullptr;
    DrawnWord drawn_;
    std::optional<Round> round_;
    GameTotals totals_;
};

}  // namespace kw

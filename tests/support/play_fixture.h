#pragma once
// A word set up by hand on a scripted console, for driving the play page and the play of a
// word without the start-up: the round and the page a turn would have before its key loop.

#include <optional>
#include <string>
#include <vector>

#include "play/game_totals.h"
#include "play/key_loop.h"
#include "play/round.h"
#include "play/word_end.h"
#include "screens/closing_screen.h"
#include "screens/help_pages.h"
#include "screens/play_page.h"
#include "screens/special_page.h"
#include "support/harness.h"

namespace kw::testing {

struct PlayWord {
    std::string word;       // CP437
    std::string hiddenRow;  // CP437, 16 to 18 characters holding the word in order
    std::string clue;
    int wordsPlayed = 1;
    float scoreTotal = 0;
    int firstBoxColour = 5;
};

// Random numbers that give a known page: grid colour 2, border colour 11, border code 42 (*).
// In drawing order: the grid colour (0.1 gives 2), the border colour (0.7 gives 11) and the
// border pattern (0.35 gives row 10 of its table).
struct PageDraws {
    std::vector<float> values{0.1f, 0.7f, 0.35f};
};

class PlayHarness : public GameHarness {
public:
    explicit PlayHarness(SpeechOutput* voice = nullptr)
        : GameHarness({{"chat", "cat"}}, true, words::defaultLanguageSet(), voice) {
        wordEnd.spokenLanguage = "fr";
        console.setTextWidth(40);
        console.hideSoftKeyLine();
    }

    // Makes the round of a new word and draws its page, as a turn does before its key loop.
    void startWord(const PlayWord& w, const PageDraws& draws = {}) {
        firstBoxColour = w.firstBoxColour;
        scoreTotal = w.scoreTotal;
        hiddenRow = w.hiddenRow;
        round.emplace(w.word, w.hiddenRow, static_cast<int>(w.word.size()));
        for (float v : draws.values) random.push(v);
        page.preparePlayPage();
        page.drawPlayPage(PlayPageContent{w.hiddenRow, w.clue, std::to_string(w.word.size()),
                                          w.wordsPlayed,
                                          GameTotals{w.wordsPlayed, w.scoreTotal}.gameScore()});
    }

    // Runs the key loop until the word ends or the key script runs out.
    enum class Ended { solved, lost, quit, scriptOut };
    Ended playKeys() {
        switch (keyLoop.runKeyLoop(*round, firstBoxColour)) {
            case WordOutcome::solved:
                return Ended::solved;
            case WordOutcome::lost:
                return Ended::lost;
            case WordOutcome::quit:
                return Ended::quit;
            case WordOutcome::gameStopped:
                break;
        }
        return Ended::scriptOut;
    }

    // The end of the word as a turn has it: the celebration of a solved word, then what the
    // page shows of the end, the score joining the total and the round gone.
    void celebrateSolvedWord() {
        wordEnd.celebrateSolvedWord(*round);
        finishWord();
    }
    void finishWord() {
        wordEnd.finishWord(*round);
        scoreTotal = scoreTotal + round->wordScore();
        const RoundOutcome ended = round->outcome();
        round.reset();
        wordEnd.pauseAfterWord(ended);
    }

    // The characters of row r at the grid cells of positions 1 to the row's length, as UTF-8.
    std::string gridRow(int r) const {
        std::string out;
        for (int p = 1; p <= static_cast<int>(hiddenRow.size()); ++p)
            cp437::appendUtf8(out, cp437::toUnicode(console.screen().cell(1, r, 2 * p + 1).code));
        return out;
    }
    const Cell& cell(int r, int c) const { return console.screen().cell(1, r, c); }
    // Columns first to last of a row of the play page, as UTF-8.
    std::string text(int r, int first, int last) const {
        std::string out;
        for (int c = first; c <= last; ++c)
            cp437::appendUtf8(out, cp437::toUnicode(cell(r, c).code));
        return out;
    }

    std::optional<Round> round;
    std::string hiddenRow;
    int firstBoxColour = 5;
    float scoreTotal = 0;
    PlayPageView page{console};
    HelpPages help{console};
    SpecialPage special{console};
    ClosingScreen closing{console};
    KeyLoop keyLoop{console, KeyLoopViews{page, help, special, closing}};
    WordEnd wordEnd{console, page};
};

}  // namespace kw::testing

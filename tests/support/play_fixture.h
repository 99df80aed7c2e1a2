#pragma once
// A word set up by hand on a scripted console, for driving the play page and the play of a
// word without the start-up: the state a turn would have when the page is drawn.

#include <string>
#include <vector>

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
    PlayHarness() {
        console.setTextWidth(40);
        console.hideSoftKeyLine();
    }

    // Sets the state of a new word and draws its page, as a turn does before its key loop.
    void startWord(const PlayWord& w, const PageDraws& draws = {}) {
        GameState& s = state();
        s.word = w.word;
        s.clue = w.clue;
        s.hiddenRow = w.hiddenRow;
        s.rowLength = static_cast<int>(w.hiddenRow.size());
        s.clueLength = static_cast<int>(w.clue.size());
        s.wordLength = static_cast<int>(w.word.size());
        s.letterCount = static_cast<int>(w.word.size());
        s.letterCountText = std::to_string(s.letterCount);
        s.gridTop = 8;
        s.wordsPlayed = w.wordsPlayed;
        s.scoreTotal = w.scoreTotal;
        s.firstBoxColour = w.firstBoxColour;
        s.wordScore = 100;
        s.placedLetters.clear();
        for (float v : draws.values) random.push(v);
        game.preparePlayPage();
        game.drawPlayPage();
    }

    // Runs the key loop until the word ends or the key script runs out.
    enum class Ended { solved, lost, scriptOut };
    Ended playKeys() {
        try {
            return game.runKeyLoop() == Game::WordOutcome::solved ? Ended::solved : Ended::lost;
        } catch (const ScriptEnded&) {
            return Ended::scriptOut;
        }
    }

    // The characters of row r at the grid cells of positions 1 to rowLength, as UTF-8.
    std::string gridRow(int r) const {
        std::string out;
        for (int p = 1; p <= static_cast<int>(game.state().hiddenRow.size()); ++p)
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
};

}  // namespace kw::testing

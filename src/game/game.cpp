#include "game/game.h"

#include <utility>

#include "play/spoken_play.h"
#include "screens/spoken_pages.h"
#include "words/hidden_row.h"
#include "words/letter_case.h"

namespace kw {

Game::Game(Console& console, words::WordFileChoice wordFile)
    : c_(console),
      wordFile_(std::move(wordFile)),
      notices_(console),
      playPage_(console),
      help_(console),
      special_(console),
      closing_(console),
      diskError_(console),
      words_(console),
      keyLoop_(console, KeyLoopViews{playPage_, help_, special_, closing_}),
      wordEnd_(console, playPage_) {
    // A word of one's own list is said in the language the list is played in.
    wordEnd_.spokenLanguage = std::string(wordFile_.language.code);
}

int Game::run() {
    if (const auto status = start()) return *status;
    // The cycle of turns is a loop: a turn never starts the next one from inside itself.
    for (;;) {
        if (const auto status = playTurn()) return *status;
    }
}

std::optional<int> Game::endedInput() const {
    if (c_.gameStopped()) return kGameStoppedStatus;
    return std::nullopt;
}

std::optional<int> Game::playTurn() {
    if (const auto status = beginTurn()) return status;
    return playWord();
}

std::optional<int> Game::beginTurn() {
    const std::optional<DrawnWord> drawn = words_.chooseWord();
    // A read that failed with no key left to answer its screen gives no word to play.
    if (const auto ended = endedInput()) return ended;
    if (!drawn) return showUnplayableFile("has no word of 3 to 8 letters.");
    drawn_ = *drawn;
    totals_.startWord();

    notices_.showSettingUpGrid();
    playPage_.preparePlayPage();
    c_.reseed(c_.clockSeconds());
    std::string hiddenRow =
        composeHiddenRow(drawn_.word, language_.fillerPool, [this] { return c_.random(); });
    // Only a playable word is ever drawn, so this is met only if the file changed under the game.
    if (hiddenRow.empty())
        return showUnplayableFile("has changed: record " + std::to_string(drawn_.recordNumber) +
                                  " is too short.");
    round_.emplace(drawn_.word, hiddenRow, drawn_.letterCount,
                   words::LetterCase(wordFile_.language.accentedCasePairs));
    playPage_.drawPlayPage(PlayPageContent{std::move(hiddenRow), drawn_.clue,
                                           drawn_.letterCountText, totals_.wordsPlayed,
                                           totals_.gameScore()});
    c_.announce(spoken::newWord(drawn_.letterCount, drawn_.clue));
    return std::nullopt;
}

std::optional<int> Game::playWord() {
    const WordOutcome outcome = keyLoop_.runKeyLoop(*round_, drawn_.firstBoxColour);
    if (outcome == WordOutcome::quit) return ClosingScreen::kExitStatus;
    if (outcome == WordOutcome::gameStopped) return kGameStoppedStatus;
    // The word is decided: whoever keeps a record has it before the tune or the sweep.
    const RoundOutcome ended = round_->outcome();
    if (listener_ != nullptr)
        listener_->wordFinished(FinishedTurn{drawn_.word, drawn_.clue, ended, round_->wordScore(),
                                             round_->missCount()});
    // With the GAME% that the next page shows.
    c_.announce(spoken::wordEnd(
        *round_, drawn_.clue,
        averageWordScore(totals_.scoreTotal + round_->wordScore(), totals_.wordsPlayed)));
    if (outcome == WordOutcome::solved) wordEnd_.celebrateSolvedWord(*round_);
    wordEnd_.finishWord(*round_);

    // The word is over: its score joins the total, and the round goes before the blank second
    // that follows a lost word.
    totals_.finishWord(round_->wordScore());
    round_.reset();
    wordEnd_.pauseAfterWord(ended);
    return endedInput();
}

int Game::showUnplayableFile(const std::string& fault) {
    return diskError_.showUnplayableFile(language_.wordFileName, fault);
}

}  // namespace kw

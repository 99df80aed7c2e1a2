#include "game/game.h"

namespace kw {

int Game::run() {
    try {
        start();
        // The cycle of turns is a loop: a turn never starts the next one from inside itself.
        for (;;) playTurn();
    } catch (const ProgramEnd& end) {
        return end.exitStatus;
    }
}

void Game::playTurn() {
    startNextWord();
    showSettingUpGrid();
    preparePlayPage();
    composeHiddenRow();
    drawPlayPage();
    if (runKeyLoop() == WordOutcome::solved) {
        celebrateSolvedWord();  // ends with finishWord
    } else {
        finishWord();
    }
}

}  // namespace kw

// Placeholders until the key loop, judging and the end of a word land.
#include "game/game.h"
namespace kw {
Game::WordOutcome Game::runKeyLoop() {
    for (;;) {
        if (c_.pollKey() == "\x1b") showClosingScreen();
    }
}
void Game::drainKeys() {}
void Game::judgeKey() {}
void Game::markWrongKey() {}
bool Game::checkWordComplete() { return false; }
void Game::redrawTypedLettersBox() {}
void Game::celebrateSolvedWord() {}
void Game::finishWord() {}
void Game::playLostSweep() {}
void Game::revealWord() {}
}  // namespace kw

// Placeholders until start-up, word choice and the hidden row land.
#include "game/game.h"
namespace kw {
void Game::start() {}
void Game::setUpLanguage() {}
void Game::assignSpecialKeys() {}
void Game::startNextWord() {}
void Game::chooseWord() {}
bool Game::checkRecentWords() { return true; }
void Game::trimWordAndClue() {}
void Game::composeHiddenRow() {}
void Game::findPlayableRecords() {}
}  // namespace kw

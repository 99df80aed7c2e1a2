// Placeholders until the help pages, the special-character page and the closing screen land.
#include "game/game.h"
namespace kw {
void Game::writeHelpPages() {}
void Game::buildSpecialPage() {}
void Game::showHelp() {}
void Game::showSpecialPage() {}
void Game::showClosingScreen() { throw ProgramEnd{0}; }
}  // namespace kw

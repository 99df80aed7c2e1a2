// Placeholders until the play page lands.
#include "game/game.h"
namespace kw {
void Game::preparePlayPage() {}
void Game::drawPlayPage() {}
void Game::chooseBorderChar() {}
}  // namespace kw

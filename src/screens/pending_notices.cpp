// Placeholders until the notices and the disk-error screen land.
#include <cstdlib>
#include "game/game.h"
namespace kw {
void Game::showPleaseWait() {}
void Game::showSettingUpGrid() {}
void Game::showDiskError(int) {}
void Game::showUnplayableFile(const std::string&) { throw ProgramEnd{1}; }
}  // namespace kw

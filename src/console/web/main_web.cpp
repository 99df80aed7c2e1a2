// Wires the browser's backends and runs the game, again and again: after the closing screen's
// last key the page offers "Play again", and a new game starts in the same page; a list of the
// player's own ends the game being played and starts one on it.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/web/browser_console.h"
#include "game/game.h"

// clang-format off
EM_ASYNC_JS(void, kwAwaitPlayAgain, (const char* failure), {
    await Module.kwPage.gameOver(UTF8ToString(failure));
});
EM_JS(double, kwRandomSeed, (), {
    return Module.kwPage.randomSeed();
});
// clang-format on

int main() {
    kw::web::BrowserEvents events;
    kw::web::BrowserDisplay display;
    kw::web::BrowserSpeaker speaker;
    kw::web::FetchedFiles files;
    for (;;) {
        kw::RandomGenerator random(static_cast<std::uint64_t>(kwRandomSeed()));
        kw::Console console{kw::ConsoleBackends{events, speaker, files, random, &display}};
        kw::Game game(console);
        std::string failure;
        try {
            game.run();
        } catch (const kw::PlatformError& e) {
            failure = "a file or device failed (error " + std::to_string(e.errorNumber()) +
                      ") while the error screen was showing";
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // A game left for the player's own list starts again at once.
        if (kw::web::takeRestartRequest()) continue;
        kwAwaitPlayAgain(failure.c_str());
    }
}

/*
 * Reads SDL's own initialisation flags at each call, so no copy here can go stale.
 */
#include "console/term/sdl_state.h"

#include <SDL.h>

namespace kw::term {

bool sdlAudioIsUp() {
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

bool sdlIsUpBeyondAudioAndEvents() {
    return (SDL_WasInit(SDL_INIT_EVERYTHING) & ~Uint32{SDL_INIT_AUDIO | SDL_INIT_EVENTS}) != 0;
}

}  // namespace kw::term

#pragma once
// SDL's audio functions, found in the library loaded at run time. SDL is loaded when the
// speaker opens, not when the program starts: it brings in some fifty libraries (the clients of
// the sound servers and of the display systems), and their loading would otherwise come before
// the first screen.

#include <SDL.h>

namespace kw::term {

struct SdlFunctions {
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;
    decltype(&SDL_LogSetOutputFunction) logSetOutputFunction = nullptr;
    // Frees what SDL keeps for the calling thread (its error text among it); a thread that SDL
    // did not start must call it before it ends. Optional: older SDL builds lack it.
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;
    bool loaded = false;  // every function but the optional ones was found
};

// Loads SDL at the first call; the same functions, or none, ever after.
const SdlFunctions& sdl();

}  // namespace kw::term

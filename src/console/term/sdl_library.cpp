/*
 * Opens SDL2 on the first call to sdl() and fills a table of function pointers that lasts the run;
 * the library is never closed, so the pointers stay valid.
 */
#include "console/term/sdl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace kw::term {

const SdlFunctions& sdl() {
    // Threads that call during the first load wait here until it ends.
    static const SdlFunctions functions = [] {
        SdlFunctions f;
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return f;
        bool all = true;
        const auto find = [&](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            // One missing name leaves `loaded` false, even though the pointers found stay set.
            all = all && function != nullptr;
        };
        find(f.setHint, "SDL_SetHint");
        find(f.initSubSystem, "SDL_InitSubSystem");
        find(f.quitSubSystem, "SDL_QuitSubSystem");
        find(f.openAudioDevice, "SDL_OpenAudioDevice");
        find(f.closeAudioDevice, "SDL_CloseAudioDevice");
        find(f.pauseAudioDevice, "SDL_PauseAudioDevice");
        find(f.lockAudioDevice, "SDL_LockAudioDevice");
        find(f.unlockAudioDevice, "SDL_UnlockAudioDevice");
        find(f.logSetOutputFunction, "SDL_LogSetOutputFunction");
        f.loaded = all;
        // Kept out of `all`: this pointer can be null while `loaded` is true.
        f.tlsCleanup = reinterpret_cast<decltype(f.tlsCleanup)>(dlsym(library, "SDL_TLSCleanup"));
        return f;
    }();
    return functions;
}

}  // namespace kw::term

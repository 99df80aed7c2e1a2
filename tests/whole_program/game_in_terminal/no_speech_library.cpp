// Preloaded into the game by the test of a missing speech library: every load of a library
// whose name holds "espeak" fails, as on a system without it; every other load goes through.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (file != nullptr && std::strstr(file, "espeak") != nullptr) return nullptr;
    return real(file, mode);
}

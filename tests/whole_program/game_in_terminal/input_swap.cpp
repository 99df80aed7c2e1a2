// Preloaded into the game by the tests of a lost standard input: on SIGUSR1 it closes the
// game's standard input (KW_INPUT_SWAP=close) or puts /dev/null in its place (=null), as a
// debugger or a careless parent process could. Nothing else of the game is changed.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

enum class Swap { close, devNull };
Swap gSwap = Swap::close;

// Only calls that are safe inside a signal handler.
void onSwapSignal(int) {
    if (gSwap == Swap::close) {
        ::close(STDIN_FILENO);
        return;
    }
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0) return;
    ::dup2(devNull, STDIN_FILENO);
    ::close(devNull);
}

__attribute__((constructor)) void installSwap() {
    const char* how = std::getenv("KW_INPUT_SWAP");
    gSwap = how != nullptr && std::strcmp(how, "null") == 0 ? Swap::devNull : Swap::close;
    struct sigaction action {};
    action.sa_handler = onSwapSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace

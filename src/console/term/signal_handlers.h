#pragma once
// The signals the terminal session catches, and what their handlers share with it. A signal
// that ends the game gives the terminal back first; a stop gives it back for the time of the
// stop; a resize or a continue wakes the session's wait, which draws the page again.

#include <termios.h>

#include <csignal>
#include <cstddef>
#include <string_view>

#include "console/term/system_calls.h"

namespace kw::term::signals {

// Everything a handler may touch: plain data, prepared before any handler is installed.
struct TerminalState {
    // A descriptor of our own for the terminal, taken from standard output at start: the
    // settings are read and given back through it, so that closing or replacing standard input
    // (or output) under the game cannot leave the terminal raw.
    int tty = -1;
    termios found{};      // the tty settings as the program found them
    termios playing{};    // the settings while the game runs, for resuming after a stop
    char restore[256]{};  // resets the attributes, shows the cursor, leaves the alternate screen
    std::size_t restoreLength = 0;
    char resume[128]{};  // enters the alternate screen again after a stop
    std::size_t resumeLength = 0;
    // A pipe the handlers write a byte to, so that a wait without a deadline wakes.
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile sig_atomic_t active = 0;  // the terminal is the game's, and is to be given back
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t resumed = 0;
    // Whether a suspend key read by the game itself may stop it (see the session's set-up).
    bool canBeStopped = true;
};
extern TerminalState terminal;

// Saves the actions the program found and installs the handlers; from then on the terminal is
// active. uninstall() puts the found actions back.
void install();
void uninstall();

// Keeps the text to write once the terminal is given back after Ctrl-C, a hang-up or a
// termination (see TerminalSession::setTextAfterSignal).
void setTextAfterSignal(std::string_view text);

// The terminal has closed, or standard input was closed or replaced under the game: no key
// can come any more. Ends as a hang-up would, the terminal given back first.
[[noreturn]] void endAsHangUp(SystemCalls& calls);

}  // namespace kw::term::signals

#pragma once
// Runs the console demo in a pseudo-terminal of our own, for the terminal benchmarks.

#include "pty_session.h"

namespace bench {

class PtyDemo : public PtySession {
public:
    explicit PtyDemo(const char* mode, const char* term = "xterm-256color")
        : PtySession(command(mode, term)) {}

private:
    static PtyCommand command(const char* mode, const char* term) {
        PtyCommand c;
        c.argv = {KW_DEMO_PATH, mode};
        c.term = term;
        return c;
    }
};

}  // namespace bench

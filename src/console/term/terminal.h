#pragma once
// The real terminal: shows the visible page through our own presenter over terminfo and reads
// keys from standard input, giving the processor away while no key waits. One session per
// process. Its set-up and giving back are in session_setup.cpp, its part of the game's loop in
// event_loop.cpp, what the terminfo entry tells it in terminal_description.cpp, and the
// signals it catches in signal_handlers.cpp.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/events.h"
#include "console/key_decoder.h"
#include "console/term/presenter.h"
#include "console/term/system_calls.h"
#include "console/text_screen.h"

namespace kw::term {

// Why the terminal could not be taken over: the line to print, and the status to end with.
struct SetUpFailure {
    std::string message;
    int status = 1;
};

class TerminalSession;
using OpenedSession = std::variant<std::unique_ptr<TerminalSession>, SetUpFailure>;

class TerminalSession final : public EventSource, public Display {
public:
    // Takes over the terminal. When that cannot be done (standard input or output is not a
    // terminal, the terminal is unknown or cannot address its cursor, its settings cannot be
    // read or set) everything done so far is undone and the failure comes back instead.
    static OpenedSession open(SystemCalls& calls = realSystemCalls());
    ~TerminalSession() override;
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Gives the terminal back exactly as it was found. Called by the destructor and at exit;
    // calling it again does nothing.
    void close();

    // The text to write on the terminal (standard output as it was at start) once it is given
    // back, when Ctrl-C, a hang-up or a termination ends the game: the game keeps it up to date
    // between turns, so that what it would have printed on a plain exit is printed then too.
    static void setTextAfterSignal(std::string_view text);

    double now() override;
    double secondsSinceMidnight() override;
    void collectKeys(KeyQueue& keys) override;
    void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override;

    // Draws the cells that changed since the last present, then the cursor, in one write.
    void present(const TextScreen& screen) override;
    void presentFrame(const Frame& frame);

private:
    explicit TerminalSession(SystemCalls& calls);
    std::optional<SetUpFailure> setUp();
    // Reads what standard input holds. `polled` is what a poll has just found there, when the
    // caller has one; otherwise it is asked.
    void readInput(KeyQueue& keys, std::optional<short> polled = std::nullopt);
    void actOnSignalKeys(KeyQueue& keys);
    void handleWakeups();
    void drainWakeups();
    void readPaneSize();

    SystemCalls& calls_;
    KeyDecoder decoder_;
    std::optional<Presenter> presenter_;
    // Each step of the set-up pushes the action that undoes it; every way out runs them, last
    // first, so a failure half-way undoes exactly what was done.
    std::vector<std::function<void()>> undo_;
    Frame shown_{};  // what the model last asked to show
    PaneSize pane_{};
    bool closed_ = false;
};

}  // namespace kw::term

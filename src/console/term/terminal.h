#pragma once
// The real terminal: shows the visible page with ncursesw and reads keys from standard input,
// giving the processor away while no key waits. One session per process.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/events.h"
#include "console/key_decoder.h"
#include "console/text_screen.h"

namespace kw::term {

// What one present shows: the visible page's cells and its cursor.
struct Frame {
    std::array<std::array<Cell, TextScreen::kColumns>, TextScreen::kRows> cells{};
    int cursorRow = 1;     // 1 to 25
    int cursorColumn = 1;  // 1 to 40
    bool cursorVisible = true;
    bool cursorBlock = false;  // a shape covering most of the cell, as the error screen asks for
    bool operator==(const Frame&) const = default;

    static Frame of(const TextScreen& screen);
};

class TerminalSession final : public EventSource, public Display {
public:
    // Takes over the terminal. When standard input or output is not a terminal it says so on
    // standard error and ends the process with status 1.
    static std::unique_ptr<TerminalSession> open();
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

    // Draws the cells that changed since the last present, then the cursor.
    void present(const TextScreen& screen) override;
    void presentFrame(const Frame& frame);

private:
    TerminalSession();
    void readInput(KeyQueue& keys);
    void actOnSignalKeys(KeyQueue& keys);
    void handleWakeups();
    void redrawAll();
    void drawCell(int row, int column, const Cell& cell);
    void drawCursor();
    bool fits() const;

    KeyDecoder decoder_;
    Frame shown_{};        // what the model last asked to show
    Frame drawn_{};        // what is on the terminal now (valid only when drawnValid_)
    bool drawnValid_ = false;
    bool noticeShown_ = false;
    bool closed_ = false;
    int rows_ = 0;
    int columns_ = 0;
    int top_ = 0;
    int left_ = 0;
};

}  // namespace kw::term

#pragma once
// The seams through which time passes and keys arrive, and through which pages are shown.
// The real terminal implements them on the steady clock and the tty; tests use VirtualEvents,
// whose clock only moves when the game waits, so a whole game runs in milliseconds.

#include <cstdint>
#include <deque>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/announcement.h"
#include "console/keyboard.h"

namespace kw {

class TextScreen;

// The deadline of a wait that only a key ends.
inline constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

enum class WakeOn {
    time,         // wait for the deadline only (keys that arrive are still collected)
    keyOrTime,    // a key arriving ends the wait early (a pause)
    idleKeyWait,  // the game has nothing to do until a key comes (a poll loop that found none)
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Monotonic seconds from an arbitrary start.
    virtual double now() = 0;
    // Local wall-clock seconds since midnight.
    virtual double secondsSinceMidnight() = 0;
    // Moves every key that has arrived into the queue. Never waits.
    virtual void collectKeys(KeyQueue& keys) = 0;
    // Waits until the deadline (seconds on the `now` clock), collecting keys that arrive;
    // with keyOrTime or idleKeyWait a key that arrives ends the wait early. A deadline of
    // kNoDeadline, given only with idleKeyWait, waits for a key (or the game's stop)
    // however long it takes.
    virtual void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) = 0;
    // The game is stopped from outside and no key will come to it again: a test's script of
    // keys has run out, or the browser's page has asked for a new game. The game then returns
    // up its stack without its closing screen. A terminal never stops a game this way: one that
    // goes away ends the program as a hang-up does.
    virtual bool gameStopped() const { return false; }
};

// Shows the visible page of the screen model. The real one draws the changed cells on the
// terminal; tests need none and read the model.
class Display {
public:
    virtual ~Display() = default;
    virtual void present(const TextScreen& screen) = 0;
    // A sentence for a screen reader, as the game says it; `gameLanguage` is the code ("fr") of
    // the parts in the game's language. The terminal has no screen reader of its own to feed, so
    // by default nothing is done with it.
    virtual void announce(const Announcement& sentence, std::string_view gameLanguage) {
        (void)sentence;
        (void)gameLanguage;
    }
};

// A virtual clock with a script of keys. Each key is delivered either at a virtual time, or
// when the game next sits idle waiting for a key. Keys are delivered in script order. When the
// game waits idle and the script has none left, the input has ended: the scripted game is over,
// and the game returns up its stack. Keys scripted after that take the input up again.
class VirtualEvents : public EventSource {
public:
    // Virtual time starts at `startSeconds` after local midnight.
    explicit VirtualEvents(double startSeconds = 12 * 3600.0) : midnightOffset_(startSeconds) {}

    // A key in PC form ("a", "\r", extendedKey(scan::kPageUp)) typed at an absolute virtual time.
    void keyAt(double seconds, std::string pcForm);
    // A key typed `delaySeconds` after the previous scripted key's time (or after now).
    void keyAfter(double delaySeconds, std::string pcForm);
    // A key typed as soon as the game waits idle for one (the player answers the screen).
    void keyWhenIdle(std::string pcForm);
    // Several keys, each typed when the game waits idle.
    void typeWhenIdle(std::string_view characters);
    bool scriptEmpty() const { return script_.empty(); }
    bool gameStopped() const override { return ended_; }
    // Ends the input now, as a script that has run out does.
    void endInput() { ended_ = true; }

    // Moves the clock by hand.
    void advance(double seconds) { now_ += seconds; }

    double now() override { return now_; }
    double secondsSinceMidnight() override;
    void collectKeys(KeyQueue& keys) override;
    void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override;

    // How often the game waited idle; lets tests see that a loop gave the processor away.
    std::uint64_t idleWaits() const { return idleWaits_; }

private:
    struct Scripted {
        bool whenIdle = false;
        double at = 0;
        std::string key;
    };
    void deliverDue(KeyQueue& keys);

    std::deque<Scripted> script_;
    double now_ = 0;
    double midnightOffset_ = 0;
    double lastScriptedAt_ = 0;
    std::uint64_t idleWaits_ = 0;
    bool ended_ = false;
};

}  // namespace kw

#pragma once
// Writes that the game has handed to another thread (the learner's record) and that have not
// ended yet. A signal that ends the game gives them a moment to finish, so that a word decided
// just before Ctrl-C is still kept; the count is plain atomic data for that reason.

namespace kw {

// How long a signal that ends the game waits for the writes still in flight, at most.
inline constexpr int kSignalWaitForWritesMs = 200;

// The thread that takes a write counts it when it is handed over, and again once it has ended,
// kept or not.
void writeHandedOver() noexcept;
void writeEnded() noexcept;
int writesInFlight() noexcept;

// Safe in a signal handler: returns once no write is in flight, or after
// kSignalWaitForWritesMs, whichever comes first.
void waitForWritesBeforeSignalExit() noexcept;

}  // namespace kw

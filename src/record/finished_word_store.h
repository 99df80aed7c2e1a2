#pragma once
// Where a game's finished words are kept. The terminal keeps them in an SQLite file, the
// browser in the page's IndexedDB; the session writes to either through this, so that the
// review schedule and the summary are the same code in both editions.
//
// A store serves the game and never commands it: nothing here throws, waits on the key path
// or retries. What it could not keep is said after the game, in its notes.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record/finished_word.h"

namespace kw::record {

class FinishedWordStore {
public:
    virtual ~FinishedWordStore() = default;

    // Keeps one finished word, as it ends.
    virtual void add(const FinishedWord& finished) = 0;
    // Every earlier finish of a word in the language, oldest first.
    virtual std::vector<HistoryEntry> history(std::string_view languageCode) const = 0;
    // One sentence a line on what the store could not do; empty when all went well.
    virtual std::vector<std::string> notesAfterGame() const = 0;
    // For a store that writes on a thread of its own: waits until the words handed over are
    // written, or until the deadline, whichever comes first.
    virtual void finishWrites(std::chrono::steady_clock::time_point /*deadline*/) {}
    // For the same: told, on the store's thread, each time a word has been written or has
    // failed. An empty function stops it; none is called once that has returned.
    // By value, for the stores that keep it. NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void onWritten(std::function<void()> /*listener*/) {}

protected:
    FinishedWordStore() = default;
    FinishedWordStore(const FinishedWordStore&) = default;
    FinishedWordStore& operator=(const FinishedWordStore&) = default;
    FinishedWordStore(FinishedWordStore&&) = default;
    FinishedWordStore& operator=(FinishedWordStore&&) = default;
};

}  // namespace kw::record

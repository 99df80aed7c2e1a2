#pragma once
// The learner's record in the browser: the same rows as the terminal's SQLite file, kept in the
// page's IndexedDB by the page script. The browser's storage answers only asynchronously, so
// each word is handed over as it ends and written while the next one is set up. The game waits
// for the storage only to read the history (for the review) and after it ends (so that the
// notes say what was kept), and never longer than a bounded time.

#include <string>
#include <string_view>
#include <vector>

#include "record/finished_word_store.h"

namespace kw::web {

class BrowserRecord final : public record::FinishedWordStore {
public:
    // The page's record for a game in the language; the page opened its database as it
    // loaded. Storage that the browser refuses (private mode, blocked, full) gives a record
    // that keeps nothing and says why after the game.
    static BrowserRecord open(const std::string& languageCode);

    void add(const record::FinishedWord& finished) override;
    std::vector<record::HistoryEntry> history(std::string_view languageCode) const override;
    std::vector<std::string> notesAfterGame() const override;

private:
    std::string languageCode_;
    int wordsOffered_ = 0;
};

// Waits, a bounded time, for the words still being written, so that the notes after the game
// are final and a page loaded next finds them.
void settleRecordWrites();

}  // namespace kw::web

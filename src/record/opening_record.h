#pragma once
// The learner's record opened on a thread of its own while the game draws its first screen.
// Opening can take some milliseconds (a new file is synced to disk, an old one checked for
// damage, another game's lock waited for), which the first frame should not wait for. Every
// call waits for the opening to end first, so the record is used exactly as if it had been
// opened before the game.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "record/finished_word_store.h"
#include "record/learner_record.h"

namespace kw::record {

class OpeningRecord final : public FinishedWordStore {
public:
    // `open` runs on the new thread; it may be any of LearnerRecord's ways of opening.
    explicit OpeningRecord(std::function<LearnerRecord()> open);
    ~OpeningRecord() override;
    OpeningRecord(const OpeningRecord&) = delete;
    OpeningRecord& operator=(const OpeningRecord&) = delete;
    OpeningRecord(OpeningRecord&&) = delete;
    OpeningRecord& operator=(OpeningRecord&&) = delete;

    void add(const FinishedWord& finished) override;
    std::vector<HistoryEntry> history(std::string_view languageCode) const override;
    std::vector<std::string> notesAfterGame() const override;
    bool settled() const override { return opened_; }

private:
    LearnerRecord& ready() const;

    mutable LearnerRecord record_;
    std::atomic<bool> opened_ = false;
    mutable std::thread opener_;
};

}  // namespace kw::record

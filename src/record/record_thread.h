#pragma once
// The learner's record on a thread of its own, so that nothing it does holds up the game: its
// opening (a new file is synced to disk, an old one checked for damage), a write waiting for
// another game's lock, a slow disk. The game hands each finished word over and goes on at once;
// the thread writes the words in the order they came, each on its own. The end of the game
// gives the words still in flight a bounded time, and then says how many were kept.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "record/finished_word_store.h"
#include "record/learner_record.h"

namespace kw::record {

class RecordThread final : public FinishedWordStore {
public:
    // How long the review waits for the earlier games at its first draw, at most.
    static constexpr std::chrono::milliseconds kHistoryWait{1000};

    // `open` runs on the new thread; it may be any of LearnerRecord's ways of opening.
    explicit RecordThread(std::function<LearnerRecord()> open);
    // A thread still busy (a lock waited for, a disk that hangs) is left to end with the
    // program; one that is idle is joined.
    ~RecordThread() override;
    RecordThread(const RecordThread&) = delete;
    RecordThread& operator=(const RecordThread&) = delete;
    RecordThread(RecordThread&&) = delete;
    RecordThread& operator=(RecordThread&&) = delete;

    // Never waits: the word joins the thread's queue.
    void add(const FinishedWord& finished) override;
    // Waits at most kHistoryWait for the record to open and read it; none after that.
    std::vector<HistoryEntry> history(std::string_view languageCode) const override;
    // What is known now, without waiting: words not yet written are said to be in flight.
    std::vector<std::string> notesAfterGame() const override;
    void finishWrites(std::chrono::steady_clock::time_point deadline) override;
    void onWritten(std::function<void()> listener) override;

private:
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared,
                     const std::function<LearnerRecord()>& open);

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace kw::record

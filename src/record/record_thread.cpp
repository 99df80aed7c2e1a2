#include "record/record_thread.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <variant>

#include "console/writes_in_flight.h"

namespace kw::record {

struct HistoryRequest {
    std::string languageCode;
    std::vector<HistoryEntry> entries;
    bool done = false;
};

// Everything the two threads share, kept alive by whichever of them ends last: the game may
// end while the thread is still waiting on a lock.
struct RecordThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::variant<FinishedWord, std::shared_ptr<HistoryRequest>>> tasks;
    bool opened = false;
    bool busy = true;  // opening, or doing a task taken from the queue
    bool stopping = false;
    bool historyLate = false;
    int wordsHanded = 0;
    int wordsSettled = 0;  // written, or failed
    RecordReport report;   // a copy of the record's, as of the last word settled

    // Told on the record's thread; a mutex of its own, so that clearing it waits for a call
    // in progress and none comes after.
    std::mutex listenerMutex;
    std::function<void()> listener;

    bool idle() const { return opened && !busy && tasks.empty(); }
    void tellListener() {
        const std::lock_guard lock(listenerMutex);
        if (listener) listener();
    }
};

RecordThread::RecordThread(std::function<LearnerRecord()> open)
    : shared_(std::make_shared<Shared>()) {
    // The thread takes no signal: a handler that ends the game runs on the game's own thread,
    // and waits there for the write in flight.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    for (const int synchronous : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP})
        sigdelset(&all, synchronous);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    worker_ = std::thread([shared = shared_, open = std::move(open)] { work(shared, open); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

RecordThread::~RecordThread() {
    bool idle = false;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        idle = shared_->idle();
    }
    shared_->changed.notify_all();
    {
        const std::lock_guard lock(shared_->listenerMutex);
        shared_->listener = nullptr;
    }
    if (idle) {
        worker_.join();
    } else {
        worker_.detach();
    }
}

void RecordThread::add(const FinishedWord& finished) {
    writeHandedOver();
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->tasks.emplace_back(finished);
        ++shared_->wordsHanded;
    }
    shared_->changed.notify_all();
}

std::vector<HistoryEntry> RecordThread::history(std::string_view languageCode) const {
    auto request = std::make_shared<HistoryRequest>();
    request->languageCode = std::string(languageCode);
    std::unique_lock lock(shared_->mutex);
    shared_->tasks.emplace_back(request);
    shared_->changed.notify_all();
    if (!shared_->changed.wait_for(lock, kHistoryWait, [&] { return request->done; })) {
        shared_->historyLate = true;
        return {};
    }
    return std::move(request->entries);
}

std::vector<std::string> RecordThread::notesAfterGame() const {
    const std::lock_guard lock(shared_->mutex);
    std::vector<std::string> notes;
    if (shared_->historyLate)
        notes.emplace_back(
            "The review began without the earlier games: the record was not ready in time.");
    if (!shared_->opened) {
        if (shared_->wordsHanded > 0)
            notes.emplace_back(
                "The record was not kept: it was still opening when the game ended.");
        return notes;
    }
    for (auto& note : shared_->report.notes(shared_->wordsHanded - shared_->wordsSettled))
        notes.push_back(std::move(note));
    return notes;
}

void RecordThread::finishWrites(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_until(lock, deadline, [&] { return shared_->idle(); });
}

void RecordThread::onWritten(std::function<void()> listener) {
    const std::lock_guard lock(shared_->listenerMutex);
    shared_->listener = std::move(listener);
}

void RecordThread::work(const std::shared_ptr<Shared>& shared,
                        const std::function<LearnerRecord()>& open) {
    // Each step is told to the listener before it counts as done, so that whoever waits for
    // it finds the text for a signal already saying so.
    const auto done = [&shared] {
        {
            const std::lock_guard lock(shared->mutex);
            shared->busy = false;
        }
        shared->changed.notify_all();
    };
    LearnerRecord record = open();
    {
        const std::lock_guard lock(shared->mutex);
        shared->report = record.report();
        shared->opened = true;
    }
    // The notes of the opening (a damaged record moved aside) join the text for a signal.
    shared->tellListener();
    done();

    for (;;) {
        std::variant<FinishedWord, std::shared_ptr<HistoryRequest>> task;
        {
            std::unique_lock lock(shared->mutex);
            shared->changed.wait(lock, [&] { return shared->stopping || !shared->tasks.empty(); });
            if (shared->tasks.empty()) return;
            task = std::move(shared->tasks.front());
            shared->tasks.pop_front();
            shared->busy = true;
        }
        if (auto* request = std::get_if<std::shared_ptr<HistoryRequest>>(&task)) {
            auto entries = record.history((*request)->languageCode);
            {
                const std::lock_guard lock(shared->mutex);
                (*request)->entries = std::move(entries);
                (*request)->done = true;
                shared->busy = false;
            }
            shared->changed.notify_all();
            continue;
        }
        record.add(std::get<FinishedWord>(task));
        {
            const std::lock_guard lock(shared->mutex);
            shared->report = record.report();
            ++shared->wordsSettled;
        }
        shared->tellListener();
        done();
        // Last, the count that a signal's handler waits on.
        writeEnded();
    }
}

}  // namespace kw::record

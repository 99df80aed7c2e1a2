#pragma once
// What one game does with the learner's record: it hands each finished word to the record as
// the word ends, keeps the review schedule up to date, and has the summary ready for whenever
// the game ends, a signal included.

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "record/finished_word.h"
#include "record/finished_word_store.h"
#include "record/review_schedule.h"

namespace kw::record {

enum class ReviewMode { off, on };

class LearnerSession {
public:
    // The record may be one that could not be opened, or none at all (--no-record): the game
    // plays the same, and only the summary's notes differ.
    LearnerSession(std::unique_ptr<FinishedWordStore> record, std::string languageCode,
                   ReviewMode review);
    // Takes a store of any kind by value (the SQLite record, the browser's), so that the
    // session needs to know none of them.
    template <std::derived_from<FinishedWordStore> Store>
    LearnerSession(Store record, std::string languageCode, ReviewMode review)
        : LearnerSession(std::make_unique<Store>(std::move(record)), std::move(languageCode),
                         review) {}

    ~LearnerSession();
    LearnerSession(const LearnerSession&) = delete;
    LearnerSession& operator=(const LearnerSession&) = delete;
    LearnerSession(LearnerSession&&) = delete;
    LearnerSession& operator=(LearnerSession&&) = delete;

    // As a word ends: the word is handed to the record and the schedule moves on. Never waits
    // for the record to write it.
    void wordFinished(const FinishedWord& finished);

    // The word the review wants drawn next, if any: a due word that the word file holds.
    // canDraw takes the word as UTF-8. Always none when the review is off.
    template <typename CanDraw>
    std::optional<std::string> dueWord(std::chrono::system_clock::time_point now, CanDraw canDraw) {
        if (review_ == ReviewMode::off) return std::nullopt;
        loadHistory();
        return plan_.mostUrgentDue(unixSeconds(now), canDraw);
    }

    // The lines to print after the game, from the words finished so far and what the record
    // has said of them; never waits. Any thread may ask.
    std::string summary() const;
    // Told the summary at once, then whenever it changes: as a word ends, and as the record
    // writes it (then on the record's thread). Calls never overlap.
    using SummaryChanged = std::function<void(const std::string& summary)>;
    void onSummaryChanged(SummaryChanged listener);
    // At the end of the game: gives the words still being written at most `budget` in all.
    void finishWrites(std::chrono::milliseconds budget);

    // The game's own thread only.
    const std::vector<FinishedWord>& finishedWords() const { return finished_; }
    ReviewMode review() const { return review_; }

private:
    static std::int64_t unixSeconds(std::chrono::system_clock::time_point when);
    // The schedule starts from every earlier game in this language, read when the review first
    // needs it rather than when the session is made, so that a record still opening is waited
    // for only then.
    void loadHistory();

    void tellSummary();
    // With mutex_ held.
    std::int64_t summaryTime() const;

    std::string languageCode_;
    ReviewMode review_ = ReviewMode::off;
    ReviewPlan plan_;
    bool historyLoaded_ = false;
    // The words finished and the listener are read from the record's thread too.
    mutable std::mutex mutex_;
    std::vector<FinishedWord> finished_;
    // What the review holds once the last word finished ended; none with the review off.
    std::optional<ReviewOutlook> outlook_;
    SummaryChanged summaryChanged_;
    // Last, so that it goes first: its thread then no longer tells this session anything.
    std::unique_ptr<FinishedWordStore> record_;
};

}  // namespace kw::record

#include "record/learner_session.h"

#include <span>
#include <utility>

#include "console/cp437.h"
#include "record/game_summary.h"

namespace kw::record {

LearnerSession::LearnerSession(std::unique_ptr<FinishedWordStore> record, std::string languageCode,
                               ReviewMode review)
    : languageCode_(std::move(languageCode)), review_(review), record_(std::move(record)) {}

LearnerSession::~LearnerSession() {
    if (record_) record_->onWritten({});
}

void LearnerSession::loadHistory() {
    // Without a record the schedule starts empty and still brings back the words missed in
    // this game.
    if (historyLoaded_) return;
    historyLoaded_ = true;
    if (review_ == ReviewMode::off || !record_) return;
    for (const auto& entry : record_->history(languageCode_))
        plan_.noteFinished(entry.word, entry.outcome, entry.missCount, entry.finishedAtUnixSeconds);
}

void LearnerSession::wordFinished(const FinishedWord& finished) {
    // The earlier games come first in the schedule, then this word.
    if (review_ == ReviewMode::on) loadHistory();
    if (record_) record_->add(finished);
    if (review_ == ReviewMode::on)
        plan_.noteFinished(cp437::toUtf8(finished.word), finished.outcome, finished.missCount,
                           unixSeconds(finished.finishedAt));
    // What the review holds is worked out here, on the game's thread, which alone moves the
    // schedule; the summary may be asked for from the record's thread.
    std::optional<ReviewOutlook> outlook;
    if (review_ == ReviewMode::on) outlook = reviewOutlook(plan_, unixSeconds(finished.finishedAt));
    {
        const std::lock_guard lock(mutex_);
        finished_.push_back(finished);
        outlook_ = std::move(outlook);
    }
    tellSummary();
}

std::string LearnerSession::summary() const {
    const std::lock_guard lock(mutex_);
    const auto notes = record_ ? record_->notesAfterGame() : std::vector<std::string>{};
    return formatGameSummary(finished_, notes, outlook_, summaryTime());
}

void LearnerSession::onSummaryChanged(SummaryChanged listener) {
    {
        const std::lock_guard lock(mutex_);
        summaryChanged_ = std::move(listener);
    }
    if (record_) record_->onWritten([this] { tellSummary(); });
    tellSummary();
}

void LearnerSession::tellSummary() {
    const std::lock_guard lock(mutex_);
    if (!summaryChanged_) return;
    const auto notes = record_ ? record_->notesAfterGame() : std::vector<std::string>{};
    summaryChanged_(formatGameSummary(finished_, notes, outlook_, summaryTime()));
}

std::int64_t LearnerSession::summaryTime() const {
    // The time of the last word finished: the summary is the same whenever it is printed.
    return finished_.empty() ? 0 : unixSeconds(finished_.back().finishedAt);
}

void LearnerSession::finishWrites(std::chrono::milliseconds budget) {
    if (record_) record_->finishWrites(std::chrono::steady_clock::now() + budget);
}

// Fractions of a second are cut off: 12.9 s after the epoch gives 12.
std::int64_t LearnerSession::unixSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

}  // namespace kw::record

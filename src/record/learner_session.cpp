#include "record/learner_session.h"

#include <span>
#include <utility>

#include "console/cp437.h"
#include "record/game_summary.h"

namespace kw::record {

LearnerSession::LearnerSession(std::unique_ptr<FinishedWordStore> record, std::string languageCode,
                               ReviewMode review)
    : record_(std::move(record)), languageCode_(std::move(languageCode)), review_(review) {}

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
    finished_.push_back(finished);
}

std::string LearnerSession::summary() const {
    const auto notes = record_ ? record_->notesAfterGame() : std::vector<std::string>{};
    return formatGameSummary(finished_, notes, outlook(), summaryTime());
}

std::string LearnerSession::summaryWithoutWaiting() const {
    if (record_ && !record_->settled())
        return formatGameSummary(finished_, {}, outlook(), summaryTime());
    return summary();
}

std::optional<ReviewOutlook> LearnerSession::outlook() const {
    if (review_ == ReviewMode::off || !historyLoaded_ || finished_.empty()) return std::nullopt;
    return reviewOutlook(plan_, summaryTime());
}

std::int64_t LearnerSession::summaryTime() const {
    // The time of the last word finished: the summary is the same whenever it is printed.
    return finished_.empty() ? 0 : unixSeconds(finished_.back().finishedAt);
}

std::int64_t LearnerSession::unixSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

}  // namespace kw::record

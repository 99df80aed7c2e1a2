#include "game/learner_link.h"

#include <utility>

#include "console/cp437.h"

namespace kw {

LearnerLink::LearnerLink(record::LearnerSession& session, std::string languageCode,
                         SummaryChanged summaryChanged, WallClock wallClock)
    : session_(session),
      languageCode_(std::move(languageCode)),
      summaryChanged_(std::move(summaryChanged)),
      wallClock_(std::move(wallClock)) {
    // The text for a signal from the first screen on; nothing of it waits for the record.
    if (summaryChanged_) session_.onSummaryChanged(summaryChanged_);
}

void LearnerLink::attachTo(Game& game) {
    game.setTurnListener(this);
    // Without the review the draw is left exactly as it is.
    if (session_.review() == record::ReviewMode::on) game.words().setDrawPreference(this);
}

void LearnerLink::wordFinished(const FinishedTurn& finished) {
    record::FinishedWord word;
    word.finishedAt = wallClock_();
    word.languageCode = languageCode_;
    word.word = finished.word;
    word.clue = finished.clue;
    word.outcome = finished.outcome == RoundOutcome::solved ? record::WordOutcome::solved
                                                            : record::WordOutcome::lost;
    word.finalWordScorePercent = finished.wordScore;
    word.missCount = finished.missCount;
    word.listName = listName_;
    session_.wordFinished(word);
}

std::optional<std::string> LearnerLink::preferredWord(
    const std::function<bool(std::string_view)>& holdsWord) {
    // The record keeps UTF-8; the word file, CP437. A word with no CP437 form is not in the file.
    const auto due = session_.dueWord(wallClock_(), [&](const std::string& utf8) {
        const auto word = cp437::fromUtf8(utf8);
        return word && holdsWord(*word);
    });
    if (!due) return std::nullopt;
    return cp437::fromUtf8(*due);
}

}  // namespace kw

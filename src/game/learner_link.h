#pragma once
// The game joined to the learner's record: every word that ends goes to the session, and when
// the review has a word due, the word source gives it next.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/game.h"
#include "record/learner_session.h"
#include "words/word_source.h"

namespace kw {

class LearnerLink final : public TurnListener, public DrawPreference {
public:
    // Told the summary after the game whenever it changes, so that it is ready for any way out;
    // perhaps on the record's thread (see LearnerSession::onSummaryChanged).
    using SummaryChanged = record::LearnerSession::SummaryChanged;
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    LearnerLink(
        record::LearnerSession& session, std::string languageCode,
        SummaryChanged summaryChanged = {},
        WallClock wallClock = [] { return std::chrono::system_clock::now(); });

    // Joins the link to the game: its ends of words, and the draw of its word source.
    void attachTo(Game& game);
    // The list the game plays, noted with each word; empty (the game's own words) unless set.
    void setListName(std::string listName) { listName_ = std::move(listName); }

    void wordFinished(const FinishedTurn& finished) override;
    std::optional<std::string> preferredWord(
        const std::function<bool(std::string_view)>& holdsWord) override;

private:
    record::LearnerSession& session_;
    std::string languageCode_;
    std::string listName_;
    SummaryChanged summaryChanged_;
    WallClock wallClock_;
};

}  // namespace kw

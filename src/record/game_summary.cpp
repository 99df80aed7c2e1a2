#include "record/game_summary.h"

#include <algorithm>
#include <vector>

#include "console/cp437.h"
#include "console/text_screen.h"
#include "play/game_totals.h"
#include "record/printable_text.h"

namespace kw::record {
namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string trimmedScore(float percent) {
    std::string text = formatScore(percent);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace

std::string formatGameSummary(std::span<const FinishedWord> finished,
                              std::span<const std::string> notes,
                              const std::optional<ReviewOutlook>& review,
                              std::int64_t nowUnixSeconds) {
    std::string out;
    if (finished.empty()) {
        out += "No word was finished.\n";
    } else {
        float scoreTotal = 0;
        std::size_t solved = 0;
        for (const auto& word : finished) {
            scoreTotal += word.finalWordScorePercent;
            if (word.outcome == WordOutcome::solved) ++solved;
        }
        const float gameScore = averageWordScore(scoreTotal, static_cast<int>(finished.size()));
        out += counted(finished.size(), "word", "words") + " played, " + std::to_string(solved) +
               " solved. GAME% " + trimmedScore(gameScore) + "\n";

        // A word missed twice is listed once, where it was first missed.
        std::vector<const FinishedWord*> missed;
        for (const auto& word : finished) {
            if (word.outcome != WordOutcome::lost) continue;
            const bool listed =
                std::any_of(missed.begin(), missed.end(),
                            [&](const FinishedWord* m) { return m->word == word.word; });
            if (!listed) missed.push_back(&word);
        }
        if (!missed.empty()) out += "Missed:\n";
        const std::size_t shown = std::min<std::size_t>(missed.size(), kSummaryMissedWords);
        for (std::size_t i = 0; i < shown; ++i) {
            // The CP437 glyph table shows every byte as a picture, controls included, so word
            // file bytes never reach the terminal as control codes.
            out += "  " + cp437::toUtf8(missed[i]->word);
            if (!missed[i]->clue.empty()) out += " \u2014 " + cp437::toUtf8(missed[i]->clue);
            out += "\n";
        }
        if (missed.size() > shown)
            out += "  and " + std::to_string(missed.size() - shown) + " more\n";
    }
    if (review) {
        out += "Due for review: " +
               counted(static_cast<std::size_t>(review->dueCount), "word", "words");
        if (!review->nextWord.empty()) {
            // Whole days, rounded up: a word due in an hour is due "in 1 day".
            constexpr std::int64_t kDay = 24 * 60 * 60;
            const std::int64_t days = std::max<std::int64_t>(
                1, (review->nextDueUnixSeconds - nowUnixSeconds + kDay - 1) / kDay);
            // The word comes from the record, which anyone can edit.
            out += " (next: " + printableUtf8(review->nextWord) + ", in " +
                   counted(static_cast<std::size_t>(days), "day", "days") + ")";
        }
        out += "\n";
    }
    // A note may carry a path from the environment: it is shown, never obeyed.
    for (const auto& note : notes) out += printableUtf8(note) + "\n";
    return out;
}

}  // namespace kw::record

/*
 * Puts the round's results into words for a screen reader, marking the word itself as being in the
 * game's language. A key is described after the round has judged it, so the count of placed
 * letters already includes the one just dropped.
 */
#include "play/spoken_play.h"

#include <string>

#include "console/cp437.h"
#include "screens/spoken_pages.h"

namespace kw::spoken {

std::optional<Announcement> judgedKey(const Judgement& judgement, const Round& round) {
    Announcement a;
    const auto key = [&a, &judgement](std::string_view verdict) {
        a.english(verdict);
        appendKey(a, judgement.letter);
        a.english(". ");
    };
    switch (judgement.verdict) {
        case Verdict::correct:
            key("Correct: ");
            a.english(std::to_string(round.placedCount()) + " of " +
                      std::to_string(round.letterCount()) + " letters.");
            return a;
        case Verdict::wrong:
            key("Miss: ");
            break;
        case Verdict::outOfTurn:
            key("Out of turn: ");
            break;
        case Verdict::illegalEntry:
            a.english("Illegal entry: ");
            appendKey(a, judgement.letter);
            a.english(".");
            return a;
        case Verdict::rejected:
            return std::nullopt;
    }
    // Reached only by a wrong or out-of-turn key, the two verdicts that count a miss and so lower
    // WORD%.
    a.english("WORD% " + score(judgement.wordScore) + ".");
    return a;
}

Announcement wordEnd(const Round& round, std::string_view clue, float gameScore) {
    Announcement a;
    // The round holds the word in CP437, so it is converted before it is spoken, as the clue is
    // below.
    const std::string word = cp437::toUtf8(round.word());
    if (round.outcome() == RoundOutcome::solved) {
        a.english("Solved: ").inGameLanguage(word).english(", " + cp437::toUtf8(clue) + ".");
    } else {
        a.english("Lost: the word was ").inGameLanguage(word).english(".");
    }
    a.english(" GAME% " + score(gameScore) + ".");
    return a;
}

}  // namespace kw::spoken

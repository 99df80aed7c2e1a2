#pragma once
// What the play of a word says to a screen reader: each key as the round judged it, and the
// end of the word. Pure functions of the round's values, in the page's numbers.

#include <optional>
#include <string_view>

#include "console/announcement.h"
#include "play/round.h"

namespace kw::spoken {

// "Correct: e. 3 of 6 letters.", "Miss: x. WORD% 83.3.", "Out of turn: a. WORD% 66.7." or
// "Illegal entry: 7."; nothing for a key that is only refused with a tone, which shows nothing.
std::optional<Announcement> judgedKey(const Judgement& judgement, const Round& round);
// "Solved: maison, house. GAME% 91.7." or "Lost: the word was maison. GAME% 45.8.", with the
// GAME% the next play page shows. The clue is in CP437, as the word file holds it.
Announcement wordEnd(const Round& round, std::string_view clue, float gameScore);

}  // namespace kw::spoken

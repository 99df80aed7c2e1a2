#pragma once
// What the pages say to a screen reader, in short English sentences: the new word, the help
// and special pages as they open, and the closing screen. Pure functions of the values the
// pages show; the game's own words and letters are parts in the game's language. Texts from
// the word file come in CP437 and leave as UTF-8.

#include <string>
#include <string_view>

#include "console/announcement.h"
#include "screens/special_page.h"

namespace kw::spoken {

// WORD% or GAME% as the page shows it, without the blanks that pad it: "83.3", "0.0".
std::string score(float value);
// A key or letter of the game, appended to a sentence: a blank is said "space" and Enter by
// its name, in English; any other code is its glyph, in the game's language.
void appendKey(Announcement& sentence, char code);

// "New word: 6 letters. Clue: house."
Announcement newWord(int letterCount, std::string_view clue);
// "Help, page 1 of 2. PgUp for more." The last page's key goes back to the word.
Announcement helpPage(int page, int pageCount);
// "Special characters: F1 à, F2 â. PgDn to return."
Announcement specialPage(const SpecialKeys& keys);
// "Game over. GAME% 75.0. Press any key to end."
Announcement closing(float gameScore);

}  // namespace kw::spoken

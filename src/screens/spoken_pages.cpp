/*
 * Puts together the spoken sentences piece by piece: fixed wording goes in through english(),
 * while key and letter names go through inGameLanguage(), so one sentence can change language
 * midway. Word-file text is converted from CP437 before it is added. The clue is the exception
 * among the game's texts, as it is added to the English part.
 */
#include "screens/spoken_pages.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/text_screen.h"
#include "screens/play_page.h"

namespace kw::spoken {

namespace {

constexpr char kEnter = '\r';

}  // namespace

std::string score(float value) {
    std::string text = formatScore(value);
    // With nothing but blanks the search gives npos; min brings that down to the text's size, and
    // the result is empty.
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

void appendKey(Announcement& sentence, char code) {
    if (code == ' ' || code == kPlacedBlank) {
        sentence.english("space");
    } else if (code == kEnter) {
        sentence.english("Enter");
    } else {
        sentence.inGameLanguage(cp437::toUtf8(std::string_view(&code, 1)));
    }
}

Announcement newWord(int letterCount, std::string_view clue) {
    Announcement a;
    a.english("New word: " + std::to_string(letterCount) + " letters. Clue: ")
        .english(cp437::toUtf8(clue))
        .english(".");
    return a;
}

Announcement helpPage(int page, int pageCount) {
    Announcement a;
    a.english("Help, page " + std::to_string(page) + " of " + std::to_string(pageCount) + ". ")
        .english(page < pageCount ? "PgUp for more." : "PgUp to go back to the word.");
    return a;
}

Announcement specialPage(const SpecialKeys& keys) {
    Announcement a;
    a.english("Special characters:");
    // Slot 0 holds no key, so the count is held to the array's size less one: a count of 12 still
    // names only F1 to F10, and zero or less says "none".
    const int count =
        std::min(keys.specialKeyCount, static_cast<int>(keys.specialKeyText.size()) - 1);
    if (count <= 0) a.english(" none");
    for (int k = 1; k <= count; ++k) {
        a.english((k == 1 ? " F" : ", F") + std::to_string(k) + " ");
        a.inGameLanguage(cp437::toUtf8(keys.specialKeyText[static_cast<std::size_t>(k)]));
    }
    a.english(". PgDn to return.");
    return a;
}

Announcement closing(float gameScore) {
    Announcement a;
    a.english("Game over. GAME% " + score(gameScore) + ". Press any key to end.");
    return a;
}

}  // namespace kw::spoken

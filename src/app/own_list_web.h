#pragma once
// The player's own list in the browser (own_list_web.cpp): the page hands its text to the game.

#include "words/language_set.h"

namespace kw::web {

// The language in play, whose keys the words of an own list are judged by.
void setOwnListLanguage(const words::LanguageSet& language);

}  // namespace kw::web

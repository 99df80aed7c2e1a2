// Wires the browser's backends and runs the game, again and again: after the closing screen's
// last key the page offers "Play again", and a new game starts in the same page; a list of the
// player's own ends the game being played and starts one on it.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "app/game_wiring.h"
#include "app/own_list_web.h"
#include "console/cp437.h"
#include "console/shown_safely.h"
#include "console/web/browser_console.h"
#include "console/web/browser_record.h"
#include "record/learner_session.h"
#include "wordfile/word_file.h"
#include "words/language_set.h"

// clang-format off
// The summary of the game is shown under "Play again".
EM_ASYNC_JS(void, kwAwaitPlayAgain, (const char* failure, const char* summary), {
    await Module.kwPage.gameOver(UTF8ToString(failure), UTF8ToString(summary));
});
// Whether the next game reviews the words missed before: the page's toggle, which ?review=1
// turns on as --review does in the terminal.
EM_JS(int, kwReviewWanted, (), {
    return Module.kwPage.reviewWanted() ? 1 : 0;
});
EM_JS(double, kwRandomSeed, (), {
    return Module.kwPage.randomSeed();
});
// The language menu: one "code<TAB>name" line per language set, the one in play, the code the
// address asked for when no set has it, and the letters of the set's keys from F1 on.
EM_JS(void, kwShowLanguages, (const char* sets, const char* chosen, const char* unknown,
                              const char* letters), {
    Module.kwPage.showLanguages(UTF8ToString(sets), UTF8ToString(chosen), UTF8ToString(unknown),
                                UTF8ToString(letters));
});
// A parameter of the page's address, in memory the caller frees, with its length in bytes:
// the address may hold any character, a zero among them. None when it is not given.
EM_JS(char*, kwAddressParameter, (const char* name, int* length), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const at = _malloc(size);
    if (!at) return 0;
    stringToUTF8(value, at, size);
    HEAP32[length >> 2] = size - 1;
    return at;
});
// The name of the list the next game plays, once the page has settled it (a linked list is
// fetched, a kept one read), in memory the caller frees; empty for the game's own words.
EM_ASYNC_JS(char*, kwListInPlay, (), {
    const text = await Module.kwPage.listInPlay();
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
// clang-format on

namespace {

std::string takeText(char* text) {
    std::string copy(text);
    std::free(text);
    return copy;
}

std::optional<std::string> addressParameter(const char* name) {
    int length = 0;
    char* value = kwAddressParameter(name, &length);
    if (!value) return std::nullopt;
    std::string text(value, static_cast<std::size_t>(length));
    std::free(value);
    return text;
}

// The language set the address names (?language=fr, as --language does in the terminal), or
// the default one, with the menu of every set shown.
kw::words::LanguageSet chooseLanguage() {
    const auto asked = addressParameter("language");
    const auto found = asked ? kw::words::languageSetByCode(*asked) : std::nullopt;
    const kw::words::LanguageSet chosen = found.value_or(kw::words::defaultLanguageSet());
    std::string sets;
    for (const auto& set : kw::words::languageSets())
        sets += std::string(set.code) + "\t" + std::string(set.name) + "\n";
    // The address is anyone's to write: what it asked for is shown with its controls and
    // direction marks escaped, and cut to a few dozen characters, as the word-file tool quotes.
    const std::string unknown =
        asked && !found ? kw::shownSafely(*asked, kw::words::kLongestQuote) : "";
    const std::span<const std::uint8_t> keys = chosen.specialKeyLetters;
    const std::string letters = kw::cp437::toUtf8(std::string(keys.begin(), keys.end()));
    kwShowLanguages(sets.c_str(), std::string(chosen.code).c_str(), unknown.c_str(),
                    letters.c_str());
    return chosen;
}

}  // namespace

// The game's own failures are caught in WiredGame::run; what else could leave main (an
// allocation that fails) aborts the module, which the page reports as it reports a crash.
int main() {  // NOLINT(bugprone-exception-escape)
    // The module has just been compiled and started, in one task with this call: the browser
    // gets its turn before the game sets up its first screen.
    kw::web::giveTurn();
    const kw::words::LanguageSet language = chooseLanguage();
    kw::web::setOwnListLanguage(language);
    const kw::words::WordFileChoice wordFile{language, std::string(language.wordFileName)};
    // The test hook shared with the terminal: ?clock= holds the time of day, ?seed= the seed.
    const auto hook = kw::app::readTestHook(addressParameter("clock"), addressParameter("seed"));

    kw::web::BrowserEvents events;
    kw::web::BrowserDisplay display;
    kw::web::BrowserSpeaker speaker;
    // Asks the page each time: its toggle may be turned while the game plays.
    kw::web::BrowserSpeech speech;
    kw::web::FetchedFiles files;
    const std::string languageCode(language.code);
    for (;;) {
        // The record is read before the first word, and each word is handed to it as it ends.
        kw::app::WiredGame::Choice wiring;
        wiring.wordFile = wordFile;
        wiring.realSeed = static_cast<std::uint64_t>(kwRandomSeed());
        wiring.listName = takeText(kwListInPlay());
        wiring.review = kwReviewWanted() ? kw::record::ReviewMode::on : kw::record::ReviewMode::off;
        wiring.store =
            std::make_unique<kw::web::BrowserRecord>(kw::web::BrowserRecord::open(languageCode));
        kw::app::WiredGame game(kw::app::EntryBackends{events, speaker, files, &display, &speech},
                                hook, std::move(wiring));
        // The menu and the record are set up in the task that started the game: the browser
        // gets another turn before the game's first screen.
        kw::web::giveTurn();
        const kw::app::GameEnd end = game.run();
        // A game left for the player's own list starts again at once.
        if (kw::web::takeRestartRequest()) continue;
        // The page is drawn when the game waits with no key to take; a key already waiting at
        // the closing screen ends the game before that, so its last screen is drawn here, under
        // Play again, as the terminal shows it before it ends.
        game.presentLastScreen();
        kw::web::settleRecordWrites();
        kwAwaitPlayAgain(end.failure.c_str(), game.summary().c_str());
    }
}

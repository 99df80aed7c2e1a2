#pragma once
// The languages the game can teach, as data: one row per language. Adding a language is adding
// a row; nothing else in the game names a language's letters or keys.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kw::words {

// The filler pool is always this long: the hidden row draws its non-word letters from it.
inline constexpr int kFillerPoolLength = 78;

// An upper-case letter and its lower-case partner, in CP437 codes.
struct CasePair {
    std::uint8_t upper = 0;
    std::uint8_t lower = 0;
};

struct LanguageSet {
    std::string_view code;          // as given to --language: "fr"
    char letter = '\0';             // the word file name's next-to-last character: 'F'
    std::string_view wordFileName;  // the language's own word file: "freneng.F2"
    std::string_view name;          // as the pages name it: "French"
    // The letters F1, F2 ... type, in CP437 codes; at most ten.
    std::span<const std::uint8_t> specialKeyLetters;
    // kFillerPoolLength CP437 codes: plain letters and the language's accented ones.
    std::span<const std::uint8_t> fillerPool;
    // The accented letters a typed key is folded between, beside A-Z and a-z; empty where the
    // folding is A-Z alone, and the expected letter's code then says which way to fold.
    std::span<const CasePair> accentedCasePairs;
    // The closing notice's last words, in CP437: "à bientôt!".
    std::string_view farewell;
};

// Every language, the default first.
std::span<const LanguageSet> languageSets();
const LanguageSet& defaultLanguageSet();
std::optional<LanguageSet> languageSetByCode(std::string_view code);
std::optional<LanguageSet> languageSetByLetter(char letter);

// The word file a game plays and the language it is played in: by default the default set's
// own file.
struct WordFileChoice {
    LanguageSet language = defaultLanguageSet();
    std::string wordFileName = std::string(language.wordFileName);
};

}  // namespace kw::words

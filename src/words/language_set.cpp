#include "words/language_set.h"

#include <array>

namespace kw::words {
namespace {

// F1 to F10 of the French key set: à â è é ê î ô û ç Ç.
constexpr std::array<std::uint8_t, 10> kFrenchKeyLetters{133, 131, 138, 130, 136,
                                                          140, 147, 150, 135, 128};

// The French filler pool: plain letters and the accented ones, about one in three accented,
// so that the accents of the word do not stand out among the fillers of the hidden row.
constexpr std::array<std::uint8_t, kFillerPoolLength> kFrenchFillerPool{
    133, 131, 101, 130, 138, 140, 111, 150, 110, 121, 97,  131, 98,  99,  100, 130,
    138, 102, 103, 104, 97,  101, 140, 111, 150, 121, 131, 130, 105, 147, 150, 135,
    128, 106, 107, 108, 97,  101, 105, 147, 117, 109, 110, 111, 147, 112, 113, 114,
    115, 116, 117, 133, 131, 101, 140, 147, 117, 121, 118, 119, 120, 121, 122, 133,
    101, 105, 111, 147, 117, 121, 133, 131, 130, 138, 140, 147, 135, 128};

constexpr std::array<LanguageSet, 1> kLanguageSets{{
    {"fr", 'F', "freneng.F2", "French", kFrenchKeyLetters, kFrenchFillerPool},
}};

}  // namespace

std::span<const LanguageSet> languageSets() { return kLanguageSets; }

const LanguageSet& defaultLanguageSet() { return kLanguageSets.front(); }

std::optional<LanguageSet> languageSetByCode(std::string_view code) {
    for (const LanguageSet& set : kLanguageSets)
        if (set.code == code) return set;
    return std::nullopt;
}

std::optional<LanguageSet> languageSetByLetter(char letter) {
    for (const LanguageSet& set : kLanguageSets)
        if (set.letter == letter) return set;
    return std::nullopt;
}

}  // namespace kw::words

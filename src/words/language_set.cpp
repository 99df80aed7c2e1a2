#include "words/language_set.h"

#include <array>

namespace kw::words {
namespace {

// Each filler pool is plain lower-case letters, every one of a to z at least once with the
// language's common ones more often, and the language's accented letters, about one pool
// letter in three. The hidden row cuts its filler runs from the pool, so a word's accented
// letters sit among fillers that are as often accented and do not give the word away. The
// accented letters are spread through the pool, so that most runs cut from it hold one.

// F1 to F10 of the French key set: à â è é ê î ô û ç Ç.
constexpr std::array<std::uint8_t, 10> kFrenchKeyLetters{133, 131, 138, 130, 136,
                                                         140, 147, 150, 135, 128};

// àâeéèîoûnyaâbcdéèfghaeîoûyâéiôûçÇjklaeiôumnoôpqrstuàâeîôuyvwxyzàeioôuyàâéèîôçÇ: 33 accented.
constexpr std::array<std::uint8_t, kFillerPoolLength> kFrenchFillerPool{
    133, 131, 101, 130, 138, 140, 111, 150, 110, 121, 97,  131, 98,  99,  100, 130,
    138, 102, 103, 104, 97,  101, 140, 111, 150, 121, 131, 130, 105, 147, 150, 135,
    128, 106, 107, 108, 97,  101, 105, 147, 117, 109, 110, 111, 147, 112, 113, 114,
    115, 116, 117, 133, 131, 101, 140, 147, 117, 121, 118, 119, 120, 121, 122, 133,
    101, 105, 111, 147, 117, 121, 133, 131, 130, 138, 140, 147, 135, 128};

// F1 to F8 of the Spanish key set: á é í ó ú ñ ü Ñ.
constexpr std::array<std::uint8_t, 8> kSpanishKeyLetters{160, 130, 161, 162, 163, 164, 129, 165};

// cpítjóveáufücúolñooáamítnárómwéruéisúoókdásdézxÑrlóaíanñblígnñyiéeáaeúhqóesüió: 28 accented,
// ó the most, as it is in the Spanish words; Ñ once, as Ç is in the French pool.
constexpr std::array<std::uint8_t, kFillerPoolLength> kSpanishFillerPool{
    99,  112, 161, 116, 106, 162, 118, 101, 160, 117, 102, 129, 99,  163, 111, 108,
    164, 111, 111, 160, 97,  109, 161, 116, 110, 160, 114, 162, 109, 119, 130, 114,
    117, 130, 105, 115, 163, 111, 162, 107, 100, 160, 115, 100, 130, 122, 120, 165,
    114, 108, 162, 97,  161, 97,  110, 164, 98,  108, 161, 103, 110, 164, 121, 105,
    130, 101, 160, 97,  101, 163, 104, 113, 162, 101, 115, 129, 105, 162};

// F1 to F7 of the German key set: ä ö ü ß Ä Ö Ü.
constexpr std::array<std::uint8_t, 7> kGermanKeyLetters{132, 148, 129, 225, 142, 153, 154};

// peäjväegäBeäwyäirüisätnÜuhöunüKlödmÄaoßlaßtbßrrüieöSnüzeöcsüchßnsÖqtüakäxGüfdö: 26 accented.
// German nouns keep their capital, so the pool holds capitals too, or a noun's first letter
// would stand out: 7 of the 78 (9%), near the share of capitals among the letters of the
// German list (1144 of 11659, 9.8%). They are S K G B, the commonest first letters of its
// nouns, and Ä Ö Ü, so that no key's letter is missing from the pool.
constexpr std::array<std::uint8_t, kFillerPoolLength> kGermanFillerPool{
    112, 101, 132, 106, 118, 132, 101, 103, 132, 66,  101, 132, 119, 121, 132, 105,
    114, 129, 105, 115, 132, 116, 110, 154, 117, 104, 148, 117, 110, 129, 75,  108,
    148, 100, 109, 142, 97,  111, 225, 108, 97,  225, 116, 98,  225, 114, 114, 129,
    105, 101, 148, 83,  110, 129, 122, 101, 148, 99,  115, 129, 99,  104, 225, 110,
    115, 153, 113, 116, 129, 97,  107, 132, 120, 71,  129, 102, 100, 148};

// German words may start with Ä, Ö or Ü, and a player types them in either case, as A to Z.
constexpr std::array<CasePair, 3> kGermanCasePairs{{{142, 132}, {153, 148}, {154, 129}}};

// F1 to F6 of the Italian key set: à è é ì ò ù.
constexpr std::array<std::uint8_t, 6> kItalianKeyLetters{133, 138, 130, 141, 149, 151};

// zdìlrédwètsàkùglùayècnùvjàbàsfàcnìeoùaòehòtaéuiéirìmòooèqtòaléeuòrèenèxiìioàpà: 28 accented.
constexpr std::array<std::uint8_t, kFillerPoolLength> kItalianFillerPool{
    122, 100, 141, 108, 114, 130, 100, 119, 138, 116, 115, 133, 107, 151, 103, 108,
    151, 97,  121, 138, 99,  110, 151, 118, 106, 133, 98,  133, 115, 102, 133, 99,
    110, 141, 101, 111, 151, 97,  149, 101, 104, 149, 116, 97,  130, 117, 105, 130,
    105, 114, 141, 109, 149, 111, 111, 138, 113, 116, 149, 97,  108, 130, 101, 117,
    149, 114, 138, 101, 110, 138, 120, 105, 141, 105, 111, 133, 112, 133};

// One row a language, its fields in the order of LanguageSet.
// clang-format off
constexpr std::array<LanguageSet, 4> kLanguageSets{{
    {"fr", 'F', "freneng.F2", "French", kFrenchKeyLetters, kFrenchFillerPool, {},
     "\x85 bient\x93t!"},  // à bientôt!
    {"es", 'S', "spaeng.S2", "Spanish", kSpanishKeyLetters, kSpanishFillerPool, {},
     "\xAD" "hasta pronto!"},  // ¡hasta pronto!
    {"de", 'G', "gereng.G2", "German", kGermanKeyLetters, kGermanFillerPool, kGermanCasePairs,
     "bis bald!"},
    {"it", 'I', "itaeng.I2", "Italian", kItalianKeyLetters, kItalianFillerPool, {}, "a presto!"},
}};
// clang-format on

}  // namespace

std::span<const LanguageSet> languageSets() {
    return kLanguageSets;
}

const LanguageSet& defaultLanguageSet() {
    return kLanguageSets.front();
}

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

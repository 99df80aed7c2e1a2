#include "words/language_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "words/letter_case.h"

namespace kw::words {
namespace {

TEST(LanguageSet, FrenchIsTheDefaultAndFoundByCodeAndByLetter) {
    const LanguageSet& french = defaultLanguageSet();
    EXPECT_EQ(french.code, "fr");
    EXPECT_EQ(french.wordFileName, "freneng.F2");
    // The file name carries the set's letter just before the format digit.
    EXPECT_EQ(french.wordFileName[french.wordFileName.size() - 2], french.letter);

    const auto byCode = languageSetByCode("fr");
    const auto byLetter = languageSetByLetter('F');
    ASSERT_TRUE(byCode && byLetter);
    EXPECT_EQ(byCode->name, "French");
    EXPECT_EQ(byLetter->code, "fr");
}

TEST(LanguageSet, UnknownCodesAndLettersAreNotFound) {
    for (const char* code : {"", "FR", "f", "fr ", "xx", "en"})
        EXPECT_FALSE(languageSetByCode(code)) << code;
    for (const char letter : {'f', 'X', '\0', '2', 's', 'E'})
        EXPECT_FALSE(languageSetByLetter(letter)) << letter;
}

// Each language's row: its file, its letter in the file's name, its keys from F1 on.
TEST(LanguageSet, EachLanguageHasItsFileLetterAndKeys) {
    const struct {
        const char* code;
        const char* name;
        const char* wordFile;
        char letter;
        std::string keys;  // UTF-8, F1 on
        const char* farewell;
    } cases[] = {
        {"fr", "French", "freneng.F2", 'F', "àâèéêîôûçÇ", "à bientôt!"},
        {"es", "Spanish", "spaeng.S2", 'S', "áéíóúñüÑ", "¡hasta pronto!"},
        {"de", "German", "gereng.G2", 'G', "äöüßÄÖÜ", "bis bald!"},
        {"it", "Italian", "itaeng.I2", 'I', "àèéìòù", "a presto!"},
    };
    ASSERT_EQ(languageSets().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto byLetter = languageSetByLetter(c.letter);
        ASSERT_TRUE(byLetter);
        EXPECT_EQ(byLetter->code, c.code);
        EXPECT_EQ(byLetter->name, c.name);
        EXPECT_EQ(byLetter->wordFileName, c.wordFile);
        EXPECT_EQ(byLetter->wordFileName.substr(byLetter->wordFileName.size() - 2),
                  std::string(1, c.letter) + "2");
        const std::string keys(byLetter->specialKeyLetters.begin(),
                               byLetter->specialKeyLetters.end());
        EXPECT_EQ(cp437::toUtf8(keys), c.keys);
        EXPECT_EQ(cp437::toUtf8(byLetter->farewell), c.farewell);
    }
}

// A pool holds plain small letters, every one of a to z, and the language's accented letters,
// each of them, about one in three, so that the accents of a word do not stand out. German
// nouns keep their capital, so the German pool holds capitals near their share of its list.
TEST(LanguageSet, EachPoolHoldsPlainAndAccentedLettersInTheirShare) {
    for (const LanguageSet& set : languageSets()) {
        SCOPED_TRACE(std::string(set.name));
        ASSERT_EQ(set.fillerPool.size(), static_cast<std::size_t>(kFillerPoolLength));
        const auto in = [](auto& letters, std::uint8_t c) {
            return std::find(letters.begin(), letters.end(), c) != letters.end();
        };
        const bool german = set.code == "de";
        int accented = 0;
        int capitals = 0;
        for (const std::uint8_t c : set.fillerPool) {
            const bool plain = c >= 'a' && c <= 'z';
            const bool plainCapital = c >= 'A' && c <= 'Z';
            EXPECT_TRUE(plain || in(set.specialKeyLetters, c) || (german && plainCapital))
                << int{c};
            if (c > 127) ++accented;
            if (plainCapital || LetterCase(set.accentedCasePairs).toLower(static_cast<char>(c)) !=
                                    static_cast<char>(c))
                ++capitals;
        }
        for (char c = 'a'; c <= 'z'; ++c)
            EXPECT_TRUE(in(set.fillerPool, static_cast<std::uint8_t>(c))) << c;
        // The French pool has always lacked ê (136), and French plays as it always has.
        for (const std::uint8_t k : set.specialKeyLetters)
            EXPECT_TRUE(in(set.fillerPool, k) || (set.code == "fr" && k == 136)) << int{k};
        EXPECT_GE(accented, kFillerPoolLength / 4);
        EXPECT_LE(accented, kFillerPoolLength / 2);
        if (german) {
            EXPECT_GE(capitals, 5);  // the German list's letters are 9.8% capitals: 7.7 of 78
            EXPECT_LE(capitals, 9);
        } else {
            EXPECT_EQ(capitals, 0);
        }
    }
}

TEST(LanguageSet, EverySetHasAtMostTenKeysAndUniqueNames) {
    const auto sets = languageSets();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        EXPECT_GE(sets[i].specialKeyLetters.size(), 1u);
        EXPECT_LE(sets[i].specialKeyLetters.size(), 10u);
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            EXPECT_NE(sets[i].code, sets[j].code);
            EXPECT_NE(sets[i].letter, sets[j].letter);
            EXPECT_NE(sets[i].name, sets[j].name);
        }
    }
}

}  // namespace
}  // namespace kw::words

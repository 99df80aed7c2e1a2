#include "words/language_set.h"

#include <gtest/gtest.h>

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
    for (const char* code : {"", "FR", "f", "fr ", "xx"}) EXPECT_FALSE(languageSetByCode(code)) << code;
    for (const char letter : {'f', 'X', '\0', '2'}) EXPECT_FALSE(languageSetByLetter(letter)) << letter;
}

TEST(LanguageSet, EverySetHasAFullPoolAtMostTenKeysAndUniqueNames) {
    const auto sets = languageSets();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(sets[i].fillerPool.size(), static_cast<std::size_t>(kFillerPoolLength));
        EXPECT_GE(sets[i].specialKeyLetters.size(), 1u);
        EXPECT_LE(sets[i].specialKeyLetters.size(), 10u);
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            EXPECT_NE(sets[i].code, sets[j].code);
            EXPECT_NE(sets[i].letter, sets[j].letter);
        }
    }
}

}  // namespace
}  // namespace kw::words

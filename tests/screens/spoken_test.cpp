// What the game says to a screen reader: one case per kind of sentence, in the languages whose
// letters the code page holds apart from ASCII, from the values the pages show.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "play/round.h"
#include "play/spoken_play.h"
#include "screens/spoken_pages.h"
#include "words/language_set.h"
#include "words/letter_case.h"

namespace kw {
namespace {

using Voice = Announcement::Voice;
using Parts = std::vector<Announcement::Part>;

// Expected text is written in UTF-8, although the words and keys fed to the game are CP437 bytes,
// so each match also checks the conversion.
Announcement::Part en(std::string text) {
    return {std::move(text), Voice::english};
}
// The split into voices is part of what is compared: a letter or word of the game language must
// arrive as a part of its own, with the English around it in separate parts.
Announcement::Part game(std::string text) {
    return {std::move(text), Voice::gameLanguage};
}

words::LanguageSet language(const char* code) {
    return words::languageSetByCode(code).value();
}

// Builds the function-key table from a language's own letters, so the page sentences are tested
// with the same letters the language set holds.
SpecialKeys keysOf(const words::LanguageSet& set) {
    SpecialKeys keys;
    keys.specialKeyCount = static_cast<int>(set.specialKeyLetters.size());
    // Key texts count from 1 and the letters from 0: for French, k = 1 takes letter 0, which is
    // F1's "à". Each text is a single CP437 byte.
    for (int k = 1; k <= keys.specialKeyCount; ++k)
        keys.specialKeyText[k] = std::string(1, static_cast<char>(set.specialKeyLetters[k - 1]));
    return keys;
}

// A round of the word in the given language's folding, its hidden row holding a filler or two.
Round roundOf(const std::string& word, const std::string& hiddenRow, const char* code = "fr") {
    // The size in bytes serves as the letter count because CP437 gives each letter one byte:
    // "\x82l\x8Ave" counts 5, whereas its UTF-8 form would count 7.
    return Round(word, hiddenRow, static_cast<int>(word.size()),
                 words::LetterCase(language(code).accentedCasePairs));
}

// Types the keys into the round; what the last one says.
std::optional<Announcement> afterKeys(Round& round, const std::string& keys) {
    // Stays empty when no key is typed, or when the last key has nothing to say.
    std::optional<Announcement> said;
    for (const char c : keys) {
        // Each key overwrites the sentence before it, but the round keeps the effect of them all.
        // The cast keeps bytes from 0x80 up positive where char is signed: "\x82" goes in as 130,
        // not -126.
        said = spoken::judgedKey(round.judge(Key::character(static_cast<std::uint8_t>(c))), round);
    }
    return said;
}

TEST(Spoken, PagesSayWhatTheyShow) {
    // Left as constructed, with no key text filled in, to get the "none" sentence.
    SpecialKeys none;
    const struct {
        const char* what;
        // The sentences are made while the table is being built, so every call has run before the
        // first comparison.
        Announcement said;
        Parts want;
    } cases[] = {
        {"a new word", spoken::newWord(6, "house"), {en("New word: 6 letters. Clue: house.")}},
        {"a clue in CP437",
         spoken::newWord(5, "na\x8Bve"),
         {en("New word: 5 letters. Clue: naïve.")}},
        {"the first help page", spoken::helpPage(1, 2), {en("Help, page 1 of 2. PgUp for more.")}},
        {"the last help page",
         spoken::helpPage(2, 2),
         {en("Help, page 2 of 2. PgUp to go back to the word.")}},
        {"French special letters",
         spoken::specialPage(keysOf(language("fr"))),
         {en("Special characters: F1 "),
          game("à"),
          en(", F2 "),
          game("â"),
          en(", F3 "),
          game("è"),
          en(", F4 "),
          game("é"),
          en(", F5 "),
          game("ê"),
          en(", F6 "),
          game("î"),
          en(", F7 "),
          game("ô"),
          en(", F8 "),
          game("û"),
          en(", F9 "),
          game("ç"),
          en(", F10 "),
          game("Ç"),
          en(". PgDn to return.")}},
        {"German special letters",
         spoken::specialPage(keysOf(language("de"))),
         {en("Special characters: F1 "), game("ä"), en(", F2 "), game("ö"), en(", F3 "), game("ü"),
          en(", F4 "), game("ß"), en(", F5 "), game("Ä"), en(", F6 "), game("Ö"), en(", F7 "),
          game("Ü"), en(". PgDn to return.")}},
        {"no special letters",
         spoken::specialPage(none),
         {en("Special characters: none. PgDn to return.")}},
        {"the closing screen",
         spoken::closing(75.0f),
         {en("Game over. GAME% 75.0. Press any key to end.")}},
        {"the closing screen before any word ended",
         spoken::closing(0.0f),
         {en("Game over. GAME% 0.0. Press any key to end.")}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.said.parts, c.want) << c.what;
}

// WORD% falls by one letter's share for a miss and for a letter out of turn alike: with the 6
// letters of "maison", one error leaves 5/6, said as 83.3, and two leave 4/6, said as 66.7.
TEST(Spoken, EachJudgedKeySaysItsVerdictAndTheNumbersOnThePage) {
    const struct {
        const char* what;
        // CP437 bytes. Where "\xE1" comes before an "e" the literal is split, since the hex escape
        // would otherwise take the "e" as another digit.
        std::string word;
        // Must hold the word's letters in order among the fillers: "qmaxisoyn" hides "maison"
        // behind q, x and y.
        std::string hiddenRow;
        const char* language;
        // All are typed, but only the last one's sentence is compared. In "xs" the x is a miss
        // first, so the s out of turn is the second error.
        std::string keys;
        Parts want;
    } cases[] = {
        {"correct",
         "maison",
         "qmaxisoyn",
         "fr",
         "ma",
         {en("Correct: "), game("a"), en(". 2 of 6 letters.")}},
        {"a miss",
         "maison",
         "qmaxisoyn",
         "fr",
         "x",
         {en("Miss: "), game("x"), en(". WORD% 83.3.")}},
        {"out of turn",
         "maison",
         "qmaxisoyn",
         "fr",
         "xs",
         {en("Out of turn: "), game("s"), en(". WORD% 66.7.")}},
        {"an illegal entry leaves WORD% alone",
         "maison",
         "qmaxisoyn",
         "fr",
         "7",
         {en("Illegal entry: "), game("7"), en(".")}},
        {"a blank is said by name",
         "maison",
         "qmaxisoyn",
         "fr",
         " ",
         {en("Illegal entry: space.")}},
        {"Enter is said by name", "maison", "qmaxisoyn", "fr", "\r", {en("Illegal entry: Enter.")}},
        {"a blank of the word",
         "la mer",
         "lak mezr",
         "fr",
         "la ",
         {en("Correct: space. 3 of 6 letters.")}},
        {"an accented letter, in UTF-8",
         "\x82l\x8Ave",
         "x\x82l\x8Avey",
         "fr",
         "\x82",
         {en("Correct: "), game("é"), en(". 1 of 5 letters.")}},
        {"the letter as folded to the word's case",
         "Haus",
         "xHaqus",
         "de",
         "h",
         {en("Correct: "), game("H"), en(". 1 of 4 letters.")}},
        {"a German miss folded too",
         "Stra\xE1"
         "e",
         "xStr\x84\x61\xE1"
         "e",
         "de",
         "Str\x8E",
         {en("Miss: "), game("ä"), en(". WORD% 83.3.")}},
        {"a Spanish letter",
         "ni\xA4o",
         "ni\xA4zo",
         "es",
         "ni\xA4",
         {en("Correct: "), game("ñ"), en(". 3 of 4 letters.")}},
    };
    for (const auto& c : cases) {
        // A new round for each case, so that errors and placed letters do not carry over to the
        // next.
        Round round = roundOf(c.word, c.hiddenRow, c.language);
        const auto said = afterKeys(round, c.keys);
        // Stops the test here, because reading the parts of an empty optional below would be
        // undefined.
        ASSERT_TRUE(said.has_value()) << c.what;
        EXPECT_EQ(said->parts, c.want) << c.what;
    }
    // A key refused with a tone alone shows nothing, and says nothing.
    Round round = roundOf("maison", "qmaxisoyn");
    EXPECT_FALSE(afterKeys(round, "\b").has_value());
}

TEST(Spoken, TheEndOfAWordSaysTheWordAndTheNextGameScore) {
    Round solved = roundOf("ma\x8Bs", "xma\x8Bsy");
    // What the keys say is dropped; they only bring the round to its end, which wordEnd then
    // reports.
    afterKeys(solved, "ma\x8Bs");
    // The score is handed in unrounded and said to one decimal: 91.66667 becomes 91.7. A solved
    // word is followed by its clue, a lost one is not.
    EXPECT_EQ(spoken::wordEnd(solved, "corn", 91.66667f).parts,
              (Parts{en("Solved: "), game("maïs"), en(", corn. GAME% 91.7.")}));

    Round lost = roundOf("chat", "cxhayt");
    // The x is in the hidden row but not in the word, so each is a miss, and four misses use up a
    // word of four letters.
    afterKeys(lost, "xxxx");
    // The sentence depends on the outcome, so a round still open would make the comparison below
    // meaningless.
    ASSERT_EQ(lost.outcome(), RoundOutcome::lost);
    EXPECT_EQ(spoken::wordEnd(lost, "cat", 45.83333f).parts,
              (Parts{en("Lost: the word was "), game("chat"), en(". GAME% 45.8.")}));
}

}  // namespace
}  // namespace kw

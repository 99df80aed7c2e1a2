// The round alone: what each key means for the word, WORD% after each miss, and the end.
#include "play/round.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "words/language_set.h"

namespace kw {
namespace {

// The tests compare verdicts through these texts, so a failure prints words instead of numbers.
// Two verdicts sharing a text would compare as equal, so each needs its own.
const char* name(Verdict v) {
    switch (v) {
        case Verdict::correct:
            return "correct";
        case Verdict::wrong:
            return "wrong";
        case Verdict::outOfTurn:
            return "out of turn";
        case Verdict::illegalEntry:
            return "illegal entry";
        case Verdict::rejected:
            return "rejected";
    }
    // Reached only by a value without a case above. Two such values would both give "?" and pass
    // as equal, so a new verdict needs its own case.
    return "?";
}

// c at 2, h at 4, a at 6, t at 8; b at 3, 7 and 11.
const std::string kChatRow = "kcbhmabtnpbqgrws";

TEST(Round, VerdictOfEachKindOfKey) {
    struct Case {
        const char* name;
        std::string word;
        // Positions count from 1 in this row: in kChatRow the k is at 1 and the c at 2. That
        // leaves 0 free to mean that no letter dropped.
        std::string hiddenRow;
        std::string before;  // typed first, each judged
        Key key;
        Verdict verdict;
        // The letter as the judgement reports it, which need not be the key typed: 'C' typed for
        // "chat" gives 'c', and 'c' typed for "CHAT" gives 'C'. A rejected key gives '\0'.
        char letter;
        int position;
        // Filled only for a wrong letter, with every place it has in the row. A letter out of turn
        // also costs a miss but leaves this empty.
        std::vector<int> wrongPositions;
        // The total of the round after the key. Wrong and out-of-turn keys add one; illegal
        // entries and rejected keys add nothing.
        int misses;
    };
    // The repeated-letter case shows that a drop is sought to the right of the one before: in
    // "xpyazpwaqrstuvwn" the first p and a take 2 and 4, so the second p lands on 6 and not on 2
    // again. In the "e-mail" case the expected '-' makes q fold to 'Q', which the row lacks
    // although it holds a 'q', hence an illegal entry and no miss.
    const Case cases[] = {
        // Letters of the word.
        {"expected letter",
         "chat",
         kChatRow,
         "",
         Key::character('c'),
         Verdict::correct,
         'c',
         2,
         {},
         0},
        {"expected letter, other case",
         "chat",
         kChatRow,
         "",
         Key::character('C'),
         Verdict::correct,
         'c',
         2,
         {},
         0},
        {"upper-case word, lower-case key",
         "CHAT",
         "kCbHmAbTnpbqgrws",
         "",
         Key::character('c'),
         Verdict::correct,
         'C',
         2,
         {},
         0},
        {"second letter",
         "chat",
         kChatRow,
         "c",
         Key::character('h'),
         Verdict::correct,
         'h',
         4,
         {},
         0},
        {"letter of the word out of turn",
         "chat",
         kChatRow,
         "",
         Key::character('h'),
         Verdict::outOfTurn,
         'h',
         0,
         {},
         1},
        {"filler equal to the expected letter takes the drop",
         "chat",
         "kcchmabtnpbqgrws",
         "c",
         Key::character('h'),
         Verdict::correct,
         'h',
         4,
         {},
         0},
        {"repeated letter drops further right",
         "papa",
         "xpyazpwaqrstuvwn",
         "pa",
         Key::character('p'),
         Verdict::correct,
         'p',
         6,
         {},
         0},
        {"blank of the word",
         "a b",
         "qrstauvw xyzbcdf",
         "a",
         Key::character(' '),
         Verdict::correct,
         ' ',
         9,
         {},
         0},
        // Letters of the row the word lacks.
        {"wrong letter, every place",
         "chat",
         kChatRow,
         "",
         Key::character('b'),
         Verdict::wrong,
         'b',
         0,
         {3, 7, 11},
         1},
        {"wrong letter, other case folded",
         "chat",
         kChatRow,
         "",
         Key::character('B'),
         Verdict::wrong,
         'b',
         0,
         {3, 7, 11},
         1},
        // Characters the row lacks: no miss.
        {"digit", "chat", kChatRow, "", Key::character('7'), Verdict::illegalEntry, '7', 0, {}, 0},
        {"blank", "chat", kChatRow, "", Key::character(' '), Verdict::illegalEntry, ' ', 0, {}, 0},
        {"Enter",
         "chat",
         kChatRow,
         "",
         Key::character('\r'),
         Verdict::illegalEntry,
         '\r',
         0,
         {},
         0},
        {"accented letter",
         "chat",
         kChatRow,
         "",
         Key::character(0x82),
         Verdict::illegalEntry,
         '\x82',
         0,
         {},
         0},
        {"non-letter expected folds the key up",
         "e-mail",
         "ke-qmbaiylpzrsxt",
         "e",
         Key::character('q'),
         Verdict::illegalEntry,
         'Q',
         0,
         {},
         0},
        // Keys that are no character for the word.
        {"Backspace", "chat", kChatRow, "", Key::character(8), Verdict::rejected, '\0', 0, {}, 0},
        {"Tab", "chat", kChatRow, "", Key::character(9), Verdict::rejected, '\0', 0, {}, 0},
        {"extended key",
         "chat",
         kChatRow,
         "",
         Key::extended(scan::kUp),
         Verdict::rejected,
         '\0',
         0,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new round for each case, so that letters placed and misses counted do not carry over.
        Round round(c.word, c.hiddenRow, static_cast<int>(c.word.size()));
        for (char k : c.before) round.judge(Key::character(static_cast<std::uint8_t>(k)));
        const Judgement j = round.judge(c.key);
        // Compares the characters of the two texts; EXPECT_EQ would compare the pointers.
        EXPECT_STREQ(name(j.verdict), name(c.verdict));
        EXPECT_EQ(j.letter, c.letter);
        EXPECT_EQ(j.position, c.position);
        EXPECT_EQ(j.wrongPositions, c.wrongPositions);
        EXPECT_EQ(round.missCount(), c.misses);
    }
}

TEST(Round, WordScoreIsExactInSinglePrecisionAndZeroLosesTheWord) {
    // Each step rounded to single precision, so that the n-th miss of n letters gives 0 exactly.
    for (int n = 1; n <= 8; ++n) {
        // The first n letters of a to h, so z is never a letter of the word.
        const std::string word = std::string("abcdefgh").substr(0, n);
        // The row is filled up to 16 characters with z: for n = 3 it is "abc" and thirteen z's.
        // Every z typed is therefore in the row but not in the word, which makes it a miss.
        Round round(word, word + std::string(16 - n, 'z'), n);
        for (int k = 1; k <= n; ++k) {
            const Judgement j = round.judge(Key::character('z'));
            // The division comes before the multiplication, each result held in a float, because
            // the comparison below has no tolerance and another order could round differently. For
            // n = 4 and k = 1 this gives 0.25, then 25, so WORD% is 75; for k = n the quotient is
            // exactly 1 and the score exactly 0.
            float q = static_cast<float>(k) / static_cast<float>(n);
            q = q * 100.0f;
            EXPECT_EQ(j.wordScore, 100.0f - q) << n << " letters, " << k << " misses";
            EXPECT_EQ(j.outcome, k == n ? RoundOutcome::lost : RoundOutcome::playing)
                << n << ", " << k;
        }
    }
    // An illegal entry leaves WORD% as it was.
    Round round("chat", kChatRow, 4);
    round.judge(Key::character('b'));
    // The one miss out of four letters has already taken 25 off. The 7 is not in the row, so its
    // judgement still carries the 75.
    EXPECT_EQ(round.judge(Key::character('7')).wordScore, 75.0f);
}

TEST(Round, PlacedLettersAndTheEndOfTheWord) {
    struct Case {
        const char* name;
        std::string word;
        std::string hiddenRow;
        std::string keys;
        // Spelled as in the word, not as typed: the keys "eve" leave "Eve".
        std::string placed;
        std::vector<int> positions;
        RoundOutcome outcome;
    };
    // A miss does not move the expected letter on: with "cbh" the h still drops on 4 after the b.
    // In "cbbbb" the c costs nothing and the four b's use up the four misses of a four-letter
    // word.
    const Case cases[] = {
        {"nothing typed", "chat", kChatRow, "", "", {}, RoundOutcome::playing},
        {"a miss between letters", "chat", kChatRow, "cbh", "ch", {2, 4}, RoundOutcome::playing},
        {"every letter", "chat", kChatRow, "chat", "chat", {2, 4, 6, 8}, RoundOutcome::solved},
        {"both cases of a letter",
         "Eve",
         "qrstEabcvdfgehij",
         "eve",
         "Eve",
         {5, 9, 13},
         RoundOutcome::solved},
        {"a blank inside",
         "a b",
         "qrstauvw xyzbcdf",
         "a b",
         "a b",
         {5, 9, 13},
         RoundOutcome::solved},
        {"a control code inside",
         "c\rt",
         "qrstcuvw\rxyztbcd",
         "c\rt",
         "c\rt",
         {5, 9, 13},
         RoundOutcome::solved},
        {"lost at the fourth miss", "chat", kChatRow, "cbbbb", "c", {2}, RoundOutcome::lost},
        // A row that lacks the letter (never composed so): the drop lands on position 0 and
        // does not count.
        {"row lacking the letter",
         "chat",
         "kcbqmabtnpbqgrws",
         "ch",
         "c",
         {2},
         RoundOutcome::playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Round round(c.word, c.hiddenRow, static_cast<int>(c.word.size()));
        for (char k : c.keys) round.judge(Key::character(static_cast<std::uint8_t>(k)));
        EXPECT_EQ(round.placedLetters(), c.placed);
        EXPECT_EQ(round.placedPositions(), c.positions);
        EXPECT_EQ(round.outcome(), c.outcome);
    }
}

// Turns a literal into CP437, where each character is one byte, so that sizes and positions count
// letters: "Öl" is three bytes in UTF-8 but two here.
std::string fromUtf8(const std::string& text) {
    const std::optional<std::string> cp437Text = cp437::fromUtf8(text);
    // EXPECT rather than ASSERT, since the fatal macros return without a value and cannot be used
    // in a function that returns one. The test goes on with an empty string.
    EXPECT_TRUE(cp437Text) << text;
    return cp437Text ? *cp437Text : std::string();
}

// Each language folds a typed key by its own pairs of letters: German nouns, with their
// capital and their umlauts, are solved typed in either case; French folds A to Z only.
TEST(Round, EachLanguageFoldsByItsOwnPairsOfLetters) {
    struct Case {
        const char* name;
        const char* language;
        std::string word;       // UTF-8
        std::string hiddenRow;  // UTF-8
        std::string keys;       // UTF-8, each judged
        std::string placed;     // UTF-8
        // Checked for the last key alone; the effect of the earlier ones shows in the letters
        // placed.
        Verdict lastVerdict;
    };
    // An accented capital that its language does not fold is judged as it stands, so the row
    // decides: É is missing from the row of "Noé" and is an illegal entry, while Ç and Ñ are
    // fillers in theirs and count as wrong.
    const Case cases[] = {
        {"German noun as written", "de", "Öl", "xÖyzlqrstuvwabcd", "Öl", "Öl", Verdict::correct},
        {"German noun in small letters", "de", "Öl", "xÖyzlqrstuvwabcd", "öl", "Öl",
         Verdict::correct},
        {"German noun in capitals", "de", "Übung", "Üxbyuznqgrstuvwa", "ÜBUNG", "Übung",
         Verdict::correct},
        {"German small umlaut typed as a capital", "de", "Bär", "xBqäyrzstuvwabcd", "bÄR", "Bär",
         Verdict::correct},
        {"German ß in a capitalised word", "de", "Straße", "SxtyrzaqßpeStuvw", "sTRAßE", "Straße",
         Verdict::correct},
        // A capital filler folds to its small letter, which this row lacks.
        {"German capital filler, small letter missing", "de", "Haus", "HxKyazuqsrtvwbcd", "hK", "H",
         Verdict::illegalEntry},
        {"German capital filler, small letter in the row", "de", "Haus", "HxKyazuqsrtvwbck", "hK",
         "H", Verdict::wrong},
        {"French keeps its folding: A to Z", "fr", "Noé", "xNyozéqrstuvwabc", "nOÉ", "No",
         Verdict::illegalEntry},
        {"French keeps its folding: no accented pair", "fr", "ça", "xçyazqrstuvwÇbcd", "Ç", "",
         Verdict::wrong},
        {"Spanish keeps A to Z alone", "es", "niño", "xnyizñqoÑrstuvwa", "NIÑ", "ni",
         Verdict::wrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto language = words::languageSetByCode(c.language);
        // Fatal, because the language is dereferenced below; an unknown code ends the whole test,
        // later cases included.
        ASSERT_TRUE(language);
        const std::string word = fromUtf8(c.word);
        // The length comes from the converted word: "Straße" has six letters but seven bytes in
        // UTF-8.
        Round round(word, fromUtf8(c.hiddenRow), static_cast<int>(word.size()),
                    words::LetterCase(language->accentedCasePairs));
        Judgement last;
        // The converted string is a temporary that the loop keeps alive until it ends. The cast to
        // an unsigned byte matters here, as accented letters lie above 127 and would be negative
        // where char is signed.
        for (char k : fromUtf8(c.keys))
            last = round.judge(Key::character(static_cast<std::uint8_t>(k)));
        // Converted back to UTF-8 to match the literal, which also keeps a failure message
        // readable.
        EXPECT_EQ(cp437::toUtf8(round.placedLetters()), c.placed);
        EXPECT_STREQ(name(last.verdict), name(c.lastVerdict));
    }
}

}  // namespace
}  // namespace kw

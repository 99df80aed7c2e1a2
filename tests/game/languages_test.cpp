// Each language's game: the keys start-up gives it, the pages that name it and list its keys,
// and its accented words played with those keys and typed directly.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/glyphs.h"
#include "screens/closing_screen.h"
#include "support/harness.h"
#include "words/language_set.h"

namespace kw {
namespace {

using testing::GameHarness;
using testing::WordEntry;

const std::string kEsc = "\x1b";
const std::string kLeave = "q";

std::string cp437Text(const std::string& utf8) {
    const std::optional<std::string> text = cp437::fromUtf8(utf8);
    EXPECT_TRUE(text) << utf8;
    return text ? *text : std::string();
}

std::string functionKey(int k) {
    return extendedKey(static_cast<std::uint8_t>(scan::kF1 + k - 1));
}

struct LanguageCase {
    const char* code;
    const char* name;
    std::string keys;  // UTF-8, the letters of F1 on
    WordEntry word;    // a word with the language's accents
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

const LanguageCase kLanguages[] = {
    {"fr", "French", "àâèéêîôûçÇ", {"façade", "front"}},
    {"es", "Spanish", "áéíóúñüÑ", {"pingüino", "penguin"}},
    {"de", "German", "äöüßÄÖÜ", {"Äpfel", "apples"}},
    {"it", "Italian", "àèéìòù", {"perché", "why"}},
};

class EachLanguage : public ::testing::TestWithParam<LanguageCase> {
protected:
    const words::LanguageSet& language() const {
        language_ = words::languageSetByCode(GetParam().code);
        EXPECT_TRUE(language_);
        return *language_;
    }
    std::vector<std::string> keyLetters() const {
        std::vector<std::string> letters;
        for (const char c : cp437Text(GetParam().keys)) letters.emplace_back(1, c);
        return letters;
    }

private:
    mutable std::optional<words::LanguageSet> language_;
};

// Start-up empties every function key and gives F1 to Fn the language's letters; the special
// page lists those n keys in a frame of n lines, and the help page names the language.
TEST_P(EachLanguage, StartUpGivesItsKeysAndItsPagesListAndNameThem) {
    const LanguageCase& c = GetParam();
    GameHarness h({c.word}, true, language());
    for (int k = 1; k <= 10; ++k) h.console.assignSoftKey(k, "left over");
    ASSERT_FALSE(h.game.start());

    const std::vector<std::string> letters = keyLetters();
    const int n = static_cast<int>(letters.size());
    EXPECT_EQ(h.game.specialKeys().specialKeyCount, n);
    EXPECT_EQ(h.game.language().languageLetter, std::string(1, language().letter));
    EXPECT_EQ(h.game.language().wordFileName, language().wordFileName);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("F" + std::to_string(k));
        const std::string letter = k <= n ? letters[k - 1] : "";
        EXPECT_EQ(h.console.keys().softKey(k), letter);
        EXPECT_EQ(h.game.specialKeys().specialKeyText[k], letter);
        h.console.keys().push(functionKey(k));
        EXPECT_EQ(h.console.pollKey().pcForm(), k <= n ? letter : functionKey(k));
    }

    // The frame from row 7 to row n + 8, the lines of F1 to Fn inside it, nothing below.
    const TextScreen& screen = h.console.screen();
    const auto code = [&screen](int row, int column) { return screen.cell(4, row, column).code; };
    EXPECT_EQ(code(7, 14), static_cast<std::uint8_t>(glyph::kDoubleTopLeft));
    EXPECT_EQ(code(n + 8, 14), static_cast<std::uint8_t>(glyph::kDoubleBottomLeft));
    EXPECT_EQ(code(n + 8, 26), static_cast<std::uint8_t>(glyph::kDoubleBottomRight));
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        EXPECT_EQ(code(k + 7, 14), static_cast<std::uint8_t>(glyph::kDoubleVertical));
        EXPECT_EQ(code(k + 7, 26), static_cast<std::uint8_t>(glyph::kDoubleVertical));
        const std::string line = "F" + std::to_string(k) + " = " + cp437::toUtf8(letters[k - 1]);
        EXPECT_TRUE(h.row(4, k + 7).starts_with(std::string(13, ' ') + "║  " + line))
            << h.row(4, k + 7);
    }
    for (int row = n + 9; row <= 22; ++row) EXPECT_EQ(code(row, 14), ' ') << row;

    // The longer name still leaves the next text to its own row.
    const std::string line = "some " + std::string(c.name) + " words. To see these";
    EXPECT_EQ(h.row(3, 21), line + std::string(40 - line.size(), ' '));
    EXPECT_EQ(h.row(3, 22), "characters, press the PgDn key, and use ");
}

// A word with the language's accents, solved once with the function keys and once typing its
// letters directly; a function key past the language's last gives the rejected-key tone and
// costs nothing; Esc shows the farewell titled with the language, centred.
TEST_P(EachLanguage, ItsAccentedWordIsSolvedByFunctionKeysAndByTyping) {
    const LanguageCase& c = GetParam();
    GameHarness h({c.word}, true, language());
    const std::vector<std::string> letters = keyLetters();
    const int n = static_cast<int>(letters.size());

    for (const char letter : cp437Text(c.word.word)) {
        std::string key(1, letter);
        for (int k = 1; k <= n; ++k)
            if (letters[k - 1] == key) key = functionKey(k);
        h.events.keyWhenIdle(key);
    }
    h.events.typeWhenIdle(cp437Text(c.word.word));
    for (int k = n + 1; k <= 10; ++k) h.events.keyWhenIdle(functionKey(k));
    h.events.keyWhenIdle(kEsc);
    h.events.keyWhenIdle(kLeave);

    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.game.wordsPlayed(), 3);
    EXPECT_EQ(h.game.scoreTotal(), 200.0f);
    int rejectedTones = 0;
    for (const SoundEvent& s : h.sound.events)
        if (s.frequencyHz == 3000 && s.durationSeconds < 3 / 18.2) ++rejectedTones;
    EXPECT_EQ(rejectedTones, 10 - n);

    const std::string title = " KALDERWINKLE - " + std::string(c.name) + " ";
    const int column = closing::centredColumn(static_cast<int>(title.size()));
    EXPECT_EQ(cp437::fromUtf8(h.row(1, 2)).value_or("").substr(column - 1, title.size()), title);
}

INSTANTIATE_TEST_SUITE_P(Languages, EachLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& test) { return std::string(test.param.name); });

// A German noun is solved typed in small letters or in capitals, its umlaut and its ß included.
TEST(GermanGame, ANounIsSolvedTypedInEitherCase) {
    const struct {
        const char* word;
        const char* typed;
    } cases[] = {
        {"Größe", "größe"}, {"Größe", "GRÖßE"},   {"Übung", "übung"},
        {"Übung", "ÜBUNG"}, {"Straße", "sTRAßE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " typed " + c.typed);
        GameHarness h({{c.word, "a noun"}}, true, *words::languageSetByCode("de"));
        h.events.typeWhenIdle(cp437Text(c.typed));
        h.events.keyWhenIdle(kEsc);
        h.events.keyWhenIdle(kLeave);
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(h.game.wordsPlayed(), 2);
        EXPECT_EQ(h.game.scoreTotal(), 100.0f);
    }
}

}  // namespace
}  // namespace kw

// The committed word lists, one per language, and the word files the build made from them.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "console/cp437.h"
#include "wordfile/word_file.h"

namespace {

// A file that can't be opened records a failure and gives an empty text rather than stopping the
// test, because gtest's ASSERT macros work only in functions returning void. Binary mode keeps
// each byte as stored, which the size comparison of the built word file relies on.
std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What each language's list must hold. Letters are CP437 codes.
struct LanguageList {
    const char* name;
    const char* listFile;
    const char* wordFile;
    std::size_t minEntries;
    // Applies to each word length from 3 to 8 separately, so a list can meet minEntries and still
    // fail for having too few words of one length.
    int minPerLength;
    // Every accented letter a word may hold, and those the list must use at least once.
    std::string accented;
    // A subset of accented. French allows 13 letters but requires 9; the last four of its first
    // string may be absent from the list.
    std::string accentsRequired;
    // Capitals a word may begin with; only German writes its nouns with one.
    std::string capitals;
    // Compared with a percentage rounded down: 299 accented words of 2000 give 14, which fails a
    // minimum of 15.
    int minAccentedPercent;
};

// Names the case in a failure message instead of dumping the structure's bytes.
void PrintTo(const LanguageList& language, std::ostream* out) {
    *out << language.name;
}

// Must stay above kLists, whose German row appends to it. Objects in one source file are
// initialized in the order they are defined.
const std::string kPlainCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const LanguageList kLists[] = {
    {"French", "freneng.tsv", "freneng.F2", 2000, 50, "\x85\x83\x8A\x82\x88\x8C\x93\x96\x87",
     "\x85\x83\x8A\x82\x88\x8C\x93\x96\x87", "", 15},
    {"Spanish", "spaeng.tsv", "spaeng.S2", 1500, 20, "\xA0\x82\xA1\xA2\xA3\xA4\x81",
     "\xA0\x82\xA1\xA2\xA3\xA4", "", 10},
    {"German", "gereng.tsv", "gereng.G2", 1500, 20, "\x84\x94\x81\xE1", "\x84\x94\x81\xE1",
     kPlainCapitals + "\x8E\x99\x9A", 10},
    {"Italian", "itaeng.tsv", "itaeng.I2", 1500, 20, "\x85\x8A\x82\x8D\x95\x97", "\x85\x8D", "", 1},
};

class WordList : public testing::TestWithParam<LanguageList> {
protected:
    std::string listPath() const { return std::string(KW_DATA_DIR "/") + GetParam().listFile; }
    std::string wordFilePath() const { return std::string(KW_BUILD_DIR "/") + GetParam().wordFile; }
};

TEST_P(WordList, EveryEntryIsAPlayableWordOfTheLanguageWithAClueOfItsOwn) {
    const LanguageList& language = GetParam();
    std::string text = readFile(listPath());
    kw::words::ParsedList list = kw::words::parseList(text);
    for (const auto& fault : list.faults)
        ADD_FAILURE() << "line " << fault.line << ": " << fault.message;
    ASSERT_GE(list.entries.size(), language.minEntries);

    std::map<std::size_t, int> byLength;
    std::set<char> accentsSeen;
    int accented = 0;
    std::set<std::string> words;
    std::set<std::string> clues;
    const auto keys = kw::words::languageSetOfFileName(language.wordFile);
    ASSERT_TRUE(keys);
    for (const auto& entry : list.entries) {
        SCOPED_TRACE(kw::cp437::toUtf8(entry.word));
        // The game's own words are typed with the keys every learner has.
        EXPECT_EQ(kw::cp437::toUtf8(kw::words::lettersWithoutKey(entry.word, *keys)), "");
        for (std::size_t n = 0; n < entry.word.size(); ++n) {
            char c = entry.word[n];
            auto code = static_cast<std::uint8_t>(c);
            bool capital = language.capitals.find(c) != std::string::npos;
            EXPECT_TRUE((code >= 'a' && code <= 'z') ||
                        language.accented.find(c) != std::string::npos || (capital && n == 0))
                << "letter code " << int(code) << " at " << n;
        }
        EXPECT_TRUE(words.insert(entry.word).second) << "duplicate";
        // A learner given the same clue for two words cannot tell which one is wanted.
        EXPECT_TRUE(clues.insert(entry.clue).second)
            << "clue \"" << kw::cp437::toUtf8(entry.clue) << "\" is another word's too";
        EXPECT_GE(entry.clue.size(), 2u);
        byLength[entry.word.size()]++;
        bool any = false;
        for (char c : entry.word) {
            if (language.accented.find(c) != std::string::npos) {
                accentsSeen.insert(c);
                any = true;
            }
        }
        accented += any;
    }
    for (std::size_t length = 3; length <= 8; ++length)
        EXPECT_GE(byLength[length], language.minPerLength) << length;
    EXPECT_GE(accented * 100 / static_cast<int>(list.entries.size()), language.minAccentedPercent);
    for (char c : language.accentsRequired)
        EXPECT_TRUE(accentsSeen.count(c))
            << "no word with " << kw::cp437::toUtf8(std::string(1, c));
    EXPECT_EQ(text.back(), '\n');
}

TEST_P(WordList, TheBuiltWordFileReadsBackRecordByRecordToTheList) {
    kw::words::ParsedList list = kw::words::parseList(readFile(listPath()));
    std::string file = readFile(wordFilePath());
    ASSERT_EQ(file.size(), list.entries.size() * kw::words::sizeOf(kw::words::kRecordLength));
    auto records = kw::words::decodeRecords(file);
    ASSERT_EQ(records.size(), list.entries.size());
    for (std::size_t n = 0; n < records.size(); ++n) {
        EXPECT_EQ(records[n].word, list.entries[n].word) << "record " << n + 1;
        EXPECT_EQ(records[n].clue, list.entries[n].clue) << "record " << n + 1;
    }
    EXPECT_TRUE(kw::words::checkRecords(file).empty());
}

// The last argument makes the suffix of each test's name. gtest requires the suffixes to be unique
// and to hold only letters, digits and underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, WordList, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<LanguageList>& param) {
                             return param.param.name;
                         });

}  // namespace

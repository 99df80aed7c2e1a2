// The committed French word list, and the word file the build made from it.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "console/cp437.h"
#include "word_file.h"

namespace {

std::string readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The accented letters of the game, in CP437.
const std::string kAccented = "\x85\x83\x8A\x82\x88\x8C\x93\x96\x87\x89\x8B\x81\x97";

TEST(WordList, EveryEntryIsAPlayableLowerCaseWordWithAClue) {
    std::string text = readFile(KW_WORD_LIST);
    kw::words::ParsedList list = kw::words::parseList(text);
    for (const auto& fault : list.faults) ADD_FAILURE() << "line " << fault.line << ": " << fault.message;
    ASSERT_GE(list.entries.size(), 2000u);

    std::map<std::size_t, int> byLength;
    std::set<char> accentsSeen;
    int accented = 0;
    std::set<std::string> words;
    for (const auto& entry : list.entries) {
        SCOPED_TRACE(kw::cp437::toUtf8(entry.word));
        for (char c : entry.word) {
            auto code = static_cast<std::uint8_t>(c);
            EXPECT_TRUE((code >= 'a' && code <= 'z') || kAccented.find(c) != std::string::npos)
                << "letter code " << int(code);
        }
        EXPECT_TRUE(words.insert(entry.word).second) << "duplicate";
        EXPECT_GE(entry.clue.size(), 2u);
        byLength[entry.word.size()]++;
        bool any = false;
        for (char c : entry.word) {
            if (kAccented.find(c) != std::string::npos) {
                accentsSeen.insert(c);
                any = true;
            }
        }
        accented += any;
    }
    for (std::size_t length = 3; length <= 8; ++length) EXPECT_GE(byLength[length], 50) << length;
    EXPECT_GE(accented * 100 / static_cast<int>(list.entries.size()), 15);
    for (char c : std::string("\x85\x83\x8A\x82\x88\x8C\x93\x96\x87"))
        EXPECT_TRUE(accentsSeen.count(c)) << "no word with " << kw::cp437::toUtf8(std::string(1, c));
    EXPECT_EQ(text.back(), '\n');
}

TEST(WordList, TheBuiltWordFileReadsBackRecordByRecordToTheList) {
    kw::words::ParsedList list = kw::words::parseList(readFile(KW_WORD_LIST));
    std::string file = readFile(KW_BUILT_WORD_FILE);
    ASSERT_EQ(file.size(), list.entries.size() * kw::words::kRecordBytes);
    auto records = kw::words::decodeRecords(file);
    ASSERT_EQ(records.size(), list.entries.size());
    for (std::size_t n = 0; n < records.size(); ++n) {
        EXPECT_EQ(records[n].word, list.entries[n].word) << "record " << n + 1;
        EXPECT_EQ(records[n].clue, list.entries[n].clue) << "record " << n + 1;
    }
    EXPECT_TRUE(kw::words::checkRecords(file).empty());
}

}  // namespace

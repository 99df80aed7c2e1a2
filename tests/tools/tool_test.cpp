// The word-file tool, driven through its command line on real files in a scratch directory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "word_file_tool.h"

namespace fs = std::filesystem;
using kw::words::runTool;

namespace {

// Exercises the building, listing and checking of word files by exit status, by the text on each
// stream and by the bytes left on disk. A typical test goes write, run, read: it puts a list or
// word file in place, calls runTool in this same process, then compares. The two string streams
// are shared by the runs of a test and emptied at the start of each, so a result must be examined
// before the next run. A derived fixture feeds standard input from a file. Two tests call the
// parser and the file-name function directly, and the last one starts the built program through a
// shell.
class WordFileTool : public ::testing::Test {
protected:
    // mkdtemp puts the unique name over the six X's in place, so it needs the string's own
    // writable buffer. Only after that does the string hold the real directory, which is why dir
    // is set last.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kw-words-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed and flushed at the end of this statement, so the next
        // run sees all the bytes. An existing file is truncated first. Binary mode matters, since
        // the tests write zero bytes and "\r\n" on purpose.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A file that is missing or empty gives an empty string, with no failure reported. A test that
    // must tell the two apart has to ask fs::exists.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return runTool(args, out, err);
    }
    // The directory iterator gives names in no fixed order, so the tests compare just their
    // number: one more than expected means that a stray file was left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir;
    std::ostringstream out, err;
};

// The word is given as bytes of code page 437, not as UTF-8, and one that breaks the rules is
// still encoded, which the check tests depend on. Because expected values made here come from the
// tool's own encoder, the layout is pinned separately by literal bytes, such as the padded word of
// "oùàx" or "chien   dog".
std::string record(const std::string& word, const std::string& clue) {
    return kw::words::encodeRecord(word, clue);
}

TEST_F(WordFileTool, BuildsRecordsInCp437AndListGivesTheSameTextBack) {
    // Each accented letter of the game, a full clue of 25, the shortest and longest words,
    // and a clue with punctuation and a blank inside.
    const std::string list =
        "été\tsummer\n"
        "garçon\tboy\n"
        "forêt\tforest\n"
        "où\xC3\xA0x\tnot a word, but letters\n"  // "oùàx"
        "château\tcastle\n"
        "île\tisland\n"
        "hôtel\thotel\n"
        "sûr\tsure\n"
        "noël\tChristmas\n"
        "maïs\tmaize\n"
        "aigüe\tsharp (fem.)\n"
        "fenêtre\tabcdefghijklmnopqrstuvwxy\n"
        "abcdefgh\tto go, to be off\n"
        "élève\tpupil\n"
        "âne\tdonkey\n";
    write("list.tsv", list);
    ASSERT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0) << err.str();
    EXPECT_EQ(out.str(), path("out.F2") + ": 15 records\n");

    std::string file = read("out.F2");
    // A record is 33 bytes, 8 for the word and 25 for the clue, with nothing between records: 15
    // of them make 495 bytes.
    ASSERT_EQ(file.size(), 15u * 33u);
    EXPECT_EQ(file.substr(0, 33), record("\x82t\x82", "summer"));
    EXPECT_EQ(file.substr(33, 33), record("gar\x87on", "boy"));
    // Record 3, counting from 0, starts at byte 99. Its word has four letters, so four blanks fill
    // the field to 8. Written out by hand, this checks the padding without help from the encoder.
    EXPECT_EQ(file.substr(3 * 33, 8), std::string("o\x97\x85x    "));

    ASSERT_EQ(run({"list", path("out.F2")}), 0) << err.str();
    // Equality with the whole input shows that the padding blanks are stripped again, while the
    // blanks inside "to go, to be off" survive.
    EXPECT_EQ(out.str(), list);

    // The other direction: text that came out of a word file builds the same bytes again, so
    // nothing is lost by going either way.
    write("again.tsv", out.str());
    ASSERT_EQ(run({"build", path("again.tsv"), path("again.F2")}), 0);
    EXPECT_EQ(read("again.F2"), file);

    // ù, ë, ï and ü have no French key: warned of (as the warnings' own test shows), and played.
    ASSERT_EQ(run({"check", path("out.F2")}), 0) << out.str();
    // Just the end is compared, because the warnings about letters without a French key come
    // before these two lines.
    EXPECT_TRUE(out.str().ends_with(path("out.F2") + ": the name selects French\n" +
                                    path("out.F2") + ": 15 records, all playable\n"))
        << out.str();
}

TEST_F(WordFileTool, TakesTheLettersOfSpanishGermanAndItalian) {
    // Every accented letter of those languages, with the code it must get.
    struct Letter {
        const char* utf8;
        // Unsigned, because the codes lie above 127 and would not fit a signed char. The cast
        // below turns each into the byte that goes in the file.
        unsigned char code;
    };
    const Letter letters[] = {
        {"á", 160}, {"é", 130}, {"í", 161}, {"ó", 162}, {"ú", 163}, {"ñ", 164}, {"ü", 129},
        {"Ñ", 165}, {"ä", 132}, {"ö", 148}, {"ß", 225}, {"Ä", 142}, {"Ö", 153}, {"Ü", 154},
        {"à", 133}, {"è", 138}, {"ì", 141}, {"ò", 149}, {"ù", 151},
    };
    std::string list, expected;
    for (const Letter& letter : letters) {
        // "ab" brings each word to three characters, the shortest allowed, and the letter after it
        // keeps the words distinct, so neither the length rule nor the duplicate rule gets in the
        // way. The length is counted in characters: "abá" is four bytes of UTF-8 but three
        // characters.
        list += std::string("ab") + letter.utf8 + "\tclue\n";
        expected += record(std::string("ab") + static_cast<char>(letter.code), "clue");
    }
    write("list.tsv", list);
    ASSERT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0) << err.str();
    EXPECT_EQ(read("out.F2"), expected);
    // The name selects French, which has no key for letters such as "á" or "ß". That brings a
    // warning and not a fault, so the status is still 0.
    EXPECT_EQ(run({"check", path("out.F2")}), 0) << out.str();
}

TEST_F(WordFileTool, BuildForgivesWhatTheGameWouldForgive) {
    // A byte-order mark, Windows line ends, trailing blanks, blank lines and no final newline.
    write("list.tsv", "\xEF\xBB\xBFpain  \tbread  \r\n\r\n\nlait\tmilk");
    ASSERT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0) << err.str();
    EXPECT_EQ(read("out.F2"), record("pain", "bread") + record("lait", "milk"));
}

// One bad line of a list, and the message expected after the file name and line number.
struct Refusal {
    const char* line;
    const char* message;
};

TEST_F(WordFileTool, RefusesEachFaultWithItsLineAndLeavesTheOldFile) {
    const Refusal refusals[] = {
        {"ab\ttoo short", "word \"ab\" has 2 characters; a word has 3 to 8"},
        {"abcdefghi\ttoo long", "word \"abcdefghi\" has 9 characters; a word has 3 to 8"},
        {"\tno word", "word \"\" has 0 characters; a word has 3 to 8"},
        {"chaton\tabcdefghijklmnopqrstuvwxyz", "clue has 26 characters; at most 25"},
        {"cœur\theart",
         "word has 'œ' (U+0153), which has no code in code page 437: write it oe, as the game's "
         "own list does"},
        {"Œuvre\twork",
         "word has 'Œ' (U+0152), which has no code in code page 437: write it OE, as the game's "
         "own list does"},
        {"coeur\theart ♡", "clue has '♡' (U+2661), which has no code in code page 437"},
        // A mark of the writing direction is named, not shown: it would turn the message round.
        {"ch\u202Eat\tcat", "word has (U+202E), which has no code in code page 437"},
        {"coeur heart", "no tab between word and clue"},
        {" chat\tcat", "word starts with a blank"},
        {"chat\t cat", "clue starts with a blank"},
        {"chat\tcat\tfeline", "more than one tab"},
        {"chat\t", "no clue"},
        {"peut-être\tmaybe",
         "word \"peut-être\" has code 45 '-' at position 5, which is not a letter"},
        {"pomme de\tapple", "word \"pomme de\" has a blank inside"},
        {"caf\xE9\tcoffee", "word is not valid UTF-8"},
        {"maison\thouse", "duplicate word \"maison\" (first on line 1)"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.line);
        write("old.F2", "previous contents");
        write("list.tsv", std::string("maison\thouse\n") + refusal.line + "\n");
        EXPECT_EQ(run({"build", path("list.tsv"), path("old.F2")}), 1);
        // The newline at the end of the searched text pins the end of the message: extra words
        // after it would make the search fail.
        EXPECT_NE(err.str().find(path("list.tsv") + ":2: " + refusal.message + "\n"),
                  std::string::npos)
            << err.str();
        EXPECT_NE(err.str().find("; " + path("old.F2") + " not written"), std::string::npos);
        EXPECT_EQ(read("old.F2"), "previous contents");
        // The two are list.tsv and old.F2.
        EXPECT_EQ(entries().size(), 2u) << "no file is left beside the old one";
    }
}

// A letter that no key of the word file's language types is built and played all the same, with
// a warning naming it; the language is the one the file's name selects.
TEST_F(WordFileTool, WarnsOfLettersThatNoKeyOfTheLanguageTypes) {
    struct Case {
        const char* file;
        const char* warning;  // of the word on line 2, or none
    };
    // The Italian and German warnings are given just up to the language name. They are looked for
    // as substrings, so the key list that follows is left unchecked here.
    const Case cases[] = {
        {"w.F2",
         "word \"maïs\" has 'ï', which no function key of French types (F1 to F10 type à â è é ê "
         "î ô û ç Ç): it can be typed only where the keyboard has it"},
        {"w.S2",
         "word \"maïs\" has 'ï', which no function key of Spanish types (F1 to F8 type á é í ó ú "
         "ñ ü Ñ): it can be typed only where the keyboard has it"},
        {"w.I2", "word \"maïs\" has 'ï', which no function key of Italian types"},
        {"w.G2", "word \"maïs\" has 'ï', which no function key of German types"},
    };
    write("list.tsv", "chat\tcat\nmaïs\tmaize\nçàa\there\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(run({"build", path("list.tsv"), path(c.file)}), 0) << err.str();
        // The build takes the language from the name of the file it writes, since the list is the
        // same in each round. It names the list's line, where the check below names the record.
        EXPECT_NE(err.str().find(path("list.tsv") + ":2: warning: " + c.warning), std::string::npos)
            << err.str();
        EXPECT_EQ(run({"check", path(c.file)}), 0) << out.str();
        EXPECT_NE(out.str().find(path(c.file) + ": warning: record 2: " + c.warning),
                  std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find("3 records, all playable"), std::string::npos);
    }
    // French has keys for ç and à, which the other languages lack; both are named at once.
    EXPECT_EQ(run({"build", path("list.tsv"), path("w.F2")}), 0);
    // Built again for French because the loop's later runs have replaced the text of that warning.
    EXPECT_EQ(err.str().find(":3: warning"), std::string::npos) << err.str();
    EXPECT_EQ(run({"build", path("list.tsv"), path("w.G2")}), 0);
    EXPECT_NE(err.str().find(":3: warning: word \"çàa\" has 'ç', 'à', which no function key of "
                             "German types (F1 to F7 type ä ö ü ß Ä Ö Ü): it can be typed only "
                             "where the keyboard has them"),
              std::string::npos)
        << err.str();
    // A name that selects no language has no keys to judge by.
    EXPECT_EQ(run({"build", path("list.tsv"), path("w.dat")}), 0);
    EXPECT_EQ(err.str(), "");
}

TEST(ListReader, ReadsAListInPiecesOfAnySizeAsItReadsItWhole) {
    // A byte-order mark, a line of blanks past the bound that is forgiven, and a long word.
    const std::string list = "\xEF\xBB\xBFpain\tbread" + std::string(3000, ' ') + "\r\n" +
                             std::string(900, 'a') + "\tclue\nlait\tmilk";
    const kw::words::ParsedList whole = kw::words::parseList(list);
    ASSERT_EQ(whole.faults.size(), 1u);
    EXPECT_EQ(whole.faults[0].line, 2u);
    // The word is cut to its first 32 characters and an ellipsis, while the count still tells the
    // full 900.
    EXPECT_EQ(whole.faults[0].message,
              "word \"" + std::string(32, 'a') + "…\" has 900 characters; a word has 3 to 8");
    // A faulty line does not stop the reading: the lines before and after it are both kept.
    ASSERT_EQ(whole.entries.size(), 2u);
    EXPECT_EQ(whole.entries[0].clue, "bread");
    // Pieces of 1 and 2 bytes split the three-byte mark, and a piece of 1 also parts "\r" from
    // "\n". Pieces of 1000 end inside the long run of blanks. The result must not depend on where
    // the cuts fall.
    for (std::size_t piece : {1u, 2u, 7u, 1000u}) {
        SCOPED_TRACE(piece);
        kw::words::ListReader reader;
        // substr shortens the last piece to what is left, so the step need not divide the length
        // of the list.
        for (std::size_t at = 0; at < list.size(); at += piece)
            reader.add(std::string_view(list).substr(at, piece));
        const kw::words::ParsedList parsed = reader.finish();
        ASSERT_EQ(parsed.faults.size(), 1u);
        EXPECT_EQ(parsed.faults[0].message, whole.faults[0].message);
        ASSERT_EQ(parsed.entries.size(), 2u);
        EXPECT_EQ(parsed.entries[0].word, "pain");
        EXPECT_EQ(parsed.entries[1].word, "lait");
    }
    // A line past the bound with more than blanks, and a text too short to be a byte-order mark.
    const auto overlong = kw::words::parseList("pain\t" + std::string(1100, 'x') + "\n");
    ASSERT_EQ(overlong.faults.size(), 1u);
    // "pain", the tab and 1100 letters make 1105 bytes. The excerpt is 32 characters, "pain?" and
    // 27 of the x's, with the tab shown as a question mark.
    EXPECT_EQ(overlong.faults[0].message,
              "line of 1105 bytes, over 1024: \"pain?" + std::string(27, 'x') + "…\"");
    // Two bytes of a possible mark followed by the end of the text must not be swallowed while
    // waiting for the third. They count as a line, and the first fault given is its missing tab.
    EXPECT_EQ(kw::words::parseList("\xEF\xBB").faults[0].message, "no tab between word and clue");
}

TEST_F(WordFileTool, ReportsEveryFaultOfAListNotOnlyTheFirst) {
    write("list.tsv", "ab\tx\nchat\tcat\nchat\tcat\nxy\n");
    EXPECT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 1);
    EXPECT_NE(err.str().find(":1: word \"ab\""), std::string::npos);
    EXPECT_NE(err.str().find(":3: duplicate word"), std::string::npos);
    EXPECT_NE(err.str().find(":4: no tab"), std::string::npos);
    EXPECT_NE(err.str().find("3 faults in"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("out.F2")));
}

TEST_F(WordFileTool, RefusesAnEmptyListAndOneOverTheRecordLimit) {
    write("list.tsv", "\n\n");
    EXPECT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 1);
    EXPECT_NE(err.str().find(path("list.tsv") + ": no entries\n"), std::string::npos) << err.str();

    // Words of three letters from "aaa" on, distinct, 32768 of them.
    std::string list;
    for (int n = 0; n < 32768; ++n) {
        std::string word = "aaaa";
        int rest = n;
        // Writes n in base 26, last letter first: 0 gives "aaaa", 27 gives "aabb" and 32767 gives
        // "bwmh". Four letters are needed for distinct words, as three allow just 17576.
        for (int i = 3; i >= 0; --i, rest /= 26) word[i] = static_cast<char>('a' + rest % 26);
        list += word + "\tclue\n";
    }
    write("list.tsv", list);
    EXPECT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 1);
    EXPECT_NE(err.str().find("32768 entries; a word file holds at most 32767"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("out.F2")));

    // The search starts one before the final newline, so it finds the one that ends the line
    // before. Erasing from the next byte on removes the last entry, "bwmh", whole.
    list.erase(list.rfind('\n', list.size() - 2) + 1);  // back to 32767 entries
    write("list.tsv", list);
    EXPECT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0) << err.str();
    EXPECT_EQ(fs::file_size(path("out.F2")), 32767u * 33u);
}

TEST_F(WordFileTool, ABuildReplacesTheOldFileWhole) {
    // The old file is 1320 bytes and the new one 33. Writing over the start without cutting the
    // rest would leave 39 old records behind.
    write("out.F2", std::string(40 * 33, 'x'));
    write("list.tsv", "pain\tbread\n");
    ASSERT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0);
    EXPECT_EQ(read("out.F2"), record("pain", "bread"));
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(WordFileTool, AFailedWriteLeavesNeitherHalfAFileNorATemporaryOne) {
    write("list.tsv", "pain\tbread\n");
    EXPECT_EQ(run({"build", path("list.tsv"), path("missing/out.F2")}), 1);
    EXPECT_NE(err.str().find("No such file or directory"), std::string::npos);
    EXPECT_EQ(run({"build", path("nothing.tsv"), path("x.F2")}), 1);
    EXPECT_NE(err.str().find("cannot read " + path("nothing.tsv")), std::string::npos);
    // The list alone remains: neither the missing directory nor x.F2 was made by the two failed
    // builds.
    EXPECT_EQ(entries().size(), 1u);
}

struct BadRecord {
    // A std::string and not a C string, since one of the records holds a zero byte, where a C
    // string would end.
    std::string bytes;
    const char* report;
};

TEST_F(WordFileTool, CheckReportsEveryUnplayableRecord) {
    const std::string good = record("chat", "cat");
    // Bytes of the word are counted from 1. The literals are split before "c" because it is a
    // hexadecimal digit: "\x1bc" would be read as one escape. The word with a zero byte is given
    // its length of 4, or it would end after "ab".
    const BadRecord bad[] = {
        {record("", "blank word"), "record 2: word \"\" has 0 characters, under 3"},
        {record("ou", "or"), "record 2: word \"ou\" has 2 characters, under 3"},
        {record("la mer", "the sea"), "record 2: word byte 3 is code 32 (a blank), not a letter"},
        {record("ab1c", "digit"), "record 2: word byte 3 is code 49 '1', not a letter"},
        // Codes no key types (a zero byte, Esc, Backspace, Ctrl-C, 127) are not playable at all.
        {record(std::string("ab\0c", 4), "zero"),
         "record 2: word byte 3 is code 0, which no key can type: not playable"},
        {record("ab\x1b"
                "c",
                "esc"),
         "record 2: word byte 3 is code 27, which no key can type: not playable"},
        {record("ab\x08"
                "c",
                "backspace"),
         "record 2: word byte 3 is code 8, which no key can type: not playable"},
        {record("ab\x03"
                "c",
                "ctrl-c"),
         "record 2: word byte 3 is code 3, which no key can type: not playable"},
        {record("ab\x7f"
                "c",
                "127"),
         "record 2: word byte 3 is code 127 '\u2302', which no key can type: not playable"},
        // Ctrl-A types code 1: the game plays it, but it is still no letter.
        {record("ab\x01"
                "c",
                "ctrl-a"),
         "record 2: word byte 3 is code 1, not a letter"},
    };
    for (const BadRecord& b : bad) {
        SCOPED_TRACE(b.report);
        // The bad record stands between two good ones, so its number must be 2 and the total 3
        // records with 1 fault. That also shows that checking goes on correctly after a fault. The
        // copy is there because append changes the string it is called on.
        write("w.F2", std::string(good).append(b.bytes).append(good));
        EXPECT_EQ(run({"check", path("w.F2")}), 1);
        EXPECT_NE(out.str().find(path("w.F2") + ": " + b.report + "\n"), std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find("3 records, 1 fault"), std::string::npos) << out.str();
    }
    // "chien" with its three blanks fills the word field and "dog" adds 3 bytes: 11 in all, short
    // of the 33 of a record.
    write("w.F2", good + good + "chien   dog");
    EXPECT_EQ(run({"check", path("w.F2")}), 1);
    EXPECT_NE(out.str().find(": record 3: a part record of 11 bytes\n"), std::string::npos);
    write("w.F2", "");
    // A file without a single record fails the check, though no record in it is bad.
    EXPECT_EQ(run({"check", path("w.F2")}), 1);
    EXPECT_NE(out.str().find("no records"), std::string::npos);
}

TEST(WordFileName, SaysWhichLanguageItSelects) {
    EXPECT_EQ(kw::words::languageOfFileName("data/freneng.F2"), "the name selects French");
    // Names that come close: a wrong digit, a directory called F2 before a file that is not, and a
    // name too short to hold an ending.
    for (const char* name : {"list.dat", "freneng.F3", "F2/words.X2", "2"}) {
        SCOPED_TRACE(name);
        // Searching backwards from position 0 can match only there, so a result of 0 means that
        // the text starts with this phrase. The list of endings after F2 is left open.
        EXPECT_EQ(kw::words::languageOfFileName(name).rfind(
                      "the name selects no language: it does not end in one of F2", 0),
                  0u);
    }
}

TEST_F(WordFileTool, ListLeavesOutAPartRecordAndSaysSo) {
    write("w.F2", record("chat", "cat") + "chien   dog");
    // The status is 1 although the whole record was listed, so a script can tell that something
    // was left out.
    EXPECT_EQ(run({"list", path("w.F2")}), 1);
    EXPECT_EQ(out.str(), "chat\tcat\n");
    EXPECT_EQ(err.str(), path("w.F2") + ": a part record of 11 bytes at the end is left out\n");
}

// The command line: exit status, the stream written to and its first line. A wrong one says
// what was wrong, then where the help is.
TEST_F(WordFileTool, CommandLine) {
    enum class Stream { standardOutput, standardError };
    struct Case {
        std::vector<std::string> args;
        int status;
        Stream stream;
        std::string firstLine;
    };
    // Status 0 is for a request carried out, 2 for a wrong command line and 1 for a proper command
    // that failed, as with the unreadable file at the end. An unknown option is named without its
    // value: "--colour=red" is reported as "--colour".
    const std::vector<Case> cases{
        {{"--help"}, 0, Stream::standardOutput, "Usage: kalderwinkle-words build LIST.tsv OUT.F2"},
        {{"-h"}, 0, Stream::standardOutput, "Usage: kalderwinkle-words build LIST.tsv OUT.F2"},
        {{"--version"}, 0, Stream::standardOutput, "kalderwinkle-words " KW_VERSION},
        {{},
         2,
         Stream::standardError,
         "kalderwinkle-words: no command given (build, list or check)"},
        {{"build", "only-one"},
         2,
         Stream::standardError,
         "kalderwinkle-words: build needs a list and a word file to write"},
        {{"list"}, 2, Stream::standardError, "kalderwinkle-words: list needs a word file"},
        {{"check", "a", "b"},
         2,
         Stream::standardError,
         "kalderwinkle-words: unexpected argument 'b'"},
        {{"--help", "list"},
         2,
         Stream::standardError,
         "kalderwinkle-words: unexpected argument 'list'"},
        {{"frobnicate", "x"},
         2,
         Stream::standardError,
         "kalderwinkle-words: unknown command 'frobnicate' (build, list or check)"},
        {{"--colour=red"},
         2,
         Stream::standardError,
         "kalderwinkle-words: unknown option '--colour'"},
        // A byte that would act on the terminal is shown, not sent, in a name as anywhere.
        {{"frob\x1b[2J"},
         2,
         Stream::standardError,
         "kalderwinkle-words: unknown command 'frob\\x1b[2J' (build, list or check)"},
        {{"list", "no\asuch.F2"},
         1,
         Stream::standardError,
         "kalderwinkle-words: cannot read no\\x07such.F2: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(nothing)" : c.args[0]);
        EXPECT_EQ(run(c.args), c.status);
        const std::string written = c.stream == Stream::standardOutput ? out.str() : err.str();
        const std::string silent = c.stream == Stream::standardOutput ? err.str() : out.str();
        EXPECT_EQ(written.substr(0, written.find('\n')), c.firstLine);
        // The other stream must stay empty, so help can be piped onwards and errors do not mix
        // with output.
        EXPECT_EQ(silent, "");
        if (c.status == 2) {
            // Compared to the end of the text, so a wrong command line gives exactly two lines. A
            // failure with status 1 is not sent to the help.
            EXPECT_EQ(written.substr(written.find('\n') + 1),
                      std::string(kw::words::kTryHelpLine) + "\n");
        }
    }
}

// Counts read as English: one record, two records.
TEST_F(WordFileTool, CountsAreSingularForOne) {
    write("one.tsv", "chat\tcat\n");
    EXPECT_EQ(run({"build", path("one.tsv"), path("one.F2")}), 0);
    EXPECT_EQ(out.str(), path("one.F2") + ": 1 record\n");
    EXPECT_EQ(run({"check", path("one.F2")}), 0);
    EXPECT_NE(out.str().find(": 1 record, all playable\n"), std::string::npos) << out.str();

    write("two.F2", record("ab", "too short") + record("chat", "cat"));
    EXPECT_EQ(run({"check", path("two.F2")}), 1);
    EXPECT_NE(out.str().find(": 2 records, 1 fault\n"), std::string::npos) << out.str();

    write("bad.tsv", "ab\tshort\n");
    EXPECT_EQ(run({"build", path("bad.tsv"), path("bad.F2")}), 1);
    EXPECT_NE(err.str().find(": 1 fault in "), std::string::npos) << err.str();

    // 34 bytes: one whole record and a single byte over, which must be counted as "1 byte".
    write("part.F2", record("chat", "cat") + "c");
    EXPECT_EQ(run({"list", path("part.F2")}), 1);
    EXPECT_EQ(err.str(), path("part.F2") + ": a part record of 1 byte at the end is left out\n");
}

// `-` is standard input, or standard output for the word file built; a word file is never
// written to a terminal nor awaited from one.
class StandardStreamsOfTheTool : public WordFileTool {
protected:
    // Runs with standard input read from the named file.
    int runReading(const std::string& name, const std::vector<std::string>& args,
                   kw::words::StandardStreams standard = {}) {
        const int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can stand
        // only in a function returning void.
        EXPECT_GE(fd, 0);
        // Replaces whatever descriptor the caller passed, so a test that sets the terminal answers
        // can give 0 in its place.
        standard.inputDescriptor = fd;
        out.str("");
        err.str("");
        const int status = runTool(args, out, err, standard);
        ::close(fd);
        return status;
    }
};

TEST_F(StandardStreamsOfTheTool, DashReadsStandardInputAndWritesStandardOutput) {
    const std::string words = record("chat", "cat") + record("maison", "house");
    write("list.tsv", "chat\tcat\nmaison\thouse\n");
    EXPECT_EQ(runReading("list.tsv", {"build", "-", path("w.F2")}), 0);
    EXPECT_EQ(read("w.F2"), words);
    EXPECT_EQ(out.str(), path("w.F2") + ": 2 records\n");

    // Standard output carries the word file alone.
    EXPECT_EQ(runReading("list.tsv", {"build", "-", "-"}), 0);
    // The count of records that a build into a named file prints is left out here, as it would end
    // up among the bytes of the word file.
    EXPECT_EQ(out.str(), words);
    EXPECT_EQ(err.str(), "");

    EXPECT_EQ(runReading("w.F2", {"list", "-"}), 0);
    EXPECT_EQ(out.str(), "chat\tcat\nmaison\thouse\n");
    EXPECT_EQ(runReading("w.F2", {"check", "-"}), 0);
    // Compared whole: with no file name to go by, there is no line about the language.
    EXPECT_EQ(out.str(), "(standard input): 2 records, all playable\n");

    write("bad.tsv", "ab\tshort\n");
    EXPECT_EQ(runReading("bad.tsv", {"build", "-", path("w.F2")}), 1);
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')),
              "(standard input):1: word \"ab\" has 2 characters; a word has 3 to 8");
    // The good file built at the start of the test is still there after the refused build.
    EXPECT_EQ(read("w.F2"), words);
}

TEST_F(StandardStreamsOfTheTool, TheListOnStandardInputIsNotWrittenOver) {
    write("list.tsv", "chat\tcat\n");
    // The arguments do not show the clash, since one is "-" and the other a path. The tool has to
    // notice that the open descriptor and the path lead to the same file, before writing destroys
    // the list.
    EXPECT_EQ(runReading("list.tsv", {"build", "-", path("list.tsv")}), 1);
    EXPECT_EQ(err.str(),
              "kalderwinkle-words: cannot write " + path("list.tsv") + ": it is the list itself\n");
    EXPECT_EQ(read("list.tsv"), "chat\tcat\n");
}

TEST_F(StandardStreamsOfTheTool, AWordFileNeverGoesToOrComesFromATerminal) {
    using kw::words::IsTerminal;
    write("list.tsv", "chat\tcat\n");
    // The braces hold the descriptor, then whether input is a terminal, then whether output is.
    // Stating the answers lets the test run where there is no terminal.
    EXPECT_EQ(runReading("list.tsv", {"build", "-", "-"}, {0, IsTerminal::no, IsTerminal::yes}), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "kalderwinkle-words: standard output is a terminal; a word file is written to a "
              "file or a pipe\n" +
                  std::string(kw::words::kTryHelpLine) + "\n");
    for (const char* command : {"list", "check"}) {
        // Refused because of the terminal answer alone, with nothing listed, even though the
        // descriptor leads to a readable file.
        EXPECT_EQ(runReading("list.tsv", {command, "-"}, {0, IsTerminal::yes, IsTerminal::no}), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("standard input is a terminal"), std::string::npos);
    }
    // A list may be typed at a terminal like any text.
    EXPECT_EQ(
        runReading("list.tsv", {"build", "-", path("w.F2")}, {0, IsTerminal::yes, IsTerminal::no}),
        0);
}

// The program itself, in a pipe: a list in, the word file through, the list out again.
TEST_F(StandardStreamsOfTheTool, TheProgramBuildsAndListsThroughAPipe) {
    write("list.tsv", "chat\tcat\nfenêtre\twindow\n");
    const std::string tool = KW_WORDS_TOOL;
    const std::string command =
        tool + " build - - < " + path("list.tsv") + " | " + tool + " list - > " + path("back.tsv");
    // A shell's status for a pipeline is normally that of its last command, so this speaks for the
    // list step. A build that went wrong shows in the comparison of the two files below.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read("back.tsv"), read("list.tsv"));
}

}  // namespace

// The word-file tool, driven through its command line on real files in a scratch directory.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "word_file_tool.h"

namespace fs = std::filesystem;
using kw::words::runTool;

namespace {

// Gives each test a fresh directory of its own and runs the tool inside the test process, through
// runTool with two string streams in place of the terminal. A test writes its input files, calls
// run, then checks three things: the return value, the text in out and err, and the files now in
// the directory. The return values seen here are 0 for success, 1 for faulty input or a failed
// write, and 2 for a wrong command line.
class WordFileTool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and afterwards the
        // string itself is the name of the new directory.
        std::string pattern = (fs::temp_directory_path() / "kw-words-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // tool opens the file. Binary mode keeps line ends and odd codes as the test spells them.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so a test that must tell missing from
    // empty asks fs::exists instead.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Clears both streams first, so that what a test finds in out and err comes from the latest
    // run alone. Text needed for longer must be copied or used before the next call.
    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return runTool(args, out, err);
    }
    // Directory order is unspecified, so the tests compare only the number of names. That is
    // enough to notice a stray temporary file.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir;
    std::ostringstream out, err;
};

// Also used to make records that a build would refuse, such as a word of two letters or one with a
// zero byte, so it relies on encodeRecord not rejecting them.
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
    // A record is 33 bytes with no separator: 8 for the word and 25 for the clue. Record n,
    // counted from 0, therefore starts at n * 33.
    ASSERT_EQ(file.size(), 15u * 33u);
    // "été" takes 5 bytes in the UTF-8 list but 3 in the record, one code for each letter.
    EXPECT_EQ(file.substr(0, 33), record("\x82t\x82", "summer"));
    EXPECT_EQ(file.substr(33, 33), record("gar\x87on", "boy"));
    // Spells the word field out byte by byte instead of through record(): four letters, then four
    // blanks that fill it to 8.
    EXPECT_EQ(file.substr(3 * 33, 8), std::string("o\x97\x85x    "));

    ASSERT_EQ(run({"list", path("out.F2")}), 0) << err.str();
    EXPECT_EQ(out.str(), list);

    // Building again from the listed text must give the same bytes, so list loses nothing that
    // build needs.
    write("again.tsv", out.str());
    ASSERT_EQ(run({"build", path("again.tsv"), path("again.F2")}), 0);
    EXPECT_EQ(read("again.F2"), file);

    ASSERT_EQ(run({"check", path("out.F2")}), 0) << out.str();
    EXPECT_EQ(out.str(), path("out.F2") + ": the name selects French\n" + path("out.F2") +
                             ": 15 records, all playable\n");
}

TEST_F(WordFileTool, TakesTheLettersOfSpanishGermanAndItalian) {
    // Every accented letter of those languages, with the code it must get.
    struct Letter {
        const char* utf8;
        unsigned char code;
    };
    const Letter letters[] = {
        {"á", 160}, {"é", 130}, {"í", 161}, {"ó", 162}, {"ú", 163}, {"ñ", 164}, {"ü", 129},
        {"Ñ", 165}, {"ä", 132}, {"ö", 148}, {"ß", 225}, {"Ä", 142}, {"Ö", 153}, {"Ü", 154},
        {"à", 133}, {"è", 138}, {"ì", 141}, {"ò", 149}, {"ù", 151},
    };
    std::string list, expected;
    for (const Letter& letter : letters) {
        // The prefix "ab" brings each word to three letters, the shortest allowed, and the
        // differing last letter keeps the words from being refused as duplicates.
        list += std::string("ab") + letter.utf8 + "\tclue\n";
        expected += record(std::string("ab") + static_cast<char>(letter.code), "clue");
    }
    write("list.tsv", list);
    ASSERT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0) << err.str();
    EXPECT_EQ(read("out.F2"), expected);
    // The ending F2 selects French, yet words with ñ or ß must still pass: check does not hold a
    // word to the letters of the language its name selects.
    EXPECT_EQ(run({"check", path("out.F2")}), 0) << out.str();
}

TEST_F(WordFileTool, BuildForgivesWhatTheGameWouldForgive) {
    // A byte-order mark, Windows line ends, trailing blanks, blank lines and no final newline.
    write("list.tsv", "\xEF\xBB\xBFpain  \tbread  \r\n\r\n\nlait\tmilk");
    ASSERT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0) << err.str();
    // The blanks after "pain" are dropped before the word is measured and padded, and the empty
    // lines are neither entries nor faults, so exactly two records remain.
    EXPECT_EQ(read("out.F2"), record("pain", "bread") + record("lait", "milk"));
}

// One faulty list line and the message it must bring, without the file name and line number that
// the tool puts in front.
struct Refusal {
    const char* line;
    const char* message;
};

// Each case starts from an existing output file, since a refused build must leave it byte for byte
// as it was. Lengths and positions in the messages count characters from 1, not UTF-8 bytes: the
// hyphen of "peut-être" is at position 5.
TEST_F(WordFileTool, RefusesEachFaultWithItsLineAndLeavesTheOldFile) {
    const Refusal refusals[] = {
        {"ab\ttoo short", "word \"ab\" has 2 characters; a word has 3 to 8"},
        {"abcdefghi\ttoo long", "word \"abcdefghi\" has 9 characters; a word has 3 to 8"},
        {"\tno word", "word \"\" has 0 characters; a word has 3 to 8"},
        {"chaton\tabcdefghijklmnopqrstuvwxyz", "clue has 26 characters; at most 25"},
        {"cœur\theart", "word has 'œ' (U+0153), which has no code in code page 437"},
        {"coeur\theart ♡", "clue has '♡' (U+2661), which has no code in code page 437"},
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
        // The newline at the end of the searched text makes the message match to the end of its
        // line, so extra words after it would fail the test.
        EXPECT_NE(err.str().find(path("list.tsv") + ":2: " + refusal.message + "\n"),
                  std::string::npos)
            << err.str();
        EXPECT_NE(err.str().find("; " + path("old.F2") + " not written"), std::string::npos);
        EXPECT_EQ(read("old.F2"), "previous contents");
        // The two are list.tsv and old.F2.
        EXPECT_EQ(entries().size(), 2u) << "no file is left beside the old one";
    }
}

// ListReader must carry a partial line, and a partial byte-order mark, from one add to the next.
// Pieces of 1 and 2 bytes split the three-byte mark, and pieces of 1 byte also split the "\r\n".
// The list has no final newline, so the entry "lait" is complete only when finish is called.
TEST(ListReader, ReadsAListInPiecesOfAnySizeAsItReadsItWhole) {
    // A byte-order mark, a line of blanks past the bound that is forgiven, and a long word.
    const std::string list = "\xEF\xBB\xBFpain\tbread" + std::string(3000, ' ') + "\r\n" +
                             std::string(900, 'a') + "\tclue\nlait\tmilk";
    const kw::words::ParsedList whole = kw::words::parseList(list);
    // The first line is over 3000 bytes but brings no fault, because all beyond the bound is
    // blanks. The second, at 905 bytes, is within the bound of 1024 and is refused for its word
    // alone, which the message cuts to 32 characters.
    ASSERT_EQ(whole.faults.size(), 1u);
    EXPECT_EQ(whole.faults[0].line, 2u);
    EXPECT_EQ(whole.faults[0].message,
              "word \"" + std::string(32, 'a') + "…\" has 900 characters; a word has 3 to 8");
    ASSERT_EQ(whole.entries.size(), 2u);
    EXPECT_EQ(whole.entries[0].clue, "bread");
    for (std::size_t piece : {1u, 2u, 7u, 1000u}) {
        SCOPED_TRACE(piece);
        kw::words::ListReader reader;
        // substr shortens the last piece by itself when fewer than piece bytes are left.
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
    // 5 bytes of "pain" and tab plus 1100 make 1105. The quotation stops after 32 characters, the
    // 5 with the tab shown as '?' and 27 of the x.
    EXPECT_EQ(overlong.faults[0].message,
              "line of 1105 bytes, over 1024: \"pain?" + std::string(27, 'x') + "…\"");
    // Two bytes of a byte-order mark at the end of the text are not dropped but judged as an
    // ordinary line, which has no tab.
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
    // This message carries no line number, as no single line is at fault.
    EXPECT_NE(err.str().find(path("list.tsv") + ": no entries\n"), std::string::npos) << err.str();

    // Words of three letters from "aaa" on, distinct, 32768 of them.
    std::string list;
    for (int n = 0; n < 32768; ++n) {
        std::string word = "aaaa";
        int rest = n;
        // Writes n in base 26 from the last letter to the first, so every n gives a different
        // word: 27 becomes "aabb". Four letters are needed, since three give only 17576 words.
        for (int i = 3; i >= 0; --i, rest /= 26) word[i] = static_cast<char>('a' + rest % 26);
        list += word + "\tclue\n";
    }
    write("list.tsv", list);
    EXPECT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 1);
    EXPECT_NE(err.str().find("32768 entries; a word file holds at most 32767"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("out.F2")));

    // The search starts before the final newline and so finds the one that ends the line before;
    // erasing from just after it removes exactly the last entry. The limit itself, 32767, must
    // still be accepted.
    list.erase(list.rfind('\n', list.size() - 2) + 1);  // back to 32767 entries
    write("list.tsv", list);
    EXPECT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0) << err.str();
    EXPECT_EQ(fs::file_size(path("out.F2")), 32767u * 33u);
}

TEST_F(WordFileTool, ABuildReplacesTheOldFileWhole) {
    // The old file holds 40 records and the new one a single record, so any old bytes left behind
    // the new ones would show.
    write("out.F2", std::string(40 * 33, 'x'));
    write("list.tsv", "pain\tbread\n");
    ASSERT_EQ(run({"build", path("list.tsv"), path("out.F2")}), 0);
    EXPECT_EQ(read("out.F2"), record("pain", "bread"));
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(WordFileTool, AFailedWriteLeavesNeitherHalfAFileNorATemporaryOne) {
    write("list.tsv", "pain\tbread\n");
    // The directory "missing" does not exist and the tool is expected to report that, not to
    // create it.
    EXPECT_EQ(run({"build", path("list.tsv"), path("missing/out.F2")}), 1);
    EXPECT_NE(err.str().find("No such file or directory"), std::string::npos);
    EXPECT_EQ(run({"build", path("nothing.tsv"), path("x.F2")}), 1);
    EXPECT_NE(err.str().find("cannot read " + path("nothing.tsv")), std::string::npos);
    EXPECT_EQ(entries().size(), 1u);
}

struct BadRecord {
    // A std::string and not a C string, because one of the records contains a zero byte.
    std::string bytes;
    const char* report;
};

TEST_F(WordFileTool, CheckReportsEveryUnplayableRecord) {
    const std::string good = record("chat", "cat");
    // The literals are split before "c" because c is a hex digit and would otherwise be read as
    // part of the escape. The zero-byte word gives its length, 4, or it would end after "ab".
    const BadRecord bad[] = {
        {record("", "blank word"), "record 2: word \"\" has 0 characters, under 3"},
        {record("ou", "or"), "record 2: word \"ou\" has 2 characters, under 3"},
        {record("la mer", "the sea"), "record 2: word byte 3 is code 32 (a blank), not a letter"},
        {record("ab1c", "digit"), "record 2: word byte 3 is code 49 '1', not a letter"},
        // Codes no key types (a zero byte, Esc, Backspace, Ctrl-C, 127) are not playable at all.
        {record(std::string("ab\0c", 4), "zero"),
         "record 2: word byte 3 is code 0, which no key can type: not playable"},
        {record("ab\x1b" "c", "esc"),
         "record 2: word byte 3 is code 27, which no key can type: not playable"},
        {record("ab\x08" "c", "backspace"),
         "record 2: word byte 3 is code 8, which no key can type: not playable"},
        {record("ab\x03" "c", "ctrl-c"),
         "record 2: word byte 3 is code 3, which no key can type: not playable"},
        {record("ab\x7f" "c", "127"),
         "record 2: word byte 3 is code 127 '\u2302', which no key can type: not playable"},
        // Ctrl-A types code 1: the game plays it, but it is still no letter.
        {record("ab\x01" "c", "ctrl-a"), "record 2: word byte 3 is code 1, not a letter"},
    };
    for (const BadRecord& b : bad) {
        SCOPED_TRACE(b.report);
        // With good records on both sides, the report must name record 2 and count a single fault,
        // so check has to carry on past the bad record and stay aligned.
        write("w.F2", good + b.bytes + good);
        EXPECT_EQ(run({"check", path("w.F2")}), 1);
        EXPECT_NE(out.str().find(path("w.F2") + ": " + b.report + "\n"), std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find("3 records, 1 fault"), std::string::npos) << out.str();
    }
    // "chien" padded to 8 bytes plus "dog" makes 11, less than the 33 of a record.
    write("w.F2", good + good + "chien   dog");
    EXPECT_EQ(run({"check", path("w.F2")}), 1);
    EXPECT_NE(out.str().find(": record 3: a part record of 11 bytes\n"), std::string::npos);
    write("w.F2", "");
    EXPECT_EQ(run({"check", path("w.F2")}), 1);
    EXPECT_NE(out.str().find("no records"), std::string::npos);
}

TEST(WordFileName, SaysWhichLanguageItSelects) {
    EXPECT_EQ(kw::words::languageOfFileName("data/freneng.F2"), "the name selects French");
    // The letters F2 count only at the very end of the name, not in a directory, and a name of one
    // character must be handled too.
    for (const char* name : {"list.dat", "freneng.F3", "F2/words.X2", "2"}) {
        SCOPED_TRACE(name);
        // rfind with start position 0 can match only at the beginning, so a result of 0 means that
        // the message starts with this text.
        EXPECT_EQ(kw::words::languageOfFileName(name).rfind(
                      "the name selects no language: it does not end in one of F2", 0),
                  0u);
    }
}

// The whole records still go to out, while the warning goes to err and the run returns 1, so a
// caller that takes the output as a list does not find the warning in it.
TEST_F(WordFileTool, ListLeavesOutAPartRecordAndSaysSo) {
    write("w.F2", record("chat", "cat") + "chien   dog");
    EXPECT_EQ(run({"list", path("w.F2")}), 1);
    EXPECT_EQ(out.str(), "chat\tcat\n");
    EXPECT_EQ(err.str(), path("w.F2") + ": a part record of 11 bytes at the end is left out\n");
}

TEST_F(WordFileTool, CommandLine) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("kalderwinkle-words build LIST.tsv OUT.F2"), std::string::npos);
    EXPECT_TRUE(err.str().empty());
    // No command, too few arguments, too many and an unknown command are all told apart from
    // faulty files by the value 2, with the usage text on err; asked for with --help, it goes to
    // out instead.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"build", "only-one"}, {"list"}, {"check", "a", "b"}, {"frobnicate", "x"}}) {
        EXPECT_EQ(run(args), 2);
        EXPECT_NE(err.str().find("Usage:"), std::string::npos);
    }
}

}  // namespace

/*
 * Pins down the CSV text in which a record is written out and read back. csvCell decides how one
 * text is quoted, recordCsv lays out rows under a fixed header, and readRecordCsv undoes both,
 * giving either rows or a failure text without rows. The tests go from single cells to a round
 * trip, then to malformed files and the time format of the rows.
 */
#include "record/record_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kw::record {
namespace {

TEST(RecordCsv, QuotesWhatNeedsItAndKeepsSpreadsheetsFromRunningACell) {
    struct Case {
        std::string text;
        std::string cell;
    };
    // A comma, a quote or a line end puts a cell in quotes. So does a start of =, +, -, @, tab,
    // carriage return or apostrophe, which also gets an apostrophe in front. Thus =HYPERLINK("x")
    // gains an apostrophe, has its two quotes doubled and is wrapped. In a=b and x-ray the sign is
    // not first, so they stay bare.
    const std::vector<Case> cases = {
        {"maison", "maison"},
        {"", ""},
        {"fenêtre", "fenêtre"},
        {"a house, a home", "\"a house, a home\""},
        {"say \"yes\"", "\"say \"\"yes\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "\"'+1\""},
        {"-1", "\"'-1\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tcmd", "\"'\tcmd\""},
        {"\rcmd", "\"'\rcmd\""},
        // An apostrophe in front gets one more, so that reading takes exactly one away.
        {"'tis", "\"''tis\""},
        {"a=b", "a=b"},
        {"x-ray", "x-ray"},
        // A malformed byte and a lone surrogate's encoding are written as U+FFFD.
        {"caf\xE9", "caf\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(csvCell(c.text), c.cell) << c.text;
}

TEST(RecordCsv, WritesAHeaderAndCrlfLinesThatReadBackAsTheSameRows) {
    std::vector<ExportRow> rows(3);
    // The score must be written with enough digits to give the same float back, here 83.333336,
    // while a whole 100 gets no decimals.
    rows[0] = {"2026-12-24T09:05:00Z", "fr",       "", "été", "summer",
               WordOutcome::solved,    83.333336F, 1};
    rows[1] = {"2026-12-24T09:06:10Z",
               "fr",
               "class7, week 2.tsv",
               "maison",
               "=1+1, \"a\" house\r\nhome",
               WordOutcome::lost,
               0,
               6};
    rows[2] = {"2026-12-25T10:00:00Z", "es", "'quoted'", "casa", "-house-",
               WordOutcome::solved,    100,  0};
    const std::string csv = recordCsv(rows);
    EXPECT_EQ(csv,
              "finished_at,language,list,word,clue,outcome,word_score,misses\r\n"
              "2026-12-24T09:05:00Z,fr,,été,summer,solved,83.333336,1\r\n"
              "2026-12-24T09:06:10Z,fr,\"class7, week 2.tsv\",maison,"
              "\"'=1+1, \"\"a\"\" house\r\nhome\",lost,0,6\r\n"
              "2026-12-25T10:00:00Z,es,\"''quoted'\",casa,\"'-house-\",solved,100,0\r\n");
    const auto read = readRecordCsv(csv);
    EXPECT_EQ(read.failure, "");
    EXPECT_EQ(read.rows, rows);
    // As another program may save it: a byte-order mark, LF line ends, none after the last.
    std::string saved = "\xEF\xBB\xBF";
    // Drops the carriage return of each CRLF pair and keeps the line feed. At the last character
    // compare has just one left to look at, finds no pair and keeps it. The pair inside the quoted
    // clue changes too, which is why the expected clue below has a plain line feed.
    for (std::size_t at = 0; at < csv.size(); ++at) {
        if (csv.compare(at, 2, "\r\n") != 0) saved.push_back(csv[at]);
    }
    // Takes off the final line feed, so the last row ends with the text itself.
    saved.pop_back();
    auto expected = rows;
    expected[1].clue = "=1+1, \"a\" house\nhome";
    const auto again = readRecordCsv(saved);
    EXPECT_EQ(again.failure, "");
    EXPECT_EQ(again.rows, expected);
}

TEST(RecordCsv, RefusesAMalformedFileWholeAndSaysWhereItIsWrong) {
    const std::string header = "finished_at,language,list,word,clue,outcome,word_score,misses\r\n";
    const std::string good = "2026-12-24T09:05:00Z,fr,,chat,cat,solved,100,0\r\n";
    struct Case {
        std::string text;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"", "the file is empty"},
        {"word,clue\r\nchat,cat\r\n",
         "line 1: the header is not finished_at,language,list,word,clue,outcome,word_score,misses"},
        {header + good + "2026-12-24T09:05:00Z,fr,,chat,cat,solved,100\r\n",
         "line 3: 7 cells where there are 8"},
        {header + good + "\r\n", "line 3: 1 cells where there are 8"},
        {header + "2026-12-24,fr,,chat,cat,solved,100,0\r\n",
         "line 2: the time is not of the form 2026-12-31T20:04:26Z"},
        {header + "2026-02-30T09:05:00Z,fr,,chat,cat,solved,100,0\r\n",
         "line 2: the time is not of the form 2026-12-31T20:04:26Z"},
        {header + "2026-12-24T09:05:00Z,fr,,chat,cat,won,100,0\r\n",
         "line 2: the outcome is neither solved nor lost"},
        {header + "2026-12-24T09:05:00Z,fr,,chat,cat,solved,101,0\r\n",
         "line 2: the word score is not a number from 0 to 100"},
        {header + "2026-12-24T09:05:00Z,fr,,chat,cat,solved,nan,0\r\n",
         "line 2: the word score is not a number from 0 to 100"},
        {header + "2026-12-24T09:05:00Z,fr,,chat,cat,solved,50,-1\r\n",
         "line 2: the misses are not a whole number of 0 or more"},
        {header + "2026-12-24T09:05:00Z,,,chat,cat,solved,50,1\r\n",
         "line 2: the language is empty"},
        {header + "2026-12-24T09:05:00Z,fr,,,cat,solved,50,1\r\n", "line 2: the word is empty"},
        // A quoted line end counts: the fault after it is on the fourth line.
        {header + "2026-12-24T09:05:00Z,fr,,chat,\"a\nb\",solved,100,0\r\n" +
             "2026-12-24T09:05:00Z,fr,,chat,\"open\r\n",
         "line 4: a quoted cell is not closed"},
        {header + "2026-12-24T09:05:00Z,fr,,ch\"at,cat,solved,100,0\r\n",
         "line 2: a quote in an unquoted cell"},
        {header + "2026-12-24T09:05:00Z,fr,,\"chat\"x,cat,solved,100,0\r\n",
         "line 2: text follows a quoted cell"},
        {header + "2026-12-24T09:05:00Z,fr,,chat,cat\rsolved,100,0\r\n",
         "line 2: a carriage return alone"},
        {header + "2026-12-24T09:05:00Z,fr,,ch\xE2t,cat,solved,100,0\r\n",
         "the file is not UTF-8 text"},
        {header + std::string("2026-12-24T09:05:00Z,fr,,ch\0t,cat,solved,100,0\r\n", 47),
         "the file holds a NUL byte"},
    };
    for (const auto& c : cases) {
        const auto read = readRecordCsv(c.text);
        EXPECT_EQ(read.failure, c.failure) << c.text;
        // A good row before the fault is dropped as well, so a caller cannot take in half a file.
        EXPECT_TRUE(read.rows.empty()) << c.text;
    }
}

// 2026-12-31 is 20818 days after 1970-01-01, and 20:04:26 is 72266 seconds, so 20818 * 86400 +
// 72266 gives 1798747466. 29 February passes in 2024 but not in 2026; hour 24, and a space for the
// T with no Z, give no value either.
TEST(RecordCsv, ReadsTheTimeOfARowAsUnixSeconds) {
    EXPECT_EQ(unixSecondsOfIsoTime("1970-01-01T00:00:00Z"), 0);
    EXPECT_EQ(unixSecondsOfIsoTime("2026-12-31T20:04:26Z"), 1798747466);
    EXPECT_EQ(unixSecondsOfIsoTime("2024-02-29T12:00:00Z"), 1709208000);
    EXPECT_EQ(unixSecondsOfIsoTime("2026-02-29T12:00:00Z"), std::nullopt);
    EXPECT_EQ(unixSecondsOfIsoTime("2026-12-31T24:00:00Z"), std::nullopt);
    EXPECT_EQ(unixSecondsOfIsoTime("2026-12-31 20:04:26"), std::nullopt);
}

}  // namespace
}  // namespace kw::record

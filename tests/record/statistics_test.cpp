/*
 * Checks the figures and the printed text of the learner's statistics, from stored finishes to the
 * last character of the charts. The fixture's tests start from a record written by SetUp in a
 * fixed time zone; most read it back through statistics(), which asks for the figures as of one
 * fixed afternoon, so the expected dates never move. One fixture test skips the file and passes
 * history rows straight to statisticsOfHistory. The plain tests at the end build a
 * LanguageStatistics by hand and check only how formatStatistics lays it out. TZ belongs to the
 * whole process, so it has to be set before the figures are asked for and restored afterwards.
 */
#include "record/statistics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <tuple>

#include "record/printable_text.h"
#include "record/review_schedule.h"
#include "record/scratch_folder.h"

namespace kw::record {
namespace {

using testing::finishedWord;
using testing::utc;

// The learner's days follow TZ; each test sets it and puts back what was there.
class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        // With no offset and no daylight saving, the UTC times below fall on the same calendar
        // date for the learner, whatever zone the machine is in.
        useTimeZone("UTC0");
        auto record = LearnerRecord::openForGame(file());
        ASSERT_TRUE(record.isOpen());
        using enum WordOutcome;
        // Outside the chart's window but still part of the totals: it is one of the 6 French
        // finishes, and the loss in "lost 1 of 2" for arbre.
        record.add(
            finishedWord("arbre", lost, 0, utc(2026, 11, 20), "tree"));  // before the 30 days
        record.add(finishedWord("arbre", solved, 75, utc(2026, 12, 1), "tree"));
        record.add(finishedWord("casa", lost, 0, utc(2026, 12, 10), "house", "es"));
        // The raw byte 0x88 must be printed as U+00EA. The word is finished again below with the
        // clue "pane", and the expected text shows that later clue, not "window".
        record.add(finishedWord("fen\x88tre", lost, 0, utc(2026, 12, 23, 23, 30), "window"));
        record.add(finishedWord("chat", solved, 100, utc(2026, 12, 24, 9), "cat"));
        record.add(finishedWord("fen\x88tre", lost, 0, utc(2026, 12, 24, 10), "pane"));
        record.add(finishedWord("maison", solved, 50, utc(2026, 12, 24, 11), "house"));
    }
    void TearDown() override {
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // was absent is removed again rather than set to an empty text.
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library may keep the zone it read earlier; without this call the restored value
        // might not take effect for the tests that follow.
        tzset();
    }
    static void useTimeZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    std::filesystem::path file() const { return folder_ / "record.sqlite"; }
    std::vector<LanguageStatistics> statistics() const {
        auto record = LearnerRecord::openForReading(file());
        // The fatal ASSERT macros return without a value and so compile only in void functions.
        // Here a failed open is reported and the function carries on.
        EXPECT_TRUE(record.isOpen()) << record.openFailure();
        auto languages = queryStatistics(record, utc(2026, 12, 24, 15));
        // Only French gets a display name, so the expected text covers both cases: "French:" for a
        // named language and the bare code "es:" for the other.
        for (auto& language : languages) {
            if (language.languageCode == "fr") language.languageName = "French";
        }
        return languages;
    }

    testing::ScratchFolder folder_;
    // Stays empty when TZ was not set before the test; TearDown relies on that to choose between
    // setting and unsetting it.
    std::optional<std::string> savedTz_;
};

TEST_F(StatisticsTest, GivesEachLanguagesCountsMostMissedWordsAndDailyChart) {
    const auto languages = statistics();
    // A day's bar is the mean score of its finishes: on 12-24 French has 100, 0 and 50, so 50% and
    // two rows. Each day takes two columns, so 12-01, six days after 11-25, stands 12 columns
    // right of the axis.
    const std::string text = formatStatistics(languages);
    // Columns of the chart: 11-25 first, 12-01 the 7th, 12-10 the 16th, 12-23 and 12-24 last.
    // 75% fills three rows, 50% two; the day at 0% shows only on the axis.
    const std::string expected =
        "es: 1 word seen, 1 finished, 0% solved.\n"
        "Most missed:\n"
        "  casa \u2014 house                                      lost 1 of 1\n"
        "GAME% per day, the last 30 days:\n"
        "  100 \u2502\n"
        "   75 \u2502\n"
        "   50 \u2502\n"
        "   25 \u2502\n"
        "      \u2514"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500\u2500\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\n"
        "       11-25                                                 12-24\n"
        // casa, lost, waits on its steps; what FSRS expects of it after 14 days.
        "Review: 1 due now, 0 learned (stable for 21 days or more).\n"
        "Expected recall today of the words seen: 52%.\n"
        "Reviews due, the next 14 days:\n"
        "    1 \u2502\u2588\n"
        "      \u2502\u2588\n"
        "      \u2502\u2588\n"
        "      \u2502\u2588\n"
        "      \u2514\u2534"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\n"
        "       12-24                 01-06\n"
        "\n"
        "French: 4 words seen, 6 finished, 50% solved.\n"
        "Most missed:\n"
        "  fen\u00EAtre \u2014 pane                                    lost 2 of 2\n"
        "  arbre \u2014 tree                                      lost 1 of 2\n"
        "GAME% per day, the last 30 days:\n"
        "  100 \u2502\n"
        "   75 \u2502            \u2588\n"
        "   50 \u2502            \u2588                                             \u2588\n"
        "   25 \u2502            \u2588                                             \u2588\n"
        "      "
        "\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2534\u2500\n"
        "       11-25                                                 12-24\n"
        // fen\u00EAtre and arbre in their steps, today; chat and maison, solved cleanly
        // today, in two days.
        "Review: 2 due now, 0 learned (stable for 21 days or more).\n"
        "Expected recall today of the words seen: 94%.\n"
        "Reviews due, the next 14 days:\n"
        "    2 \u2502\u2588   \u2588\n"
        "      \u2502\u2588   \u2588\n"
        "      \u2502\u2588   \u2588\n"
        "      \u2502\u2588   \u2588\n"
        "      \u2514\u2534\u2500\u2500\u2500\u2534"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\n"
        "       12-24                 01-06\n";
    EXPECT_EQ(text, expected) << text;
}

// The zone changes after SetUp has written the rows, so the test passes only if days are worked
// out when the record is read, not when a word is stored. At UTC+2 the four last French finishes
// share the 24th: (0 + 100 + 0 + 50) / 4 = 37.5, and the 23rd, at index 28, is left empty.
TEST_F(StatisticsTest, GroupsWordsByTheLearnersLocalDay) {
    // Two hours east of UTC, the word finished at 23:30 UTC on the 23rd belongs to the 24th.
    useTimeZone("EET-2");
    const auto languages = statistics();
    // Fatal, because the next line indexes the second entry; es comes first and French second.
    ASSERT_EQ(languages.size(), 2u);
    const auto& days = languages[1].lastDays;
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.back().day, std::chrono::year_month_day{std::chrono::year{2026} / 12 / 24});
    EXPECT_EQ(days.back().finishedCount, 4);
    EXPECT_FLOAT_EQ(days.back().gameScorePercent, 37.5f);
    EXPECT_EQ(days[28].finishedCount, 0);
}

// The figures straight from rows, as the browser hands them over: what is due, what is
// learned, what FSRS expects today, and the days ahead.
TEST_F(StatisticsTest, TheReviewFiguresComeFromTheRowsOfEitherEdition) {
    constexpr std::int64_t kDay = 24 * 60 * 60;
    const std::int64_t now = 1798200000;  // a noon, UTC
    std::vector<HistoryRow> rows;
    const auto add = [&](const char* word, WordOutcome outcome, int misses, std::int64_t at) {
        rows.push_back({"fr", word, "a clue", outcome, outcome == WordOutcome::solved ? 100.0f : 0,
                        misses, at, ""});
    };
    // chat, solved cleanly each time it was due for a year: learned, and due in months.
    std::int64_t at = now - 400 * kDay;
    // A plan run beside the rows supplies the moment of each next review and, further down, the
    // recall expected of chat.
    ReviewPlan chat;
    while (true) {
        chat.noteFinished("chat", WordOutcome::solved, 0, at);
        add("chat", WordOutcome::solved, 0, at);
        const std::int64_t due = chat.stateOf("chat")->dueFromUnixSeconds;
        // The row is added before this test, so chat's last finish is in the past and its next
        // review is still ahead of now.
        if (due > now) break;
        at = due;
    }
    add("loup", WordOutcome::lost, 4, now - 60);             // in its steps: due now
    // Finished at 11:00 yesterday and due two days after that, at 11:00 tomorrow: not due now, but
    // counted at index 1 of the forecast.
    add("ours", WordOutcome::solved, 0, now - kDay - 3600);  // due tomorrow
    add("lion", WordOutcome::solved, 0, now - 3 * kDay);     // due since yesterday
    const auto languages =
        statisticsOfHistory(rows, std::chrono::system_clock::time_point{std::chrono::seconds{now}});
    ASSERT_EQ(languages.size(), 1u);
    ASSERT_TRUE(languages[0].review);
    const ReviewFigures& review = *languages[0].review;
    EXPECT_EQ(review.dueNow, 2);
    EXPECT_EQ(review.learned, 1);
    // An overdue word counts under today, so lion joins loup at index 0. chat is due beyond the
    // forecast and appears on no day.
    std::vector<int> expected(kForecastDays, 0);
    expected[0] = 2;  // loup and lion
    expected[1] = 1;  // ours
    EXPECT_EQ(review.dueOnDay, expected);
    // loup seen today is sure; the three others as FSRS's curve has it.
    const fsrs::Scheduler scheduler;
    const double chatR = retrievabilityAt(*chat.stateOf("chat"), now, scheduler);
    // 2.3065 is the stability after a single clean finish. The first argument is whole days since
    // it: 1 for ours, though 25 hours have passed, and 3 for lion.
    const double ours = scheduler.retrievability(1, 2.3065);
    const double lion = scheduler.retrievability(3, 2.3065);
    EXPECT_NEAR(review.averageRetrievabilityPercent, 100 * (chatR + 1 + ours + lion) / 4, 1e-9);
    EXPECT_GT(chatR, 0.9);
    EXPECT_GT(ours, lion);
}

// A list of the learner's own (a file given to --words, a list in the page) is counted within
// its language and again on a line of its own.
TEST_F(StatisticsTest, CountsEachOwnListApartUnderItsLanguage) {
    {
        // The inner block destroys this writing handle before statistics() opens the same file for
        // reading.
        auto record = LearnerRecord::openForGame(file());
        using enum WordOutcome;
        for (const auto& [word, outcome, list] :
             {std::tuple{"chat", solved, "class7.tsv"}, std::tuple{"loup", lost, "class7.tsv"},
              std::tuple{"chat", solved, "class7.tsv"}, std::tuple{"ours", solved, "b.F2"}}) {
            auto finished = finishedWord(word, outcome, 100, utc(2026, 12, 24, 12), "animal");
            finished.listName = list;
            record.add(finished);
        }
    }
    const auto languages = statistics();
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_TRUE(languages[0].lists.empty());
    const std::string text = formatStatistics(languages);
    // The lists add loup and ours to the four French words, while chat was already known, hence 6
    // seen. Solved finishes go from 3 of 6 to 6 of 10. In class7.tsv chat counts once as seen and
    // twice as finished, and 2 solved of 3 gives 66%: the percentage is cut, not rounded.
    EXPECT_NE(text.find("French: 6 words seen, 10 finished, 60% solved.\n"
                        "  List b.F2: 1 word seen, 1 finished, 100% solved.\n"
                        "  List class7.tsv: 2 words seen, 3 finished, 66% solved.\n"
                        "Most missed:\n"),
              std::string::npos)
        << text;
}

// The smallest language that can be printed: one word finished and not solved, no lists, no missed
// words, no review figures, and 30 empty days from 11-25 to 12-24. Tests fill in only what they
// need.
LanguageStatistics oneLanguage() {
    LanguageStatistics language;
    language.languageCode = language.languageName = "fr";
    language.wordsSeen = language.finishedCount = 1;
    for (int i = 0; i < kStatisticsDays; ++i)
        language.lastDays.push_back(
            {std::chrono::year_month_day{std::chrono::sys_days{std::chrono::year{2026} / 11 / 25} +
                                         std::chrono::days{i}},
             0, 0});
    return language;
}

TEST(StatisticsText, KeepsWithinEightyColumnsAndShowsNoControlCharacter) {
    auto language = oneLanguage();
    language.languageName = "fr\x1b[31m";
    // The record is a file anyone can edit: its texts may be long, malformed or hostile.
    language.mostMissed.push_back(
        {std::string(60, 'w') + "\x1b]2;t\x07", "\xC3(" + std::string(70, 'c'), 99999, 99999});
    // The name alone takes 40 columns and the counts are five digits wide, so this line stays
    // within 80 only if the formatter allows for both.
    language.lists.push_back({std::string(40, 'l') + "\x1b[2J", 99999, 99999, 99999});
    // Puts a full-height bar on each of the 30 days, the densest chart there can be.
    for (auto& day : language.lastDays) day = {day.day, 1, 100};
    const std::string text = formatStatistics(std::vector{language});
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(displayLength(line), 80u) << line;
        // The cast matters where char is signed: the bytes of multi-byte characters such as the
        // chart's bars would be negative and fail the comparison. Line ends are not checked, since
        // getline removes them.
        for (const char byte : line) EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << line;
    }
    // Only the escape byte is replaced; the harmless "[31m" after it stays as plain text.
    EXPECT_NE(text.find("fr\uFFFD[31m: 1 word seen"), std::string::npos) << text;
    // When a line is too long the texts give way, never the counts.
    EXPECT_NE(text.find("lost 99999 of 99999"), std::string::npos) << text;
}

TEST(StatisticsText, SaysWhenThereIsNothingToShow) {
    EXPECT_EQ(formatStatistics({}), "The record holds no finished word yet.\n");
    // With no finish on any of the 30 days, one sentence takes the place of the chart, and the
    // empty missed words and absent review figures leave no heading behind.
    EXPECT_EQ(formatStatistics(std::vector{oneLanguage()}),
              "fr: 1 word seen, 1 finished, 0% solved.\nNo word finished in the last 30 days.\n");
}

}  // namespace
}  // namespace kw::record

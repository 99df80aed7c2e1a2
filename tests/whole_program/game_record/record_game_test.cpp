// The learner's record kept by the built game: each word written as it ends, a kill losing
// only the word in play, a damaged record moved aside, the summary after the game on every
// way out, and --stats without a terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "record/learner_record.h"
#include "support/game_pane.h"

namespace kw::testing {
namespace {

const std::vector<WordEntry> kTwoWords = {{"chat", "félin"}, {"loup", "canidé"}};

struct Row {
    std::string word;
    std::string outcome;
    double wordScore = 0;
    int misses = 0;
};

std::vector<Row> rowsOf(const fs::path& file) {
    std::vector<Row> rows;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(
                database, "SELECT word, outcome, word_score, misses FROM finished_word ORDER BY id",
                -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                                sqlite3_column_double(statement, 2),
                                sqlite3_column_int(statement, 3)});
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return rows;
}

// A game whose record lives in the pane's own folder.
class RecordedGame : public GamePane {
public:
    explicit RecordedGame(const std::vector<WordEntry>& words) : GamePane(words) {}
    fs::path recordFile() const { return stateHome() / "kalderwinkle" / "record.sqlite"; }
    void play(std::vector<std::string> arguments = {}) {
        programArguments = std::move(arguments);
        // Wide enough that the lines after the game do not wrap.
        launch(80, 25);
    }
    // Types the word shown, each letter once the previous one has dropped.
    void solve(const Page& start, const std::string& wordUtf8) {
        const std::u32string word = glyphsOf(wordUtf8);
        const std::vector<int> drops = dropPositions(hiddenRowOf(start), word);
        for (std::size_t i = 0; i < word.size(); ++i) {
            const std::string letter = utf8Of(word[i]);
            literal(letter);
            Page shown;
            ASSERT_TRUE(waitForPage(
                [&](const Page& p) { return p.text(13, 2 * drops[i] + 1, 1) == letter; }, shown))
                << shown.dump();
        }
    }
    // Types letters of the hidden row that are not in the word until the word is lost.
    void lose(const Page& start, const std::string& wordUtf8) {
        const std::u32string word = glyphsOf(wordUtf8);
        const std::u32string row = hiddenRowOf(start);
        std::u32string wrong;
        for (char32_t c : row)
            if (word.find(c) == std::u32string::npos && wrong.find(c) == std::u32string::npos)
                wrong += c;
        ASSERT_GE(wrong.size(), word.size());
        for (std::size_t i = 0; i < word.size(); ++i) {
            literal(utf8Of(wrong[i]));
            Page shown;
            ASSERT_TRUE(waitForPage(
                [&](const Page& p) {
                    for (int c = 3; c <= 37; c += 2)
                        if (p.at(9, c).glyph == wrong[i]) return true;
                    return false;
                },
                shown))
                << shown.dump();
            // A wrong key's tone ends with the keys typed ahead thrown away: the next key waits
            // until the tone is surely over.
            std::this_thread::sleep_for(600ms);
        }
    }
    // The pane's text with wrapped lines joined again.
    std::string shownAfterGame() { return command("capture-pane -p -J -t 0"); }
    // Solves the first word, then leaves by the closing screen once the second is shown;
    // `after` gets what the pane shows once the game has ended.
    void solveTheFirstWordAndQuit(std::string& after) {
        Page shown;
        const WordEntry* first = waitForWord(1, shown);
        ASSERT_TRUE(first) << shown.dump();
        solve(shown, first->word);
        ASSERT_TRUE(waitForWord(2, shown, 15000ms)) << shown.dump();
        keys("Escape");
        ASSERT_TRUE(waitFor("KALDERWINKLE"));
        literal("q");
        ASSERT_EQ(exitStatus(), 0);
        after = shownAfterGame();
        EXPECT_NE(after.find("1 word played, 1 solved. GAME% 100.0"), std::string::npos) << after;
    }
};

TEST(RecordedGame, EachWordIsWrittenAsItEndsAndAKillLosesOnlyTheWordInPlay) {
    RecordedGame game(kTwoWords);
    game.play();
    Page shown;
    const WordEntry* first = game.waitForWord(1, shown);
    ASSERT_TRUE(first) << shown.dump();
    game.solve(shown, first->word);
    const WordEntry* second = game.waitForWord(2, shown, 15000ms);
    ASSERT_TRUE(second) << shown.dump();
    // Written between words: there before the next key.
    auto rows = rowsOf(game.recordFile());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].word, first->word);
    EXPECT_EQ(rows[0].outcome, "solved");
    EXPECT_EQ(rows[0].wordScore, 100.0);

    game.lose(shown, second->word);
    ASSERT_TRUE(game.waitForWord(3, shown, 30000ms)) << shown.dump();
    kill(game.programPid(), SIGKILL);
    EXPECT_EQ(game.exitStatus(), 128 + SIGKILL);

    rows = rowsOf(game.recordFile());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].word, second->word);
    EXPECT_EQ(rows[1].outcome, "lost");
    EXPECT_EQ(rows[1].wordScore, 0.0);
    EXPECT_EQ(rows[1].misses, 4);
    // The killed game left a sound record that the next one opens as it is.
    auto reopened = record::LearnerRecord::openForGame(game.recordFile());
    EXPECT_TRUE(reopened.isOpen());
    EXPECT_TRUE(reopened.movedAsideTo().empty());
}

TEST(RecordedGame, ADamagedRecordIsMovedAsideAndTheLineAfterTheGameSaysSo) {
    RecordedGame game(kTwoWords);
    fs::create_directories(game.recordFile().parent_path());
    std::ofstream(game.recordFile(), std::ios::binary) << "this is no database, only words";
    game.play();
    std::string after;
    ASSERT_NO_FATAL_FAILURE(game.solveTheFirstWordAndQuit(after));
    EXPECT_NE(after.find("The record was damaged: it was moved aside as " +
                         game.recordFile().string() + ".corrupt-"),
              std::string::npos)
        << after;
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(game.recordFile().parent_path()))
        movedAside |= entry.path().filename().string().starts_with("record.sqlite.corrupt-") &&
                      readTextFile(entry.path()) == "this is no database, only words";
    EXPECT_TRUE(movedAside);
    EXPECT_EQ(rowsOf(game.recordFile()).size(), 1u);
}

TEST(RecordedGame, CtrlCAndAHangUpStillPrintTheSummaryOfTheWordsFinished) {
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal == SIGINT ? "Ctrl-C" : "hang-up");
        RecordedGame game({{"arbre", "tree"}, {"fleur", "flower"}});
        game.play();
        game.recordOutput(game.file("output"));
        Page shown;
        const WordEntry* first = game.waitForWord(1, shown);
        ASSERT_TRUE(first) << shown.dump();
        game.lose(shown, first->word);
        ASSERT_TRUE(game.waitForWord(2, shown, 30000ms)) << shown.dump();
        if (signal == SIGINT) {
            game.keys("C-c");
        } else {
            kill(game.programPid(), SIGHUP);
        }
        EXPECT_EQ(game.exitStatus(), 128 + signal);
        EXPECT_TRUE(game.ttySettingsRestored());
        // The pane outlives the hang-up, so what the game printed on its way out is there.
        const std::string after = game.shownAfterGame();
        const std::string output = readTextFile(game.file("output"));
        SCOPED_TRACE("the last bytes written: " +
                     output.substr(output.size() - std::min<std::size_t>(output.size(), 400)));
        EXPECT_NE(after.find("1 word played, 0 solved. GAME% 0.0\nMissed:\n  " + first->word +
                             " — " + first->clue + "\n"),
                  std::string::npos)
            << after;
    }
}

TEST(RecordedGame, NoRecordKeepsNothingAndSaysNothingOfIt) {
    RecordedGame game(kTwoWords);
    game.play({"--no-record"});
    std::string after;
    ASSERT_NO_FATAL_FAILURE(game.solveTheFirstWordAndQuit(after));
    EXPECT_FALSE(fs::exists(game.recordFile()));
    EXPECT_EQ(after.find("record"), std::string::npos) << after;
}

// The program run without a terminal: its status and what it wrote on each stream.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

Ran runProgram(const std::string& arguments, const fs::path& stateHome) {
    const fs::path errors = stateHome.parent_path() / "stderr";
    const std::string command = "XDG_STATE_HOME=" + shellQuote(stateHome.string()) + " TZ=UTC0 " +
                                shellQuote(KW_GAME_PATH) + " " + arguments + " </dev/null 2>" +
                                shellQuote(errors.string());
    Ran ran;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return ran;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.out.append(buffer, n);
    const int status = pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.err = readTextFile(errors);
    return ran;
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(RecordOptions, StatsAndWrongOptionsWithoutATerminal) {
    ScratchDirectory scratch;
    const fs::path stateHome = scratch.path() / "state";
    const fs::path file = stateHome / "kalderwinkle" / "record.sqlite";
    struct Case {
        const char* arguments;
        int status;
        const char* outFirstLine;  // null: nothing on standard output
        const char* errFirstLine;
    };
    const Case beforeAnyGame[] = {
        {"--stats", 0, "The record holds no finished word yet.", nullptr},
        {"--bogus", 2, nullptr, "kalderwinkle: unknown option '--bogus'"},
        {"--stats extra", 2, nullptr, "kalderwinkle: unexpected argument 'extra'"},
    };
    for (const auto& c : beforeAnyGame) {
        const Ran ran = runProgram(c.arguments, stateHome);
        EXPECT_EQ(ran.status, c.status) << c.arguments;
        EXPECT_EQ(firstLine(ran.out), c.outFirstLine ? c.outFirstLine : "") << c.arguments;
        EXPECT_EQ(firstLine(ran.err), c.errFirstLine ? c.errFirstLine : "") << c.arguments;
        if (c.status == 2) {
            EXPECT_NE(ran.err.find("Try 'kalderwinkle --help'.\n"), std::string::npos);
        }
    }
    // Looking changes nothing: no folder, no file.
    EXPECT_FALSE(fs::exists(stateHome));

    {
        auto record = record::LearnerRecord::openForGame(file);
        const auto now = std::chrono::system_clock::now();
        record::FinishedWord word;
        word.languageCode = "fr";
        word.finishedAt = now - std::chrono::minutes(1);
        for (const auto& [text, outcome, score] :
             {std::tuple{"fen\x88tre", record::WordOutcome::lost, 0.0f},
              std::tuple{"chat", record::WordOutcome::solved, 75.0f},
              std::tuple{"fen\x88tre", record::WordOutcome::lost, 0.0f}}) {
            word.word = text;
            word.clue = "window";
            word.outcome = outcome;
            word.finalWordScorePercent = score;
            record.add(word);
        }
    }
    const Ran stats = runProgram("--stats", stateHome);
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.err, "");
    std::istringstream lines(stats.out);
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line);) shown.push_back(line);
    ASSERT_EQ(shown.size(), 10u) << stats.out;
    EXPECT_EQ(shown[0], "French: 2 words seen, 3 finished, 33% solved.");
    EXPECT_EQ(shown[1], "Most missed:");
    EXPECT_TRUE(shown[2].starts_with("  fen\u00EAtre \u2014 window ")) << shown[2];
    EXPECT_TRUE(shown[2].ends_with("  lost 2 of 2")) << shown[2];
    EXPECT_EQ(shown[3], "GAME% per day, the last 30 days:");
    // Today, the last day, at 25%: one row of the chart filled, and marked on the axis.
    EXPECT_TRUE(shown[7].ends_with("\u2588")) << stats.out;
    EXPECT_TRUE(shown[8].ends_with("\u2534\u2500")) << stats.out;

    // A damaged record: said on standard error, and left for the next game to move aside.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "damaged beyond reading, long enough";
    const Ran damaged = runProgram("--stats", stateHome);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("is damaged; the next game moves it aside"), std::string::npos)
        << damaged.err;
    EXPECT_EQ(readTextFile(file), "damaged beyond reading, long enough");
}

}  // namespace
}  // namespace kw::testing

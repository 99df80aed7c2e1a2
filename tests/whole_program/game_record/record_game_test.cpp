// The learner's record kept by the built game: each word written as it ends, a kill losing
// only the word in play, a damaged record moved aside, the summary after the game on every
// way out, and --stats without a terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "record/learner_record.h"
#include "record/stopped_lock_holder.h"
#include "support/game_pane.h"

namespace kw::testing {
namespace {

const std::vector<WordEntry> kTwoWords = {{"chat", "félin"}, {"loup", "canidé"}};

struct Row {
    std::string word;
    std::string outcome;
    double wordScore = 0;
    int misses = 0;
    std::string list;
};

std::vector<Row> rowsOf(const fs::path& file) {
    std::vector<Row> rows;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(
                database,
                "SELECT word, outcome, word_score, misses, list FROM finished_word ORDER BY id", -1,
                &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                                sqlite3_column_double(statement, 2),
                                sqlite3_column_int(statement, 3),
                                reinterpret_cast<const char*>(sqlite3_column_text(statement, 4))});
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
        // The speaker writes to a file, where lose() hears each miss's tone.
        launch(80, 25, diskAudioTo(file("speaker.pcm")));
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
        // The draw may leave fewer such letters than the word has: a letter typed again is
        // a miss again.
        ASSERT_FALSE(wrong.empty());
        ToneWait miss(file("speaker.pcm"), 150, 3.0 / 18.2);
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char32_t key = wrong[i % wrong.size()];
            miss.arm();
            literal(utf8Of(key));
            Page shown;
            ASSERT_TRUE(waitForPage(
                [&](const Page& p) {
                    for (int c = 3; c <= 37; c += 2)
                        if (p.at(9, c).glyph == key) return true;
                    return false;
                },
                shown))
                << shown.dump();
            // A wrong key's tone comes with the keys typed ahead thrown away: the next key waits
            // until the tone is heard.
            ASSERT_TRUE(miss.heard());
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
    EXPECT_EQ(rows[0].list, "") << "the game's own words";

    game.lose(shown, second->word);
    ASSERT_TRUE(game.waitForWord(3, shown, 30000ms)) << shown.dump();
    kill(game.programPid(), SIGKILL);
    EXPECT_EQ(game.exitStatus(), 128 + SIGKILL);

    // Each word was moved from the log into the file as it was written: the file alone holds
    // both, so a log damaged in the crash could have cost none of them.
    const fs::path alone = game.file("alone.sqlite");
    fs::copy_file(game.recordFile(), alone);
    EXPECT_EQ(rowsOf(alone).size(), 2u);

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

// A named pipe where the record's journal should be once froze the game at its first word end,
// in the open of the record that the game waited for.
TEST(RecordedGame, ANamedPipeBesideTheRecordIsRefusedAndTheGamePlaysOn) {
    RecordedGame game(kTwoWords);
    record::LearnerRecord::openForGame(game.recordFile());
    const fs::path pipe = game.recordFile().string() + "-journal";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    game.play();
    std::string after;
    ASSERT_NO_FATAL_FAILURE(game.solveTheFirstWordAndQuit(after));
    EXPECT_NE(after.find("The record was not kept: " + pipe.string() +
                         " is a named pipe, not a regular file."),
              std::string::npos)
        << after;
    // The pipe would hold up any other reader of the record too.
    fs::remove(pipe);
    EXPECT_TRUE(rowsOf(game.recordFile()).empty());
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

// A word is kept from the moment it is decided, tune or not: a game ended during the tune still
// keeps it, and waits only a moment for a write that another game's lock holds up.
TEST(RecordedGame, AWordDecidedJustBeforeTheGameIsEndedIsKept) {
    struct Case {
        const char* name;
        int signal;
        bool lockHeld;
    };
    const Case cases[] = {
        {"Ctrl-C", SIGINT, false},
        {"TERM", SIGTERM, false},
        {"hang-up", SIGHUP, false},
        {"TERM while another game holds the lock", SIGTERM, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedGame game(kTwoWords);
        std::optional<record::testing::StoppedLockHolder> holder;
        if (c.lockHeld) {
            record::LearnerRecord::openForGame(game.recordFile());
            holder.emplace(game.recordFile());
            ASSERT_TRUE(holder->held());
        }
        game.play();
        Page shown;
        const WordEntry* first = game.waitForWord(1, shown);
        ASSERT_TRUE(first) << shown.dump();
        game.solve(shown, first->word);
        // The tune has begun.
        ASSERT_TRUE(game.waitFor(" is correct"));
        if (c.signal == SIGINT) {
            game.keys("C-c");
        } else {
            kill(game.programPid(), c.signal);
        }
        EXPECT_EQ(game.exitStatus(), 128 + c.signal);
        EXPECT_TRUE(game.ttySettingsRestored());
        const std::string after = game.shownAfterGame();
        EXPECT_NE(after.find("1 word played, 1 solved. GAME% 100.0"), std::string::npos) << after;
        if (c.lockHeld) {
            // Ended long before the lock's four seconds would have run out.
            EXPECT_NE(after.find("The record was not kept: it was still being written when the "
                                 "game ended."),
                      std::string::npos)
                << after;
            holder->release();
            EXPECT_TRUE(rowsOf(game.recordFile()).empty());
        } else {
            EXPECT_EQ(after.find("record"), std::string::npos) << after;
            const auto rows = rowsOf(game.recordFile());
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].word, first->word);
        }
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

// Under a file-size limit that the record's first write already passes, the write fails as a
// full disk would: the game plays on, and the note after it says the record was not kept.
TEST(RecordedGame, AFileSizeLimitLosesTheRecordNotTheGame) {
    RecordedGame game(kTwoWords);
    game.launch(80, 25, "SDL_AUDIODRIVER=dummy sh -c 'ulimit -f 20 && exec \"$@\"' limited");
    std::string after;
    ASSERT_NO_FATAL_FAILURE(game.solveTheFirstWordAndQuit(after));
    EXPECT_TRUE(game.ttySettingsRestored());
    EXPECT_NE(after.find("The record was not kept: "), std::string::npos) << after;
}

// The program run without a terminal: its status and what it wrote on each stream.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// `asUser`, when given, runs the program as that user (only root may).
Ran runProgram(const std::string& arguments, const fs::path& stateHome,
               std::optional<uid_t> asUser = std::nullopt) {
    const fs::path errors = stateHome.parent_path() / "stderr";
    const std::string user = asUser ? "setpriv --reuid=" + std::to_string(*asUser) +
                                          " --regid=" + std::to_string(*asUser) + " --clear-groups "
                                    : "";
    const std::string command = "XDG_STATE_HOME=" + shellQuote(stateHome.string()) + " TZ=UTC0 " +
                                user + shellQuote(KW_GAME_PATH) + " " + arguments +
                                " </dev/null 2>" + shellQuote(errors.string());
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

// A word file given to --words is a list of its own: each word notes it by the file's name,
// --stats counts it apart, and --stats --csv writes it in the list's column.
TEST(RecordedGame, AWordFileNamedOnTheCommandLineIsNotedAsTheWordsList) {
    RecordedGame game(kTwoWords);
    game.writeWordFile();
    fs::create_directories(game.playDirectory() / "class");
    fs::rename(game.playDirectory() / "freneng.F2", game.playDirectory() / "class" / "week2.F2");
    game.play({"--words", "class/week2.F2"});
    std::string after;
    game.solveTheFirstWordAndQuit(after);
    const auto rows = rowsOf(game.recordFile());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].list, "week2.F2");
    const Ran csv = runProgram("--stats --csv", game.stateHome());
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")),
              "finished_at,language,list,word,clue,outcome,word_score,misses");
    EXPECT_NE(csv.out.find(",fr,week2.F2," + rows[0].word + ","), std::string::npos) << csv.out;
    const Ran stats = runProgram("--stats", game.stateHome());
    EXPECT_EQ(firstLine(stats.out), "French: 1 word seen, 1 finished, 100% solved.") << stats.err;
    EXPECT_NE(stats.out.find("\n  List week2.F2: 1 word seen, 1 finished, 100% solved.\n"),
              std::string::npos)
        << stats.out;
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
    ASSERT_EQ(shown.size(), 19u) << stats.out;
    EXPECT_EQ(shown[0], "French: 2 words seen, 3 finished, 33% solved.");
    EXPECT_EQ(shown[1], "Most missed:");
    EXPECT_TRUE(shown[2].starts_with("  fen\u00EAtre \u2014 window ")) << shown[2];
    EXPECT_TRUE(shown[2].ends_with("  lost 2 of 2")) << shown[2];
    EXPECT_EQ(shown[3], "GAME% per day, the last 30 days:");
    // Today, the last day, at 25%: one row of the chart filled, and marked on the axis.
    EXPECT_TRUE(shown[7].ends_with("\u2588")) << stats.out;
    EXPECT_TRUE(shown[8].ends_with("\u2534\u2500")) << stats.out;
    // The review: fen\u00EAtre, lost, in its steps; chat, solved, due in two days.
    EXPECT_EQ(shown[10], "Review: 1 due now, 0 learned (stable for 21 days or more).");
    EXPECT_EQ(shown[11], "Expected recall today of the words seen: 100%.");
    EXPECT_EQ(shown[12], "Reviews due, the next 14 days:");
    EXPECT_TRUE(shown[17].starts_with("      \u2514\u2534\u2500\u2500\u2500\u2534\u2500"))
        << stats.out;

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

// The record's path comes from the environment: a control or a direction mark in it is shown
// written out, never sent to the terminal the message is read on.
TEST(RecordOptions, TheRecordsPathInAMessageIsShownSafely) {
    ScratchDirectory scratch;
    const fs::path stateHome = scratch.path() / "\x1b]0;retitled\x07\x1b[2J\u202e";
    const fs::path file = stateHome / "kalderwinkle" / "record.sqlite";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "damaged beyond reading, long enough";
    const Ran ran = runProgram("--stats", stateHome);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find((scratch.path() / "\\x1b]0;retitled\\x07\\x1b[2J\\u202e").string() +
                           "/kalderwinkle/record.sqlite is damaged"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(ran.err.find('\x1b'), std::string::npos);
}

// --stats only reads: a record it may read but not write is shown, and one it cannot read at all
// is said plainly, with status 1, never taken for an empty one, and never waited on.
TEST(RecordOptions, StatsReadsWhatItMayAndSaysWhatItCannot) {
    enum class Setting { linkToNothing, linkLoop, device, namedPipe, unreadable, readOnly };
    struct Case {
        const char* name;
        Setting setting;
        const char* errHas;  // null: the record is shown
    };
    const Case cases[] = {
        {"a link to nothing", Setting::linkToNothing, "is a link to a file that is not there"},
        {"a link loop", Setting::linkLoop, "is a link that leads round in a loop"},
        {"a device", Setting::device, "is a device, not a regular file"},
        {"a named pipe", Setting::namedPipe, "is a named pipe, not a regular file"},
        {"another user's unreadable file", Setting::unreadable, "Permission denied"},
        {"a record it may read but not write", Setting::readOnly, nullptr},
    };
    // As root, another user is played by nobody; as anyone else, by the file's own mode.
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_exec |
                                            fs::perms::others_exec | fs::perms::group_read |
                                            fs::perms::others_read);
        const fs::path stateHome = scratch.path() / "state";
        const fs::path folder = stateHome / "kalderwinkle";
        const fs::path file = folder / "record.sqlite";
        fs::create_directories(folder);
        std::optional<uid_t> user;
        switch (c.setting) {
            case Setting::linkToNothing:
                fs::create_symlink(folder / "gone.sqlite", file);
                break;
            case Setting::linkLoop:
                fs::create_symlink("record.sqlite", file);
                break;
            case Setting::device:
                fs::create_symlink("/dev/zero", file);
                break;
            case Setting::namedPipe:
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
                break;
            case Setting::unreadable:
            case Setting::readOnly: {
                auto record = record::LearnerRecord::openForGame(file);
                record::FinishedWord word;
                word.languageCode = "fr";
                word.word = "chat";
                word.outcome = record::WordOutcome::solved;
                word.finalWordScorePercent = 100;
                word.finishedAt = std::chrono::system_clock::now();
                record.add(word);
                break;
            }
        }
        if (c.setting == Setting::unreadable) {
            fs::permissions(
                file, root ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
            if (root) user = kNobody;
        }
        if (c.setting == Setting::readOnly) {
            const auto readable =
                fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
            fs::permissions(file, readable);
            fs::permissions(folder, readable | fs::perms::owner_exec | fs::perms::group_exec |
                                        fs::perms::others_exec);
            fs::permissions(stateHome, fs::perms::all);
            if (root) user = kNobody;
        }
        const Ran ran = runProgram("--stats", stateHome, user);
        fs::permissions(folder, fs::perms::owner_all);
        if (c.errHas == nullptr) {
            EXPECT_EQ(ran.status, 0) << ran.err;
            EXPECT_EQ(ran.err, "");
            EXPECT_EQ(firstLine(ran.out), "French: 1 word seen, 1 finished, 100% solved.")
                << ran.out;
            EXPECT_EQ(fs::directory_iterator(folder)->path(), file) << "nothing made beside it";
        } else {
            EXPECT_EQ(ran.status, 1);
            EXPECT_EQ(ran.out, "");
            EXPECT_EQ(ran.err.find("kalderwinkle: " + file.string()), 0u) << ran.err;
            EXPECT_NE(ran.err.find(c.errHas), std::string::npos) << ran.err;
        }
    }
}

}  // namespace
}  // namespace kw::testing

/*
 * Checks that finished words reach an SQLite file and survive closing, schema upgrades, damage,
 * locks and concurrent writers. A typical test opens a record in a scratch folder, adds words,
 * reads the notes meant for after the game, and then looks at the file through plain SQLite calls
 * or raw bytes, so the class is not its own witness. Opening for a game may create, upgrade or
 * move aside a file; opening for reading must leave it as it was. Closing order matters, because a
 * live connection can keep logs and locks beside the file.
 */
#include "record/learner_record.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <variant>

#include "record/record_export.h"
#include "record/record_location.h"
#include "record/scratch_folder.h"
#include "record/statistics.h"

namespace kw::record {
namespace {

using testing::finishedWord;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;
namespace fs = std::filesystem;

// Puts a line end after each note, so an empty string means there was nothing to report. Tests
// stream it into assertions to show the cause, and some search it for wording.
std::string noteText(const LearnerRecord& record) {
    std::string text;
    for (const auto& note : record.notesAfterGame()) text += note + "\n";
    return text;
}

// Counts through a connection of its own, opened read-only so that the check cannot create a
// missing file. The result starts at -1 and changes only when both prepare and step succeed, so an
// unreadable file does not pass for an empty table, which gives 0.
std::int64_t countRows(const fs::path& file) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::int64_t rows = -1;
    if (sqlite3_prepare_v2(database, "SELECT count(*) FROM finished_word", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int64(statement, 0);
    // Finalizing a null statement does nothing, so this also serves a failed prepare. It comes
    // before the close because SQLite refuses to close a connection that still has statements.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

// An absolute state home wins, then .local/state under an absolute home; with neither, an error
// with a non-empty reason comes back. So "state" with /home/a falls through to the home, while
// "rel" with "also-rel" leaves nothing to build on.
TEST(RecordLocation, FollowsTheStateHomeThenHome) {
    struct Case {
        const char* xdgStateHome;
        const char* home;
        const char* expected;  // null: no place for the record
    };
    const Case cases[] = {
        {"/st", "/home/a", "/st/kalderwinkle/record.sqlite"},
        {nullptr, "/home/a", "/home/a/.local/state/kalderwinkle/record.sqlite"},
        // The base-directory rules ignore an empty or relative value.
        {"", "/home/a", "/home/a/.local/state/kalderwinkle/record.sqlite"},
        {"state", "/home/a", "/home/a/.local/state/kalderwinkle/record.sqlite"},
        {nullptr, nullptr, nullptr},
        {nullptr, "", nullptr},
        {"rel", "also-rel", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = recordFileFor(c.xdgStateHome, c.home);
        // Unset values are null pointers, from which a std::string must not be built, so the label
        // replaces them.
        const std::string label = std::string(c.xdgStateHome ? c.xdgStateHome : "(unset)") + " / " +
                                  (c.home ? c.home : "(unset)");
        if (c.expected == nullptr) {
            // Asserted rather than expected, because std::get on the wrong alternative would
            // throw.
            ASSERT_TRUE(std::holds_alternative<RecordLocationError>(found)) << label;
            EXPECT_FALSE(std::get<RecordLocationError>(found).reason.empty());
        } else {
            ASSERT_TRUE(std::holds_alternative<fs::path>(found)) << label;
            EXPECT_EQ(std::get<fs::path>(found), fs::path(c.expected)) << label;
        }
    }
}

TEST(LearnerRecord, KeepsEveryWordInAWriteAheadLoggedRecordOfTheCurrentSchema) {
    ScratchFolder folder;
    const fs::path file = folder / "state/kalderwinkle/record.sqlite";
    {
        // The block closes the record before the file is opened by plain SQLite further down.
        auto record = LearnerRecord::openForGame(file);
        ASSERT_TRUE(record.isOpen()) << noteText(record);
        EXPECT_EQ(record.journalMode(), JournalMode::writeAheadLog);
        // CP437 130 is é: the record keeps UTF-8 for sqlite3 and other readers.
        record.add(finishedWord("\x82t\x82", WordOutcome::solved, 75,
                                testing::utc(2026, 12, 24, 9, 5), "summer"));
        // CP437 136, hex 88, is ê, so the history must give this word back as fenêtre. The
        // language is left to the helper's default, which the checks below show to be fr.
        record.add(finishedWord("fen\x88tre", WordOutcome::lost));
        record.add(
            finishedWord("casa", WordOutcome::lost, 0, testing::utc(2026, 12, 24), "house", "es"));
        // The log is measured while the record is still open: closing the last connection normally
        // deletes the -wal file, and file_size would then throw instead of giving 0.
        EXPECT_TRUE(record.notesAfterGame().empty()) << noteText(record);
        // Each word goes from the log into the file as it is written: a log damaged after a
        // crash can lose none of them.
        EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
    }
    // The folders made for the record are the learner's alone.
    for (const fs::path& made : {folder / "state", folder / "state/kalderwinkle"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;

    // What another reader sees, straight from the file.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(database,
                           "SELECT finished_at, language, word, clue, outcome, word_score, misses"
                           " FROM finished_word ORDER BY id LIMIT 1",
                           -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Copies the cell at once, since the pointer SQLite returns is good only until the statement
    // moves on or is finalized.
    auto text = [&](int column) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    };
    EXPECT_EQ(text(0), "2026-12-24T09:05:00Z");
    EXPECT_EQ(text(1), "fr");
    EXPECT_EQ(text(2), "\u00E9t\u00E9");
    EXPECT_EQ(text(3), "summer");
    EXPECT_EQ(text(4), "solved");
    EXPECT_EQ(sqlite3_column_double(statement, 5), 75.0);
    EXPECT_EQ(sqlite3_column_int(statement, 6), 0);
    sqlite3_finalize(statement);
    std::int64_t version = 0;
    ASSERT_EQ(sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(database);
    EXPECT_EQ(version, kSchemaVersion);

    // Opened again, the history of one language comes back in order.
    auto again = LearnerRecord::openForGame(file);
    // Three words went in, two French and one Spanish, so the language filter must give 2 here and
    // 1 for es.
    const auto history = again.history("fr");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].word, "\u00E9t\u00E9");
    EXPECT_EQ(history[0].outcome, WordOutcome::solved);
    // The time is stored as text to the second, so 2026-12-24T09:05:00Z must parse back to the
    // same Unix second that went in.
    EXPECT_EQ(history[0].finishedAtUnixSeconds,
              std::chrono::system_clock::to_time_t(testing::utc(2026, 12, 24, 9, 5)));
    EXPECT_EQ(history[1].word, "fen\u00EAtre");
    EXPECT_EQ(history[1].outcome, WordOutcome::lost);
    EXPECT_EQ(again.history("es").size(), 1u);
}

// A damaged file is moved aside with its logs, never written over, and a fresh record starts.
// A record of version 1, as the game wrote it before each word noted its list: its schema
// word for word, its stamp, and rows of two languages.
void writeRecordOfVersion1(const fs::path& file) {
    // SQLite creates a missing file but not a missing folder.
    fs::create_directories(file.parent_path());
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    // The schema is spelled out here and not taken from the record's code, so a change there
    // cannot alter what an old file looks like. The table has no list column, which the upgrade
    // has to add. The score 83.33333587646484 is the float 83.333336 widened to a double, so
    // rounding on the way through would show.
    constexpr const char* kVersion1 = R"sql(
    CREATE TABLE finished_word (
        id          INTEGER PRIMARY KEY,
        finished_at TEXT    NOT NULL,
        language    TEXT    NOT NULL,
        word        TEXT    NOT NULL,
        clue        TEXT    NOT NULL,
        outcome     TEXT    NOT NULL CHECK (outcome IN ('solved', 'lost')),
        word_score  REAL    NOT NULL,
        misses      INTEGER NOT NULL
    );
    CREATE INDEX finished_word_by_word ON finished_word (language, word);
    CREATE INDEX finished_word_by_time ON finished_word (language, finished_at);
    INSERT INTO finished_word (finished_at, language, word, clue, outcome, word_score, misses)
    VALUES ('2026-12-01T08:00:00Z', 'fr', 'maison', 'house', 'solved', 83.33333587646484, 1),
           ('2026-12-02T09:30:00Z', 'fr', 'été', 'summer', 'lost', 0, 6),
           ('2026-12-03T10:00:00Z', 'es', 'casa', 'house', 'solved', 100, 0);
    PRAGMA application_id = 1266111075;
    PRAGMA user_version = 1;
    )sql";
    ASSERT_EQ(sqlite3_exec(database, kVersion1, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(database);
    sqlite3_close(database);
}

// Dumps the table as one line a row with a | after each of the nine cells, or returns SQLite's
// error message when the query cannot be prepared. The query names the list column, so a version 1
// file yields "no such column", which tells an old table from an upgraded one.
std::string rowsAsText(const fs::path& file) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(database,
                           "SELECT id, finished_at, language, word, clue, outcome, word_score,"
                           " misses, list FROM finished_word ORDER BY id",
                           -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 9; ++column) {
                // Reading as text leaves the formatting of REAL values to SQLite: the expected
                // dump has 83.33333587646484 as 83.3333358764648 and a score of 0 as 0.0.
                const auto* cell = sqlite3_column_text(statement, column);
                // A null cell becomes the word NULL, so a row with an empty list ends in "1||" and
                // one with a null list would end in "1|NULL|".
                text += std::string(cell ? reinterpret_cast<const char*>(cell) : "NULL") + "|";
            }
            text += "\n";
        }
    } else {
        // The message belongs to the connection, so it is copied before the close.
        text = sqlite3_errmsg(database);
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return text;
}

// The old file is read first and opened for a game second. The order matters: once a game has
// opened it, the table is upgraded and reading an old schema is no longer tested.
TEST(LearnerRecord, BringsARecordOfVersion1UpKeepingEveryRowAndNotesEachWordsList) {
    ScratchFolder folder;
    const fs::path file = folder / "record.sqlite";
    writeRecordOfVersion1(file);
    // Ties the number typed into the old file to the constant in use; if they differed, the file
    // would not carry the stamp of a record.
    ASSERT_EQ(kRecordApplicationId, 1266111075);  // "KwRc"

    // Reading alone changes nothing, and reads the old rows as words of the game's own list.
    {
        const auto reading = LearnerRecord::openForReading(file);
        ASSERT_TRUE(reading.isOpen()) << reading.openFailure();
        const auto rows = readExportRows(reading);
        ASSERT_EQ(rows.size(), 3u);
        for (const auto& row : rows) EXPECT_EQ(row.listName, "") << row.word;
        // Three rows in two languages give two entries.
        EXPECT_EQ(queryStatistics(reading, testing::utc(2026, 12, 4, 12, 0)).size(), 2u);
    }
    // Position 0 means the whole dump is the error message; had reading upgraded the table, it
    // would begin with the row "1|2026-12-01".
    EXPECT_EQ(rowsAsText(file).find("no such column"), 0u) << "the file was changed by reading";
    {
        auto record = LearnerRecord::openForGame(file);
        ASSERT_TRUE(record.isOpen()) << noteText(record);
        auto fromList =
            finishedWord("chat", WordOutcome::solved, 50, testing::utc(2026, 12, 4, 11, 0), "cat");
        fromList.listName = "class7.tsv";
        record.add(fromList);
        // The list name is left at its default here, so row 5 must show an empty list next to
        // class7.tsv in row 4.
        record.add(
            finishedWord("chien", WordOutcome::lost, 0, testing::utc(2026, 12, 4, 11, 5), "dog"));
        EXPECT_TRUE(record.notesAfterGame().empty()) << noteText(record);
    }
    // The rows of version 1 keep every field and come from the game's own words; the new ones
    // say where they came from.
    EXPECT_EQ(rowsAsText(file),
              "1|2026-12-01T08:00:00Z|fr|maison|house|solved|83.3333358764648|1||\n"
              "2|2026-12-02T09:30:00Z|fr|\u00E9t\u00E9|summer|lost|0.0|6||\n"
              "3|2026-12-03T10:00:00Z|es|casa|house|solved|100.0|0||\n"
              "4|2026-12-04T11:00:00Z|fr|chat|cat|solved|50.0|0|class7.tsv|\n"
              "5|2026-12-04T11:05:00Z|fr|chien|dog|lost|0.0|3||\n");
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::int64_t version = 0;
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(database);
    // Compared with the number itself and not with kSchemaVersion, so a raised schema version
    // fails here until the upgrade from version 1 has been looked at again.
    EXPECT_EQ(version, 2);
    // Read again, the history is whole, the old rows first.
    EXPECT_EQ(LearnerRecord::openForGame(file).history("fr").size(), 4u);
}

// Both rounds use the same path, so the second damaged file finds the first one's new name already
// taken. In each round the bytes and the log must turn up unchanged under the new name, while the
// old path gets a working record.
TEST(LearnerRecord, MovesADamagedRecordAsideAndStartsAFreshOne) {
    ScratchFolder folder;
    const fs::path file = folder / "record.sqlite";

    // One made by SQLite whose table pages were later overwritten, and one that never was a
    // database at all.
    std::string damaged;
    {
        // 200 rows make the file longer than three 4096-byte pages, 12288 bytes, and the block
        // closes the record before the file is read.
        auto record = LearnerRecord::openForGame(file);
        for (int i = 0; i < 200; ++i)
            record.add(finishedWord("mot" + std::to_string(i), WordOutcome::lost));
    }
    damaged = readBytes(file);
    ASSERT_GT(damaged.size(), 3 * 4096u);
    // The first 4096 bytes, which hold SQLite's file header, stay whole, so the file still starts
    // like a database and the damage lies behind that. The filler is the low byte of i * 7: offset
    // 4096 gets 0 and offset 4097 gets 7.
    for (std::size_t i = 4096; i < damaged.size(); ++i) damaged[i] = static_cast<char>(i * 7);
    const std::string notADatabase = "fen\x88tre   window                   \n";

    int round = 0;
    for (const std::string& bytes : {damaged, notADatabase}) {
        ++round;
        // The previous round's record was destroyed at the end of the loop body, so it no longer
        // holds the file that is replaced here.
        writeBytes(file, bytes);
        writeBytes(file.string() + "-wal", "a log of the damaged file");
        auto record = LearnerRecord::openForGame(file);
        ASSERT_TRUE(record.isOpen()) << noteText(record);
        const fs::path moved = record.movedAsideTo();
        ASSERT_FALSE(moved.empty());
        // The second damage of the day does not replace the first.
        EXPECT_EQ(moved.filename().string().rfind("record.sqlite.corrupt-", 0), 0u) << moved;
        // One comparison covers both rounds: the first name must not end in .2 and the second
        // must.
        EXPECT_EQ(moved.string().ends_with(".2"), round == 2) << moved;
        EXPECT_EQ(readBytes(moved), bytes);
        EXPECT_EQ(readBytes(moved.string() + "-wal"), "a log of the damaged file");
        EXPECT_NE(noteText(record).find("damaged: it was moved aside as " + moved.string()),
                  std::string::npos)
            << noteText(record);
        record.add(finishedWord("neuf", WordOutcome::solved));
        // The fresh record holds just this word: nothing is carried over from the 200 in the
        // damaged file.
        EXPECT_EQ(record.history("fr").size(), 1u);
    }
}

// Files that are not ours to write are left byte for byte as they were.
TEST(LearnerRecord, LeavesAnotherProgramsDatabaseAndANewerSchemaUntouched) {
    struct Case {
        const char* name;
        const char* sql;
        const char* noteHas;
    };
    const Case cases[] = {
        {"another program's",
         "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('x');",
         "a database of another program"},
        {"newer", "PRAGMA user_version = 9; CREATE TABLE later (x);",
         "newer version of the game (schema 9"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const fs::path file = folder / "record.sqlite";
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
        // Only the case named "newer" gets this stamp in front of its SQL, so renaming that case
        // would drop it. Stamped, the file is known as a record and refused for its schema, 9. The
        // other case leaves the id unset and is refused as a foreign database.
        const std::string stamp =
            "PRAGMA application_id = " + std::to_string(kRecordApplicationId) + ";";
        ASSERT_EQ(
            sqlite3_exec(database, (std::string(c.name) == "newer" ? stamp + c.sql : c.sql).c_str(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
            << c.name;
        sqlite3_close(database);
        // Taken after the close, so it has all that SQLite wrote. Comparing bytes also catches a
        // changed header, such as a switch of journal mode, which a query on the tables would
        // miss.
        const std::string before = readBytes(file);

        auto record = LearnerRecord::openForGame(file);
        EXPECT_FALSE(record.isOpen()) << c.name;
        // Adding to a record that did not open must do no harm: the file stays as it is and the
        // refusal is still reported.
        record.add(finishedWord("mot", WordOutcome::solved));
        const std::string notes = noteText(record);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the text begins with this phrase. Other tests here use the same form.
        EXPECT_EQ(notes.rfind("The record was not kept: ", 0), 0u) << notes;
        EXPECT_NE(notes.find(c.noteHas), std::string::npos) << notes;
        EXPECT_EQ(readBytes(file), before) << c.name;
        EXPECT_TRUE(record.movedAsideTo().empty()) << c.name;
    }
}

TEST(LearnerRecord, SaysWhyWhenItsFolderCannotBeMade) {
    ScratchFolder folder;
    // A plain file where a folder should be stops even root.
    writeBytes(folder / "state", "not a folder");
    auto record = LearnerRecord::openForGame(folder / "state/kalderwinkle/record.sqlite");
    EXPECT_FALSE(record.isOpen());
    record.add(finishedWord("mot", WordOutcome::solved));
    // The system's own reason follows the last colon and can differ between platforms, so only the
    // part before it is compared.
    const auto notes = record.notesAfterGame();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("The record was not kept: its folder " +
                                 (folder / "state/kalderwinkle").string() + " could not be made: ",
                             0),
              0u)
        << notes[0];

    // A record made by notKept has a reason and no file. The reason comes without a full stop; the
    // note adds the opening words and the stop. A default-constructed record has no notes at all.
    const auto unplaced = LearnerRecord::notKept("neither XDG_STATE_HOME nor HOME is set");
    EXPECT_EQ(unplaced.notesAfterGame(),
              std::vector<std::string>{
                  "The record was not kept: neither XDG_STATE_HOME nor HOME is set."});
    EXPECT_TRUE(LearnerRecord().notesAfterGame().empty());
}

TEST(LearnerRecord, TakesARollbackJournalWhereAWriteAheadLogCannotWork) {
    ScratchFolder folder;
    const fs::path file = folder / "record.sqlite";
    // SQLite's dot-file locking offers no shared memory, as a network home does not.
    RecordOptions options;
    options.vfsName = "unix-dotfile";
    {
        auto record = LearnerRecord::openForGame(file, options);
        ASSERT_TRUE(record.isOpen()) << noteText(record);
        EXPECT_EQ(record.journalMode(), JournalMode::rollbackJournal);
        record.add(finishedWord("mot", WordOutcome::solved));
        // The word is kept, yet one note is due, because the change of journal is itself reported.
        const auto notes = record.notesAfterGame();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].rfind("The record keeps a rollback journal instead: ", 0), 0u)
            << notes[0];
    }
    // Counted after the block has closed the record: this connection uses SQLite's default
    // locking, which takes no notice of dot-file locks.
    EXPECT_EQ(countRows(file), 1);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
}

// A write that fails costs that word alone: the next one is tried all the same, and the note
// says what was kept.
TEST(LearnerRecord, TriesEachWordAfterAFailureAndSaysHowMuchWasKept) {
    ScratchFolder folder;
    const fs::path file = folder / "record.sqlite";
    RecordOptions options;
    // A blocked write waits this long before it gives up, so a short limit keeps the test quick.
    options.busyTimeout = std::chrono::milliseconds(50);
    auto record = LearnerRecord::openForGame(file, options);
    ASSERT_TRUE(record.isOpen());
    record.add(finishedWord("un", WordOutcome::solved));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // A second connection takes the write lock. The record waits out its 50 ms on "deux" and
    // fails; the COMMIT, which has nothing to write, frees the lock before "trois" is tried.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    record.add(finishedWord("deux", WordOutcome::solved));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    record.add(finishedWord("trois", WordOutcome::solved));

    // Of "un", "deux" and "trois" only "deux" failed, hence 2 of 3, and the row count below must
    // agree with the note.
    EXPECT_EQ(record.notesAfterGame(),
              std::vector<std::string>{"The record kept 2 of 3 words: database is locked."});
    EXPECT_EQ(countRows(file), 2);
}

// Anything but a regular file where the record or one of SQLite's files beside it should be is
// refused at once, never opened in a way that waits: a named pipe would hold up the opening
// (and a game waiting on it) for good.
TEST(LearnerRecord, RefusesWhatIsNotARegularFileWithoutWaitingOnIt) {
    enum class Kind { namedPipe, folder, device, linkToNothing, linkLoop };
    struct Case {
        const char* suffix;  // which file of the record: "" for the database itself
        Kind kind;
        const char* says;
    };
    const Case cases[] = {
        {"", Kind::namedPipe, " is a named pipe, not a regular file"},
        {"-journal", Kind::namedPipe, " is a named pipe, not a regular file"},
        {"-wal", Kind::folder, " is a folder, not a regular file"},
        {"-shm", Kind::device, " is a device, not a regular file"},
        {"", Kind::linkToNothing, " is a link to a file that is not there"},
        {"", Kind::linkLoop, " is a link that leads round in a loop"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const fs::path file = folder / "record.sqlite";
        // A sound record beside the odd file, unless the odd file is the record itself.
        if (c.suffix[0] != '\0') LearnerRecord::openForGame(file);
        // Side files are named from the canonical path, as the expected note spells them.
        // fs::canonical needs an existing file, which the record just made provides; where the odd
        // file is the record itself, nothing exists yet and the plain path is used. That temporary
        // record is already closed here, which leaves the -wal and -shm names free.
        const fs::path odd = (c.suffix[0] != '\0' ? fs::canonical(file) : file).string() + c.suffix;
        switch (c.kind) {
            case Kind::namedPipe:
                ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
                break;
            case Kind::folder:
                fs::create_directory(odd);
                break;
            case Kind::device:
                // A link to /dev/null gives a device without the rights needed to make one, so the
                // check has to judge what the link leads to.
                fs::create_symlink("/dev/null", odd);
                break;
            case Kind::linkToNothing:
                fs::create_symlink(folder / "nowhere", odd);
                break;
            case Kind::linkLoop:
                // The target is the link's own bare name, looked up in the same folder, so
                // following it comes back to itself.
                fs::create_symlink(odd.filename(), odd);
                break;
        }
        const std::string label = odd.filename().string();
        // Both ways of opening meet the same odd file in turn, so the first refusal must leave it
        // in place for the second.
        for (const bool forGame : {true, false}) {
            auto record =
                forGame ? LearnerRecord::openForGame(file) : LearnerRecord::openForReading(file);
            EXPECT_FALSE(record.isOpen()) << label;
            record.add(finishedWord("mot", WordOutcome::solved));
            const auto notes = record.notesAfterGame();
            ASSERT_EQ(notes.size(), 1u) << label;
            EXPECT_EQ(notes[0], "The record was not kept: " + odd.string() + c.says + ".") << label;
        }
    }
}

// Two games at once, in two processes, both keep all their words.
TEST(LearnerRecord, TwoGamesWritingAtOnceBothKeepEveryWord) {
    ScratchFolder folder;
    const fs::path file = folder / "record.sqlite";
    constexpr int kWordsEach = 150;
    pid_t children[2] = {};
    for (int game = 0; game < 2; ++game) {
        // No connection is open in this test at the fork, since SQLite connections must not be
        // carried into a child process; the parent opens the file only after both children have
        // ended. Neither child is given an existing file, so they may also race to create it.
        children[game] = fork();
        ASSERT_GE(children[game], 0);
        if (children[game] == 0) {
            auto record = LearnerRecord::openForGame(file);
            for (int i = 0; i < kWordsEach; ++i)
                record.add(finishedWord("g" + std::to_string(game) + "w" + std::to_string(i),
                                        i % 3 == 0 ? WordOutcome::lost : WordOutcome::solved));
            // What went wrong goes where the test shows it.
            for (const auto& note : record.notesAfterGame())
                std::fprintf(stderr, "%s\n", note.c_str());
            // Leaves without running destructors or exit handlers, so the child does not clean up
            // its copy of the scratch folder or go on as a second test runner. The record is not
            // closed in order either, so its words must already be in the file.
            _exit(record.isOpen() && record.notesAfterGame().empty() ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code of its own, so WIFEXITED is checked first
        // and such an end fails too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(countRows(file), 2 * kWordsEach);
}

TEST(LearnerRecord, ReadingNeverCreatesOrChangesARecord) {
    ScratchFolder folder;
    const fs::path file = folder / "record.sqlite";
    const auto missing = LearnerRecord::openForReading(file);
    EXPECT_FALSE(missing.isOpen());
    // An absent record has a reason of its own, apart from damage, and looking for it must not
    // leave a file behind.
    EXPECT_EQ(missing.openFailure(), "there is no record yet at " + file.string());
    EXPECT_FALSE(fs::exists(file));

    writeBytes(file, "garbage, not a database, long enough to look like a header....");
    const std::string before = readBytes(file);
    const auto damaged = LearnerRecord::openForReading(file);
    EXPECT_FALSE(damaged.isOpen());
    EXPECT_NE(damaged.openFailure().find("is damaged"), std::string::npos) << damaged.openFailure();
    EXPECT_EQ(readBytes(file), before);
    // A game would move such a file aside; a reader says that it is damaged and leaves it where it
    // is.
    EXPECT_TRUE(damaged.movedAsideTo().empty());
}

}  // namespace
}  // namespace kw::record

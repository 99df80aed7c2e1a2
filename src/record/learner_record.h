#pragma once
// The learner's record: every finished word, kept in an SQLite database so that the learner
// can come back to the words they missed, and can read or export the record with sqlite3.
//
// The record serves the game and never commands it. Nothing here throws, waits beyond the
// bounded busy timeout, or retries a word: what cannot be kept is said afterwards, in the lines
// that notesAfterGame() gives for the end of the game. The game itself never calls it on its
// own thread, but through RecordThread, so that even the busy timeout never holds it up.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "record/finished_word.h"
#include "record/finished_word_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kw::record {

// The schema the program writes. Each migration brings a record one version up; a record of a
// newer version than this is neither read nor written: its tables may mean something else.
inline constexpr int kSchemaVersion = 2;
// "KwRc": marks a database as this game's record, so that another program's database found at
// the same place is left alone instead of being given our tables.
inline constexpr int kRecordApplicationId = 0x4B775263;

enum class JournalMode { none, writeAheadLog, rollbackJournal };

struct RecordOptions {
    // The SQLite file-system layer to open the file with; empty for the default. A layer
    // without shared memory shows the rollback-journal path that a network home takes.
    std::string vfsName;
    // How long a write waits for another game that holds the record, at most.
    std::chrono::milliseconds busyTimeout{4000};
};

// What the record did in a game, for the lines after it: plain values, so that they can be
// copied from the thread that writes the record to the one that prints them.
struct RecordReport {
    std::filesystem::path movedAsideTo;  // where a damaged database was moved; empty if none
    std::string openFailure;             // why the record could not be opened; empty if open
    std::string rollbackReason;
    std::string writeFailure;  // why the last word that failed was not written
    int wordsKept = 0;
    int wordsOffered = 0;

    // Each line says in one sentence what the record could not do or had to do differently;
    // empty when all went well. `wordsUnwritten` words more were handed over that had not been
    // written yet when the game ended.
    std::vector<std::string> notes(int wordsUnwritten = 0) const;
};

class LearnerRecord final : public FinishedWordStore {
public:
    // No record: the game was asked to play without one. It keeps nothing and has nothing to say.
    LearnerRecord() = default;
    LearnerRecord(LearnerRecord&& other) noexcept;
    LearnerRecord& operator=(LearnerRecord&& other) noexcept;
    LearnerRecord(const LearnerRecord&) = delete;
    LearnerRecord& operator=(const LearnerRecord&) = delete;
    ~LearnerRecord() override;

    // Opens the record for a game, creating its folders and the database as needed. A damaged
    // database is moved aside, never written over, and a fresh one is started.
    static LearnerRecord openForGame(const std::filesystem::path& file,
                                     const RecordOptions& options = {});
    // Opens an existing record to read it; nothing is created, moved or written.
    static LearnerRecord openForReading(const std::filesystem::path& file,
                                        const RecordOptions& options = {});
    // A record that could not even be located; the reason goes into the note after the game.
    static LearnerRecord notKept(std::string reason);

    bool isOpen() const { return database_ != nullptr; }
    JournalMode journalMode() const { return journalMode_; }
    const std::filesystem::path& file() const { return file_; }
    // Why the record could not be opened; empty when it is open.
    const std::string& openFailure() const { return report_.openFailure; }
    // Where a damaged database was moved; empty when none was.
    const std::filesystem::path& movedAsideTo() const { return report_.movedAsideTo; }
    const RecordReport& report() const { return report_; }

    // Writes one finished word at once, in its own transaction, and moves it from the log into
    // the file. A word that fails is counted, and the next one is tried all the same.
    void add(const FinishedWord& finished) override;

    // Every finish of a word in the language, oldest first.
    std::vector<HistoryEntry> history(std::string_view languageCode) const override;

    // The lines for after the game: report().notes().
    std::vector<std::string> notesAfterGame() const override;

    // The open connection, for the statistics' queries; null when the record is not open.
    sqlite3* database() const { return database_; }

private:
    enum class Health { sound, damaged, failed };
    enum class Access { readWrite, readOnly };

    Health connect(Access access, const RecordOptions& options);
    Health checkHealth();
    bool checkOwnership(Access access);
    void chooseJournal();
    bool migrate();
    void close();
    void fail(std::string reason);

    sqlite3* database_ = nullptr;
    sqlite3_stmt* insertStatement_ = nullptr;
    std::filesystem::path file_;
    JournalMode journalMode_ = JournalMode::none;
    RecordReport report_;
    int busyTimeoutMs_ = 0;
    int lastOpenError_ = 0;  // SQLite's primary code for the last read of the opening
};

}  // namespace kw::record

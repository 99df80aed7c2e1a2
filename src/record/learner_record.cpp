#include "record/learner_record.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

#include "console/cp437.h"

namespace kw::record {
namespace {

namespace fs = std::filesystem;

// The folders of a learner's record are the learner's own: each one made here is readable by
// its owner alone, as the base directory convention asks of the folders under XDG_STATE_HOME.
// Folders that already exist keep their mode.
void makeFoldersForOwnerAlone(const fs::path& folder, std::error_code& error) {
    error.clear();
    if (folder.empty() || fs::is_directory(folder, error)) return;
    makeFoldersForOwnerAlone(folder.parent_path(), error);
    if (error) return;
    if (fs::create_directory(folder, error) && !error)
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
}

// migrations[v] brings a record from schema version v to v + 1.
constexpr const char* kMigrations[kSchemaVersion] = {
    // 1: one row per finished word. Times are UTC in ISO 8601 so that sqlite3's date functions
    // read them ('localtime' gives the learner's day); texts are UTF-8.
    R"sql(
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
    )sql",
    // 2: the list each word came from, so that a class's list can be counted apart: empty for
    // the game's own words, which every word of a record of version 1 was.
    R"sql(
    ALTER TABLE finished_word ADD COLUMN list TEXT NOT NULL DEFAULT '';
    )sql",
};

// File systems on which SQLite's shared memory for the write-ahead log does not work: the
// log needs every process to see the same memory-mapped file, which a network share does not
// give. Magic numbers from statfs(2).
struct NetworkFileSystem {
    long magic;
    const char* name;
};
constexpr NetworkFileSystem kNetworkFileSystems[] = {
    {0x6969, "NFS"},
    {0x517B, "SMB"},
    {static_cast<long>(0xFF534D42), "CIFS"},
    {static_cast<long>(0xFE534D42), "SMB2"},
    {0x564C, "NCP"},
    {0x7461636f, "OCFS2"},
    {0x00C36400, "Ceph"},
    {0x47504653, "GPFS"},
    {0x0BD00BD0, "Lustre"},
};

const char* networkFileSystemOf(const fs::path& folder) {
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) return nullptr;
    for (const auto& known : kNetworkFileSystems) {
        if (static_cast<long>(info.f_type) == known.magic) return known.name;
    }
    return nullptr;
}

std::string sqliteReason(sqlite3* database, int rc) {
    std::string reason = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(rc);
    const int systemError = database != nullptr ? sqlite3_system_errno(database) : 0;
    if (systemError != 0) reason += std::string(" (") + std::strerror(systemError) + ")";
    return reason;
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string utcIsoText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string localDateText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A single-value query; nullopt-like through the result code.
int queryInteger(sqlite3* database, const char* sql, std::int64_t& value) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

int queryText(sqlite3* database, const char* sql, std::string& value) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// The result of reading the whole database once: SQLITE_OK with `damaged` set when SQLite's
// quick check finds fault. A file that is no database at all fails its first read.
int inspect(sqlite3* database, bool& damaged) {
    std::int64_t tables = 0;
    int rc = queryInteger(database, "SELECT count(*) FROM sqlite_schema", tables);
    std::string verdict = "ok";
    if (rc == SQLITE_OK) rc = queryText(database, "PRAGMA quick_check(1)", verdict);
    damaged = isDamage(rc) || (rc == SQLITE_OK && verdict != "ok");
    return rc;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Why one file of the record cannot be used; none when it is a regular file or is not there.
// It is opened without blocking and then looked at: a named pipe in its place would hold up
// an ordinary open (and SQLite's) until some other program wrote to it, for good.
std::optional<std::string> refusalOf(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT) {
            if (::lstat(file.c_str(), &link) == 0)
                return file.string() + " is a link to a file that is not there";
            return std::nullopt;
        }
        if (error == ELOOP) return file.string() + " is a link that leads round in a loop";
        // A file this user may not read: its writes would fail too, and the reason says why.
        return file.string() + " cannot be read: " + std::strerror(error);
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    if (!known) return file.string() + " cannot be looked at: " + std::strerror(error);
    if (!S_ISREG(info.st_mode))
        return file.string() + " is " + kindOf(info.st_mode) + ", not a regular file";
    return std::nullopt;
}

// The record and the files SQLite keeps beside it must all be regular files, or absent. SQLite
// puts those beside the file a link leads to, so that is where they are looked for.
std::optional<std::string> refusalOfRecordFiles(const fs::path& file) {
    if (auto refused = refusalOf(file)) return refused;
    std::error_code error;
    fs::path real = fs::canonical(file, error);
    if (error) real = file;
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        if (auto refused = refusalOf(real.string() + companion)) return refused;
    }
    return std::nullopt;
}

// Looks for damage before anything is written. A read-only connection cannot write, truncate
// or delete the log files of a damaged database that is about to be moved aside with them, and
// it takes the same locks as any other: a game writing at that moment is waited for, never
// misread as damage.
bool looksDamagedUntouched(const fs::path& file, const RecordOptions& options) {
    std::error_code error;
    if (!fs::exists(file, error) || fs::file_size(file, error) == 0) return false;
    sqlite3* database = nullptr;
    const char* vfs = options.vfsName.empty() ? nullptr : options.vfsName.c_str();
    bool damaged = false;
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, vfs) == SQLITE_OK) {
        inspect(database, damaged);
    }
    sqlite3_close(database);
    return damaged;
}

// The file as an SQLite URI that reads it as it lies, taking no lock and making no log files:
// how another user's record, or one in a folder this user may not write, can still be read.
std::string immutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

// Whether nothing of the record lies in its write-ahead log, so that reading the file alone
// reads all of it.
bool nothingInTheLog(const fs::path& file) {
    std::error_code error;
    const fs::path log = file.string() + "-wal";
    return !fs::exists(log, error) || fs::file_size(log, error) == 0;
}

// Renames without ever replacing an existing file, so that an earlier moved-aside record of the
// same day is kept too.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to, int& error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    if (error != EINVAL && error != ENOSYS) return false;
    // A file system without the exclusive rename: check first; only another of our own games
    // could slip in between, and it would be moving the same damaged file.
    std::error_code ignored;
    if (fs::exists(to, ignored)) {
        error = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

// Moves the damaged database and its log files aside as <file>.corrupt-<date>; returns the new
// name, or empty with the reason when the move failed.
fs::path moveAside(const fs::path& file, std::string& reason) {
    const std::string stem =
        file.string() + ".corrupt-" + localDateText(std::chrono::system_clock::now());
    for (int attempt = 1; attempt <= 100; ++attempt) {
        fs::path target =
            attempt == 1 ? fs::path(stem) : fs::path(stem + "." + std::to_string(attempt));
        int error = 0;
        if (!renameWithoutReplacing(file, target, error)) {
            if (error == EEXIST) continue;
            reason =
                "it could not be moved aside to " + target.string() + ": " + std::strerror(error);
            return {};
        }
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            const fs::path from = file.string() + companion;
            std::error_code ignored;
            if (!fs::exists(from, ignored)) continue;
            int companionError = 0;
            renameWithoutReplacing(from, target.string() + companion, companionError);
        }
        return target;
    }
    reason = "too many moved-aside records of today lie beside it";
    return {};
}

}  // namespace

LearnerRecord::LearnerRecord(LearnerRecord&& other) noexcept {
    *this = std::move(other);
}

LearnerRecord& LearnerRecord::operator=(LearnerRecord&& other) noexcept {
    if (this == &other) return *this;
    close();
    database_ = std::exchange(other.database_, nullptr);
    insertStatement_ = std::exchange(other.insertStatement_, nullptr);
    file_ = std::move(other.file_);
    journalMode_ = std::exchange(other.journalMode_, JournalMode::none);
    report_ = std::move(other.report_);
    busyTimeoutMs_ = other.busyTimeoutMs_;
    lastOpenError_ = other.lastOpenError_;
    return *this;
}

LearnerRecord::~LearnerRecord() {
    close();
}

void LearnerRecord::close() {
    sqlite3_finalize(insertStatement_);
    insertStatement_ = nullptr;
    sqlite3_close(database_);
    database_ = nullptr;
}

void LearnerRecord::fail(std::string reason) {
    close();
    journalMode_ = JournalMode::none;
    report_.openFailure = std::move(reason);
}

LearnerRecord LearnerRecord::notKept(std::string reason) {
    LearnerRecord record;
    record.report_.openFailure = std::move(reason);
    return record;
}

LearnerRecord LearnerRecord::openForGame(const fs::path& file, const RecordOptions& options) {
    LearnerRecord record;
    record.file_ = file;
    std::error_code error;
    makeFoldersForOwnerAlone(file.parent_path(), error);
    if (error) {
        record.fail("its folder " + file.parent_path().string() +
                    " could not be made: " + error.message());
        return record;
    }
    if (record.connect(Access::readWrite, options) != Health::damaged) return record;

    record.close();
    std::string reason;
    record.report_.movedAsideTo = moveAside(file, reason);
    if (record.report_.movedAsideTo.empty()) {
        record.fail("it is damaged, and " + reason);
        return record;
    }
    if (record.connect(Access::readWrite, options) == Health::damaged)
        record.fail("a fresh record could not be started in place of the damaged one");
    return record;
}

LearnerRecord LearnerRecord::openForReading(const fs::path& file, const RecordOptions& options) {
    LearnerRecord record;
    record.file_ = file;
    std::error_code error;
    if (fs::symlink_status(file, error).type() == fs::file_type::not_found) {
        record.fail("there is no record yet at " + file.string());
        return record;
    }
    if (record.connect(Access::readOnly, options) == Health::damaged)
        record.fail("the record at " + file.string() +
                    " is damaged; the next game moves it aside and starts a fresh one");
    return record;
}

LearnerRecord::Health LearnerRecord::connect(Access access, const RecordOptions& options) {
    if (auto refused = refusalOfRecordFiles(file_)) {
        fail(*refused);
        return Health::failed;
    }
    if (looksDamagedUntouched(file_, options)) return Health::damaged;
    const int flags = access == Access::readWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                  : SQLITE_OPEN_READONLY;
    const char* vfs = options.vfsName.empty() ? nullptr : options.vfsName.c_str();
    busyTimeoutMs_ = static_cast<int>(options.busyTimeout.count());
    auto open = [&](const char* name, int openFlags) {
        const int rc = sqlite3_open_v2(name, &database_, openFlags, vfs);
        if (rc != SQLITE_OK) {
            fail(file_.string() + " could not be opened: " + sqliteReason(database_, rc));
            return false;
        }
        sqlite3_extended_result_codes(database_, 1);
        sqlite3_busy_timeout(database_, busyTimeoutMs_);
        return true;
    };
    if (!open(file_.c_str(), flags)) return Health::failed;

    Health health = checkHealth();
    // Reading a write-ahead-logged record takes a shared-memory file beside it, which a reader
    // who may not write there (another user's record, a read-only folder) cannot make. With
    // nothing in the log the file alone holds every word, and is read as it lies.
    if (health == Health::failed && access == Access::readOnly && nothingInTheLog(file_) &&
        (lastOpenError_ == SQLITE_READONLY || lastOpenError_ == SQLITE_CANTOPEN)) {
        const std::string uri = immutableUri(file_);
        report_.openFailure.clear();
        if (!open(uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) return Health::failed;
        health = checkHealth();
    }
    if (health != Health::sound) return health;
    if (!checkOwnership(access)) return Health::failed;
    if (access == Access::readOnly) return Health::sound;

    chooseJournal();
    if (!isOpen()) return Health::failed;
    if (sqlite3_exec(database_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        fail("its writes could not be made safe: " + sqliteReason(database_, SQLITE_ERROR));
        return Health::failed;
    }
    if (!migrate()) return Health::failed;

    constexpr const char* kInsert =
        "INSERT INTO finished_word"
        " (finished_at, language, word, clue, outcome, word_score, misses, list)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
    const int prepared = sqlite3_prepare_v3(database_, kInsert, -1, SQLITE_PREPARE_PERSISTENT,
                                            &insertStatement_, nullptr);
    if (prepared != SQLITE_OK) {
        fail("it could not be prepared for writing: " + sqliteReason(database_, prepared));
        return Health::failed;
    }
    return Health::sound;
}

LearnerRecord::Health LearnerRecord::checkHealth() {
    // Read once more through the logs: damage may also come from them. The quick check reads
    // every page, which a record of years still does in a moment.
    bool damaged = false;
    const int rc = inspect(database_, damaged);
    if (damaged) return Health::damaged;
    lastOpenError_ = rc & 0xff;
    if (rc != SQLITE_OK) {
        fail(file_.string() + " could not be read: " + sqliteReason(database_, rc));
        return Health::failed;
    }
    return Health::sound;
}

bool LearnerRecord::checkOwnership(Access access) {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    // One statement, so one view of the file: another game may be creating the record at this
    // moment, and its tables and its stamp come together.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(database_,
                                "SELECT (SELECT application_id FROM pragma_application_id),"
                                " (SELECT user_version FROM pragma_user_version),"
                                " (SELECT count(*) FROM sqlite_schema)",
                                -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            applicationId = sqlite3_column_int64(statement, 0);
            version = sqlite3_column_int64(statement, 1);
            objects = sqlite3_column_int64(statement, 2);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) {
        fail(file_.string() + " could not be read: " + sqliteReason(database_, rc));
        return false;
    }
    const bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh && applicationId != kRecordApplicationId) {
        fail(file_.string() + " is a database of another program, and is left as it is");
        return false;
    }
    if (version > kSchemaVersion) {
        fail(file_.string() + " was written by a newer version of the game (schema " +
             std::to_string(version) + "; this one knows up to " + std::to_string(kSchemaVersion) +
             ")");
        return false;
    }
    if (access == Access::readOnly && version < kSchemaVersion && !fresh) {
        // Reading may not bring the file up to date, yet --stats right after an upgrade must
        // still work: a record of version 1 is read through a view of this connection's own,
        // in which every word comes from the game's own list, as every word of version 1 did.
        // The view lives in the connection's temporary schema, which shadows the table and
        // leaves the file untouched.
        if (version == 1 && sqlite3_exec(database_,
                                         "CREATE TEMP VIEW finished_word AS"
                                         " SELECT *, '' AS list FROM main.finished_word",
                                         nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        fail(file_.string() + " is of an older schema; the next game brings it up to date");
        return false;
    }
    return true;
}

void LearnerRecord::chooseJournal() {
    if (const char* network = networkFileSystemOf(file_.parent_path())) {
        report_.rollbackReason = std::string("its folder is on a network file system (") + network +
                                 "), where a write-ahead log cannot work";
    } else {
        // The log is set up once for the file, and lasts: a game that finds another one doing it
        // at the same moment is told the file is busy, and waits for it as for a write.
        std::string mode;
        int rc = queryText(database_, "PRAGMA journal_mode = WAL", mode);
        for (int waitedMs = 0; (rc & 0xff) == SQLITE_BUSY && waitedMs < busyTimeoutMs_;
             waitedMs += 10) {
            sqlite3_sleep(10);
            rc = queryText(database_, "PRAGMA journal_mode = WAL", mode);
        }
        if (rc == SQLITE_OK && mode == "wal") {
            journalMode_ = JournalMode::writeAheadLog;
            return;
        }
        report_.rollbackReason = rc == SQLITE_OK ? "a write-ahead log cannot work where it is kept"
                                                 : "a write-ahead log could not be set up: " +
                                                       sqliteReason(database_, rc);
    }
    std::string mode;
    const int rc = queryText(database_, "PRAGMA journal_mode = DELETE", mode);
    if (rc != SQLITE_OK) {
        fail(file_.string() + " could not be given a journal: " + sqliteReason(database_, rc));
        return;
    }
    journalMode_ = JournalMode::rollbackJournal;
}

bool LearnerRecord::migrate() {
    // Another game may be bringing the same record up to date: the version is read again inside
    // the write transaction, so each migration runs once.
    auto abandon = [this](const std::string& what) {
        const std::string reason = sqliteReason(database_, SQLITE_ERROR);
        sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
        fail(file_.string() + " " + what + ": " + reason);
        return false;
    };
    // A record already up to date is not locked for it at all: another game may be holding the
    // record's write lock for as long as it likes, and this one should open all the same.
    std::int64_t current = 0;
    if (queryInteger(database_, "PRAGMA user_version", current) == SQLITE_OK &&
        current == kSchemaVersion)
        return true;
    if (sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(file_.string() + " could not be written: " + sqliteReason(database_, SQLITE_ERROR));
        return false;
    }
    std::int64_t version = 0;
    if (queryInteger(database_, "PRAGMA user_version", version) != SQLITE_OK)
        return abandon("could not be read");
    for (auto step = version; step < kSchemaVersion; ++step) {
        if (sqlite3_exec(database_, kMigrations[step], nullptr, nullptr, nullptr) != SQLITE_OK)
            return abandon("could not be brought up to schema " + std::to_string(step + 1));
    }
    if (version < kSchemaVersion) {
        const std::string stamp =
            "PRAGMA application_id = " + std::to_string(kRecordApplicationId) +
            "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (sqlite3_exec(database_, stamp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return abandon("could not be stamped with its schema");
    }
    if (sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return abandon("could not be written");
    return true;
}

void LearnerRecord::add(const FinishedWord& finished) {
    if (insertStatement_ == nullptr) return;
    // Each word is tried on its own: a lock held for a while by another game, or a disk full
    // for a moment, costs the words it met and no more.
    ++report_.wordsOffered;
    const std::string when = utcIsoText(finished.finishedAt);
    const std::string word = cp437::toUtf8(finished.word);
    const std::string clue = cp437::toUtf8(finished.clue);
    sqlite3_stmt* insert = insertStatement_;
    sqlite3_bind_text(insert, 1, when.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, finished.languageCode.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, word.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, clue.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, finished.outcome == WordOutcome::solved ? "solved" : "lost", -1,
                      SQLITE_STATIC);
    sqlite3_bind_double(insert, 6, static_cast<double>(finished.finalWordScorePercent));
    sqlite3_bind_int(insert, 7, finished.missCount);
    sqlite3_bind_text(insert, 8, finished.listName.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    if (rc == SQLITE_DONE) {
        ++report_.wordsKept;
        // The word goes from the log into the file at once, and the log is emptied: a log
        // damaged after a crash is dropped by SQLite without a word, and with it every word it
        // still held. A checkpoint that another game holds up is left for the next word: it is
        // tried without the busy handler, since a truncating checkpoint waits for every other
        // writer and reader and holds new writers back while it waits, so two games each waiting
        // on the other's checkpoint would let words go for want of the lock.
        if (journalMode_ == JournalMode::writeAheadLog) {
            sqlite3_busy_timeout(database_, 0);
            sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                      nullptr);
            sqlite3_busy_timeout(database_, busyTimeoutMs_);
        }
        return;
    }
    report_.writeFailure = sqliteReason(database_, rc);
    if (isDamage(rc)) report_.writeFailure += "; the next game moves the damaged record aside";
}

std::vector<HistoryEntry> LearnerRecord::history(std::string_view languageCode) const {
    std::vector<HistoryEntry> entries;
    if (!isOpen()) return entries;
    sqlite3_stmt* statement = nullptr;
    // In the table's own order, without a sort: the review replays every row when it first
    // draws. unixepoch() reads the times twice as fast as strftime(), which an SQLite older
    // than 3.38 falls back to.
    constexpr const char* kQuery =
        "SELECT word, outcome, unixepoch(finished_at), misses"
        " FROM finished_word NOT INDEXED WHERE language = ?1 ORDER BY id";
    constexpr const char* kOlderQuery =
        "SELECT word, outcome, CAST(strftime('%s', finished_at) AS INTEGER), misses"
        " FROM finished_word NOT INDEXED WHERE language = ?1 ORDER BY id";
    if (sqlite3_prepare_v2(database_, kQuery, -1, &statement, nullptr) != SQLITE_OK &&
        sqlite3_prepare_v2(database_, kOlderQuery, -1, &statement, nullptr) != SQLITE_OK)
        return entries;
    sqlite3_bind_text(statement, 1, languageCode.data(), static_cast<int>(languageCode.size()),
                      SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        HistoryEntry entry;
        const auto* word = sqlite3_column_text(statement, 0);
        entry.word = word != nullptr ? reinterpret_cast<const char*>(word) : "";
        const auto* outcome = sqlite3_column_text(statement, 1);
        entry.outcome =
            outcome != nullptr && std::strcmp(reinterpret_cast<const char*>(outcome), "solved") == 0
                ? WordOutcome::solved
                : WordOutcome::lost;
        entry.finishedAtUnixSeconds = sqlite3_column_int64(statement, 2);
        // A count edited below zero is taken as no miss.
        entry.missCount = std::max(0, sqlite3_column_int(statement, 3));
        entries.push_back(std::move(entry));
    }
    sqlite3_finalize(statement);
    return entries;
}

std::vector<std::string> LearnerRecord::notesAfterGame() const {
    return report_.notes();
}

std::vector<std::string> RecordReport::notes(int wordsUnwritten) const {
    std::vector<std::string> notes;
    if (!movedAsideTo.empty()) {
        notes.push_back("The record was damaged: it was moved aside as " + movedAsideTo.string() +
                        ", and a fresh one was started.");
    }
    if (!openFailure.empty()) {
        notes.push_back("The record was not kept: " + openFailure + ".");
        return notes;
    }
    if (!rollbackReason.empty())
        notes.push_back("The record keeps a rollback journal instead: " + rollbackReason + ".");
    const int offered = wordsOffered + wordsUnwritten;
    if (wordsKept == offered) return notes;
    std::string reason;
    if (wordsOffered > wordsKept) reason = writeFailure;
    if (wordsUnwritten > 0) {
        if (!reason.empty()) reason += "; ";
        if (wordsUnwritten == offered) {
            reason += wordsUnwritten == 1 ? "it was" : "they were";
        } else {
            reason += std::to_string(wordsUnwritten) + (wordsUnwritten == 1 ? " was" : " were");
        }
        reason += " still being written when the game ended";
    }
    if (wordsKept == 0) {
        notes.push_back("The record was not kept: " + reason + ".");
    } else {
        notes.push_back("The record kept " + std::to_string(wordsKept) + " of " +
                        std::to_string(offered) + " words: " + reason + ".");
    }
    return notes;
}

}  // namespace kw::record

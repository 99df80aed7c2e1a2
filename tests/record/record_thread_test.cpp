#include "record/record_thread.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "record/scratch_folder.h"
#include "record/stopped_lock_holder.h"

namespace kw::record {
namespace {

using namespace std::chrono_literals;
using testing::finishedWord;
using testing::ScratchFolder;
using testing::StoppedLockHolder;
namespace fs = std::filesystem;

std::int64_t countRows(const fs::path& file) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::int64_t rows = -1;
    if (sqlite3_prepare_v2(database, "SELECT count(*) FROM finished_word", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// A lock held for good costs the words that met it and no more: the game hands its words over
// without waiting, the end of the game waits a bounded time, and once the lock is gone the
// words that follow are kept.
TEST(RecordThread, ALockHeldByAStoppedGameHoldsUpNothingAndCostsOnlyTheWordsThatMetIt) {
    ScratchFolder folder;
    const fs::path file = folder / "record.sqlite";
    LearnerRecord::openForGame(file);
    StoppedLockHolder holder(file);
    ASSERT_TRUE(holder.held());

    RecordOptions options;
    options.busyTimeout = 1500ms;
    RecordThread record([&] { return LearnerRecord::openForGame(file, options); });
    const auto handedAt = std::chrono::steady_clock::now();
    record.add(finishedWord("un", WordOutcome::solved));
    // A tenth of the busy timeout: the word was not written on this thread.
    EXPECT_LT(since(handedAt), 150ms);

    record.finishWrites(std::chrono::steady_clock::now() + 100ms);
    EXPECT_EQ(record.notesAfterGame(),
              std::vector<std::string>{
                  "The record was not kept: it was still being written when the game ended."});

    record.finishWrites(std::chrono::steady_clock::now() + 10s);
    EXPECT_EQ(record.notesAfterGame(),
              std::vector<std::string>{"The record was not kept: database is locked."});

    holder.release();
    record.add(finishedWord("deux", WordOutcome::solved));
    record.add(finishedWord("trois", WordOutcome::lost));
    record.finishWrites(std::chrono::steady_clock::now() + 10s);
    EXPECT_EQ(record.notesAfterGame(),
              std::vector<std::string>{"The record kept 2 of 3 words: database is locked."});
    EXPECT_EQ(countRows(file), 2);
}

// The history is read on the record's thread, before any word of this game.
TEST(RecordThread, ReadsTheHistoryBeforeTheWordsHandedOverAfterIt) {
    ScratchFolder folder;
    const fs::path file = folder / "record.sqlite";
    LearnerRecord::openForGame(file).add(finishedWord("avant", WordOutcome::lost));
    RecordThread record([&] { return LearnerRecord::openForGame(file); });
    const auto history = record.history("fr");
    record.add(finishedWord("apres", WordOutcome::solved));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].word, "avant");
    record.finishWrites(std::chrono::steady_clock::now() + 10s);
    EXPECT_TRUE(record.notesAfterGame().empty());
    EXPECT_EQ(countRows(file), 2);
}

}  // namespace
}  // namespace kw::record

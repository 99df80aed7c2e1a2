// The end of a word while another game holds the record's write lock and has been stopped:
// how long the game's own thread is held up by handing the word over, written on the game's
// thread as before, and handed to the record's thread as now; then what the end of the game
// waits and says.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "record/learner_record.h"
#include "record/record_thread.h"
#include "record/scratch_folder.h"
#include "record/stopped_lock_holder.h"

namespace {

using Clock = std::chrono::steady_clock;
using kw::record::LearnerRecord;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    kw::record::testing::ScratchFolder folder;
    const auto file = folder / "record.sqlite";
    LearnerRecord::openForGame(file);
    kw::record::testing::StoppedLockHolder holder(file);
    if (!holder.held()) {
        std::fprintf(stderr, "the lock could not be taken\n");
        return 1;
    }
    const auto word = kw::record::testing::finishedWord("chat", kw::record::WordOutcome::solved);

    // Before: the game's thread wrote the word, and waited out the busy timeout (4 s).
    auto direct = LearnerRecord::openForGame(file);
    auto start = Clock::now();
    direct.add(word);
    const double before = millisecondsSince(start);

    // Now: the word is handed to the record's thread.
    kw::record::RecordThread threaded([&] { return LearnerRecord::openForGame(file); });
    threaded.finishWrites(Clock::now() + std::chrono::seconds(10));  // opened
    start = Clock::now();
    threaded.add(word);
    const double now = millisecondsSince(start);
    start = Clock::now();
    threaded.finishWrites(Clock::now() + std::chrono::seconds(1));
    const double endWait = millisecondsSince(start);
    const auto notes = threaded.notesAfterGame();

    std::printf("word end held up by the record, another game's lock held by a stopped process:\n");
    std::printf("  before (written on the game's thread): %9.3f ms\n", before);
    std::printf("  now (handed to the record's thread):   %9.3f ms\n", now);
    std::printf("end of the game, waiting for that word: %9.3f ms (bound 1000 ms), then:\n",
                endWait);
    for (const auto& note : notes) std::printf("  %s\n", note.c_str());
    return 0;
}

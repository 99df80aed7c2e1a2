// The review's start: reading a language's 100,000 finished words from the record and
// replaying them through the FSRS schedule, as the first draw under --review does.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "record/learner_record.h"
#include "record/review_schedule.h"

namespace {

constexpr int kRows = 100000;
constexpr int kWords = 5000;
// The Leitner plan this schedule replaced, with the history query of its day, on the same
// record and machine (15 cores shared, RelWithDebInfo), measured once at its last commit.
constexpr double kLeitnerMilliseconds = 89;  // its query and its plan, built as this one is

std::filesystem::path gRecord;

// A record of kRows words over two years: 5,000 words, three in four solved, some with misses.
bool makeRecord(const std::filesystem::path& file) {
    {
        auto record = kw::record::LearnerRecord::openForGame(file);
        if (!record.isOpen()) return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO finished_word (finished_at, language, word, clue, outcome,"
                       " word_score, misses) VALUES (datetime(?1, 'unixepoch'), 'fr', ?2, 'clue',"
                       " ?3, ?4, ?5)",
                       -1, &insert, nullptr);
    std::mt19937 random(20221129);
    std::int64_t at = 1735689600;  // 2025-01-01
    for (int i = 0; i < kRows; ++i) {
        at += 1 + static_cast<std::int64_t>(random() % 1200);
        const std::string word = "mot" + std::to_string(random() % kWords);
        const bool solved = random() % 4 != 0;
        const int misses = solved ? static_cast<int>(random() % 3) : 5;
        sqlite3_bind_int64(insert, 1, at);
        sqlite3_bind_text(insert, 2, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, solved ? "solved" : "lost", -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, solved ? 100.0 - 20 * misses : 0);
        sqlite3_bind_int(insert, 5, misses);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The record is opened beside the first screen, review or not; the review then reads the
// language's history and replays it when it first draws.
std::size_t readAndReplay(const kw::record::LearnerRecord& record) {
    kw::record::ReviewPlan plan;
    for (const auto& entry : record.history("fr"))
        plan.noteFinished(entry.word, entry.outcome, entry.missCount, entry.finishedAtUnixSeconds);
    return plan.states().size();
}

void OpenTheRecord(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kw::record::LearnerRecord::openForReading(gRecord).isOpen());
}
BENCHMARK(OpenTheRecord)->Unit(benchmark::kMillisecond);

void ReadAndReplay100000Rows(benchmark::State& state) {
    const auto record = kw::record::LearnerRecord::openForReading(gRecord);
    for (auto _ : state) benchmark::DoNotOptimize(readAndReplay(record));
}
BENCHMARK(ReadAndReplay100000Rows)->Unit(benchmark::kMillisecond);

void Replay100000Rows(benchmark::State& state) {
    const auto history = kw::record::LearnerRecord::openForReading(gRecord).history("fr");
    for (auto _ : state) {
        kw::record::ReviewPlan plan;
        for (const auto& entry : history)
            plan.noteFinished(entry.word, entry.outcome, entry.missCount,
                              entry.finishedAtUnixSeconds);
        benchmark::DoNotOptimize(plan.states().size());
    }
}
BENCHMARK(Replay100000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "kw-replay-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    gRecord = std::filesystem::path(folder) / "record.sqlite";
    if (!makeRecord(gRecord)) {
        std::fprintf(stderr, "could not make the record in %s\n", folder.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The figure the issue names, as the median of eleven runs.
    const auto record = kw::record::LearnerRecord::openForReading(gRecord);
    std::vector<double> runs;
    for (int i = 0; i < 11; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readAndReplay(record));
        runs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(runs.begin(), runs.begin() + 5, runs.end());
    std::printf(
        "reading and replaying %d rows: %.1f ms (target under 100 ms; the Leitner plan before: "
        "%.1f ms)\n",
        kRows, runs[5], kLeitnerMilliseconds);
    if (std::getenv("KW_KEEP_RECORD") == nullptr) std::filesystem::remove_all(folder);
    return 0;
}

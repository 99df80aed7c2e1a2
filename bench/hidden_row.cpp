// The hidden-row composition for words of 3 to 8 letters: the time per accepted row (the time
// of one iteration, with the game's own generator), and how many attempts the rejection loop
// needs per row (counted afterwards, over rows of their own, by a generator that counts draws).
#include "words/hidden_row.h"

#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "console/posix/posix_files.h"
#include "words/language_set.h"

namespace {

// Each attempt for a word of N letters draws 2N + 2 random values.
class CountingRandom : public kw::RandomSource {
public:
    void reseed(double value) override { inner_.reseed(value); }
    float random() override {
        ++draws;
        return inner_.random();
    }
    long long draws = 0;

private:
    kw::RandomGenerator inner_;
};

struct Composer {
    Composer(kw::RandomSource& source, int letters) : random(source) {
        // The filler pool of the default language, as the game copies it at start-up.
        const auto pool = kw::words::defaultLanguageSet().fillerPool;
        fillerPool.assign(pool.begin(), pool.end());
        word = std::string("maisonne").substr(0, static_cast<std::size_t>(letters));
    }
    void compose() {
        console.reseed(console.clockSeconds());
        hiddenRow = kw::composeHiddenRow(word, fillerPool, [this] { return console.random(); });
    }
    std::string fillerPool;
    std::string word;
    std::string hiddenRow;
    kw::VirtualEvents events;
    kw::SilentSink sound;
    kw::PosixFileSystem files;
    kw::RandomSource& random;
    kw::Console console{kw::ConsoleBackends{events, sound, files, random, nullptr}};
};

void composeHiddenRow(benchmark::State& state) {
    const int letters = static_cast<int>(state.range(0));
    kw::RandomGenerator random;
    Composer composer(random, letters);
    for (auto _ : state) {
        composer.compose();
        benchmark::DoNotOptimize(composer.hiddenRow.data());
    }

    CountingRandom counting;
    Composer counted(counting, letters);
    constexpr int kCountedRows = 5000;
    for (int row = 0; row < kCountedRows; ++row) counted.compose();
    const double attempts = static_cast<double>(counting.draws) / (2.0 * letters + 2.0);
    state.counters["attempts_per_row"] = attempts / kCountedRows;
}

BENCHMARK(composeHiddenRow)->DenseRange(3, 8)->Unit(benchmark::kMicrosecond);

// One draw from the console's generator, as the rejection loop makes them: a rejected attempt
// costs 2N + 2 of these, so this sets the floor of the time per row.
void consoleRandomDraw(benchmark::State& state) {
    kw::RandomGenerator random;
    Composer composer(random, 8);
    for (auto _ : state) benchmark::DoNotOptimize(composer.console.random());
}

BENCHMARK(consoleRandomDraw);

}  // namespace

BENCHMARK_MAIN();

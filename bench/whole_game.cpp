// A whole scripted game of 100 words on the virtual clock, as the tests run one: every pause,
// tone and tune of the game passes in virtual time, so this is the game's own processing of a
// long session (start-up, 100 hidden rows and play pages, judging, the ends of words).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

constexpr int kWords = 100;

// Nine words in ten are solved after two misses (a letter typed out of its turn); every tenth
// is lost, so the sweep and the reveal of its letters are part of the game too.
void scriptGame(kw::VirtualEvents& events) {
    for (int word = 1; word <= kWords; ++word)
        events.typeWhenIdle(word % 10 == 0 ? "tttttttt" : "ttelephant");
    events.keyWhenIdle("\x1b");
}

void WholeScriptedGameOf100Words(benchmark::State& state) {
    double virtualSeconds = 0;
    int wordsPlayed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            kw::testing::GameHarness h(
                std::vector<kw::testing::WordEntry>{{"elephant", "pachyderme"}});
            h.display.keepScreens = false;
            scriptGame(h.events);
            state.ResumeTiming();
            benchmark::DoNotOptimize(h.run());
            state.PauseTiming();
            virtualSeconds = h.events.now();
            wordsPlayed = h.game.wordsPlayed();
        }
        state.ResumeTiming();
    }
    state.counters["words_played"] = wordsPlayed;
    state.counters["virtual_minutes"] = virtualSeconds / 60.0;
}
BENCHMARK(WholeScriptedGameOf100Words)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

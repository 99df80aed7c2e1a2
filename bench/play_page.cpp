// Time to draw the play page into the page model, and to judge a correct letter with its
// completion test, without a terminal.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "game/game.h"

namespace {

struct Model {
    kw::VirtualEvents events;
    kw::SilentSink sound;
    kw::PosixFileSystem files{"."};
    kw::RandomGenerator random;
    kw::Console console{kw::ConsoleBackends{events, sound, files, random, nullptr}};
    kw::Game game{console};

    Model() {
        console.setTextWidth(40);
        console.hideSoftKeyLine();
        kw::GameState& s = game.state();
        s.word = "elephant";
        s.clue = "pachyderme d'Afrique";
        s.hiddenRow = "qelrephaxnktuvwzp";
        s.rowLength = static_cast<int>(s.hiddenRow.size());
        s.clueLength = static_cast<int>(s.clue.size());
        s.letterCount = 8;
        s.letterCountText = "8";
        s.wordsPlayed = 12;
        s.scoreTotal = 987.5f;
        s.gridTop = 8;
        s.firstBoxColour = 5;
    }
};

void DrawPlayPage(benchmark::State& state) {
    Model m;
    for (auto _ : state) {
        m.game.preparePlayPage();
        m.game.drawPlayPage();
        benchmark::DoNotOptimize(m.console.screen().version());
    }
}
BENCHMARK(DrawPlayPage);

void JudgeCorrectLetterAndTestCompletion(benchmark::State& state) {
    Model m;
    m.game.preparePlayPage();
    m.game.drawPlayPage();
    for (auto _ : state) {
        state.PauseTiming();
        kw::GameState& s = m.game.state();
        s.searchStart = 0;
        s.placedCount = 0;
        s.keyText = "e";
        m.console.moveCursor(13, 5);
        m.console.write(" ");
        state.ResumeTiming();
        m.game.judgeKey();
        benchmark::DoNotOptimize(m.game.checkWordComplete());
    }
}
BENCHMARK(JudgeCorrectLetterAndTestCompletion);

}  // namespace

BENCHMARK_MAIN();

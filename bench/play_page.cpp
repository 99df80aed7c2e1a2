// Time to draw the play page into the page model, and to judge a correct letter and show it,
// without a terminal.
#include "screens/play_page.h"

#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "console/posix/posix_files.h"
#include "play/game_totals.h"
#include "play/round.h"

namespace {

struct Model {
    kw::VirtualEvents events;
    kw::SilentSink sound;
    kw::PosixFileSystem files{"."};
    kw::RandomGenerator random;
    kw::Console console{kw::ConsoleBackends{events, sound, files, random, nullptr}};
    kw::PlayPageView page{console};
    const kw::PlayPageContent content{"qelrephaxnktuvwzp", "pachyderme d'Afrique", "8", 12,
                                      kw::GameTotals{12, 987.5f}.gameScore()};
    const std::string word = "elephant";
    static constexpr int kFirstBoxColour = 5;

    Model() {
        console.setTextWidth(40);
        console.hideSoftKeyLine();
    }
};

void DrawPlayPage(benchmark::State& state) {
    Model m;
    for (auto _ : state) {
        m.page.preparePlayPage();
        m.page.drawPlayPage(m.content);
        benchmark::DoNotOptimize(m.console.screen().version());
    }
}
BENCHMARK(DrawPlayPage);

// A correct first letter: the round's judgement, the drop and the typed-letters box shown.
void JudgeCorrectLetterAndShowIt(benchmark::State& state) {
    Model m;
    m.page.preparePlayPage();
    m.page.drawPlayPage(m.content);
    for (auto _ : state) {
        kw::Round round(m.word, m.content.hiddenRow, 8);
        const kw::Judgement j = round.judge(kw::Key::character('e'));
        m.page.showDrop(j.position, j.letter);
        m.page.showTypedLetters(round.placedLetters(), Model::kFirstBoxColour);
        benchmark::DoNotOptimize(m.console.screen().version());
    }
}
BENCHMARK(JudgeCorrectLetterAndShowIt);

}  // namespace

BENCHMARK_MAIN();

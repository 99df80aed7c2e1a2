// The presenter's own time per update, without a terminal: a frame with a handful of changed
// cells (as a correct letter gives) turned into bytes with xterm's strings, and the play page
// drawn whole.
#include "console/term/presenter.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "console/term/terminfo.h"

namespace {

kw::term::TerminalStrings xtermStrings() {
    kw::term::terminfo::load("xterm-256color");
    const auto get = [](const char* name) { return kw::term::terminfo::text(name); };
    kw::term::TerminalStrings s;
    s.cursorAddress = get("cup"), s.columnAddress = get("hpa"), s.rowAddress = get("vpa");
    s.cursorRight = get("cuf"), s.cursorLeft = get("cub"), s.cursorDown = get("cud");
    s.cursorUp = get("cuu"), s.cursorRightOne = get("cuf1"), s.cursorLeftOne = get("cub1");
    s.cursorDownOne = get("cud1"), s.cursorUpOne = get("cuu1"), s.carriageReturn = get("cr");
    s.clearScreen = get("clear"), s.plainAttributes = get("sgr0"), s.setAttributes = get("sgr");
    s.bold = get("bold"), s.blink = get("blink"), s.reverse = get("rev");
    s.foreground = get("setaf"), s.background = get("setab");
    s.hideCursor = get("civis"), s.normalCursor = get("cnorm"), s.blockCursor = get("cvvis");
    s.colours = 256;
    s.backgroundErase = true;
    return s;
}

kw::term::Frame pageFrame() {
    kw::term::Frame f;
    f.cursorVisible = false;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 40; ++c)
            f.cells[r][c] = kw::Cell{static_cast<std::uint8_t>((r + c) % 3 ? 186 : 'a' + c % 26),
                                     static_cast<std::uint8_t>(1 + (r * 3 + c) % 15),
                                     static_cast<std::uint8_t>(r % 8)};
    return f;
}

// The page with nine cells on six rows changed, as a key's answer changes them.
kw::term::Frame withAFewCellsChanged(const kw::term::Frame& page) {
    kw::term::Frame changed = page;
    for (const auto& [r, c] :
         {std::pair{1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {10, 7}, {12, 7}, {16, 1}})
        changed.cells[r][c] = kw::Cell{'x', 12, 0};
    return changed;
}

void UpdateOfAFewCells(benchmark::State& state) {
    kw::term::Presenter presenter(xtermStrings());
    kw::term::Frame a = pageFrame();
    const kw::term::Frame b = withAFewCellsChanged(a);
    presenter.update(a, {25, 40});
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(presenter.update(flip ? a : b, {25, 40}));
        flip = !flip;
    }
}
BENCHMARK(UpdateOfAFewCells);

// The same update as the game meets it: after a wait for a key, when the caches hold other
// programs' data and the presenter's own tables must come from memory again. Only the update
// is timed, not the sweep through a buffer larger than the caches that comes before it.
void UpdateOfAFewCellsWithColdCaches(benchmark::State& state) {
    kw::term::Presenter presenter(xtermStrings());
    kw::term::Frame a = pageFrame();
    const kw::term::Frame b = withAFewCellsChanged(a);
    presenter.update(a, {25, 40});
    constexpr std::size_t kSweepBytes = std::size_t{32} << 20;
    std::vector<std::uint8_t> sweep(kSweepBytes, 1);
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < sweep.size(); i += 64)
            sweep[i] = static_cast<std::uint8_t>(sweep[i] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(presenter.update(flip ? a : b, {25, 40}));
        flip = !flip;
    }
}
BENCHMARK(UpdateOfAFewCellsWithColdCaches)->Iterations(2000);

// What the session does once, while the game waits after its first frame.
void PreparingTheStrings(benchmark::State& state) {
    const kw::term::Frame a = pageFrame();
    for (auto _ : state) {
        state.PauseTiming();
        kw::term::Presenter presenter(xtermStrings());
        presenter.update(a, {25, 40});
        state.ResumeTiming();
        presenter.prepare();
    }
}
BENCHMARK(PreparingTheStrings);

void WholePage(benchmark::State& state) {
    kw::term::Presenter presenter(xtermStrings());
    const kw::term::Frame a = pageFrame();
    for (auto _ : state) {
        presenter.invalidate();
        benchmark::DoNotOptimize(presenter.update(a, {25, 40}));
    }
}
BENCHMARK(WholePage);

}  // namespace

BENCHMARK_MAIN();

// From a key written to the pseudo-terminal to its answer drawn on the screen.
#include "pty_demo.h"

namespace {

// The key count tells whether a run broke off early: a key without an answer in time ends its loop
// and adds no sample.
void report(const char* what, const std::vector<double>& ms) {
    std::printf("%s: median %.3f ms, p90 %.3f ms, max %.3f ms (%zu keys)\n", what,
                bench::percentile(ms, 0.5), bench::percentile(ms, 0.9), bench::percentile(ms, 1.0),
                ms.size());
}

}  // namespace

int main() {
    {
        bench::PtyDemo demo("draw");
        if (!demo.readUntil("draw ready", 5)) return 1;
        demo.drainFor(0.2);
        std::vector<double> ms;
        for (int round = 1; round <= 200; ++round) {
            // Neighbouring rounds wait for different letters, so a late answer to the key before
            // cannot pass for this one: round 1 expects B, round 25 Z, and round 26 starts again
            // at A.
            const std::string letter(1, static_cast<char>('A' + round % 26));
            demo.drainFor(0.005);  // let the console settle into its wait
            const auto start = bench::Clock::now();
            demo.send("c");
            if (!demo.readUntil(letter, 2)) break;
            ms.push_back(bench::secondsSince(start) * 1000.0);
        }
        report("key to screen latency (one cell)", ms);
    }
    {
        bench::PtyDemo demo("keys");
        if (!demo.readUntil("keys ready", 5)) return 1;
        demo.drainFor(0.2);
        std::vector<double> ms;
        for (int round = 0; round < 20; ++round) {
            demo.drainFor(0.01);
            const auto start = bench::Clock::now();
            // The escape byte also begins the sequences of function keys, so a lone Esc is only
            // certain once no more bytes have followed for a while. 27 is its decimal code.
            demo.send("\x1b");
            if (!demo.readUntil("27", 2)) break;
            ms.push_back(bench::secondsSince(start) * 1000.0);
        }
        report("Esc to screen latency (lone Esc timeout included)", ms);
    }
    return 0;
}

// Processor time the console uses while it waits for a key, over ten seconds.
#include "pty_demo.h"

int main() {
    bench::PtyDemo demo("draw");
    if (!demo.readUntil("draw ready", 5)) {
        std::puts("terminal idle CPU: the demo did not start");
        return 1;
    }
    demo.drainFor(0.5);
    const double before = bench::cpuSeconds(demo.pid());
    const auto start = bench::Clock::now();
    demo.drainFor(10.0);
    const double used = bench::cpuSeconds(demo.pid()) - before;
    const double elapsed = bench::secondsSince(start);
    std::printf(
        "terminal idle CPU while waiting for a key: %.4f %% of one core (%.2f ms over %.1f s)\n",
        100.0 * used / elapsed, used * 1000.0, elapsed);
    return 0;
}

// Bytes written to the terminal for a one-cell change and for a full page.
#include "pty_demo.h"

int main() {
    bench::PtyDemo demo("draw");
    if (!demo.readUntil("draw ready", 5)) return 1;
    demo.drainFor(0.2);
    std::vector<double> cell, page;
    for (int i = 0; i < 10; ++i) {
        demo.send("c");
        cell.push_back(static_cast<double>(demo.readQuiet(0.1).size()));
        demo.send("p");
        page.push_back(static_cast<double>(demo.readQuiet(0.1).size()));
    }
    std::printf("bytes to the terminal: one-cell change %.0f, full page %.0f (median of %zu)\n",
                bench::percentile(cell, 0.5), bench::percentile(page, 0.5), cell.size());
    return 0;
}

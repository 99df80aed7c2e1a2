// Peak resident memory of the console demo after it has drawn every glyph and many pages.
#include "pty_demo.h"

int main() {
    {
        bench::PtyDemo demo("glyphs");
        if (!demo.readUntil("glyphs ready", 5)) return 1;
        demo.drainFor(0.2);
        std::printf("peak memory of the demo (glyph page): VmHWM %s\n",
                    bench::procStatus(demo.pid(), "VmHWM").c_str());
    }
    bench::PtyDemo demo("draw");
    if (!demo.readUntil("draw ready", 5)) return 1;
    for (int i = 0; i < 50; ++i) {
        demo.send("p");
        demo.readQuiet(0.02);
    }
    std::printf("peak memory of the demo (50 full pages): VmHWM %s\n",
                bench::procStatus(demo.pid(), "VmHWM").c_str());
    return 0;
}

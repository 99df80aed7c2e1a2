// A small program of the console alone, for the terminal tests and the benchmarks.
//   glyphs  every CP437 glyph and every colour pair; q ends
//   keys    writes each key received in its PC form ("97", "0,73"); q ends, X calls exit()
//   draw    c changes one cell, p repaints the whole page, anything else does nothing; q ends
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "console/console.h"
#include "console/posix/posix_files.h"
#include "console/term/terminal.h"

namespace {

using kw::term::Frame;
using kw::term::TerminalSession;

std::string pcForm(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0')
        return "0," + std::to_string(static_cast<unsigned char>(key[1]));
    return std::to_string(static_cast<unsigned char>(key[0]));
}

// Rows 1 to 8: codes 0 to 255, 32 a row. Rows 10 to 17: background 0 to 7, each row holding
// foregrounds 0 to 31 in columns 1 to 32.
int glyphs(TerminalSession& session) {
    Frame frame;
    for (int code = 0; code < 256; ++code)
        frame.cells[code / 32][code % 32] = kw::Cell{static_cast<std::uint8_t>(code), 7, 0};
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 32; ++fg)
            frame.cells[9 + bg][fg] =
                kw::Cell{'#', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
    const std::string_view title = "glyphs ready";
    for (std::size_t i = 0; i < title.size(); ++i)
        frame.cells[19][i] = kw::Cell{static_cast<std::uint8_t>(title[i]), 15, 0};
    frame.cursorVisible = false;
    session.presentFrame(frame);
    kw::KeyQueue keys;
    for (;;) {
        session.waitUntil(session.now() + 0.5, kw::WakeOn::idleKeyWait, keys);
        for (std::string key = keys.poll().pcForm(); !key.empty(); key = keys.poll().pcForm())
            if (key == "q") return 0;
    }
}

int keys(kw::Console& console) {
    console.writeLine("keys ready");
    for (;;) {
        const std::string key = console.pollKey().pcForm();
        if (key.empty()) continue;
        console.writeLine(pcForm(key));
        if (key == "q") return 0;
        if (key == "X")
            std::exit(0);  // leaves without unwinding: the terminal is given back at exit
    }
}

int draw(kw::Console& console) {
    console.writeLine("draw ready");
    int round = 0;
    for (;;) {
        const std::string key = console.pollKey().pcForm();
        if (key.empty()) continue;
        if (key == "q") return 0;
        ++round;
        if (key == "c") {
            console.moveCursor(12, 20);
            console.write(std::string(1, static_cast<char>('A' + round % 26)));
        } else if (key == "p") {
            console.setColour(1 + round % 15, round % 8);
            console.clearPage();
            console.hideSoftKeyLine();
            const std::string row(40, static_cast<char>(176 + round % 3));
            for (int r = 1; r <= 25; ++r) {
                console.moveCursor(r, 1);
                console.write(row);
            }
            console.moveCursor(1, 1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "glyphs" && mode != "keys" && mode != "draw") {
        std::fputs("usage: kalderwinkle-console-demo glyphs|keys|draw\n", stderr);
        return 2;
    }
    auto opened = TerminalSession::open();
    if (const auto* failure = std::get_if<kw::term::SetUpFailure>(&opened)) {
        std::fprintf(stderr, "%s\n", failure->message.c_str());
        return failure->status;
    }
    auto session = std::move(std::get<std::unique_ptr<TerminalSession>>(opened));
    if (mode == "glyphs") return glyphs(*session);

    kw::SilentSink audio;
    kw::PosixFileSystem files;
    kw::RandomGenerator random;
    kw::Console console{kw::ConsoleBackends{*session, audio, files, random, session.get()}};
    console.setTextWidth(40);
    return mode == "keys" ? keys(console) : draw(console);
}

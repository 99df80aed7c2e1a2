// Wires the real backends and runs the game.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <utility>
#include <variant>

#include "console/console.h"
#include "console/term/sdl_audio.h"
#include "console/term/terminal.h"
#include "console/word_file_location.h"
#include "game/game.h"

int main() {
    // The terminal first: without one there is nothing to do, and the message comes at once.
    auto opened = kw::term::TerminalSession::open();
    if (const auto* failure = std::get_if<kw::term::SetUpFailure>(&opened)) {
        std::fprintf(stderr, "%s\n", failure->message.c_str());
        return failure->status;
    }
    auto terminal = std::move(std::get<std::unique_ptr<kw::term::TerminalSession>>(opened));
    // SDL loads and looks for a device while the first screen is drawn.
    auto speaker = kw::term::openSpeakerInBackground();
    kw::PosixFileSystem files(kw::wordFileDirectory());
    kw::RandomGenerator random(static_cast<std::uint64_t>(std::time(nullptr)));
    kw::Console console{kw::ConsoleBackends{*terminal, *speaker, files, random, terminal.get()}};
    kw::Game game(console);

    int status = 1;
    std::string failure;
    try {
        status = game.run();
    } catch (const kw::PlatformError& e) {
        failure = "a file or device failed (error " + std::to_string(e.errorNumber()) +
                  ") while the error screen was showing";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The terminal is given back before any message is printed, so the message stays readable.
    terminal->close();
    if (!failure.empty()) {
        std::fprintf(stderr, "kalderwinkle: %s\n", failure.c_str());
        return 1;
    }
    return status;
}

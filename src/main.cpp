// Wires the real backends and runs the game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/fixed_clock.h"
#include "console/term/sdl_audio.h"
#include "console/term/terminal.h"
#include "console/word_file_location.h"
#include "game/game.h"

int main() {
    // The terminal first: without one there is nothing to do, and the message comes at once.
    auto terminal = kw::term::TerminalSession::open();
    auto speaker = kw::term::openSpeakerSink();
    kw::PosixFileSystem files(kw::wordFileDirectory());
    // The test hook shared with the browser edition: a fixed time of day and seed, so that
    // both draw the same words.
    const char* clockText = std::getenv("KW_TEST_CLOCK");
    const char* seedText = std::getenv("KW_TEST_SEED");
    const auto fixedClock = clockText ? kw::parseTestClock(clockText) : std::nullopt;
    const auto fixedSeed = seedText ? kw::parseTestSeed(seedText) : std::nullopt;
    kw::FixedTimeOfDay fixedEvents(*terminal, fixedClock.value_or(0));
    kw::EventSource& events = fixedClock ? static_cast<kw::EventSource&>(fixedEvents) : *terminal;
    kw::RandomGenerator random(fixedSeed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));
    kw::Console console{kw::ConsoleBackends{events, *speaker, files, random, terminal.get()}};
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

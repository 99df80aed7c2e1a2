#pragma once
// What the terminal's entry and the browser's do alike once their backends are open: the test
// hook's fixed clock and seed, one game wired to its console and to the learner's record, and
// the text of a failure that ends it. Each entry opens its own backends and says the outcome
// its own way (standard error in the terminal, the page's "Play again" in the browser).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/fixed_clock.h"
#include "console/random.h"
#include "game/game.h"
#include "game/learner_link.h"
#include "record/finished_word_store.h"
#include "record/learner_session.h"
#include "words/language_set.h"

namespace kw::app {

// A fixed time of day and a first seed, so that both editions draw the same words. The terminal
// reads them from its environment (KW_TEST_CLOCK, KW_TEST_SEED), the page from its address
// (?clock=, ?seed=); text that is not a value leaves the real clock or seed.
struct TestHook {
    std::optional<double> fixedClock;
    std::optional<std::uint64_t> fixedSeed;
};
TestHook readTestHook(const std::optional<std::string>& clockText,
                      const std::optional<std::string>& seedText);

// The backends an entry opened, which the game is played through.
struct EntryBackends {
    EventSource& events;
    AudioSink& audio;
    FileSystem& files;
    Display* display = nullptr;
    // The voice that says the finished words; none unless the player asked for it.
    SpeechOutput* speech = nullptr;
};

struct GameEnd {
    int status = 1;
    std::string failure;  // empty when the game ended by itself
};

// One game, wired: the console over the entry's backends (the clock held fixed when the hook
// asks for it), the game on its word file, and the learner's session linked to its turns.
class WiredGame {
public:
    struct Choice {
        words::WordFileChoice wordFile;
        std::unique_ptr<record::FinishedWordStore> store;
        record::ReviewMode review = record::ReviewMode::off;
        std::uint64_t realSeed = 0;  // used when the hook gives none
        std::string listName;        // the list played, for the record; empty for the game's own
        LearnerLink::SummaryChanged summaryChanged;
    };

    WiredGame(EntryBackends backends, const TestHook& hook, Choice choice);
    WiredGame(const WiredGame&) = delete;
    WiredGame& operator=(const WiredGame&) = delete;

    // Plays the game to its end. A failure that ends it is caught and told as text, so that
    // each entry can first give its display back and then show it.
    GameEnd run();
    std::string summary() const { return learner_.summary(); }
    // The screen as the game left it, brought to the display: a game that ends on a key already
    // waiting has not drawn its last screen yet.
    void presentLastScreen() { console_.present(); }
    // Gives the record's words still being written at most `budget` in all.
    void finishWrites(std::chrono::milliseconds budget) { learner_.finishWrites(budget); }

private:
    FixedTimeOfDay fixedEvents_;
    RandomGenerator random_;
    Console console_;
    Game game_;
    record::LearnerSession learner_;
    LearnerLink link_;
};

}  // namespace kw::app

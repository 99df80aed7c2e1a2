/*
 * Builds one playable game from an entry's open backends and turns an exception that ends it into
 * text. The hook's clock and seed, when set, replace the real ones as the members are constructed.
 */
#include "app/game_wiring.h"

#include <exception>
#include <utility>

#include "console/errors.h"

namespace kw::app {

TestHook readTestHook(const std::optional<std::string>& clockText,
                      const std::optional<std::string>& seedText) {
    TestHook hook;
    if (clockText) hook.fixedClock = parseTestClock(*clockText);
    if (seedText) hook.fixedSeed = parseTestSeed(*seedText);
    return hook;
}

namespace {

// With no fixed clock the console bypasses `fixed`, so the 0 it was built with is never seen
// there.
EventSource& eventsOf(EntryBackends& backends, FixedTimeOfDay& fixed, const TestHook& hook) {
    return hook.fixedClock ? static_cast<EventSource&>(fixed) : backends.events;
}

}  // namespace

// Members initialise in the header's order, which must stay: console_ takes fixedEvents_ and
// random_, game_ takes console_, link_ takes learner_. Only other fields of choice are moved from,
// so wordFile stays readable throughout.
WiredGame::WiredGame(EntryBackends backends, const TestHook& hook, Choice choice)
    : fixedEvents_(backends.events, hook.fixedClock.value_or(0)),
      random_(hook.fixedSeed.value_or(choice.realSeed)),
      console_(ConsoleBackends{eventsOf(backends, fixedEvents_, hook), backends.audio,
                               backends.files, random_, backends.display, backends.speech}),
      game_(console_, choice.wordFile),
      learner_(std::move(choice.store), std::string(choice.wordFile.language.code), choice.review),
      link_(learner_, std::string(choice.wordFile.language.code),
            std::move(choice.summaryChanged)) {
    link_.setListName(std::move(choice.listName));
    link_.attachTo(game_);
}

GameEnd WiredGame::run() {
    // Status starts at 1 and keeps it when game_.run() throws, as the assignment is then skipped.
    GameEnd end;
    try {
        end.status = game_.run();
    } catch (const PlatformError& e) {
        end.failure = "a file or device failed (error " + std::to_string(e.errorNumber()) +
                      ") while the error screen was showing";
    } catch (const std::exception& e) {
        end.failure = e.what();
    }
    return end;
}

}  // namespace kw::app

#pragma once
// A console prepared as start-up leaves it before the fixed pages are written: 40 columns,
// the soft-key line hidden, white on black, and the French function-key texts.

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace kw::testing {

class PagesTest : public ::testing::Test {
  protected:
    PagesTest() {
        console().setTextWidth(40);
        console().hideSoftKeyLine();
        console().setColour(7, 0);
        GameState& s = harness.state();
        s.specialKeyCount = 10;
        const std::string keys = "\x85\x83\x8A\x82\x88\x8C\x93\x96\x87\x80";  // à â è é ê î ô û ç Ç
        for (int k = 1; k <= 10; ++k) s.specialKeyText[k] = std::string(1, keys[k - 1]);
    }

    Console& console() { return harness.console; }
    Game& game() { return harness.game; }
    const TextScreen& screen() const { return harness.console.screen(); }

    GameHarness harness;
};

}  // namespace kw::testing

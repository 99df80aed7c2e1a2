#pragma once
// A console prepared as start-up leaves it before the fixed pages are written: 40 columns,
// the soft-key line hidden, white on black, and the French function-key texts.

#include <gtest/gtest.h>

#include <string>

#include "screens/closing_screen.h"
#include "screens/help_pages.h"
#include "screens/special_page.h"
#include "support/harness.h"

namespace kw::testing {

class PagesTest : public ::testing::Test {
protected:
    PagesTest() {
        console().setTextWidth(40);
        console().hideSoftKeyLine();
        console().setColour(7, 0);
        keys.specialKeyCount = 10;
        const std::string letters =
            "\x85\x83\x8A\x82\x88\x8C\x93\x96\x87\x80";  // à â è é ê î ô û ç Ç
        for (int k = 1; k <= 10; ++k) keys.specialKeyText[k] = std::string(1, letters[k - 1]);
    }

    Console& console() { return harness.console; }
    const TextScreen& screen() const { return harness.console.screen(); }

    GameHarness harness;
    SpecialKeys keys;
    HelpPages help{harness.console};
    SpecialPage special{harness.console};
    ClosingScreen closing{harness.console};
};

}  // namespace kw::testing

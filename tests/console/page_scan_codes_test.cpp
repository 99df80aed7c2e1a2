// The browser page hands the game extended keys by their PC scan codes, written in its script;
// the game names the same codes in key.h. A code changed on one side only would make a key of
// the page another key of the game's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "console/key.h"

namespace {

std::string pageScript() {
    std::ifstream in(KW_PAGE_SCRIPT);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PageScanCodes, TheScriptsTableGivesEachKeyTheGamesCodeAndNoCodeIsWrittenElsewhere) {
    namespace scan = kw::scan;
    const std::map<std::string, int> game{{"kF1", scan::kF1},
                                          {"kF10", scan::kF10},
                                          {"kF11", scan::kF11},
                                          {"kF12", scan::kF12},
                                          {"kHome", scan::kHome},
                                          {"kUp", scan::kUp},
                                          {"kPageUp", scan::kPageUp},
                                          {"kLeft", scan::kLeft},
                                          {"kRight", scan::kRight},
                                          {"kEnd", scan::kEnd},
                                          {"kDown", scan::kDown},
                                          {"kPageDown", scan::kPageDown},
                                          {"kInsert", scan::kInsert},
                                          {"kDelete", scan::kDelete},
                                          {"kShiftTab", scan::kShiftTab},
                                          {"kModifiedKey", scan::kModifiedKey}};

    const std::string script = pageScript();
    ASSERT_FALSE(script.empty()) << "cannot read " << KW_PAGE_SCRIPT;
    std::smatch table;
    ASSERT_TRUE(std::regex_search(script, table, std::regex(R"(const SCAN = \{([^}]*)\})")))
        << "the page's table of scan codes is gone";
    const std::string entries = table[1].str();
    std::map<std::string, int> page;
    const std::regex entry(R"((\w+)\s*:\s*(\d+))");
    for (std::sregex_iterator it(entries.begin(), entries.end(), entry), end; it != end; ++it)
        page[(*it)[1].str()] = std::stoi((*it)[2].str());
    ASSERT_FALSE(page.empty());
    for (const auto& [name, code] : page) {
        ASSERT_TRUE(game.count(name)) << "the page names a scan code the game has not: " << name;
        EXPECT_EQ(code, game.at(name)) << name;
    }
    // F1 to F10 are counted on from F1 in the page, so they must follow each other in the game.
    EXPECT_EQ(scan::kF10, scan::kF1 + 9);
    EXPECT_NE(script.find("SCAN.kF1 + n - 1"), std::string::npos);

    // Every extended key of the page goes through the table: no scan code written as a number.
    std::smatch literal;
    EXPECT_FALSE(std::regex_search(script, literal, std::regex(R"(EXTENDED\s*\|\s*\(?\s*\d+)")))
        << "a scan code written as a number in the page: " << literal.str();
}

}  // namespace

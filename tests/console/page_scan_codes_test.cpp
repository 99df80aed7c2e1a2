// The browser page hands the game extended keys by their PC scan codes, written in its script;
// the game names the same codes in key.h. A code changed on one side only would make a key of
// the page another key of the game's.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "console/key.h"

namespace {

// The script is read by hand rather than with <regex>, whose std::function members GCC 12 warns
// of as maybe uninitialised in the sanitized build.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
std::size_t skipSpaces(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// The `name: number` pairs of an object literal's body.
std::map<std::string, int> entriesOf(const std::string& body) {
    std::map<std::string, int> entries;
    std::size_t at = 0;
    while (at < body.size()) {
        at = skipSpaces(body, at);
        const std::size_t nameStart = at;
        while (at < body.size() && isWordChar(body[at])) ++at;
        const std::string name = body.substr(nameStart, at - nameStart);
        at = skipSpaces(body, at);
        if (name.empty() || at >= body.size() || body[at] != ':') {
            at = body.find(',', at);
            if (at == std::string::npos) break;
            ++at;
            continue;
        }
        at = skipSpaces(body, at + 1);
        const std::size_t numberStart = at;
        while (at < body.size() && isDigit(body[at])) ++at;
        if (at > numberStart) entries[name] = std::stoi(body.substr(numberStart, at - numberStart));
    }
    return entries;
}

// Where `EXTENDED | 59` or `EXTENDED | (59` stands in the script, or npos.
std::size_t literalScanCode(const std::string& script) {
    for (std::size_t at = script.find("EXTENDED"); at != std::string::npos;
         at = script.find("EXTENDED", at + 1)) {
        std::size_t next = skipSpaces(script, at + 8);
        if (next >= script.size() || script[next] != '|') continue;
        next = skipSpaces(script, next + 1);
        if (next < script.size() && script[next] == '(') next = skipSpaces(script, next + 1);
        if (next < script.size() && isDigit(script[next])) return at;
    }
    return std::string::npos;
}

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
    const std::size_t tableStart = script.find("const SCAN = {");
    ASSERT_NE(tableStart, std::string::npos) << "the page's table of scan codes is gone";
    const std::size_t bodyStart = tableStart + std::string("const SCAN = {").size();
    const std::size_t bodyEnd = script.find('}', bodyStart);
    ASSERT_NE(bodyEnd, std::string::npos);
    const std::map<std::string, int> page =
        entriesOf(script.substr(bodyStart, bodyEnd - bodyStart));
    ASSERT_FALSE(page.empty());
    for (const auto& [name, code] : page) {
        ASSERT_TRUE(game.count(name)) << "the page names a scan code the game has not: " << name;
        EXPECT_EQ(code, game.at(name)) << name;
    }
    // F1 to F10 are counted on from F1 in the page, so they must follow each other in the game.
    EXPECT_EQ(scan::kF10, scan::kF1 + 9);
    EXPECT_NE(script.find("SCAN.kF1 + n - 1"), std::string::npos);

    // Every extended key of the page goes through the table: no scan code written as a number.
    const std::size_t literal = literalScanCode(script);
    EXPECT_EQ(literal, std::string::npos)
        << "a scan code written as a number in the page: " << script.substr(literal, 20);
}

}  // namespace

// The command line: what is accepted, what is refused and why, and the word file and language
// it leads to.
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kw::app {
namespace {

ParsedCommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "kalderwinkle");
    return parseCommandLine(arguments);
}

TEST(CommandLine, AcceptedForms) {
    struct Case {
        std::vector<const char*> arguments;
        std::optional<std::string> language;
        std::optional<std::string> words;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt, std::nullopt},
        {{"--language", "fr"}, "fr", std::nullopt},
        {{"--language=fr"}, "fr", std::nullopt},
        {{"--lang", "fr"}, "fr", std::nullopt},  // a unique abbreviation, as GNU programs allow
        {{"--words", "list.F2"}, std::nullopt, "list.F2"},
        {{"--words=dir/list.F2", "--language", "fr"}, "fr", "dir/list.F2"},
        {{"--words", "a.F2", "--words", "b.F2"}, std::nullopt, "b.F2"},  // the last one counts
        {{"--", }, std::nullopt, std::nullopt},
        {{"--words", "-odd-name.F2"}, std::nullopt, "-odd-name.F2"},
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.arguments);
        SCOPED_TRACE(parsed.problem);
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::Outcome::play);
        EXPECT_EQ(parsed.options.languageCode, c.language);
        EXPECT_EQ(parsed.options.wordFile, c.words);
    }
}

TEST(CommandLine, RefusedFormsSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> arguments;
        std::string problem;
    };
    const std::vector<Case> cases{
        {{"--colour"}, "unknown option '--colour'"},
        {{"--colour=red"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--words"}, "option '--words' needs an argument"},
        {{"--language"}, "option '--language' needs an argument"},
        {{"--words="}, "option '--words' needs a file name"},
        {{"freneng.F2"}, "unexpected argument 'freneng.F2'"},
        {{"--language", "fr", "extra"}, "unexpected argument 'extra'"},
        {{"--", "--words"}, "unexpected argument '--words'"},
        // A byte that would act on the terminal is shown, not sent.
        {{"--bad\x1b[2J"}, "unknown option '--bad\\x1b[2J'"},
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.arguments);
        EXPECT_EQ(parsed.outcome, ParsedCommandLine::Outcome::refuse) << c.problem;
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

TEST(GameChoiceOf, TheLanguagesOwnFileIsLookedForAndANamedFileOpenedAsGiven) {
    const auto plain = resolveGameChoice({});
    ASSERT_TRUE(plain.choice);
    EXPECT_EQ(plain.choice->wordFile.wordFileName, "freneng.F2");
    EXPECT_EQ(plain.choice->wordFile.language.code, "fr");
    EXPECT_EQ(plain.choice->lookup, WordFileLookup::searchUsualPlaces);

    const auto french = resolveGameChoice({"fr", std::nullopt});
    ASSERT_TRUE(french.choice);
    EXPECT_EQ(french.choice->wordFile.wordFileName, "freneng.F2");
    EXPECT_EQ(french.choice->lookup, WordFileLookup::searchUsualPlaces);

    // The name's code selects the set, as freneng.F2's does.
    const auto named = resolveGameChoice({std::nullopt, "lists/class3.F2"});
    ASSERT_TRUE(named.choice);
    EXPECT_EQ(named.choice->wordFile.wordFileName, "lists/class3.F2");
    EXPECT_EQ(named.choice->wordFile.language.code, "fr");
    EXPECT_EQ(named.choice->lookup, WordFileLookup::asGiven);

    // --language settles the set whatever the name says.
    const auto both = resolveGameChoice({"fr", "list.dat"});
    ASSERT_TRUE(both.choice);
    EXPECT_EQ(both.choice->wordFile.wordFileName, "list.dat");
    EXPECT_EQ(both.choice->wordFile.language.code, "fr");
}

TEST(GameChoiceOf, AnUnknownLanguageOrAFileNameWithoutOneIsRefused) {
    const auto unknown = resolveGameChoice({"xx", std::nullopt});
    EXPECT_FALSE(unknown.choice);
    EXPECT_EQ(unknown.problem, "unknown language 'xx' (known: fr)");

    // A file with no set would leave the hidden row without fillers and the keys without
    // letters, so it is refused before the game starts.
    for (const char* name : {"list.dat", "list.F3", "list.f2", "2", ""}) {
        const auto refused = resolveGameChoice({std::nullopt, name});
        EXPECT_FALSE(refused.choice) << name;
        EXPECT_EQ(refused.problem, "the name of the word file '" + std::string(name) +
                                       "' does not end in a known language code (F2); say "
                                       "which with --language");
    }
}

// The built program itself: a refused command line gives its two lines on standard error and
// status 2, before any terminal is needed.
TEST(CommandLine, TheProgramRefusesWithTwoLinesAndStatusTwo) {
    for (const std::string arguments : {"--nonsense", "--language xx", "--words list.dat", "stray"}) {
        const std::string command = std::string(KW_GAME_PATH) + " " + arguments +
                                    " </dev/null 2>&1 >/dev/null";
        FILE* program = ::popen(command.c_str(), "r");
        ASSERT_NE(program, nullptr);
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, program)) output += buffer;
        const int status = ::pclose(program);
        ASSERT_TRUE(WIFEXITED(status)) << arguments;
        EXPECT_EQ(WEXITSTATUS(status), kUsageExitStatus) << arguments;
        const auto firstEnd = output.find('\n');
        ASSERT_NE(firstEnd, std::string::npos) << output;
        EXPECT_TRUE(output.starts_with("kalderwinkle: ")) << output;
        EXPECT_EQ(output.substr(firstEnd + 1), std::string(kTryHelpLine) + "\n") << output;
    }
}

}  // namespace
}  // namespace kw::app

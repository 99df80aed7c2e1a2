// The command line: what is accepted, what is refused and why, and the word file and language
// it leads to.
#include "app/options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        Sound sound = Sound::heard;
        Speech speech = Speech::off;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt, std::nullopt},
        {{"--language", "fr"}, "fr", std::nullopt},
        {{"--language=fr"}, "fr", std::nullopt},
        {{"--lang", "fr"}, "fr", std::nullopt},  // a unique abbreviation, as GNU programs allow
        {{"--words", "list.F2"}, std::nullopt, "list.F2"},
        {{"--words=dir/list.F2", "--language", "fr"}, "fr", "dir/list.F2"},
        {{"--words", "a.F2", "--words", "b.F2"}, std::nullopt, "b.F2"},  // the last one counts
        {{
             "--",
         },
         std::nullopt,
         std::nullopt},
        {{"--words", "-odd-name.F2"}, std::nullopt, "-odd-name.F2"},
        {{"--mute"}, std::nullopt, std::nullopt, Sound::muted},
        {{"--mu", "--words", "x.F2"}, std::nullopt, "x.F2", Sound::muted},
        {{"--speak"}, std::nullopt, std::nullopt, Sound::heard, Speech::on},
        // Both kept as given: the program then speaks nothing, as it sounds nothing.
        {{"--spe", "--mute"}, std::nullopt, std::nullopt, Sound::muted, Speech::on},
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.arguments);
        SCOPED_TRACE(parsed.problem);
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::Outcome::play);
        EXPECT_EQ(parsed.options.languageCode, c.language);
        EXPECT_EQ(parsed.options.wordFile, c.words);
        EXPECT_EQ(parsed.options.sound, c.sound);
        EXPECT_EQ(parsed.options.speech, c.speech);
    }
}

TEST(CommandLine, HelpAndVersionWinOverTheOptionsAroundThemButNotOverAWrongOne) {
    using Outcome = ParsedCommandLine::Outcome;
    struct Case {
        std::vector<const char*> arguments;
        Outcome outcome;
    };
    const std::vector<Case> cases{
        {{"--help"}, Outcome::showHelp},
        {{"--mute", "--help", "--language", "xx"}, Outcome::showHelp},
        {{"--version"}, Outcome::showVersion},
        {{"--version", "--help"}, Outcome::showHelp},
        {{"--help", "--colour"}, Outcome::refuse},
        {{"--version", "stray"}, Outcome::refuse},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.arguments).outcome, c.outcome) << c.arguments[0];
}

TEST(CommandLine, HelpListsEveryOptionWithinEightyColumns) {
    const std::string help = helpText();
    for (const char* option : {"--language=CODE", "--words=FILE", "--mute", "--help", "--version"})
        EXPECT_NE(help.find("  " + std::string(option) + " "), std::string::npos) << option;
    std::size_t from = 0;
    while (from < help.size()) {
        const std::size_t end = help.find('\n', from);
        ASSERT_NE(end, std::string::npos) << "the last line has no newline";
        EXPECT_LE(end - from, 79u) << help.substr(from, end - from);
        from = end + 1;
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
        {{"--mute=yes"}, "option '--mute' takes no argument"},
        {{"--vers=1"}, "option '--version' takes no argument"},
        {{"freneng.F2"}, "unexpected argument 'freneng.F2'"},
        {{"--language", "fr", "extra"}, "unexpected argument 'extra'"},
        {{"--", "--words"}, "unexpected argument '--words'"},
        {{"--csv"}, "option '--csv' goes with '--stats'"},
        // A byte that would act on the terminal is shown, not sent.
        {{"--bad\x1b[2J"}, "unknown option '--bad\\x1b[2J'"},
        // A lone 8-bit CSI, and the same control written in UTF-8, are shown too; accented
        // letters in UTF-8 stay as typed, a broken sequence is shown byte by byte.
        {{"--bad\x9b"
          "2J"},
         "unknown option '--bad\\x9b2J'"},
        {{"--bad\xc2\x9b"
          "2J"},
         "unknown option '--bad\\xc2\\x9b2J'"},
        {{"--fen\xc3\xaatre"}, "unknown option '--fen\xc3\xaatre'"},
        {{"--bad\xc3"}, "unknown option '--bad\\xc3'"},
        {{"--bad\xe2\x82"}, "unknown option '--bad\\xe2\\x82'"},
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

// Each language is chosen by its code, which plays its own file, or by the letter that a
// word file's name ends in; --language overrides the name's letter.
TEST(GameChoiceOf, EachLanguageByItsCodeOrByItsFileNamesLetter) {
    const struct {
        const char* code;
        const char* ownFile;
        const char* namedFile;
    } cases[] = {
        {"fr", "freneng.F2", "class3.F2"},
        {"es", "spaeng.S2", "clase3.S2"},
        {"de", "gereng.G2", "klasse3.G2"},
        {"it", "itaeng.I2", "classe3.I2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto byCode = resolveGameChoice({c.code, std::nullopt});
        ASSERT_TRUE(byCode.choice);
        EXPECT_EQ(byCode.choice->wordFile.wordFileName, c.ownFile);
        EXPECT_EQ(byCode.choice->wordFile.language.code, c.code);
        EXPECT_EQ(byCode.choice->lookup, WordFileLookup::searchUsualPlaces);

        const auto byName = resolveGameChoice({std::nullopt, c.namedFile});
        ASSERT_TRUE(byName.choice);
        EXPECT_EQ(byName.choice->wordFile.language.code, c.code);

        const auto overridden = resolveGameChoice({c.code, "list.dat"});
        ASSERT_TRUE(overridden.choice);
        EXPECT_EQ(overridden.choice->wordFile.wordFileName, "list.dat");
        EXPECT_EQ(overridden.choice->wordFile.language.code, c.code);
        const auto againstTheName = resolveGameChoice({c.code, "other.F2"});
        ASSERT_TRUE(againstTheName.choice);
        EXPECT_EQ(againstTheName.choice->wordFile.language.code, c.code);
    }
}

TEST(GameChoiceOf, AnUnknownLanguageOrAFileNameWithoutOneIsRefused) {
    const auto unknown = resolveGameChoice({"xx", std::nullopt});
    EXPECT_FALSE(unknown.choice);
    EXPECT_EQ(unknown.problem, "unknown language 'xx' (known: fr, es, de, it)");

    // A file with no set would leave the hidden row without fillers and the keys without
    // letters, so it is refused before the game starts.
    for (const char* name : {"list.dat", "list.F3", "list.f2", "list.E2", "list.s2", "2", ""}) {
        const auto refused = resolveGameChoice({std::nullopt, name});
        EXPECT_FALSE(refused.choice) << name;
        EXPECT_EQ(refused.problem,
                  "the name of the word file '" + std::string(name) +
                      "' does not end in a known language code (F2, S2, G2, I2); say "
                      "which with --language");
    }
}

// The manual page documents every option the help lists, so that one added to the table is
// not left out of it.
TEST(CommandLine, TheManualPageDescribesEveryOptionOfTheHelp) {
    std::ifstream in(std::string(KW_SOURCE_DIR) + "/man/kalderwinkle.6");
    const std::string manual{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(manual.empty());
    const std::string help = helpText();
    int options = 0;
    for (std::size_t at = help.find("\n  --"); at != std::string::npos;
         at = help.find("\n  --", at + 1)) {
        const std::size_t from = at + 5;
        const std::string name = help.substr(from, help.find_first_of("= ", from) - from);
        ++options;
        // The page writes each dash of an option as \-.
        std::string written;
        for (const char c : name) written += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(".B \\-\\-" + written), std::string::npos) << "--" << name;
    }
    EXPECT_GE(options, 5);
}

// The built program itself, run without a terminal: its exit status, the stream it writes to
// and the first line there. Only the game needs a terminal.
struct ProgramRun {
    int status = -1;
    std::string standardOutput;
    std::string standardError;
};

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard output goes to a file, or to a device that is always full.
enum class OutputTo { file, fullDevice };

ProgramRun runProgram(const std::string& arguments, OutputTo outputTo = OutputTo::file) {
    const auto scratch =
        std::filesystem::temp_directory_path() / ("kw-options-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const auto output = outputTo == OutputTo::file ? scratch / "stdout" : "/dev/full";
    const auto errors = scratch / "stderr";
    const std::string command = std::string(KW_GAME_PATH) + " " + arguments + " </dev/null >" +
                                output.string() + " 2>" + errors.string();
    ProgramRun run;
    const int status = std::system(command.c_str());
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (outputTo == OutputTo::file) run.standardOutput = contentsOf(output);
    run.standardError = contentsOf(errors);
    std::filesystem::remove_all(scratch);
    return run;
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(Program, ExitStatusStreamAndFirstLine) {
    enum class Stream { standardOutput, standardError };
    struct Case {
        std::string arguments;
        int status;
        Stream stream;
        std::string firstLine;
    };
    const std::vector<Case> cases{
        {"--help", 0, Stream::standardOutput, "Usage: kalderwinkle [OPTION]..."},
        {"--mute --help", 0, Stream::standardOutput, "Usage: kalderwinkle [OPTION]..."},
        {"--version", 0, Stream::standardOutput, "kalderwinkle " KW_VERSION},
        // A wrong command line: what was wrong, then the way to the help.
        {"--nonsense", 2, Stream::standardError, "kalderwinkle: unknown option '--nonsense'"},
        {"--mute=on", 2, Stream::standardError, "kalderwinkle: option '--mute' takes no argument"},
        {"stray", 2, Stream::standardError, "kalderwinkle: unexpected argument 'stray'"},
        {"--help stray", 2, Stream::standardError, "kalderwinkle: unexpected argument 'stray'"},
        {"--language xx", 2, Stream::standardError,
         "kalderwinkle: unknown language 'xx' (known: fr, es, de, it)"},
        {"--words list.dat", 2, Stream::standardError,
         "kalderwinkle: the name of the word file 'list.dat' does not end in a known language "
         "code (F2, S2, G2, I2); say which with --language"},
        // A word file named that cannot be opened is refused before the terminal is looked
        // at, its name shown safely.
        {"--words missing.F2", 1, Stream::standardError,
         "kalderwinkle: cannot open 'missing.F2': No such file or directory"},
        {"--words \"$(printf 'x\\033]2;retitled\\007.F2')\"", 1, Stream::standardError,
         "kalderwinkle: cannot open 'x\\x1b]2;retitled\\x07.F2': No such file or directory"},
        {"--words /tmp/.", 2, Stream::standardError,
         "kalderwinkle: the name of the word file '/tmp/.' does not end in a known language code "
         "(F2, S2, G2, I2); say which with --language"},
        {"--language fr --words /tmp/.", 1, Stream::standardError,
         "kalderwinkle: cannot open '/tmp/.': Is a directory"},
        // The game itself needs a terminal, and says so.
        {"", 1, Stream::standardError,
         "kalderwinkle: standard input and output must be a terminal"},
        {"--mute", 1, Stream::standardError,
         "kalderwinkle: standard input and output must be a terminal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kalderwinkle " + c.arguments);
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status, c.status);
        const std::string& written =
            c.stream == Stream::standardOutput ? run.standardOutput : run.standardError;
        const std::string& silent =
            c.stream == Stream::standardOutput ? run.standardError : run.standardOutput;
        EXPECT_EQ(firstLine(written), c.firstLine);
        EXPECT_EQ(silent, "");
        if (c.status == kUsageExitStatus) {
            EXPECT_EQ(written.substr(written.find('\n') + 1), std::string(kTryHelpLine) + "\n");
        }
    }
}

// Help that cannot be written is a failure, not a success with nothing shown.
TEST(Program, AFailedWriteOfTheHelpIsAnError) {
    const ProgramRun run = runProgram("--help", OutputTo::fullDevice);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, "kalderwinkle: write error: No space left on device\n");
}

}  // namespace
}  // namespace kw::app

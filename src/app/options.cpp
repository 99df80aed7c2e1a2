#include "app/options.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "console/shown_safely.h"

namespace kw::app {
namespace {

// The options the program takes, in the order --help lists them. getopt_long's table and the
// help text are both made from this one, so an option added here is parsed and documented.
enum class OptionId {
    // getopt_long's values for the long options start above every character, so that none is
    // taken for a short option.
    language = 1000,
    words,
    mute,
    speak,
    review,
    noRecord,
    stats,
    csv,
    help,
    version,
};

struct OptionEntry {
    const char* name;
    OptionId id;
    // The argument's name in the help text; null for an option without one.
    const char* argumentName;
    const char* help;
};

constexpr OptionEntry kOptions[] = {
    {"language", OptionId::language, "CODE", "play the language CODE (known: %LANGUAGES%)"},
    {"words", OptionId::words, "FILE", "play the word file FILE, opened as named"},
    {"mute", OptionId::mute, nullptr, "play without sound; every tone keeps its time"},
    {"speak", OptionId::speak, nullptr, "say each finished word aloud (needs espeak-ng)"},
    {"review", OptionId::review, nullptr, "bring back the words due for review (FSRS schedule)"},
    {"no-record", OptionId::noRecord, nullptr, "play without the learner's record"},
    {"stats", OptionId::stats, nullptr, "show what the record says for each language and exit"},
    {"csv", OptionId::csv, nullptr, "with --stats: print every finished word as CSV instead"},
    {"help", OptionId::help, nullptr, "show this help and exit"},
    {"version", OptionId::version, nullptr, "show the version and licence and exit"},
};

std::vector<option> getoptTable() {
    std::vector<option> table;
    for (const OptionEntry& entry : kOptions)
        table.push_back({entry.name, entry.argumentName ? required_argument : no_argument, nullptr,
                         static_cast<int>(entry.id)});
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

std::string knownLanguageCodes() {
    std::string codes;
    for (const words::LanguageSet& set : words::languageSets()) {
        if (!codes.empty()) codes += ", ";
        codes += set.code;
    }
    return codes;
}

std::string knownWordFileCodes() {
    std::string codes;
    for (const words::LanguageSet& set : words::languageSets()) {
        if (!codes.empty()) codes += ", ";
        codes += set.letter;
        codes += '2';
    }
    return codes;
}

// getopt_long refuses a long option in three ways that it tells apart only by optopt: an
// argument given to an option that takes none, an abbreviation of more than one option, and a
// name it does not know. The message says which, naming the options meant.
std::string problemWithLongOption(const std::string& seen) {
    const std::string written = seen.substr(0, seen.find('='));
    const std::string_view name = std::string_view(written).substr(2);
    std::vector<std::string_view> candidates;
    for (const OptionEntry& entry : kOptions) {
        const std::string_view full = entry.name;
        if (full == name) {
            candidates = {full};
            break;
        }
        if (!name.empty() && full.starts_with(name)) candidates.push_back(full);
    }
    if (candidates.size() == 1 && written.size() < seen.size())
        return "option '--" + std::string(candidates.front()) + "' takes no argument";
    if (candidates.size() > 1) {
        std::string meant;
        for (const std::string_view candidate : candidates)
            meant += (meant.empty() ? "--" : ", --") + std::string(candidate);
        return "option '" + shownSafely(written) + "' is ambiguous (" + meant + ")";
    }
    return "unknown option '" + shownSafely(written) + "'";
}

ParsedCommandLine refused(std::string problem) {
    ParsedCommandLine result;
    result.outcome = ParsedCommandLine::Outcome::refuse;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const char* const> arguments) {
    // getopt_long reorders its argv, so it works on a copy of the pointers; the strings are
    // only read.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    if (argv.empty()) argv.push_back(const_cast<char*>("kalderwinkle"));
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size()) - 1;

    const std::vector<option> longOptions = getoptTable();
    ParsedCommandLine result;
    // --help and --version win over the options around them, as in GNU programs, but a wrong
    // option anywhere is still refused: the program cannot know what was meant.
    bool helpAsked = false;
    bool versionAsked = false;
    bool statisticsAsked = false;
    // The messages are the program's own, one line each; getopt's are turned off. optind 0
    // makes glibc start afresh, so the parser can run more than once in a process.
    opterr = 0;
    optind = 0;
    for (;;) {
        // The leading ':' reports a missing argument apart from an unknown option.
        const int id = getopt_long(argc, argv.data(), ":", longOptions.data(), nullptr);
        if (id == -1) break;
        const std::string seen = (optind > 0 && optind <= argc) ? argv[optind - 1] : "";
        switch (id) {
            case static_cast<int>(OptionId::language):
                result.options.languageCode = optarg;
                break;
            case static_cast<int>(OptionId::words):
                if (*optarg == '\0') return refused("option '--words' needs a file name");
                result.options.wordFile = optarg;
                break;
            case static_cast<int>(OptionId::mute):
                result.options.sound = Sound::muted;
                break;
            case static_cast<int>(OptionId::speak):
                result.options.speech = Speech::on;
                break;
            case static_cast<int>(OptionId::review):
                result.options.review = Review::on;
                break;
            case static_cast<int>(OptionId::noRecord):
                result.options.recording = Recording::skipped;
                break;
            case static_cast<int>(OptionId::stats):
                statisticsAsked = true;
                break;
            case static_cast<int>(OptionId::csv):
                result.options.statisticsAsCsv = true;
                break;
            case static_cast<int>(OptionId::help):
                helpAsked = true;
                break;
            case static_cast<int>(OptionId::version):
                versionAsked = true;
                break;
            case ':':
                return refused("option '" + shownSafely(seen) + "' needs an argument");
            default:
                if (optopt != 0 && seen.rfind("--", 0) != 0)
                    return refused("unknown option '-" +
                                   shownSafely(std::string(1, static_cast<char>(optopt))) + "'");
                return refused(problemWithLongOption(seen));
        }
    }
    if (optind < argc) return refused("unexpected argument '" + shownSafely(argv[optind]) + "'");
    if (result.options.statisticsAsCsv && !statisticsAsked && !helpAsked && !versionAsked)
        return refused("option '--csv' goes with '--stats'");
    if (helpAsked) result.outcome = ParsedCommandLine::Outcome::showHelp;
    else if (versionAsked) result.outcome = ParsedCommandLine::Outcome::showVersion;
    else if (statisticsAsked) result.outcome = ParsedCommandLine::Outcome::showStatistics;
    return result;
}

std::string helpText() {
    std::string text =
        "Usage: kalderwinkle [OPTION]...\n"
        "Find the word hidden among random letters from its meaning, in a 40 x 25 colour\n"
        "text console. The game needs a terminal; --help, --version and --stats do not.\n"
        "\n";
    // The descriptions start in one column, after the longest option and its argument.
    std::size_t widest = 0;
    const auto form = [](const OptionEntry& entry) {
        std::string shown = std::string("--") + entry.name;
        if (entry.argumentName) shown += std::string("=") + entry.argumentName;
        return shown;
    };
    for (const OptionEntry& entry : kOptions) widest = std::max(widest, form(entry).size());
    for (const OptionEntry& entry : kOptions) {
        std::string help = entry.help;
        const std::string_view placeholder = "%LANGUAGES%";
        if (const auto at = help.find(placeholder); at != std::string::npos)
            help.replace(at, placeholder.size(), knownLanguageCodes());
        const std::string shown = form(entry);
        text.append("  ").append(shown).append(widest - shown.size() + 2, ' ');
        text.append(help).append("\n");
    }
    text +=
        "\n"
        "Without --words the language's own word file is looked for in the current\n"
        "directory, then beside the program, then in the installed data.\n"
        "In the game, PgUp shows the help pages, PgDn the special characters, and Esc\n"
        "ends it. See kalderwinkle(6) for the rest.\n";
    return text;
}

std::string versionText() {
    return std::string("kalderwinkle ") + KW_VERSION +
           "\n"
           "The program is under the MIT licence. The word lists are under the GNU General\n"
           "Public License: the French, Spanish and Italian ones version 2 or later, the\n"
           "German one version 3 or later. There is NO WARRANTY, to the extent permitted\n"
           "by law.\n";
}

ResolvedChoice resolveGameChoice(const ProgramOptions& options) {
    GameChoice choice;
    if (options.languageCode) {
        const auto set = words::languageSetByCode(*options.languageCode);
        if (!set)
            return {std::nullopt, "unknown language '" + shownSafely(*options.languageCode) +
                                      "' (known: " + knownLanguageCodes() + ")"};
        choice.wordFile.language = *set;
    }
    if (options.wordFile) {
        choice.wordFile.wordFileName = *options.wordFile;
        choice.lookup = WordFileLookup::asGiven;
        if (!options.languageCode) {
            // The file's name says its language, as the language's own file name does: the
            // set's letter, then the format digit.
            const std::string& name = choice.wordFile.wordFileName;
            const auto set = name.size() >= 2 && name.back() == '2'
                                 ? words::languageSetByLetter(name[name.size() - 2])
                                 : std::nullopt;
            if (!set)
                return {std::nullopt, "the name of the word file '" + shownSafely(name) +
                                          "' does not end in a known language code (" +
                                          knownWordFileCodes() + "); say which with --language"};
            choice.wordFile.language = *set;
        }
    } else {
        choice.wordFile.wordFileName = std::string(choice.wordFile.language.wordFileName);
    }
    return {choice, ""};
}

std::optional<std::string> namedWordFileProblem(const GameChoice& choice) {
    if (choice.lookup != WordFileLookup::asGiven) return std::nullopt;
    const std::string& name = choice.wordFile.wordFileName;
    // Without blocking: a FIFO or a device must not hold the program up before it has started.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
        ::close(fd);
    }
    if (error == 0) return std::nullopt;
    return "cannot open '" + shownSafely(name) + "': " + std::strerror(error);
}

}  // namespace kw::app

#include "app/options.h"

#include <getopt.h>

#include <vector>

namespace kw::app {
namespace {

// getopt_long's values for the long options; above every character, so that none is taken
// for a short option.
constexpr int kLanguageOption = 1000;
constexpr int kWordsOption = 1001;

constexpr option kLongOptions[] = {
    {"language", required_argument, nullptr, kLanguageOption},
    {"words", required_argument, nullptr, kWordsOption},
    {nullptr, 0, nullptr, 0},
};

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

// A name from the command line goes into a message on the terminal: control bytes are shown as
// \xNN, so that they cannot act on it.
std::string shownSafely(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || byte == '\\') {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0f];
        } else {
            shown += c;
        }
    }
    return shown;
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

    ParsedCommandLine result;
    // The messages are the program's own, one line each; getopt's are turned off. optind 0
    // makes glibc start afresh, so the parser can run more than once in a process.
    opterr = 0;
    optind = 0;
    for (;;) {
        // The leading ':' reports a missing argument apart from an unknown option.
        const int id = getopt_long(argc, argv.data(), ":", kLongOptions, nullptr);
        if (id == -1) break;
        const std::string seen = (optind > 0 && optind <= argc) ? argv[optind - 1] : "";
        switch (id) {
        case kLanguageOption:
            result.options.languageCode = optarg;
            break;
        case kWordsOption:
            if (*optarg == '\0') return refused("option '--words' needs a file name");
            result.options.wordFile = optarg;
            break;
        case ':':
            return refused("option '" + shownSafely(seen) + "' needs an argument");
        default:
            if (optopt != 0 && seen.rfind("--", 0) != 0)
                return refused("unknown option '-" + shownSafely(std::string(1, static_cast<char>(optopt))) + "'");
            return refused("unknown option '" + shownSafely(seen.substr(0, seen.find('='))) + "'");
        }
    }
    if (optind < argc) return refused("unexpected argument '" + shownSafely(argv[optind]) + "'");
    return result;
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
                                          knownWordFileCodes() +
                                          "); say which with --language"};
            choice.wordFile.language = *set;
        }
    } else {
        choice.wordFile.wordFileName = std::string(choice.wordFile.language.wordFileName);
    }
    return {choice, ""};
}

}  // namespace kw::app

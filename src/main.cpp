// Wires the real backends and runs the game.
#include <getopt.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <variant>

#include "console/console.h"
#include "console/term/sdl_audio.h"
#include "console/term/terminal.h"
#include "console/word_file_location.h"
#include "game/game.h"
#include "game/learner_link.h"
#include "record/learner_record.h"
#include "record/learner_session.h"
#include "record/record_location.h"
#include "record/statistics.h"
#include "words/language_set.h"

namespace {

constexpr const char* kProgramName = "kalderwinkle";
constexpr int kUsageStatus = 2;

enum class Action { play, showStatistics };
enum class Recording { keep, skip };

struct Options {
    Action action = Action::play;
    Recording recording = Recording::keep;
    kw::record::ReviewMode review = kw::record::ReviewMode::off;
};

// The options in GNU style; a wrong one is said on standard error, with the status to end with.
std::variant<Options, int> parseOptions(int argc, char** argv) {
    // Numbered from 256, above any single character, so that none of them can equal the '?' that
    // getopt_long returns for an option it does not accept.
    enum : int { kReview = 256, kNoRecord, kStats };
    // A null flag pointer makes getopt_long return the entry's last field, and the all-zero entry
    // ends the table.
    static const option kLongOptions[] = {{"review", no_argument, nullptr, kReview},
                                          {"no-record", no_argument, nullptr, kNoRecord},
                                          {"stats", no_argument, nullptr, kStats},
                                          {nullptr, 0, nullptr, 0}};
    Options options;
    // The messages name the program as its users call it, whatever path started it.
    opterr = 0;
    for (;;) {
        // The empty short-option string means that a single-letter option such as -x lands in the
        // default case. The result -1 says that no options are left.
        const int found = getopt_long(argc, argv, "", kLongOptions, nullptr);
        if (found == -1) break;
        switch (found) {
            case kReview:
                options.review = kw::record::ReviewMode::on;
                break;
            case kNoRecord:
                options.recording = Recording::skip;
                break;
            case kStats:
                options.action = Action::showStatistics;
                break;
            default: {
                const std::string given = argv[optind - 1];
                const auto equals = given.find('=');
                // For --stats=1 the text is cut at the equals sign, so the message names '--stats'
                // and not the value given with it.
                if (given.starts_with("--") && equals != std::string::npos) {
                    std::fprintf(stderr, "%s: option '%s' takes no argument\n", kProgramName,
                                 given.substr(0, equals).c_str());
                } else {
                    std::fprintf(stderr, "%s: unrecognized option '%s'\n", kProgramName,
                                 given.c_str());
                }
                std::fprintf(stderr, "Try '%s --help'.\n", kProgramName);
                return kUsageStatus;
            }
        }
    }
    // Whatever stands after the options is an operand, and the program takes none, so the first
    // one ends it with the usage status.
    if (optind < argc) {
        std::fprintf(stderr, "%s: unexpected argument '%s'\nTry '%s --help'.\n", kProgramName,
                     argv[optind], kProgramName);
        return kUsageStatus;
    }
    return options;
}

// A code that belongs to no known set stands for itself, so its line in the statistics still has a
// name.
std::string languageNameOf(const std::string& code) {
    const auto set = kw::words::languageSetByCode(code);
    return set ? std::string(set->name) : code;
}

// --stats: the record read without a terminal, nothing in it changed.
int showStatistics() {
    const auto location = kw::record::recordFileFromEnvironment();
    if (const auto* error = std::get_if<kw::record::RecordLocationError>(&location)) {
        std::fprintf(stderr, "%s: the record cannot be found: %s.\n", kProgramName,
                     error->reason.c_str());
        return 1;
    }
    const auto& file = std::get<std::filesystem::path>(location);
    // This overload of exists reports through the error code and does not throw. When no file is
    // found, the statistics of an empty list are printed and the status is 0, without opening a
    // record.
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        std::fputs(kw::record::formatStatistics({}).c_str(), stdout);
        return 0;
    }
    const auto record = kw::record::LearnerRecord::openForReading(file);
    if (!record.isOpen()) {
        std::fprintf(stderr, "%s: %s.\n", kProgramName, record.openFailure().c_str());
        return 1;
    }
    // The list is not const because the language names are filled in here from the codes before
    // formatting.
    auto languages = kw::record::queryStatistics(record, std::chrono::system_clock::now());
    for (auto& language : languages) language.languageName = languageNameOf(language.languageCode);
    std::fputs(kw::record::formatStatistics(languages).c_str(), stdout);
    // Output to a file or pipe is usually buffered, so a failed write may show only at the flush;
    // it then turns the status into 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Returns a record in every case and leaves problems inside it, so that the game can start
// regardless: an empty one for --no-record, one that carries the reason when no location is found,
// otherwise whatever opening the file gives.
kw::record::LearnerRecord openRecord(Recording recording) {
    if (recording == Recording::skip) return {};
    const auto location = kw::record::recordFileFromEnvironment();
    if (const auto* error = std::get_if<kw::record::RecordLocationError>(&location))
        return kw::record::LearnerRecord::notKept(error->reason);
    return kw::record::LearnerRecord::openForGame(std::get<std::filesystem::path>(location));
}

}  // namespace

int main(int argc, char** argv) {
    // Options are settled before the terminal is opened, so usage errors and the statistics go to
    // the ordinary screen.
    const auto parsed = parseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const Options& options = std::get<Options>(parsed);
    if (options.action == Action::showStatistics) return showStatistics();

    // The terminal first: without one there is nothing to do, and the message comes at once.
    auto terminal = kw::term::TerminalSession::open();
    // Locals are destroyed in reverse order, so the game and console go before the terminal,
    // speaker, files and generator they are built on. Keep these declarations ahead of the
    // console.
    auto speaker = kw::term::openSpeakerSink();
    kw::PosixFileSystem files(kw::wordFileDirectory());
    // The seed is the clock in seconds, so two runs started within the same second get the same
    // one.
    kw::RandomGenerator random(static_cast<std::uint64_t>(std::time(nullptr)));
    kw::Console console{kw::ConsoleBackends{*terminal, *speaker, files, random, terminal.get()}};
    kw::Game game(console);

    // The record is opened before the first word and written between words; whatever it
    // cannot do is said after the game, and never stops it.
    const std::string languageCode(kw::words::defaultLanguageSet().code);
    kw::record::LearnerSession learner(openRecord(options.recording), languageCode, options.review);
    kw::LearnerLink link(learner, languageCode, [](const std::string& summary) {
        kw::term::TerminalSession::setTextAfterSignal(summary);
    });
    link.attachTo(game);

    // Stays 1 unless the game returns normally; an exception leaves it as it is and fills the
    // failure text instead.
    int status = 1;
    std::string failure;
    try {
        status = game.run();
    } catch (const kw::PlatformError& e) {
        failure = "a file or device failed (error " + std::to_string(e.errorNumber()) +
                  ") while the error screen was showing";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The terminal is given back before any message is printed, so the message stays readable.
    terminal->close();
    if (!failure.empty()) std::fprintf(stderr, "kalderwinkle: %s\n", failure.c_str());
    // Printed after a failure too, so the learner's summary is not lost with the game.
    std::fputs(learner.summary().c_str(), stdout);
    std::fflush(stdout);
    return failure.empty() ? status : 1;
}

// Wires the real backends and runs the game.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/game_wiring.h"
#include "app/options.h"
#include "console/console.h"
#include "console/posix/posix_files.h"
#include "console/posix/word_file_location.h"
#include "console/shown_safely.h"
#include "console/term/espeak_speech.h"
#include "console/term/sdl_audio.h"
#include "console/term/terminal.h"
#include "record/learner_record.h"
#include "record/printable_text.h"
#include "record/record_csv.h"
#include "record/record_export.h"
#include "record/record_location.h"
#include "record/record_thread.h"
#include "record/statistics.h"

namespace {

// How long the end of the game waits for the record's words still being written, in all.
constexpr std::chrono::milliseconds kWaitForWritesAfterGame{1000};

int refuse(const std::string& problem) {
    std::fprintf(stderr, "kalderwinkle: %s\n%s\n", problem.c_str(),
                 std::string(kw::app::kTryHelpLine).c_str());
    return kw::app::kUsageExitStatus;
}

// Prints --help's or --version's text. A failed write (a full disk, a closed pipe) is an
// error, as in GNU programs: status 1 and a line on standard error, never a silent success.
int printToStandardOutput(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "kalderwinkle: write error: %s\n", std::strerror(errno));
    return 1;
}

std::string languageNameOf(const std::string& code) {
    const auto set = kw::words::languageSetByCode(code);
    return set ? std::string(set->name) : code;
}

// --stats: the record read without a terminal, nothing in it changed. With --csv, every
// finished word instead, as the page's "Download my record" writes them.
int showStatistics(bool asCsv) {
    const auto location = kw::record::recordFileFromEnvironment();
    if (const auto* error = std::get_if<kw::record::RecordLocationError>(&location)) {
        std::fprintf(stderr, "kalderwinkle: the record cannot be found: %s.\n",
                     kw::shownSafely(error->reason).c_str());
        return 1;
    }
    const auto& file = std::get<std::filesystem::path>(location);
    // Only a record that is not there at all holds nothing yet: a link to nothing, or a folder
    // that may not be looked into, is a record that cannot be read, and says so.
    std::error_code error;
    const auto found = std::filesystem::symlink_status(file, error);
    if (found.type() == std::filesystem::file_type::not_found)
        return printToStandardOutput(asCsv ? kw::record::recordCsv({})
                                           : kw::record::formatStatistics({}));
    if (error) {
        const std::string problem =
            "the record at " + file.string() + " cannot be read: " + error.message();
        std::fprintf(stderr, "kalderwinkle: %s.\n", kw::shownSafely(problem).c_str());
        return 1;
    }
    const auto record = kw::record::LearnerRecord::openForReading(file);
    if (!record.isOpen()) {
        // The failure names the record's path, which comes from the environment.
        std::fprintf(stderr, "kalderwinkle: %s.\n", kw::shownSafely(record.openFailure()).c_str());
        return 1;
    }
    if (asCsv)
        return printToStandardOutput(kw::record::recordCsv(kw::record::readExportRows(record)));
    auto languages = kw::record::queryStatistics(record, std::chrono::system_clock::now());
    for (auto& language : languages) language.languageName = languageNameOf(language.languageCode);
    return printToStandardOutput(kw::record::formatStatistics(languages));
}

kw::record::LearnerRecord openRecord(kw::app::Recording recording) {
    // Runs on the record's own thread, beside the first screen.
    if (recording == kw::app::Recording::skipped) return {};
    const auto location = kw::record::recordFileFromEnvironment();
    if (const auto* error = std::get_if<kw::record::RecordLocationError>(&location))
        return kw::record::LearnerRecord::notKept(error->reason);
    return kw::record::LearnerRecord::openForGame(std::get<std::filesystem::path>(location));
}

}  // namespace

// An exception that leaves main ends the program through std::terminate and SIGABRT, whose
// handler gives the terminal back like any crash; there is nothing better to do with one here.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    // A write past the file-size limit (ulimit -f) fails with an error, as any failed write,
    // instead of killing the game with the terminal raw: the record then says it was not kept.
    std::signal(SIGXFSZ, SIG_IGN);
    // The command line before the terminal: a bad option is refused without touching it.
    const auto commandLine = kw::app::parseCommandLine(
        std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    switch (commandLine.outcome) {
        case kw::app::ParsedCommandLine::Outcome::refuse:
            return refuse(commandLine.problem);
        case kw::app::ParsedCommandLine::Outcome::showHelp:
            return printToStandardOutput(kw::app::helpText());
        case kw::app::ParsedCommandLine::Outcome::showVersion:
            return printToStandardOutput(kw::app::versionText());
        case kw::app::ParsedCommandLine::Outcome::showStatistics:
            return showStatistics(commandLine.options.statisticsAsCsv);
        case kw::app::ParsedCommandLine::Outcome::play:
            break;
    }
    const auto resolved = kw::app::resolveGameChoice(commandLine.options);
    if (!resolved.choice) return refuse(resolved.problem);
    const kw::app::GameChoice& choice = *resolved.choice;
    if (const auto problem = kw::app::namedWordFileProblem(choice)) {
        std::fprintf(stderr, "kalderwinkle: %s\n", problem->c_str());
        return 1;
    }

    // The terminal next: without one there is nothing to do, and the message comes at once.
    auto opened = kw::term::TerminalSession::open();
    if (const auto* failure = std::get_if<kw::term::SetUpFailure>(&opened)) {
        std::fprintf(stderr, "%s\n", failure->message.c_str());
        return failure->status;
    }
    auto terminal = std::move(std::get<std::unique_ptr<kw::term::TerminalSession>>(opened));
    kw::term::SpeakerSettings speakerSettings;
    speakerSettings.output = commandLine.options.sound == kw::app::Sound::muted
                                 ? kw::term::SpeakerOutput::silent
                                 : kw::term::SpeakerOutput::device;
    // SDL loads and looks for a device while the first screen is drawn.
    auto speaker = kw::term::openSpeakerInBackground(speakerSettings);
    // A file named on the command line is opened as given; the language's own file is looked
    // for in the usual places, afresh on every retry from the disk-error screen.
    kw::PosixFileSystem files(choice.lookup == kw::app::WordFileLookup::asGiven
                                  ? std::vector<std::filesystem::path>{"."}
                                  : kw::wordFileSearchPath());
    // The test hook shared with the browser edition: a fixed time of day and seed, so that
    // both draw the same words.
    const auto fromEnvironment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto hook =
        kw::app::readTestHook(fromEnvironment("KW_TEST_CLOCK"), fromEnvironment("KW_TEST_SEED"));
    // Words are spoken only when asked for, and never by a muted game: the library is not even
    // loaded otherwise. Its voice loads on a thread of its own beside the first screen.
    std::unique_ptr<kw::term::EspeakSpeech> speech;
    if (commandLine.options.speech == kw::app::Speech::on &&
        commandLine.options.sound == kw::app::Sound::heard)
        speech = std::make_unique<kw::term::EspeakSpeech>(
            *speaker, std::string(choice.wordFile.language.code));

    // The record opens and writes on a thread of its own: the game hands it each word as the
    // word is decided and never waits for it, but for a bounded time at the review's first draw
    // and after the game. Whatever it cannot do is said after the game, and never stops it.
    const kw::app::Recording recording = commandLine.options.recording;
    kw::app::WiredGame::Choice wiring;
    wiring.wordFile = choice.wordFile;
    wiring.store =
        std::make_unique<kw::record::RecordThread>([recording] { return openRecord(recording); });
    wiring.review = commandLine.options.review == kw::app::Review::on ? kw::record::ReviewMode::on
                                                                      : kw::record::ReviewMode::off;
    wiring.realSeed = static_cast<std::uint64_t>(std::time(nullptr));
    // A file given to --words is a list of its own in the record, named as the file is (the
    // name alone, made printable: the record is read back to a terminal and to spreadsheets).
    if (choice.lookup == kw::app::WordFileLookup::asGiven) {
        wiring.listName = kw::record::printableUtf8(
            std::filesystem::path(choice.wordFile.wordFileName).filename().string());
    }
    wiring.summaryChanged = [](const std::string& summary) {
        kw::term::TerminalSession::setTextAfterSignal(summary);
    };
    kw::app::WiredGame game(
        kw::app::EntryBackends{*terminal, *speaker, files, terminal.get(), speech.get()}, hook,
        std::move(wiring));
    const kw::app::GameEnd end = game.run();
    // The terminal is given back before any message is printed, so the message stays readable.
    terminal->close();
    if (!end.failure.empty())
        std::fprintf(stderr, "kalderwinkle: %s\n", kw::shownSafely(end.failure).c_str());
    // The lines after the game, from the words finished: on standard output, once the terminal
    // is back to what it was and the words still being written have had their second.
    game.finishWrites(kWaitForWritesAfterGame);
    std::fputs(game.summary().c_str(), stdout);
    if (speech)
        if (const auto notSpoken = speech->failure())
            std::printf("Words were not spoken: %s.\n", notSpoken->c_str());
    std::fflush(stdout);
    return end.failure.empty() ? end.status : 1;
}

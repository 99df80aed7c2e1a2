#pragma once
// The program's command line: what it asks for, and what the game then plays. Parsing needs no
// terminal, so a bad option is refused before the terminal is touched.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "words/language_set.h"

namespace kw::app {

// Where the word file is opened: a name given on the command line is opened exactly as given;
// the language's own file is looked for in the usual places (see word_file_location.h).
enum class WordFileLookup { searchUsualPlaces, asGiven };

// Whether the speaker is heard. A muted game keeps every tone's timing, so that the pauses
// and the pace of play stay the same.
enum class Sound { heard, muted };

// Whether each finished word is said aloud in its language (the speech library is loaded only
// then).
enum class Speech { off, on };

// Whether the draw favours the words the learner missed before, and whether the game keeps
// the learner's record at all.
enum class Review { off, on };
enum class Recording { kept, skipped };

struct ProgramOptions {
    std::optional<std::string> languageCode;  // --language X
    std::optional<std::string> wordFile;      // --words FILE
    Sound sound = Sound::heard;               // --mute
    Speech speech = Speech::off;              // --speak
    Review review = Review::off;              // --review
    Recording recording = Recording::kept;    // --no-record
    bool statisticsAsCsv = false;             // --csv, with --stats
};

// What the program does after reading its command line.
struct ParsedCommandLine {
    // showHelp, showVersion and showStatistics print to standard output and end the program;
    // none of them needs a terminal.
    enum class Outcome { play, showHelp, showVersion, showStatistics, refuse };
    Outcome outcome = Outcome::play;
    ProgramOptions options{};
    // When refused: one line saying what is wrong, without the program's name.
    std::string problem{};
};

// Reads argv (argv[0] is the program). The arguments themselves are not changed.
ParsedCommandLine parseCommandLine(std::span<const char* const> arguments);

// The text --help prints: the usage line, every option with what it does, and where the word
// file is looked for. Each line ends in a newline.
std::string helpText();

// The text --version prints: the program's name and version, then its licence.
std::string versionText();

// The word file and the language it is played in.
struct GameChoice {
    words::WordFileChoice wordFile{};
    WordFileLookup lookup = WordFileLookup::searchUsualPlaces;
};

struct ResolvedChoice {
    std::optional<GameChoice> choice{};
    std::string problem{};  // set when there is no choice
};

// --language picks the set; without it the set is the one the word file's name gives (its last
// two characters, the set's letter and the format digit 2). --words picks the file; without it
// the set's own file.
ResolvedChoice resolveGameChoice(const ProgramOptions& options);

// A word file named on the command line is opened once before the terminal is touched, so
// that a name mistyped is said at once, as other programs say it: the line to print without
// the program's name ("cannot open 'FILE': No such file or directory"), or nothing when the
// file opens. A file that fails later, during the game, brings the disk-error screen instead;
// so does the language's own file, which is looked for in several places.
std::optional<std::string> namedWordFileProblem(const GameChoice& choice);

// The exit status of a refused command line, and the line that follows the problem.
inline constexpr int kUsageExitStatus = 2;
inline constexpr std::string_view kTryHelpLine = "Try 'kalderwinkle --help'.";

}  // namespace kw::app

#pragma once
// The word-file tool's command line: the files it is pointed at, read and written so that none
// of them is ever harmed, around the logic of word_file.h.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "wordfile/word_file.h"

namespace kw::words {

// Writes the bytes to a new file beside `path` (beside the file a symbolic link leads to) and
// renames it over that file, so that it holds either its old contents or all of the new ones,
// with its old permissions. Only a regular file is ever replaced; `notSameAs`, when given, names
// a file that must not be the one replaced. A signal that ends the program meanwhile removes
// the new file. Returns an empty text or the reason.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                const std::filesystem::path& notSameAs = {});

enum class IsTerminal { no, yes };

// The standard streams as the tool meets them: `-` in place of a file name reads the input
// descriptor, or writes to `out`. The program's entry says which of them is a terminal, since
// a word file is never written to one (its bytes would act on it as control codes), and never
// awaited from one.
struct StandardStreams {
    int inputDescriptor = 0;
    IsTerminal input = IsTerminal::no;
    IsTerminal output = IsTerminal::no;
};

// The whole command line (arguments after the program name). Returns the exit status:
// 0 done, 1 a fault in the input or a failed read or write, 2 a wrong command line.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const StandardStreams& standard = {});

// The line that ends every refusal of a command line.
inline constexpr std::string_view kTryHelpLine = "Try 'kalderwinkle-words --help'.";

}  // namespace kw::words

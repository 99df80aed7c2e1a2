#pragma once
// Where the game looks for its word file.

#include <filesystem>

namespace kw {

// The directory the game opens freneng.F2 in: the current directory when it has a word file
// of its own (a teacher's list just works where it lies); else the installed data directory,
// found first beside the running program (bin/../share/kalderwinkle, so that a packaged or
// moved tree works) and then at the place the build was configured for, when the file is
// there; else the current directory again, so that the game's own error screen asks for the
// missing file.
std::filesystem::path wordFileDirectory();

// The same choice for a given current directory, running program and configured directory.
std::filesystem::path wordFileDirectory(const std::filesystem::path& current,
                                        const std::filesystem::path& program,
                                        const std::filesystem::path& installed);

}  // namespace kw

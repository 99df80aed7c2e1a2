#pragma once
// Where the game looks for its word file.

#include <filesystem>

namespace kw {

// The directory the game opens freneng.F2 in: the current directory when it has a word file
// of its own (a teacher's list just works where it lies), else the directory the word file was
// installed in when the file is there, else the current directory again, so that the game's own
// error screen asks for the missing file.
std::filesystem::path wordFileDirectory();

// The same choice between a given current directory and a given installed one.
std::filesystem::path wordFileDirectory(const std::filesystem::path& current,
                                        const std::filesystem::path& installed);

}  // namespace kw

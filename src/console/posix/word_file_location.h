#pragma once
// Where the game looks for a word file that is named by its language rather than given as a path.

#include <filesystem>
#include <vector>

namespace kw {

// The directories a word file is looked for in, in order: the current directory (a teacher's
// list just works where it lies); the directory that holds the running program (in a build
// tree the built word file lies there); the installed data as seen from the program
// (bin/../share/..., so that a packaged or moved tree works); the installed data at the place
// the build was configured for. The file opens in the first that holds it.
std::vector<std::filesystem::path> wordFileSearchPath();

// The same list for a given current directory, running program and configured data directory;
// an empty program or data directory leaves its places out.
std::vector<std::filesystem::path> wordFileSearchPath(const std::filesystem::path& current,
                                                      const std::filesystem::path& program,
                                                      const std::filesystem::path& installed);

}  // namespace kw

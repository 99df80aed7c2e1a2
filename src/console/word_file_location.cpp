/*
 * Picks the directory the word file is read from by testing candidates in a fixed order and
 * stopping at the first hit. The overload without arguments gathers the candidates, and the
 * three-argument one does the choosing.
 */
#include "console/word_file_location.h"

#include <string_view>
#include <system_error>

// Both come from the build: the configured data directory, and the same as seen from the
// directory the program is installed in.
#ifndef KW_DATA_DIR
#define KW_DATA_DIR ""
#endif
#ifndef KW_DATA_FROM_BIN
#define KW_DATA_FROM_BIN ""
#endif

namespace kw {
namespace {

bool hasWordFile(const std::filesystem::path& directory) {
    std::error_code error;
    // The empty check matters: an empty path joined with the name would be looked up in the
    // current directory.
    return !directory.empty() && std::filesystem::is_regular_file(directory / "freneng.F2", error);
}

}  // namespace

std::filesystem::path wordFileDirectory(const std::filesystem::path& current,
                                        const std::filesystem::path& program,
                                        const std::filesystem::path& installed) {
    if (hasWordFile(current)) return current;
    if (!program.empty() && !std::string_view(KW_DATA_FROM_BIN).empty()) {
        // Purely textual: /opt/kw/bin/game with "../share/kw" gives /opt/kw/share/kw.
        std::filesystem::path beside = (program.parent_path() / KW_DATA_FROM_BIN).lexically_normal();
        if (hasWordFile(beside)) return beside;
    }
    if (hasWordFile(installed)) return installed;
    return current;
}

std::filesystem::path wordFileDirectory() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty program path skips the lookup beside the program.
    if (error) program.clear();
    return wordFileDirectory(".", program, KW_DATA_DIR);
}

}  // namespace kw

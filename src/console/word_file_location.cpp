#include "console/word_file_location.h"

#include <string_view>
#include <system_error>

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
    return !directory.empty() && std::filesystem::is_regular_file(directory / "freneng.F2", error);
}

}  // namespace

std::filesystem::path wordFileDirectory(const std::filesystem::path& current,
                                        const std::filesystem::path& installed) {
    if (hasWordFile(current)) return current;
    if (hasWordFile(installed)) return installed;
    return current;
}

std::filesystem::path wordFileDirectory() {
    if (hasWordFile(".")) return ".";
    // The data directory beside the running program, wherever its tree was installed.
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && std::string_view(KW_DATA_FROM_BIN).size() > 0) {
        std::filesystem::path beside = program.parent_path() / KW_DATA_FROM_BIN;
        if (hasWordFile(beside)) return beside.lexically_normal();
    }
    return wordFileDirectory(".", KW_DATA_DIR);
}

}  // namespace kw

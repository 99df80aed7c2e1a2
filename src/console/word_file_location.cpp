#include "console/word_file_location.h"

#include <system_error>

#ifndef KW_DATA_DIR
#define KW_DATA_DIR ""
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

std::filesystem::path wordFileDirectory() { return wordFileDirectory(".", KW_DATA_DIR); }

}  // namespace kw

/*
 * Builds the record's path from two environment values, or gives a reason when neither can be
 * used; it creates no folder and does not check that the path exists.
 */
#include "record/record_location.h"

#include <cstdlib>

namespace kw::record {
namespace {

constexpr const char* kFolderName = "kalderwinkle";
constexpr const char* kFileName = "record.sqlite";

bool isAbsolute(const char* value) {
    // An empty string fails here as well, its first character being the terminator.
    return value != nullptr && value[0] == '/';
}

}  // namespace

std::variant<std::filesystem::path, RecordLocationError> recordFileFor(const char* xdgStateHome,
                                                                       const char* home) {
    // With /s as the value the result is /s/kalderwinkle/record.sqlite, and home is not looked at.
    if (isAbsolute(xdgStateHome))
        return std::filesystem::path(xdgStateHome) / kFolderName / kFileName;
    if (!isAbsolute(home))
        return RecordLocationError{home == nullptr || home[0] == '\0'
                                       ? "neither XDG_STATE_HOME nor HOME is set"
                                       : "HOME is not an absolute path"};
    return std::filesystem::path(home) / ".local" / "state" / kFolderName / kFileName;
}

std::variant<std::filesystem::path, RecordLocationError> recordFileFromEnvironment() {
    return recordFileFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

}  // namespace kw::record

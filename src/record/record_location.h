#pragma once
// Where the learner's record lives: the user's state directory, as the XDG base directories
// name it.

#include <filesystem>
#include <string>
#include <variant>

namespace kw::record {

struct RecordLocationError {
    std::string reason;  // a sentence fragment: "HOME is not set"
};

// $XDG_STATE_HOME/kalderwinkle/record.sqlite, or ~/.local/state/... when the variable is unset,
// empty or relative (the base-directory rules ignore a relative value). Arguments are the
// variables' values, null when unset, so that the choice is testable without the environment.
std::variant<std::filesystem::path, RecordLocationError> recordFileFor(const char* xdgStateHome,
                                                                       const char* home);

// The same, from the process environment.
std::variant<std::filesystem::path, RecordLocationError> recordFileFromEnvironment();

}  // namespace kw::record

#include "console/posix/word_file_location.h"

#include <algorithm>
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

std::vector<std::filesystem::path> wordFileSearchPath(const std::filesystem::path& current,
                                                      const std::filesystem::path& program,
                                                      const std::filesystem::path& installed) {
    std::vector<std::filesystem::path> places{current};
    const auto add = [&places](std::filesystem::path place) {
        place = place.lexically_normal();
        // The same directory twice would only be looked in twice.
        if (std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(std::move(place));
    };
    if (!program.empty()) {
        add(program.parent_path());
        if (!std::string_view(KW_DATA_FROM_BIN).empty())
            add(program.parent_path() / KW_DATA_FROM_BIN);
    }
    if (!installed.empty()) add(installed);
    return places;
}

std::vector<std::filesystem::path> wordFileSearchPath() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) program.clear();
    return wordFileSearchPath(".", program, KW_DATA_DIR);
}

}  // namespace kw

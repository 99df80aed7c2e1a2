/*
 * Builds a sentence part by part: both public appenders pass through one private step, which
 * merges neighbours of the same voice and returns the object for chaining.
 */
#include "console/announcement.h"

namespace kw {

Announcement& Announcement::english(std::string_view text) {
    return append(text, Voice::english);
}

Announcement& Announcement::inGameLanguage(std::string_view text) {
    return append(text, Voice::gameLanguage);
}

Announcement& Announcement::append(std::string_view text, Voice voice) {
    // Empty text adds no part, so it cannot split two texts of one voice.
    if (text.empty()) return *this;
    if (!parts.empty() && parts.back().voice == voice) {
        parts.back().text += text;
    } else {
        parts.push_back(Part{std::string(text), voice});
    }
    return *this;
}

std::string Announcement::text() const {
    std::string out;
    for (const Part& part : parts) out += part.text;
    return out;
}

}  // namespace kw

#pragma once
// A sentence for a screen reader: what a sighted player sees, said in short English, with the
// game's own words (the word, its letters, the keys typed) kept apart from the English around
// them, so that a backend can mark them with the language they are in. Every text is UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace kw {

struct Announcement {
    enum class Voice { english, gameLanguage };
    struct Part {
        std::string text;
        Voice voice = Voice::english;
        bool operator==(const Part&) const = default;
    };
    std::vector<Part> parts;

    // Each appends a part; a part in the same voice as the last one joins it.
    Announcement& english(std::string_view text);
    Announcement& inGameLanguage(std::string_view text);
    // The sentence as plain text, for tests and logs.
    std::string text() const;

private:
    Announcement& append(std::string_view text, Voice voice);
};

}  // namespace kw

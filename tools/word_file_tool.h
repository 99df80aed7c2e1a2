#pragma once
// The word-file tool: turns a UTF-8 list of "word<TAB>clue" lines into the game's word file of
// 33-byte CP437 records, prints a word file back as such a list, and checks that a word file
// holds only records the game can play.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kw::words {

inline constexpr std::size_t kWordWidth = 8;
inline constexpr std::size_t kClueWidth = 25;
inline constexpr std::size_t kRecordBytes = kWordWidth + kClueWidth;
inline constexpr std::size_t kMinWordLength = 3;
// Record numbers are 16-bit signed integers in the game.
inline constexpr std::size_t kMaxEntries = 32767;

// One entry of a list, both fields in CP437 without padding.
struct Entry {
    std::string word;
    std::string clue;
};

// A fault found in a list; `line` is 0 for a fault of the whole list.
struct ListFault {
    std::size_t line = 0;
    std::string message;
};

struct ParsedList {
    std::vector<Entry> entries;
    std::vector<ListFault> faults;
};

// Reads a list: one entry a line, UTF-8, word and clue separated by a tab. Trailing blanks of
// either field are dropped, as the game drops them. Empty lines are skipped.
ParsedList parseList(std::string_view text);

// The records of the entries, blank-filled, in order. Every entry must fit its fields.
std::string encodeRecords(const std::vector<Entry>& entries);

// A record of a word file with its fields trimmed of trailing blanks (only code 32).
struct Record {
    std::string word;
    std::string clue;
    std::size_t bytes = kRecordBytes;  // fewer for a part record at the end of the file
};
std::vector<Record> decodeRecords(std::string_view file);

// The records as a list in the form parseList reads, UTF-8, one line each. Part records are
// left out; decodeRecords shows them.
std::string listText(std::string_view file);

// Whether a CP437 code is a letter: the plain letters, the accented Latin ones and sharp s.
bool isLetter(std::uint8_t code);

// What makes each record unplayable, one message each ("record 7: ..."); empty when every
// record can be played.
std::vector<std::string> checkRecords(std::string_view file);

// Writes the bytes to a new file beside `path` and renames it over `path`, so that `path`
// holds either its old contents or all of the new ones. Returns an empty text or the reason.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole command line (arguments after the program name). Returns the exit status:
// 0 done, 1 a fault in the input or a failed write, 2 a wrong command line.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kw::words

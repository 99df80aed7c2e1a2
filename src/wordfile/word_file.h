#pragma once
// The word file's logic, apart from any file or terminal so that every front end can use it:
// a UTF-8 list of "word<TAB>clue" lines in, the game's CP437 records or the list's faults out;
// records in, the list or the records' faults out.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "words/language_set.h"
#include "words/rules.h"
#include "words/word_file_record.h"

namespace kw::words {

// A count of words/ (a field's length, the most records) as the size of a string.
constexpr std::size_t sizeOf(int count) {
    return static_cast<std::size_t>(count);
}

// A line of a list holds at most a word of 8 and a clue of 25 characters of up to 3 bytes each;
// the bound leaves room for blanks and stops one endless line from filling the memory. Blanks
// past it at the end of a line are still forgiven, without being kept.
inline constexpr std::size_t kLongestLineBytes = 1024;
// So many faults are kept with their text; past them only their number grows.
inline constexpr std::size_t kMostFaultsKept = 1000;
// A quoted piece of the input shows at most so many characters.
inline constexpr std::size_t kLongestQuote = 32;

// One entry of a list, both fields in CP437 without padding.
struct Entry {
    std::string word;
    std::string clue;
    std::size_t line = 0;  // of the list it was read from; 0 when it came from elsewhere
};

// A fault found in a list; `line` is 0 for a fault of the whole list.
struct ListFault {
    std::size_t line = 0;
    std::string message;
};

struct ParsedList {
    std::vector<Entry> entries;
    std::vector<ListFault> faults;  // the first kMostFaultsKept of them
    std::size_t faultCount = 0;     // all of them
};

// Reads a list in pieces of any size: one entry a line, UTF-8, word and clue separated by a
// tab. Trailing blanks of either field are dropped, as the game drops them. Empty lines, a
// byte-order mark and Windows line ends are forgiven. What it holds at any time is bounded by
// the longest line, the record limit and the number of faults kept, whatever the input.
class ListReader {
public:
    void add(std::string_view bytes);
    ParsedList finish();

private:
    void addLines(std::string_view bytes);
    void endLine();
    void judgeLine(std::string_view line);
    void addFault(std::size_t line, std::string message);

    ParsedList result_;
    std::map<std::string, std::size_t> firstLines_;  // the line each kept word is first on
    std::string start_;  // the first bytes, until they are known not to be a byte-order mark
    std::string line_;
    std::size_t lineNumber_ = 0;
    std::size_t lineBytes_ = 0;   // of the current line, kept or not
    std::size_t entryCount_ = 0;  // entries past kMaxRecords are counted, not kept
    bool overflowOnlyBlanks_ = true;
    bool overflowEndsInReturn_ = false;
    bool atStart_ = true;
};

// The whole list at once.
ParsedList parseList(std::string_view text);

// The records of the entries, blank-filled, in order. Every entry must fit its fields.
std::string encodeRecords(const std::vector<Entry>& entries);

// A record of a word file with its fields trimmed of trailing blanks (only code 32).
struct Record {
    std::string word;
    std::string clue;
    std::size_t bytes = sizeOf(kRecordLength);  // fewer for a part record at the end of the file
};
std::vector<Record> decodeRecords(std::string_view file);

// The records as a list in the form parseList reads, UTF-8, one line each. Part records are
// left out; decodeRecords shows them.
std::string listText(std::string_view file);

// Whether a CP437 code is a letter: the plain letters, the accented Latin ones and sharp s.
bool isLetter(std::uint8_t code);

// The letters of a CP437 word that no key of the language types: neither A-Z, a-z nor one of
// its function-key letters. Each is given once, in the order met; empty when every letter has
// a key. Such a word stays playable where the keyboard types the letter itself, but a learner
// without that letter on the keyboard can only lose it, so the tools warn and do not refuse.
std::string lettersWithoutKey(std::string_view word, const LanguageSet& language);

// One warning for each entry whose word holds such letters, naming them and the letters the
// language's function keys do type. `line` is the entry's line in its list.
std::vector<ListFault> lettersWithoutKeyWarnings(const std::vector<Entry>& entries,
                                                 const LanguageSet& language);

// Which language a word file's name selects, as the game reads it (the next-to-last character
// is the language's letter, the last the format): "French", or a sentence saying that no
// language has that code, with the codes that exist.
std::string languageOfFileName(std::string_view name);
// The language set that name selects, if any.
std::optional<LanguageSet> languageSetOfFileName(std::string_view name);

// What makes each record unplayable, one message each ("record 7: ..."); empty when every
// record can be played. The whole-file form also reports a file without records; the other
// checks a run of records that starts with record `firstRecordNumber`.
std::vector<std::string> checkRecords(std::string_view file);
std::vector<std::string> checkRecords(std::string_view records, std::size_t firstRecordNumber);

// The same warnings for the words of a run of records, "record 7: ...", first record numbered
// `firstRecordNumber`.
std::vector<std::string> lettersWithoutKeyWarnings(std::string_view records,
                                                   std::size_t firstRecordNumber,
                                                   const LanguageSet& language);

}  // namespace kw::words

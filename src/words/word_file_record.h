#pragma once
// The format of a word-file record (not the learner's record of src/record/), in one place for the
// game, the word-file tool and the tests: fixed records of an 8-byte word field and a 25-byte clue
// field, both filled out with blanks, and no header. The number of records is read from the file's
// length.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw::words {

inline constexpr int kWordFieldLength = 8;
inline constexpr int kClueFieldLength = 25;
inline constexpr int kRecordLength = kWordFieldLength + kClueFieldLength;
// Record numbers are 16-bit: a longer file is played from its first 32767 records.
inline constexpr int kMaxRecords = 32767;

// The number of records: the length over 33, rounded to the nearest integer with halves going
// to the even neighbour (33 is odd, so no quotient ends in exactly one half), at most 32767.
inline int recordCountForLength(std::int64_t bytes) {
    const double records = std::nearbyint(static_cast<double>(bytes) / kRecordLength);
    return static_cast<int>(std::clamp(records, 0.0, static_cast<double>(kMaxRecords)));
}

// Only code 32 is removed, and only at the end: inner blanks and zero bytes belong to the text.
inline std::string withoutTrailingBlanks(std::string_view field) {
    const std::size_t end = field.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{}
                                                     : field.substr(0, end + 1));
}

// The bytes of one record: each field cut to its length and filled out with blanks.
inline std::string encodeRecord(std::string_view word, std::string_view clue) {
    std::string record(static_cast<std::size_t>(kRecordLength), ' ');
    const auto wordField = static_cast<std::size_t>(kWordFieldLength);
    const auto clueField = static_cast<std::size_t>(kClueFieldLength);
    word.substr(0, wordField).copy(record.data(), wordField);
    clue.substr(0, clueField).copy(record.data() + wordField, clueField);
    return record;
}

// The two fields of a record, as the game reads them: trailing blanks dropped. A record cut
// short at the end of a file gives what it holds.
struct RecordFields {
    std::string word;
    std::string clue;
};
inline RecordFields decodeRecord(std::string_view record) {
    const auto wordField = static_cast<std::size_t>(kWordFieldLength);
    RecordFields fields;
    fields.word = withoutTrailingBlanks(record.substr(0, wordField));
    if (record.size() > wordField)
        fields.clue = withoutTrailingBlanks(
            record.substr(wordField, static_cast<std::size_t>(kClueFieldLength)));
    return fields;
}

}  // namespace kw::words

/*
 * Turns a text list of words and clues into fixed-length CP437 records and back, and reports what
 * is wrong in either form. A ListReader takes the list in pieces of any size: add() drops a
 * byte-order mark, addLines() gathers lines, endLine() passes them to judgeLine() unless they are
 * too long, and finish() closes the last line and resets the reader. Text is converted to CP437
 * before it is measured, so limits count characters, not UTF-8 bytes. Whatever reads records goes
 * through decodeRecords(), which keeps a short last piece for its callers to report or skip.
 */
#include "wordfile/word_file.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "console/cp437.h"
#include "console/key_decoder.h"
#include "console/shown_safely.h"

namespace kw::words {
namespace {

// A code point shown for a message: its glyph when that is safe to print, and its number.
std::string codePointName(char32_t cp) {
    char hex[16];
    // At least four digits are written, as in U+0153. Even eight digits with the prefix and the
    // closing zero fit in the 16 bytes.
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
    std::string shown;
    // Controls, C1 controls included, would act on the terminal rather than show, and a mark
    // of the writing direction would turn the rest of the message around on the page.
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    if (!control && !isBidiControl(cp)) {
        shown = "'";
        cp437::appendUtf8(shown, cp);
        shown += "' ";
    }
    return shown + "(" + hex + ")";
}

std::string_view trimTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Converts one field to CP437, adding a fault for each character the code page lacks and for
// bytes that are not UTF-8. Returns false when the field could not be converted.
bool toCp437(std::string_view utf8, const char* fieldName, std::string& out,
             std::vector<std::string>& problems) {
    out.clear();
    bool ok = true;
    while (!utf8.empty()) {
        auto decoded = cp437::decodeUtf8(utf8);
        // U+FFFD can come from the decoder in place of bad bytes or be written in the list itself.
        // Only when the input does not hold its own three bytes EF BF BD is the field malformed; a
        // real U+FFFD goes on to the code page lookup below.
        bool malformed =
            !decoded || (decoded->codePoint == U'\uFFFD' && utf8.substr(0, 3) != "\xEF\xBF\xBD");
        if (malformed) {
            problems.push_back(std::string(fieldName) + " is not valid UTF-8");
            return false;
        }
        auto code = cp437::fromUnicode(decoded->codePoint);
        if (!code) {
            std::string problem = std::string(fieldName) + " has " +
                                  codePointName(decoded->codePoint) +
                                  ", which has no code in code page 437";
            // French writes the ligature as two letters, and so does a list of one's own.
            if (decoded->codePoint == U'\u0153')
                problem += ": write it oe, as the game's own list does";
            if (decoded->codePoint == U'\u0152')
                problem += ": write it OE, as the game's own list does";
            problems.push_back(std::move(problem));
            // The loop goes on, so one pass reports every character without a code. By then out
            // lacks those characters, and the false result tells the caller not to measure or
            // store it.
            ok = false;
        } else {
            out.push_back(static_cast<char>(*code));
        }
        utf8.remove_prefix(decoded->used);
    }
    return ok;
}

// A CP437 text in quotes, cut to kLongestQuote characters. CP437 codes are all glyphs, so
// nothing of it acts on the terminal.
std::string inQuotes(std::string_view cp437Text) {
    // In CP437 one byte is one character, so the cut is made before the conversion to UTF-8, where
    // it could split a character.
    std::string shown = "\"" + cp437::toUtf8(cp437Text.substr(0, kLongestQuote));
    if (cp437Text.size() > kLongestQuote) shown += "…";
    return shown + "\"";
}

// The start of a line of the list, as read, in quotes: what CP437 cannot show, and what is not
// UTF-8, becomes '?', so that no byte of the input reaches the terminal as a control.
std::string quoteLineStart(std::string_view utf8) {
    std::string shown = "\"";
    std::size_t characters = 0;
    for (; !utf8.empty() && characters < kLongestQuote; ++characters) {
        auto decoded = cp437::decodeUtf8(utf8);
        // Bytes the decoder gives nothing for end the quote; as they are still unread, the
        // ellipsis below is added.
        if (!decoded) break;
        if (cp437::fromUnicode(decoded->codePoint) && decoded->codePoint != U'\uFFFD')
            cp437::appendUtf8(shown, decoded->codePoint);
        else shown += '?';
        utf8.remove_prefix(decoded->used);
    }
    if (!utf8.empty()) shown += "…";
    return shown + "\"";
}

std::string describeByte(std::uint8_t code) {
    std::string shown = "code " + std::to_string(code);
    // Code 49 gives "code 49 '1'" and code 32 gives "code 32 (a blank)"; lower codes are named by
    // number alone.
    if (code > 32) shown += " '" + cp437::toUtf8(std::string(1, static_cast<char>(code))) + "'";
    if (code == 32) shown += " (a blank)";
    return shown;
}

}  // namespace

// The code is taken unsigned: as a plain char, 130 may be negative and would miss the upper
// ranges.
bool isLetter(std::uint8_t code) {
    // 128-154 and 160-165 are the accented Latin letters of the code page (the French, Spanish,
    // German and Italian ones among them); 225 is German's sharp s.
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
           (code >= 128 && code <= 154) || (code >= 160 && code <= 165) || code == 225;
}

// Gives each letter once, in the order the word first uses it. Unaccented letters are passed over
// at once; every other code, blanks and digits included, is looked up in the set's
// specialKeyLetters.
std::string lettersWithoutKey(std::string_view word, const LanguageSet& language) {
    std::string missing;
    for (char c : word) {
        const auto code = static_cast<std::uint8_t>(c);
        if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) continue;
        const auto& keys = language.specialKeyLetters;
        if (std::find(keys.begin(), keys.end(), code) != keys.end()) continue;
        if (missing.find(c) == std::string::npos) missing += c;
    }
    return missing;
}

namespace {

// "has 'ï', which no function key of French types (F1 to F10 type à â è é ê î ô û ç Ç)".
std::string withoutKeyMessage(std::string_view word, std::string_view missing,
                              const LanguageSet& language) {
    std::string letters;
    for (char c : missing) {
        if (!letters.empty()) letters += ", ";
        letters += "'" + cp437::toUtf8(std::string(1, c)) + "'";
    }
    std::string keyLetters;
    for (std::uint8_t code : language.specialKeyLetters) {
        if (!keyLetters.empty()) keyLetters += ' ';
        keyLetters += cp437::toUtf8(std::string(1, static_cast<char>(code)));
    }
    const std::string keys = "F1 to F" + std::to_string(language.specialKeyLetters.size());
    return "word " + inQuotes(word) + " has " + letters + ", which no function key of " +
           std::string(language.name) + " types (" + keys + " type " + keyLetters +
           "): it can be typed only where the keyboard has " +
           (missing.size() == 1 ? "it" : "them");
}

}  // namespace

std::vector<ListFault> lettersWithoutKeyWarnings(const std::vector<Entry>& entries,
                                                 const LanguageSet& language) {
    std::vector<ListFault> warnings;
    for (const Entry& entry : entries) {
        const std::string missing = lettersWithoutKey(entry.word, language);
        if (!missing.empty())
            warnings.push_back({entry.line, withoutKeyMessage(entry.word, missing, language)});
    }
    return warnings;
}

std::vector<std::string> lettersWithoutKeyWarnings(std::string_view records,
                                                   std::size_t firstRecordNumber,
                                                   const LanguageSet& language) {
    std::vector<std::string> warnings;
    const auto decoded = decodeRecords(records);
    for (std::size_t n = 0; n < decoded.size(); ++n) {
        // A part record is skipped but still counted by n, so the numbers agree with those of
        // checkRecords for the same firstRecordNumber.
        if (decoded[n].bytes != sizeOf(kRecordLength)) continue;
        const std::string missing = lettersWithoutKey(decoded[n].word, language);
        if (!missing.empty())
            warnings.push_back("record " + std::to_string(firstRecordNumber + n) + ": " +
                               withoutKeyMessage(decoded[n].word, missing, language));
    }
    return warnings;
}

void ListReader::add(std::string_view bytes) {
    if (atStart_) {
        // The first bytes wait until it is clear whether they are a byte-order mark, which may
        // itself arrive in pieces.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        while (!bytes.empty() && start_.size() < kByteOrderMark.size()) {
            start_ += bytes.front();
            bytes.remove_prefix(1);
        }
        // What has come so far could still grow into the mark, so wait for more; an empty first
        // piece ends here too. A list starting with "c" fails this test on its first piece, and
        // the held bytes are released.
        if (start_.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(start_)) return;
        atStart_ = false;
        // The held bytes go in ahead of the rest of the piece, or the list would lose its first
        // characters. A full mark is dropped.
        if (start_ != kByteOrderMark) addLines(start_);
        start_.clear();
    }
    addLines(bytes);
}

void ListReader::addLines(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view piece = bytes.substr(0, end);
        // line_ never grows past kLongestLineBytes, however long the line is. With 3 bytes of room
        // and a piece of 10, 3 are stored and the other 7 are only looked at and counted.
        const std::size_t room = kLongestLineBytes - std::min(kLongestLineBytes, line_.size());
        line_.append(piece.substr(0, room));
        // The start is held to the piece's size because substr throws when it begins past the end,
        // and room is usually larger than the piece.
        for (char c : piece.substr(std::min(room, piece.size()))) {
            // Past the bound only blanks, and one carriage return at the very end, are forgiven.
            if (overflowEndsInReturn_ || (c != ' ' && c != '\r')) overflowOnlyBlanks_ = false;
            overflowEndsInReturn_ = c == '\r';
        }
        lineBytes_ += piece.size();
        // Without a newline the line is still open: line_, lineBytes_ and the overflow flags carry
        // over to the next call.
        if (end == std::string_view::npos) return;
        endLine();
        bytes.remove_prefix(end + 1);
    }
}

void ListReader::endLine() {
    // Empty lines are counted as well, so the numbers in the faults match the lines of the list.
    ++lineNumber_;
    // lineBytes_ counts the whole line and line_ only what was stored, so they differ just when
    // something was cut off. If that was only blanks, the stored part is judged like any other
    // line.
    const bool overflowed = lineBytes_ > line_.size();
    if (!overflowed || overflowOnlyBlanks_) {
        judgeLine(line_);
    } else {
        addFault(lineNumber_, "line of " + std::to_string(lineBytes_) + " bytes, over " +
                                  std::to_string(kLongestLineBytes) + ": " + quoteLineStart(line_));
    }
    line_.clear();
    lineBytes_ = 0;
    overflowOnlyBlanks_ = true;
    overflowEndsInReturn_ = false;
}

void ListReader::addFault(std::size_t line, std::string message) {
    // Every fault is counted, but only the first kMostFaultsKept are stored. To learn whether the
    // list has faults, test faultCount, as finish() does.
    ++result_.faultCount;
    if (result_.faults.size() < kMostFaultsKept)
        result_.faults.push_back({line, std::move(message)});
}

void ListReader::judgeLine(std::string_view line) {
    // Lists with CR LF line ends leave a carriage return here, since addLines splits at the
    // newline alone. A line with nothing else in it is then empty and is skipped without a fault,
    // while a line of blanks is faulted for its missing tab.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return;

    std::vector<std::string> problems;
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        addFault(lineNumber_, "no tab between word and clue");
        return;
    }
    std::string_view wordText = trimTrailingBlanks(line.substr(0, tab));
    std::string_view clueText = trimTrailingBlanks(line.substr(tab + 1));
    if (clueText.find('\t') != std::string_view::npos) {
        problems.push_back("more than one tab");
        // The clue is cut at the second tab so that its remaining checks can still run and report
        // in the same pass.
        clueText = clueText.substr(0, clueText.find('\t'));
    }
    if (!wordText.empty() && wordText.front() == ' ')
        problems.push_back("word starts with a blank");
    if (!clueText.empty() && clueText.front() == ' ')
        problems.push_back("clue starts with a blank");

    Entry entry;
    entry.line = lineNumber_;
    bool wordOk = toCp437(wordText, "word", entry.word, problems);
    bool clueOk = toCp437(clueText, "clue", entry.clue, problems);
    // A word that could not be converted is incomplete, so checking its length or letters would
    // report faults that are not in the list.
    if (wordOk) {
        std::size_t length = entry.word.size();
        if (length < sizeOf(kShortestPlayableWord) || length > sizeOf(kWordFieldLength)) {
            problems.push_back("word " + inQuotes(entry.word) + " has " + std::to_string(length) +
                               " characters; a word has 3 to 8");
        }
        // Only the characters that would fit the field are checked, so an overlong word cannot
        // bring a flood of faults. Blanks are left to the check after the loop.
        for (std::size_t i = 0; i < std::min(length, sizeOf(kWordFieldLength)); ++i) {
            auto code = static_cast<std::uint8_t>(entry.word[i]);
            if (code != ' ' && !isLetter(code)) {
                problems.push_back("word " + inQuotes(entry.word) + " has " + describeByte(code) +
                                   " at position " + std::to_string(i + 1) +
                                   ", which is not a letter");
            }
        }
        if (entry.word.find(' ') != std::string::npos &&
            (wordText.empty() || wordText.front() != ' '))
            problems.push_back("word " + inQuotes(entry.word) + " has a blank inside");
        // Past the record limit the list is refused anyway; its words need not be remembered.
        if (length > 0 && entryCount_ <= sizeOf(kMaxRecords)) {
            auto [it, fresh] = firstLines_.emplace(entry.word, lineNumber_);
            if (!fresh) {
                problems.push_back("duplicate word " + inQuotes(entry.word) + " (first on line " +
                                   std::to_string(it->second) + ")");
            }
        }
    }
    if (clueOk) {
        if (entry.clue.empty()) problems.push_back("no clue");
        if (entry.clue.size() > sizeOf(kClueFieldLength)) {
            problems.push_back("clue has " + std::to_string(entry.clue.size()) +
                               " characters; at most 25");
        }
    }
    // Moving the strings out leaves the vector's size as it was, so the test for emptiness below
    // still tells whether the line had a fault.
    for (auto& problem : problems) addFault(lineNumber_, std::move(problem));
    if (problems.empty()) {
        // The count runs on past kMaxRecords while the entries stop there; finish() needs the true
        // total for its message.
        ++entryCount_;
        if (entryCount_ <= sizeOf(kMaxRecords)) result_.entries.push_back(std::move(entry));
    }
}

ParsedList ListReader::finish() {
    if (atStart_) {
        // A list shorter than a byte-order mark.
        atStart_ = false;
        // What is held here is at most the first two bytes of a mark, or nothing, in which case
        // addLines does nothing. It is judged as ordinary text.
        addLines(start_);
    }
    // Closes a last line that has no newline. After a final newline lineBytes_ is 0, and no extra
    // line is counted.
    if (lineBytes_ > 0) endLine();
    if (result_.faultCount == 0) {
        if (entryCount_ == 0) addFault(0, "no entries");
        if (entryCount_ > sizeOf(kMaxRecords)) {
            addFault(0, std::to_string(entryCount_) + " entries; a word file holds at most 32767");
        }
    }
    // The result is moved out before the reader is replaced by a fresh one, which forgets the
    // words and line numbers seen and can take another list.
    ParsedList done = std::move(result_);
    *this = ListReader{};
    return done;
}

ParsedList parseList(std::string_view text) {
    ListReader reader;
    reader.add(text);
    return reader.finish();
}

// Records follow one another with no header or separator, which is what decodeRecords relies on
// when it steps by kRecordLength.
std::string encodeRecords(const std::vector<Entry>& entries) {
    std::string bytes;
    bytes.reserve(entries.size() * sizeOf(kRecordLength));
    for (const auto& entry : entries) bytes += encodeRecord(entry.word, entry.clue);
    return bytes;
}

std::vector<Record> decodeRecords(std::string_view file) {
    std::vector<Record> records;
    for (std::size_t at = 0; at < file.size(); at += sizeOf(kRecordLength)) {
        // substr stops at the end of the file, so the last piece may be short. Two whole records
        // and 5 more bytes give a third Record whose bytes field is 5, and callers compare that
        // field with kRecordLength. An empty file gives no records.
        std::string_view bytes = file.substr(at, sizeOf(kRecordLength));
        RecordFields fields = decodeRecord(bytes);
        records.push_back({std::move(fields.word), std::move(fields.clue), bytes.size()});
    }
    return records;
}

// Writes word, tab, clue and newline in UTF-8, the form parseList reads. A part record is left out
// without a message; checkRecords is what reports it.
std::string listText(std::string_view file) {
    std::string text;
    for (const auto& record : decodeRecords(file)) {
        if (record.bytes != sizeOf(kRecordLength)) continue;
        text += cp437::toUtf8(record.word);
        text += '\t';
        text += cp437::toUtf8(record.clue);
        text += '\n';
    }
    return text;
}

// The bytes must begin at a record boundary. firstRecordNumber lets a file be checked in
// stretches: 101 makes the first record here number 101 in the messages.
std::vector<std::string> checkRecords(std::string_view records, std::size_t firstRecordNumber) {
    std::vector<std::string> problems;
    auto decoded = decodeRecords(records);
    for (std::size_t n = 0; n < decoded.size(); ++n) {
        const Record& record = decoded[n];
        std::string where = "record " + std::to_string(firstRecordNumber + n) + ": ";
        if (record.bytes != sizeOf(kRecordLength)) {
            problems.push_back(where + "a part record of " + std::to_string(record.bytes) +
                               " bytes");
            continue;
        }
        if (record.word.size() < sizeOf(kShortestPlayableWord)) {
            problems.push_back(where + "word " + inQuotes(record.word) + " has " +
                               std::to_string(record.word.size()) + " characters, under 3");
        }
        for (std::size_t i = 0; i < record.word.size(); ++i) {
            auto code = static_cast<std::uint8_t>(record.word[i]);
            // The game itself leaves such a word out; a mere non-letter it would still play.
            if (!isTypableCode(code)) {
                problems.push_back(where + "word byte " + std::to_string(i + 1) + " is " +
                                   describeByte(code) + ", which no key can type: not playable");
            } else if (!isLetter(code)) {
                problems.push_back(where + "word byte " + std::to_string(i + 1) + " is " +
                                   describeByte(code) + ", not a letter");
            }
        }
    }
    return problems;
}

// Looks only at what follows the last '/': for "lists/WORDSF2" the final '2' is required and 'F'
// goes to languageSetByLetter. The length test keeps a name of just "2" from reading before its
// start.
std::optional<LanguageSet> languageSetOfFileName(std::string_view name) {
    if (std::size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (name.size() >= 2 && name.back() == '2') return languageSetByLetter(name[name.size() - 2]);
    return std::nullopt;
}

std::string languageOfFileName(std::string_view name) {
    if (auto set = languageSetOfFileName(name)) return "the name selects " + std::string(set->name);
    std::string known;
    for (const LanguageSet& set : languageSets()) {
        if (!known.empty()) known += ", ";
        known += std::string(1, set.letter) + "2";
    }
    return "the name selects no language: it does not end in one of " + known +
           " (the game then needs --language)";
}

// A whole file without records is itself a problem, whereas the overload above returns an empty
// result for an empty stretch.
std::vector<std::string> checkRecords(std::string_view file) {
    if (file.empty()) return {"no records"};
    return checkRecords(file, 1);
}

}  // namespace kw::words

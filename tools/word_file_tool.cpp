#include "word_file_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "console/cp437.h"
#include "console/key_decoder.h"

namespace kw::words {
namespace {

std::string codePointName(char32_t cp) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
    std::string shown;
    if (cp >= 0x20 && cp != 0x7F) {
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
        bool malformed = !decoded ||
                         (decoded->codePoint == U'\uFFFD' && utf8.substr(0, 3) != "\xEF\xBF\xBD");
        if (malformed) {
            problems.push_back(std::string(fieldName) + " is not valid UTF-8");
            return false;
        }
        auto code = cp437::fromUnicode(decoded->codePoint);
        if (!code) {
            problems.push_back(std::string(fieldName) + " has " +
                               codePointName(decoded->codePoint) +
                               ", which has no code in code page 437");
            ok = false;
        } else {
            out.push_back(static_cast<char>(*code));
        }
        utf8.remove_prefix(decoded->used);
    }
    return ok;
}

std::string inQuotes(std::string_view cp437Text) { return "\"" + cp437::toUtf8(cp437Text) + "\""; }

std::string describeByte(std::uint8_t code) {
    std::string shown = "code " + std::to_string(code);
    if (code > 32) shown += " '" + cp437::toUtf8(std::string(1, static_cast<char>(code))) + "'";
    if (code == 32) shown += " (a blank)";
    return shown;
}

bool readWholeFile(const std::string& name, std::string& bytes, std::string& reason) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        reason = "read error";
        return false;
    }
    bytes = buffer.str();
    return true;
}

const char* kUsage =
    "Usage: kalderwinkle-words build LIST.tsv OUT.F2\n"
    "       kalderwinkle-words list FILE.F2\n"
    "       kalderwinkle-words check FILE.F2\n"
    "       kalderwinkle-words --help\n"
    "\n"
    "build  makes a word file from a UTF-8 list of word<TAB>clue lines: words of 3 to 8\n"
    "       letters, clues of 1 to 25 characters, all in code page 437. A list with any\n"
    "       fault is refused whole, with one message per fault, and OUT is left as it was.\n"
    "list   prints a word file as such a list (build takes it back unchanged).\n"
    "check  reports every record the game cannot play; exits with 1 if there is one.\n";

int build(const std::string& listName, const std::string& outName, std::ostream& out,
          std::ostream& err) {
    std::string text, reason;
    if (!readWholeFile(listName, text, reason)) {
        err << "kalderwinkle-words: cannot read " << listName << ": " << reason << "\n";
        return 1;
    }
    ParsedList parsed = parseList(text);
    if (!parsed.faults.empty()) {
        for (const auto& fault : parsed.faults) {
            err << listName;
            if (fault.line > 0) err << ":" << fault.line;
            err << ": " << fault.message << "\n";
        }
        err << "kalderwinkle-words: " << parsed.faults.size()
            << (parsed.faults.size() == 1 ? " fault" : " faults") << " in " << listName << "; "
            << outName << " not written\n";
        return 1;
    }
    std::string failure = writeFileAtomically(outName, encodeRecords(parsed.entries));
    if (!failure.empty()) {
        err << "kalderwinkle-words: cannot write " << outName << ": " << failure << "\n";
        return 1;
    }
    out << outName << ": " << parsed.entries.size() << " records\n";
    return 0;
}

int list(const std::string& fileName, std::ostream& out, std::ostream& err) {
    std::string bytes, reason;
    if (!readWholeFile(fileName, bytes, reason)) {
        err << "kalderwinkle-words: cannot read " << fileName << ": " << reason << "\n";
        return 1;
    }
    out << listText(bytes);
    if (std::size_t rest = bytes.size() % kRecordBytes; rest != 0) {
        err << fileName << ": a part record of " << rest << " bytes at the end is left out\n";
        return 1;
    }
    return 0;
}

int check(const std::string& fileName, std::ostream& out, std::ostream& err) {
    std::string bytes, reason;
    if (!readWholeFile(fileName, bytes, reason)) {
        err << "kalderwinkle-words: cannot read " << fileName << ": " << reason << "\n";
        return 1;
    }
    auto problems = checkRecords(bytes);
    for (const auto& problem : problems) out << fileName << ": " << problem << "\n";
    std::size_t records = decodeRecords(bytes).size();
    if (problems.empty()) {
        out << fileName << ": " << records << " records, all playable\n";
        return 0;
    }
    out << fileName << ": " << records << " records, " << problems.size()
        << (problems.size() == 1 ? " fault" : " faults") << "\n";
    return 1;
}

}  // namespace

bool isLetter(std::uint8_t code) {
    // 128-154 and 160-165 are the accented Latin letters of the code page (the French, Spanish,
    // German and Italian ones among them); 225 is German's sharp s.
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
           (code >= 128 && code <= 154) || (code >= 160 && code <= 165) || code == 225;
}

ParsedList parseList(std::string_view text) {
    ParsedList result;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::map<std::string, std::size_t> firstLine;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        std::vector<std::string> problems;
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            result.faults.push_back({lineNumber, "no tab between word and clue"});
            continue;
        }
        std::string_view wordText = trimTrailingBlanks(line.substr(0, tab));
        std::string_view clueText = trimTrailingBlanks(line.substr(tab + 1));
        if (clueText.find('\t') != std::string_view::npos) {
            problems.push_back("more than one tab");
            clueText = clueText.substr(0, clueText.find('\t'));
        }
        if (!wordText.empty() && wordText.front() == ' ') problems.push_back("word starts with a blank");
        if (!clueText.empty() && clueText.front() == ' ') problems.push_back("clue starts with a blank");

        Entry entry;
        bool wordOk = toCp437(wordText, "word", entry.word, problems);
        bool clueOk = toCp437(clueText, "clue", entry.clue, problems);
        if (wordOk) {
            std::size_t length = entry.word.size();
            if (length < kMinWordLength || length > kWordWidth) {
                problems.push_back("word " + inQuotes(entry.word) + " has " + std::to_string(length) +
                                   " characters; a word has 3 to 8");
            }
            for (std::size_t i = 0; i < length; ++i) {
                auto code = static_cast<std::uint8_t>(entry.word[i]);
                if (code != ' ' && !isLetter(code)) {
                    problems.push_back("word " + inQuotes(entry.word) + " has " + describeByte(code) +
                                       " at position " + std::to_string(i + 1) +
                                       ", which is not a letter");
                }
            }
            if (entry.word.find(' ') != std::string::npos && (wordText.empty() || wordText.front() != ' '))
                problems.push_back("word " + inQuotes(entry.word) + " has a blank inside");
            auto [it, fresh] = firstLine.emplace(entry.word, lineNumber);
            if (!fresh && length > 0) {
                problems.push_back("duplicate word " + inQuotes(entry.word) + " (first on line " +
                                   std::to_string(it->second) + ")");
            }
        }
        if (clueOk) {
            if (entry.clue.empty()) problems.push_back("no clue");
            if (entry.clue.size() > kClueWidth) {
                problems.push_back("clue has " + std::to_string(entry.clue.size()) +
                                   " characters; at most 25");
            }
        }
        for (auto& problem : problems) result.faults.push_back({lineNumber, std::move(problem)});
        if (problems.empty()) result.entries.push_back(std::move(entry));
    }
    if (result.faults.empty()) {
        if (result.entries.empty()) result.faults.push_back({0, "no entries"});
        if (result.entries.size() > kMaxEntries) {
            result.faults.push_back({0, std::to_string(result.entries.size()) +
                                            " entries; a word file holds at most 32767"});
        }
    }
    return result;
}

std::string encodeRecords(const std::vector<Entry>& entries) {
    std::string bytes;
    bytes.reserve(entries.size() * kRecordBytes);
    for (const auto& entry : entries) {
        std::string word = entry.word.substr(0, kWordWidth);
        std::string clue = entry.clue.substr(0, kClueWidth);
        word.resize(kWordWidth, ' ');
        clue.resize(kClueWidth, ' ');
        bytes += word;
        bytes += clue;
    }
    return bytes;
}

std::vector<Record> decodeRecords(std::string_view file) {
    std::vector<Record> records;
    for (std::size_t at = 0; at < file.size(); at += kRecordBytes) {
        std::string_view bytes = file.substr(at, kRecordBytes);
        Record record;
        record.bytes = bytes.size();
        record.word = trimTrailingBlanks(bytes.substr(0, kWordWidth));
        if (bytes.size() > kWordWidth) record.clue = trimTrailingBlanks(bytes.substr(kWordWidth));
        records.push_back(std::move(record));
    }
    return records;
}

std::string listText(std::string_view file) {
    std::string text;
    for (const auto& record : decodeRecords(file)) {
        if (record.bytes != kRecordBytes) continue;
        text += cp437::toUtf8(record.word);
        text += '\t';
        text += cp437::toUtf8(record.clue);
        text += '\n';
    }
    return text;
}

std::vector<std::string> checkRecords(std::string_view file) {
    std::vector<std::string> problems;
    auto records = decodeRecords(file);
    if (records.empty()) problems.push_back("no records");
    for (std::size_t n = 0; n < records.size(); ++n) {
        const Record& record = records[n];
        std::string where = "record " + std::to_string(n + 1) + ": ";
        if (record.bytes != kRecordBytes) {
            problems.push_back(where + "a part record of " + std::to_string(record.bytes) +
                               " bytes");
            continue;
        }
        if (record.word.size() < kMinWordLength) {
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

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::string temp = path.string() + ".new-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return std::strerror(errno);
    auto fail = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return std::string(std::strerror(error));
    };
    ::fchmod(fd, 0644);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    return {};
}

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 3 && args[0] == "build") return build(args[1], args[2], out, err);
    if (args.size() == 2 && args[0] == "list") return list(args[1], out, err);
    if (args.size() == 2 && args[0] == "check") return check(args[1], out, err);
    err << kUsage;
    return 2;
}

}  // namespace kw::words

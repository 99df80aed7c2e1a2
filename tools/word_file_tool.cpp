#include "word_file_tool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <ostream>

#include "console/shown_safely.h"

namespace kw::words {
namespace {

const char* kUsage =
    "Usage: kalderwinkle-words build LIST.tsv OUT.F2\n"
    "       kalderwinkle-words list FILE.F2\n"
    "       kalderwinkle-words check FILE.F2\n"
    "       kalderwinkle-words --help | --version\n"
    "\n"
    "build  makes a word file from a UTF-8 list of word<TAB>clue lines: words of 3 to 8\n"
    "       letters, clues of 1 to 25 characters, all in code page 437. A list with any\n"
    "       fault is refused whole, with one message per fault, and OUT is left as it was.\n"
    "       OUT must be a regular file or not exist yet; a symbolic link is followed.\n"
    "list   prints a word file as such a list (build takes it back unchanged).\n"
    "check  reports every record the game cannot play; exits with 1 if there is one.\n"
    "\n"
    "A file named - is standard input, or for OUT standard output (never a terminal).\n";

// What messages call a file: its name, shown safely, or what `-` stands for.
std::string shownName(const std::string& name, const char* standardName) {
    return name == "-" ? standardName : shownSafely(name);
}
constexpr const char* kStandardInputName = "(standard input)";
constexpr const char* kStandardOutputName = "(standard output)";

// "1 record", "2 records".
std::string counted(std::size_t count, std::string_view thing) {
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

std::string errorText(int error) {
    return std::strerror(error);
}

// What a file is, for a refusal: "a directory", "a FIFO" ...
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string notRegular(mode_t mode) {
    std::string kind = kindOf(mode);
    if (kind.starts_with("not")) return kind;
    return "it is " + kind + ", not a regular file";
}

// Opens a file for reading only when it is a regular file: a device, a FIFO or a directory is
// refused before it is opened (opening a FIFO would wait for a writer, and a device may act on
// being opened), and checked again once open in case it was swapped meanwhile.
int openRegularFile(const std::string& name, std::string& reason) {
    struct stat before {};
    if (::stat(name.c_str(), &before) != 0) {
        reason = errorText(errno);
        return -1;
    }
    if (!S_ISREG(before.st_mode)) {
        reason = notRegular(before.st_mode);
        return -1;
    }
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = errorText(errno);
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        reason = ::fstat(fd, &opened) != 0 ? errorText(errno) : notRegular(opened.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads a regular file in pieces, so that no file needs to fit in memory whole. `use` gets each
// piece and returns false to stop. Returns an empty text or the reason of a failed read.
// `-` reads the standard input descriptor, whatever it is (a pipe most often), and leaves it
// open.
std::string readInPieces(const std::string& name, int standardInput, std::size_t pieceBytes,
                         const std::function<bool(std::string_view)>& use) {
    std::string reason;
    const bool standard = name == "-";
    int fd = standard ? standardInput : openRegularFile(name, reason);
    if (fd < 0) return reason;
    std::string piece(pieceBytes, '\0');
    for (;;) {
        ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = errorText(errno);
            break;
        }
        if (got == 0 || !use(std::string_view(piece.data(), static_cast<std::size_t>(got)))) break;
    }
    if (!standard) ::close(fd);
    return reason;
}

// Reads exactly `pieceBytes` at a time where the file has them, so that records are never split
// between pieces.
std::string readRecordPieces(const std::string& name, int standardInput,
                             const std::function<bool(std::string_view)>& use) {
    constexpr std::size_t kPieceBytes = 4096 * sizeOf(kRecordLength);
    std::string pending;
    std::string reason =
        readInPieces(name, standardInput, kPieceBytes, [&](std::string_view bytes) {
            pending.append(bytes);
            if (pending.size() < kPieceBytes) return true;
            bool more = use(std::string_view(pending).substr(0, kPieceBytes));
            pending.erase(0, kPieceBytes);
            return more;
        });
    if (reason.empty() && !pending.empty()) use(pending);
    return reason;
}

// The reason a write to `out` failed, once it has.
std::string writeFailure() {
    return errno != 0 ? errorText(errno) : "write error";
}

// Whether what was written to `out` failed to arrive; errno then tells why, as the failed
// write (made now by the flush, or earlier by a full buffer) left it.
bool outputFailed(std::ostream& out) {
    if (!out) return true;
    errno = 0;
    out.flush();
    return !out;
}

void reportOutputFailure(std::ostream& err) {
    err << "kalderwinkle-words: cannot write to standard output: " << writeFailure() << "\n";
}

// Reading a list or a word file failed: the name and why.
void reportReadFailure(std::ostream& err, const std::string& shown, const std::string& reason) {
    err << "kalderwinkle-words: cannot read " << shown << ": " << reason << "\n";
}

// The file a chain of symbolic links ends at; `path` itself when it is no link. The file need
// not exist: a link to a file not yet made leads to where it will be made.
bool followLinks(std::filesystem::path& path, std::string& reason) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
        std::array<char, PATH_MAX> target{};
        ssize_t length = ::readlink(path.c_str(), target.data(), target.size() - 1);
        if (length < 0) {
            reason = errorText(errno);
            return false;
        }
        std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(length)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    reason = errorText(ELOOP);
    return false;
}

// The new file being written, for the signal handler: it removes the file and lets the signal
// end the program as it would have. Set and cleared only while those signals are blocked.
char gTemporaryFile[PATH_MAX + 16] = {};
constexpr std::array<int, 4> kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

extern "C" void removeTemporaryFileAndEnd(int signalNumber) {
    if (gTemporaryFile[0] != '\0') ::unlink(gTemporaryFile);
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Installs the handler for the time of one write, and puts back what was there. A signal that
// was ignored when the program started (nohup) stays ignored.
class TemporaryFileGuard {
public:
    TemporaryFileGuard() {
        sigemptyset(&signals_);
        for (int s : kEndingSignals) sigaddset(&signals_, s);
        struct sigaction handler {};
        handler.sa_handler = removeTemporaryFileAndEnd;
        handler.sa_mask = signals_;
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler != SIG_IGN)
                ::sigaction(kEndingSignals[i], &handler, nullptr);
        }
    }
    ~TemporaryFileGuard() {
        forget();
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    // Makes the new file; the handler knows its name before any signal can arrive.
    int create(std::string& name) {
        if (name.size() >= sizeof gTemporaryFile) {
            errno = ENAMETOOLONG;
            return -1;
        }
        sigset_t old;
        ::sigprocmask(SIG_BLOCK, &signals_, &old);
        int fd = ::mkstemp(name.data());
        if (fd >= 0) std::memcpy(gTemporaryFile, name.c_str(), name.size() + 1);
        int error = errno;
        ::sigprocmask(SIG_SETMASK, &old, nullptr);
        errno = error;
        return fd;
    }

    // The new file was renamed or removed: nothing is left to remove.
    void forget() {
        sigset_t old;
        ::sigprocmask(SIG_BLOCK, &signals_, &old);
        gTemporaryFile[0] = '\0';
        ::sigprocmask(SIG_SETMASK, &old, nullptr);
    }

private:
    sigset_t signals_{};
    std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

int build(const std::string& listName, const std::string& outName, std::ostream& out,
          std::ostream& err, const StandardStreams& standard) {
    const std::string listShown = shownName(listName, kStandardInputName);
    const std::string outShown = shownName(outName, kStandardOutputName);
    ListReader reader;
    std::string reason =
        readInPieces(listName, standard.inputDescriptor, 64 * 1024, [&](std::string_view bytes) {
            reader.add(bytes);
            return true;
        });
    if (!reason.empty()) {
        reportReadFailure(err, listShown, reason);
        return 1;
    }
    ParsedList parsed = reader.finish();
    if (parsed.faultCount > 0) {
        for (const auto& fault : parsed.faults) {
            err << listShown;
            if (fault.line > 0) err << ":" << fault.line;
            err << ": " << fault.message << "\n";
        }
        if (parsed.faultCount > parsed.faults.size())
            err << listShown << ": "
                << counted(parsed.faultCount - parsed.faults.size(), "more fault")
                << " not shown\n";
        err << "kalderwinkle-words: " << counted(parsed.faultCount, "fault") << " in " << listShown
            << "; " << outShown << " not written\n";
        return 1;
    }
    // The word file's name says which language it is played in, and so which letters have
    // a key; a word holding another letter is built all the same, with a warning.
    if (auto language = languageSetOfFileName(outName)) {
        for (const auto& warning : lettersWithoutKeyWarnings(parsed.entries, *language))
            err << listShown << ":" << warning.line << ": warning: " << warning.message << "\n";
    }
    const std::string bytes = encodeRecords(parsed.entries);
    // Standard output carries the word file alone, so the count is not added to it.
    if (outName == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    // A list read from standard input may be the very file named as OUT; /dev/fd/N names
    // whatever the descriptor is, so the check that keeps the list from being overwritten
    // sees it too.
    const std::string listFile =
        listName == "-" ? "/dev/fd/" + std::to_string(standard.inputDescriptor) : listName;
    std::string failure = writeFileAtomically(outName, bytes, listFile);
    if (!failure.empty()) {
        err << "kalderwinkle-words: cannot write " << outShown << ": " << failure << "\n";
        return 1;
    }
    out << outShown << ": " << counted(parsed.entries.size(), "record") << "\n";
    return 0;
}

// Hands each piece of a word file's records to `write`, which writes what it makes of them to
// `out`, and stops at the first write that fails. Returns whether the whole file was read and
// written; if not, the failure has been reported.
bool writeEachPiece(const std::string& fileName, const std::string& shown, std::ostream& out,
                    std::ostream& err, const StandardStreams& standard,
                    const std::function<void(std::string_view)>& write) {
    bool outputLost = false;
    const std::string reason =
        readRecordPieces(fileName, standard.inputDescriptor, [&](std::string_view records) {
            write(records);
            outputLost = outputFailed(out);
            return !outputLost;
        });
    if (outputLost) {
        reportOutputFailure(err);
        return false;
    }
    if (!reason.empty()) {
        reportReadFailure(err, shown, reason);
        return false;
    }
    return true;
}

int list(const std::string& fileName, std::ostream& out, std::ostream& err,
         const StandardStreams& standard) {
    const std::string shown = shownName(fileName, kStandardInputName);
    std::size_t partRecord = 0;
    const bool whole =
        writeEachPiece(fileName, shown, out, err, standard, [&](std::string_view records) {
            out << listText(records);
            partRecord = records.size() % sizeOf(kRecordLength);
        });
    if (!whole) return 1;
    if (partRecord != 0) {
        err << shown << ": a part record of " << counted(partRecord, "byte")
            << " at the end is left out\n";
        return 1;
    }
    return 0;
}

int check(const std::string& fileName, std::ostream& out, std::ostream& err,
          const StandardStreams& standard) {
    const std::string shown = shownName(fileName, kStandardInputName);
    std::size_t records = 0, faults = 0;
    const auto language = fileName == "-" ? std::nullopt : languageSetOfFileName(fileName);
    const bool whole =
        writeEachPiece(fileName, shown, out, err, standard, [&](std::string_view bytes) {
            const auto problems = checkRecords(bytes, records + 1);
            for (const auto& problem : problems) out << shown << ": " << problem << "\n";
            // A letter without a key is no fault: the record is played all the same.
            if (language) {
                for (const auto& warning : lettersWithoutKeyWarnings(bytes, records + 1, *language))
                    out << shown << ": warning: " << warning << "\n";
            }
            faults += problems.size();
            records += (bytes.size() + sizeOf(kRecordLength) - 1) / sizeOf(kRecordLength);
        });
    if (!whole) return 1;
    // Standard input has no name to select a language.
    if (fileName != "-") out << shown << ": " << languageOfFileName(fileName) << "\n";
    if (records == 0) {
        out << shown << ": no records\n";
        ++faults;
    }
    if (faults == 0) {
        out << shown << ": " << counted(records, "record") << ", all playable\n";
    } else {
        out << shown << ": " << counted(records, "record") << ", " << counted(faults, "fault")
            << "\n";
    }
    if (outputFailed(out)) {
        reportOutputFailure(err);
        return 1;
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                const std::filesystem::path& notSameAs) {
    std::filesystem::path target = path;
    std::string reason;
    if (!followLinks(target, reason)) return reason;

    // An existing target must be a regular file, and not the one the bytes came from; its
    // permissions and owner carry over to the new file.
    mode_t mode = 0644;
    struct stat existing {};
    bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return errorText(errno);
    if (exists) {
        if (!S_ISREG(existing.st_mode)) return notRegular(existing.st_mode);
        struct stat source {};
        if (!notSameAs.empty() && ::stat(notSameAs.c_str(), &source) == 0 &&
            source.st_dev == existing.st_dev && source.st_ino == existing.st_ino)
            return "it is the list itself";
        mode = existing.st_mode & 07777;
    }

    TemporaryFileGuard guard;
    std::string temp = target.string() + ".new-XXXXXX";
    int fd = guard.create(temp);
    if (fd < 0) return errorText(errno);
    auto fail = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        guard.forget();
        return errorText(error);
    };
    if (exists && ::fchown(fd, existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
        return fail(errno);
    // After the owner: changing the owner clears the set-id bits.
    if (::fchmod(fd, mode) != 0) return fail(errno);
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
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    guard.forget();
    return {};
}

namespace {

// A wrong command line: what was wrong, then the way to the help.
int refuse(std::ostream& err, const std::string& problem) {
    err << "kalderwinkle-words: " << problem << "\n" << kTryHelpLine << "\n";
    return 2;
}

std::string versionText() {
    return std::string("kalderwinkle-words ") + KW_VERSION +
           "\n"
           "The program is under the MIT licence. There is NO WARRANTY, to the extent permitted\n"
           "by law.\n";
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const StandardStreams& standard) {
    if (args.empty()) return refuse(err, "no command given (build, list or check)");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        if (args.size() > 1)
            return refuse(err, "unexpected argument '" + shownSafely(args[1]) + "'");
        out << kUsage;
        return 0;
    }
    if (command == "--version") {
        if (args.size() > 1)
            return refuse(err, "unexpected argument '" + shownSafely(args[1]) + "'");
        out << versionText();
        return 0;
    }
    if (command.size() > 1 && command[0] == '-')
        return refuse(err,
                      "unknown option '" + shownSafely(command.substr(0, command.find('='))) + "'");
    const std::size_t files = command == "build"                          ? 2
                              : (command == "list" || command == "check") ? 1
                                                                          : 0;
    if (files == 0)
        return refuse(err, "unknown command '" + shownSafely(command) + "' (build, list or check)");
    if (args.size() < files + 1)
        return refuse(err, command == "build" ? "build needs a list and a word file to write"
                                              : command + " needs a word file");
    if (args.size() > files + 1)
        return refuse(err, "unexpected argument '" + shownSafely(args[files + 1]) + "'");

    // A word file is binary: written to a terminal its bytes would act on it, and one typed
    // at a terminal is no word file. A list may be typed, as any text.
    if (command == "build") {
        if (args[2] == "-" && standard.output == IsTerminal::yes)
            return refuse(
                err, "standard output is a terminal; a word file is written to a file or a pipe");
        return build(args[1], args[2], out, err, standard);
    }
    if (args[1] == "-" && standard.input == IsTerminal::yes)
        return refuse(err,
                      "standard input is a terminal; a word file is read from a file or a pipe");
    return command == "list" ? list(args[1], out, err, standard)
                             : check(args[1], out, err, standard);
}

}  // namespace

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const StandardStreams& standard) {
    const int status = runCommand(args, out, err, standard);
    // A report that could not be written is a failure, whatever the command did.
    if (status == 0 && outputFailed(out)) {
        reportOutputFailure(err);
        return 1;
    }
    return status;
}

}  // namespace kw::words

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

namespace kw::words {
namespace {

const char* kUsage =
    "Usage: kalderwinkle-words build LIST.tsv OUT.F2\n"
    "       kalderwinkle-words list FILE.F2\n"
    "       kalderwinkle-words check FILE.F2\n"
    "       kalderwinkle-words --help\n"
    "\n"
    "build  makes a word file from a UTF-8 list of word<TAB>clue lines: words of 3 to 8\n"
    "       letters, clues of 1 to 25 characters, all in code page 437. A list with any\n"
    "       fault is refused whole, with one message per fault, and OUT is left as it was.\n"
    "       OUT must be a regular file or not exist yet; a symbolic link is followed.\n"
    "list   prints a word file as such a list (build takes it back unchanged).\n"
    "check  reports every record the game cannot play; exits with 1 if there is one.\n";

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
std::string readInPieces(const std::string& name, std::size_t pieceBytes,
                         const std::function<bool(std::string_view)>& use) {
    std::string reason;
    int fd = openRegularFile(name, reason);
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
    ::close(fd);
    return reason;
}

// Reads exactly `pieceBytes` at a time where the file has them, so that records are never split
// between pieces.
std::string readRecordPieces(const std::string& name,
                             const std::function<bool(std::string_view)>& use) {
    constexpr std::size_t kPieceBytes = 4096 * kRecordBytes;
    std::string pending;
    std::string reason = readInPieces(name, kPieceBytes, [&](std::string_view bytes) {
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
char g_temporaryFile[PATH_MAX + 16] = {};
constexpr std::array<int, 4> kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

extern "C" void removeTemporaryFileAndEnd(int signalNumber) {
    if (g_temporaryFile[0] != '\0') ::unlink(g_temporaryFile);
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
        if (name.size() >= sizeof g_temporaryFile) {
            errno = ENAMETOOLONG;
            return -1;
        }
        sigset_t old;
        ::sigprocmask(SIG_BLOCK, &signals_, &old);
        int fd = ::mkstemp(name.data());
        if (fd >= 0) std::memcpy(g_temporaryFile, name.c_str(), name.size() + 1);
        int error = errno;
        ::sigprocmask(SIG_SETMASK, &old, nullptr);
        errno = error;
        return fd;
    }

    // The new file was renamed or removed: nothing is left to remove.
    void forget() {
        sigset_t old;
        ::sigprocmask(SIG_BLOCK, &signals_, &old);
        g_temporaryFile[0] = '\0';
        ::sigprocmask(SIG_SETMASK, &old, nullptr);
    }

private:
    sigset_t signals_{};
    std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

int build(const std::string& listName, const std::string& outName, std::ostream& out,
          std::ostream& err) {
    ListReader reader;
    std::string reason = readInPieces(listName, 64 * 1024, [&](std::string_view bytes) {
        reader.add(bytes);
        return true;
    });
    if (!reason.empty()) {
        err << "kalderwinkle-words: cannot read " << listName << ": " << reason << "\n";
        return 1;
    }
    ParsedList parsed = reader.finish();
    if (parsed.faultCount > 0) {
        for (const auto& fault : parsed.faults) {
            err << listName;
            if (fault.line > 0) err << ":" << fault.line;
            err << ": " << fault.message << "\n";
        }
        if (parsed.faultCount > parsed.faults.size())
            err << listName << ": " << parsed.faultCount - parsed.faults.size()
                << " more faults not shown\n";
        err << "kalderwinkle-words: " << parsed.faultCount
            << (parsed.faultCount == 1 ? " fault" : " faults") << " in " << listName << "; "
            << outName << " not written\n";
        return 1;
    }
    std::string failure = writeFileAtomically(outName, encodeRecords(parsed.entries), listName);
    if (!failure.empty()) {
        err << "kalderwinkle-words: cannot write " << outName << ": " << failure << "\n";
        return 1;
    }
    out << outName << ": " << parsed.entries.size() << " records\n";
    return 0;
}

int list(const std::string& fileName, std::ostream& out, std::ostream& err) {
    std::size_t partRecord = 0;
    bool outputLost = false;
    std::string reason = readRecordPieces(fileName, [&](std::string_view records) {
        out << listText(records);
        partRecord = records.size() % kRecordBytes;
        outputLost = outputFailed(out);
        return !outputLost;
    });
    if (outputLost) {
        reportOutputFailure(err);
        return 1;
    }
    if (!reason.empty()) {
        err << "kalderwinkle-words: cannot read " << fileName << ": " << reason << "\n";
        return 1;
    }
    if (partRecord != 0) {
        err << fileName << ": a part record of " << partRecord << " bytes at the end is left out\n";
        return 1;
    }
    return 0;
}

int check(const std::string& fileName, std::ostream& out, std::ostream& err) {
    std::size_t records = 0, faults = 0;
    bool outputLost = false;
    std::string reason = readRecordPieces(fileName, [&](std::string_view bytes) {
        const auto problems = checkRecords(bytes, records + 1);
        for (const auto& problem : problems) out << fileName << ": " << problem << "\n";
        faults += problems.size();
        records += (bytes.size() + kRecordBytes - 1) / kRecordBytes;
        outputLost = outputFailed(out);
        return !outputLost;
    });
    if (outputLost) {
        reportOutputFailure(err);
        return 1;
    }
    if (!reason.empty()) {
        err << "kalderwinkle-words: cannot read " << fileName << ": " << reason << "\n";
        return 1;
    }
    out << fileName << ": " << languageOfFileName(fileName) << "\n";
    if (records == 0) {
        out << fileName << ": no records\n";
        ++faults;
    }
    if (faults == 0) {
        out << fileName << ": " << records << " records, all playable\n";
    } else {
        out << fileName << ": " << records << " records, " << faults
            << (faults == 1 ? " fault" : " faults") << "\n";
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

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int status = 2;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        status = 0;
    } else if (args.size() == 3 && args[0] == "build") {
        status = build(args[1], args[2], out, err);
    } else if (args.size() == 2 && args[0] == "list") {
        status = list(args[1], out, err);
    } else if (args.size() == 2 && args[0] == "check") {
        status = check(args[1], out, err);
    } else {
        err << kUsage;
    }
    // A report that could not be written is a failure, whatever the command did.
    if (status == 0 && outputFailed(out)) {
        reportOutputFailure(err);
        return 1;
    }
    return status;
}

}  // namespace kw::words

/*
 * Reads regular files through POSIX descriptors, which double as the handles given to callers.
 * Opening, measuring and reading return 0 or an errno value and pass their result back by
 * reference. A descriptor stays in open_ from a successful open until it is closed, and the
 * destructor closes those left.
 */
#include "console/posix/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kw {

PosixFileSystem::PosixFileSystem(std::filesystem::path directory)
    : directories_{std::move(directory)} {}

PosixFileSystem::PosixFileSystem(std::vector<std::filesystem::path> searchDirectories)
    : directories_(std::move(searchDirectories)) {
    // open calls front(), which needs at least one directory.
    if (directories_.empty()) directories_.emplace_back(".");
}

PosixFileSystem::~PosixFileSystem() {
    for (int fd : open_) ::close(fd);
}

int PosixFileSystem::open(const std::string& name, int& handle) {
    std::filesystem::path path = directories_.front() / name;
    for (const std::filesystem::path& directory : directories_) {
        struct stat entry {};
        if (::stat((directory / name).c_str(), &entry) == 0 && S_ISREG(entry.st_mode)) {
            path = directory / name;
            break;
        }
    }
    int fd;
    do {
        // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the type
        // check below can turn it down.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Kept first, because close may overwrite errno.
        const int e = errno;
        ::close(fd);
        return e;
    }
    // Only a regular file can be a word file; a directory or a device would hang or misread.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    }
    open_.push_back(fd);
    handle = fd;
    return 0;
}

int PosixFileSystem::length(int handle, std::int64_t& bytes) {
    struct stat info {};
    if (::fstat(handle, &info) != 0) return errno;
    bytes = info.st_size;
    return 0;
}

int PosixFileSystem::read(int handle, std::int64_t offset, std::span<std::uint8_t> into,
                          std::size_t& got) {
    got = 0;
    while (got < into.size()) {
        // pread may return less than asked: if 60 of 100 bytes come, the next round asks for 40 at
        // offset + 60.
        const ssize_t n = ::pread(handle, into.data() + got, into.size() - got,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // End of file is no error; the caller sees it as got below into.size().
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

void PosixFileSystem::close(int handle) {
    // A number not in the list is ignored, so a second close cannot hit a descriptor since reused
    // by other code.
    auto it = std::find(open_.begin(), open_.end(), handle);
    if (it != open_.end()) {
        ::close(handle);
        open_.erase(it);
    }
}

}  // namespace kw

/*
 * Opens numbered files and reads fixed-length records through FileSystem, repeating a failed call
 * until it succeeds or the error channel's report returns false. Bad arguments are reported once,
 * without a retry. Records land in a buffer kept per file, so a file has to be opened before its
 * records can be read and viewed. FaultPlan stands in front of another file system and returns
 * planned errno values before passing calls on.
 */
#include "console/word_files.h"

#include <algorithm>
#include <cerrno>

namespace kw {

void FaultPlan::failOpen(const std::string& name, int errnoValue, int times) {
    // A second plan for the same name replaces the first, along with any failures it had left.
    openFaults_[name] = Fault{errnoValue, times};
}

void FaultPlan::failRead(int readNumber, int errnoValue, int times) {
    readFaults_[readNumber] = Fault{errnoValue, times};
}

void FaultPlan::failLength(int errnoValue, int times) {
    lengthFault_ = Fault{errnoValue, times};
}

int FaultPlan::open(const std::string& name, int& handle) {
    auto it = openFaults_.find(name);
    if (it != openFaults_.end() && it->second.times > 0) {
        --it->second.times;
        return it->second.errnoValue;
    }
    return inner_.open(name, handle);
}

int FaultPlan::length(int handle, std::int64_t& bytes) {
    if (lengthFault_.times > 0) {
        --lengthFault_.times;
        return lengthFault_.errnoValue;
    }
    return inner_.length(handle, bytes);
}

int FaultPlan::read(int handle, std::int64_t offset, std::span<std::uint8_t> into,
                    std::size_t& got) {
    // A retried read keeps its number, so "read 3 fails twice" means the third read of the run
    // fails twice and then succeeds.
    auto it = readFaults_.find(reads_ + 1);
    if (it != readFaults_.end() && it->second.times > 0) {
        --it->second.times;
        got = 0;
        return it->second.errnoValue;
    }
    // Counted only past the fault check: with failRead(3, e, 2), reads_ stays 2 through both
    // failures and becomes 3 on the next try. A read that the inner system fails still counts.
    ++reads_;
    return inner_.read(handle, offset, into, got);
}

WordFiles::~WordFiles() {
    for (auto& [number, file] : open_) files_.close(file.handle);
}

WordFiles::Open* WordFiles::find(int file) {
    auto it = open_.find(file);
    return it == open_.end() ? nullptr : &it->second;
}

bool WordFiles::isOpen(int file) const {
    return open_.count(file) != 0;
}

void WordFiles::openWordFile(const std::string& name, int file, int recordLength) {
    if (file < 1 || file > kMaxFiles || recordLength < 1 || recordLength > 32767 || isOpen(file)) {
        errors_.reportOnce(kIllegalArgument);
        return;
    }
    int handle = -1;
    for (;;) {
        const int e = files_.open(name, handle);
        if (e == 0) break;
        // Given up (nobody can answer the screen any more): the file stays closed.
        if (!errors_.report(errorNumberForErrno(e))) return;
    }
    // Stored only after a successful open, so each entry has an opened handle and a buffer of
    // exactly recordLength bytes.
    open_[file] = Open{handle, recordLength, std::vector<std::uint8_t>(recordLength, 0)};
}

std::int64_t WordFiles::fileLength(int file) {
    Open* f = find(file);
    if (!f) {
        errors_.reportOnce(kIllegalArgument);
        return 0;
    }
    std::int64_t bytes = 0;
    for (;;) {
        const int e = files_.length(f->handle, bytes);
        if (e == 0) return bytes;
        // Zero can therefore mean an empty file or a length that was given up on.
        if (!errors_.report(errorNumberForErrno(e))) return 0;
    }
}

void WordFiles::readWordRecord(int file, std::int64_t n) {
    Open* f = find(file);
    if (!f || n < 1) {
        errors_.reportOnce(kIllegalArgument);
        return;
    }
    for (;;) {
        // Cleared before each try, since a short read leaves the tail untouched. Record 3 of
        // length 20 starts at byte 40.
        std::fill(f->buffer.begin(), f->buffer.end(), 0);
        std::size_t got = 0;
        const int e = files_.read(f->handle, (n - 1) * f->recordLength, f->buffer, got);
        if (e == 0) return;
        if (!errors_.report(errorNumberForErrno(e))) return;
    }
}

void WordFiles::readWordRecords(int file, std::int64_t first, std::span<std::uint8_t> into) {
    Open* f = find(file);
    const auto length = f ? static_cast<std::size_t>(f->recordLength) : 0;
    // The null check comes first, which keeps the modulo from dividing by a zero length.
    if (!f || first < 1 || into.empty() || into.size() % length != 0) {
        errors_.reportOnce(kIllegalArgument);
        return;
    }
    for (;;) {
        std::fill(into.begin(), into.end(), 0);
        std::size_t got = 0;
        const int e = files_.read(f->handle, (first - 1) * f->recordLength, into, got);
        if (e == 0) break;
        if (!errors_.report(errorNumberForErrno(e))) break;
    }
    // Also runs after a given-up read. With three records of 20 bytes, it copies bytes 40 to 59.
    std::copy(into.end() - static_cast<std::ptrdiff_t>(length), into.end(), f->buffer.begin());
}

std::span<const std::uint8_t> WordFiles::wordRecordBuffer(int file) const {
    auto it = open_.find(file);
    if (it == open_.end()) return {};
    // A view of the live buffer: the next read of this file changes what it shows.
    return it->second.buffer;
}

}  // namespace kw

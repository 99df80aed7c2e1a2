#pragma once
// The read-only word file and its fixed-length word-file records (not the learner's record of
// src/record/), behind a small file-system seam so that tests can make the file missing,
// refused, or failing on a given read.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/errors.h"

namespace kw {

// System calls behind one seam. Every call returns 0 or an errno value.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int open(const std::string& name, int& handle) = 0;
    virtual int length(int handle, std::int64_t& bytes) = 0;
    // Reads up to into.size() bytes at the offset; `got` is how many came (fewer at the end).
    virtual int read(int handle, std::int64_t offset, std::span<std::uint8_t> into,
                     std::size_t& got) = 0;
    virtual void close(int handle) = 0;
};

// Wraps a file system with planned faults, for tests: an open that fails with an errno a
// number of times, and reads (counted from 1 across the run) that fail.
class FaultPlan : public FileSystem {
public:
    explicit FaultPlan(FileSystem& inner) : inner_(inner) {}
    // The next `times` opens of the name fail with the errno (ENOENT: missing; EACCES: refused).
    void failOpen(const std::string& name, int errnoValue, int times = 1);
    // Read number k (1-based, counting every read) fails with the errno, `times` times in a row.
    void failRead(int readNumber, int errnoValue, int times = 1);
    void failLength(int errnoValue, int times = 1);
    int reads() const { return reads_; }

    int open(const std::string& name, int& handle) override;
    int length(int handle, std::int64_t& bytes) override;
    int read(int handle, std::int64_t offset, std::span<std::uint8_t> into,
             std::size_t& got) override;
    void close(int handle) override { inner_.close(handle); }

private:
    struct Fault {
        int errnoValue = 0;
        int times = 0;
    };
    FileSystem& inner_;
    std::map<std::string, Fault> openFaults_;
    std::map<int, Fault> readFaults_;
    Fault lengthFault_;
    int reads_ = 0;
};

// Word files numbered 1 to 15, each with a buffer of one word-file record. A failing
// operation reports its error number through the channel and is tried again.
class WordFiles {
public:
    static constexpr int kMaxFiles = 15;

    WordFiles(FileSystem& files, ErrorChannel& errors) : files_(files), errors_(errors) {}
    ~WordFiles();

    void openWordFile(const std::string& name, int file, int recordLength);
    std::int64_t fileLength(int file);
    // Bytes (n - 1) x length to n x length - 1 into the buffer; bytes past the end read as 0.
    void readWordRecord(int file, std::int64_t n);
    // Records first, first + 1, ... into `into`, whose size is a whole number of records, in
    // one read of the file; bytes past the end read as 0. A failing read is reported and tried
    // again as readWordRecord's is. The record buffer is left holding the last of them, as reading
    // them one by one would leave it.
    void readWordRecords(int file, std::int64_t first, std::span<std::uint8_t> into);
    std::span<const std::uint8_t> wordRecordBuffer(int file) const;
    bool isOpen(int file) const;

private:
    struct Open {
        int handle = -1;
        int recordLength = 0;
        std::vector<std::uint8_t> buffer;
    };
    Open* find(int file);

    FileSystem& files_;
    ErrorChannel& errors_;
    std::map<int, Open> open_;
};

}  // namespace kw

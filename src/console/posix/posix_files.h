#pragma once
// The host's own files behind the console's file-system seam: what the terminal edition, the
// tools and the tests read word files through. The browser has its files fetched instead, so
// this is no part of the pure console.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "console/word_files.h"

namespace kw {

// The real files, named relative to a directory (the current one by default), or looked for in
// several directories in turn: a name opens in the first of them that holds a regular file of
// that name. When none does, the name is opened in the first directory, so that the error
// reported is the one a missing (or unreadable) file gives there. Every open looks afresh, so
// a file put in place while the disk-error screen waits is found when the open is tried again.
class PosixFileSystem : public FileSystem {
public:
    explicit PosixFileSystem(std::filesystem::path directory = ".");
    explicit PosixFileSystem(std::vector<std::filesystem::path> searchDirectories);
    ~PosixFileSystem() override;
    int open(const std::string& name, int& handle) override;
    int length(int handle, std::int64_t& bytes) override;
    int read(int handle, std::int64_t offset, std::span<std::uint8_t> into,
             std::size_t& got) override;
    void close(int handle) override;

private:
    std::vector<std::filesystem::path> directories_;
    std::vector<int> open_;
};

}  // namespace kw

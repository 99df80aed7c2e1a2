// Where the game looks for a word file named by its language, and how the search opens it.

#include "console/posix/word_file_location.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "console/posix/posix_files.h"
#include "console/word_files.h"

namespace fs = std::filesystem;

namespace {

class WordFileLocation : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kw-where-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        here = root / "here";
        program = root / "opt/kw/bin/kalderwinkle";
        bin = program.parent_path();
        installedBeside = (bin / KW_DATA_FROM_BIN).lexically_normal();
        configured = root / "usr/share/games/kalderwinkle";
        for (const auto& dir : {here, bin, installedBeside, configured})
            fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(root); }
    static void putWordFile(const fs::path& dir, const char* content) {
        std::ofstream(dir / "freneng.F2") << content;
    }
    // The first byte of the file the search opens, or the error it gives.
    std::string opened() const {
        kw::PosixFileSystem files(kw::wordFileSearchPath(here, program, configured));
        int handle = -1;
        const int error = files.open("freneng.F2", handle);
        if (error != 0) return "error " + std::to_string(error);
        std::uint8_t byte = 0;
        std::size_t got = 0;
        files.read(handle, 0, std::span(&byte, 1), got);
        return std::string(1, static_cast<char>(byte));
    }

    fs::path root, here, program, bin, installedBeside, configured;
};

TEST_F(WordFileLocation, ThePlacesInOrder) {
    EXPECT_EQ(kw::wordFileSearchPath(here, program, configured),
              (std::vector<fs::path>{here, bin, installedBeside, configured}));
    // Without a program or a configured place, only the current directory is left.
    EXPECT_EQ(kw::wordFileSearchPath(here, "", ""), std::vector<fs::path>{here});
}

TEST_F(WordFileLocation, OpensInTheFirstPlaceThatHoldsTheFile) {
    // None holds it: the error is the one a missing file gives.
    EXPECT_EQ(opened(), "error " + std::to_string(ENOENT));
    putWordFile(configured, "d");
    EXPECT_EQ(opened(), "d");
    putWordFile(installedBeside, "c");
    EXPECT_EQ(opened(), "c");
    putWordFile(bin, "b");
    EXPECT_EQ(opened(), "b");
    putWordFile(here, "a");
    EXPECT_EQ(opened(), "a");
}

TEST_F(WordFileLocation, EveryOpenLooksAfreshSoARetryFindsAFilePutInPlace) {
    kw::PosixFileSystem files(kw::wordFileSearchPath(here, program, configured));
    int handle = -1;
    EXPECT_EQ(files.open("freneng.F2", handle), ENOENT);
    putWordFile(bin, "b");
    EXPECT_EQ(files.open("freneng.F2", handle), 0);
}

TEST_F(WordFileLocation, ADirectoryNamedLikeTheWordFileIsPassedOver) {
    fs::create_directories(here / "freneng.F2");
    fs::create_directories(bin / "freneng.F2");
    putWordFile(configured, "d");
    EXPECT_EQ(opened(), "d");
    // When no place holds a file, the error is the current directory's own.
    fs::remove(configured / "freneng.F2");
    EXPECT_EQ(opened(), "error " + std::to_string(EISDIR));
}

}  // namespace

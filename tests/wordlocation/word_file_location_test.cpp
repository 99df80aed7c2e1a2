// Which directory the game opens its word file in.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "console/word_file_location.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own scratch tree, so the outcome never depends on word files installed on the
// machine.
class WordFileLocation : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and is
        // the root's name only after the call.
        std::string pattern = (fs::temp_directory_path() / "kw-where-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        here = root / "here";
        // Only the parent directory is created, never the program itself; from opt/kw/bin the
        // lookup has to reach opt/kw/share.
        program = root / "opt/kw/bin/kalderwinkle";
        beside = root / "opt/kw/share/kalderwinkle";
        configured = root / "usr/share/kalderwinkle";
        for (const auto& dir : {here, program.parent_path(), beside, configured})
            fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the one-byte file is on disk
    // before the next lookup.
    static void putWordFile(const fs::path& dir) { std::ofstream(dir / "freneng.F2") << "x"; }
    fs::path where() const { return kw::wordFileDirectory(here, program, configured); }

    fs::path root, here, program, beside, configured;
};

TEST_F(WordFileLocation, PrefersTheCurrentDirectoryThenTheProgramsTreeThenTheConfiguredPlace) {
    // None has a word file: the current directory, where the game reports it missing.
    EXPECT_EQ(where(), here);
    EXPECT_EQ(kw::wordFileDirectory(here, "", ""), here);

    // Files are added from the least preferred place upwards and none is removed, so each result
    // shows the new place winning over those already filled.
    putWordFile(configured);
    EXPECT_EQ(where(), configured);

    putWordFile(beside);
    EXPECT_EQ(where(), beside);

    putWordFile(here);
    EXPECT_EQ(where(), here);
}

TEST_F(WordFileLocation, ADirectoryNamedLikeTheWordFileIsNotOne) {
    // Both preferred places hold the name as a directory, so a lookup testing mere existence would
    // stop at the first.
    fs::create_directories(here / "freneng.F2");
    fs::create_directories(beside / "freneng.F2");
    putWordFile(configured);
    EXPECT_EQ(where(), configured);
}

}  // namespace

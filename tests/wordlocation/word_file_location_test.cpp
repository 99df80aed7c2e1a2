// Which directory the game opens its word file in.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "console/word_file_location.h"

namespace fs = std::filesystem;

namespace {

class WordFileLocation : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kw-where-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        here = root / "here";
        installed = root / "share";
        fs::create_directories(here);
        fs::create_directories(installed);
    }
    void TearDown() override { fs::remove_all(root); }
    static void putWordFile(const fs::path& dir) { std::ofstream(dir / "freneng.F2") << "x"; }

    fs::path root;
    fs::path here;
    fs::path installed;
};

TEST_F(WordFileLocation, PrefersTheCurrentDirectoryThenTheInstalledOne) {
    // Neither has a word file: the current directory, where the game reports it missing.
    EXPECT_EQ(kw::wordFileDirectory(here, installed), here);
    EXPECT_EQ(kw::wordFileDirectory(here, ""), here);

    putWordFile(installed);
    EXPECT_EQ(kw::wordFileDirectory(here, installed), installed);

    putWordFile(here);
    EXPECT_EQ(kw::wordFileDirectory(here, installed), here);
}

TEST_F(WordFileLocation, ADirectoryNamedLikeTheWordFileIsNotOne) {
    fs::create_directories(here / "freneng.F2");
    putWordFile(installed);
    EXPECT_EQ(kw::wordFileDirectory(here, installed), installed);
}

}  // namespace

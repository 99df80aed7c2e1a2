// The screen of a word file that holds nothing to play names the file: a name of any length
// stays within the screen's rows without running over the message, and shows as the
// characters it is written in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/disk_error.h"
#include "screens/pages_fixture.h"

namespace kw::testing {
namespace {

class UnplayableFile : public PagesTest {};

TEST_F(UnplayableFile, TheNameFitsTheScreenAndTheMessageFollowsIt) {
    const std::string x = std::string(200, 'x');
    struct Case {
        const char* what;
        std::string name;                // as the system gives it, in UTF-8
        std::vector<std::string> shown;  // the rows from row 2, from column 2, as glyphs
    };
    const std::vector<Case> cases{
        {"short", "freneng.F2", {"The word file freneng.F2", "has no record."}},
        {"accented", "d\u00e9/\u00e9.F2", {"The word file d\u00e9/\u00e9.F2", "has no record."}},
        // No glyph in the code page, a control, bytes that are no character: a question mark.
        {"not in the code page", "\u20ac\x1b\xff.F2", {"The word file ???.F2", "has no record."}},
        {"as long as the first row holds",
         x.substr(0, 21) + ".F2",
         {"The word file " + x.substr(0, 21) + ".F2", "has no record."}},
        {"one longer",
         x.substr(0, 22) + ".F2",
         {"The word file", x.substr(0, 22) + ".F2", "has no record."}},
        {"over two rows",
         "lists/" + x.substr(0, 40) + ".F2",
         {"The word file", "lists/" + x.substr(0, 32), x.substr(0, 8) + ".F2", "has no record."}},
        {"longer than three rows",
         "/home/" + x + "/keep/\u00e9.F2",
         {"The word file", "..." + x.substr(0, 35), x.substr(0, 38),
          x.substr(0, 28) + "/keep/\u00e9.F2", "has no record."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.events.keyWhenIdle(" ");
        DiskErrorScreen screen(console());
        EXPECT_EQ(screen.showUnplayableFile(c.name, "has no record."), 1);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            const std::string row = harness.row(0, 2 + static_cast<int>(i));
            const std::string want = " " + c.shown[i];
            EXPECT_EQ(row.substr(0, want.size()), want) << "row " << 2 + i;
            EXPECT_EQ(row.find_first_not_of(' ', want.size()), std::string::npos)
                << "row " << 2 + i << ": " << row;
        }
        const int last = 2 + static_cast<int>(c.shown.size()) + 2;
        EXPECT_EQ(harness.row(0, last).find("Press any key to end."), 1u) << harness.page(0);
    }
}

}  // namespace
}  // namespace kw::testing

#include "console/text_screen.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(TextScreen, StartsBlank) {
    TextScreen screen;
    ASSERT_TRUE(screen.setTextWidth(40));
    EXPECT_EQ(screen.cellChar(1, 1), 32);
}

}  // namespace
}  // namespace kw

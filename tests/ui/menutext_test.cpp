// Access keys and separator lines of menu captions.
#include "menutext.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuAccessKey, Table) {
    const struct {
        const char* caption;
        char key;
    } cases[] = {
        {"", '\0'},       {"Open", '\0'},      {"&Open", 'o'}, {"Save &As", 'a'}, {"A && B", '\0'},
        {"A && &B", 'b'}, {"Trailing&", '\0'}, {"&&&X", 'x'},  {"&1 first", '1'},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuAccessKey(c.caption), c.key) << c.caption;
}

// A typed character is compared as keys are: lower-cased in the ASCII range only.
TEST(TypedAccessKey, Table) {
    const struct {
        char typed;
        char key;
    } cases[] = {{'o', 'o'}, {'O', 'o'}, {'Z', 'z'}, {'1', '1'}, {'&', '&'}, {'\0', '\0'}, {'\xC4', '\xC4'}};
    for (const auto& c : cases) EXPECT_EQ(TypedAccessKey(c.typed), c.key) << int(c.typed);
}

TEST(IsMenuLine, OnlyASingleDash) {
    EXPECT_TRUE(IsMenuLine("-"));
    EXPECT_FALSE(IsMenuLine("--"));
    EXPECT_FALSE(IsMenuLine("-x"));
    EXPECT_FALSE(IsMenuLine(""));
}

}  // namespace

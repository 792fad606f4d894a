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

// The key of a UTF-8 caption as the menu compares it with a typed UTF-16 character: the
// whole character after the "&", in its own case.
TEST(MenuAccessCharacter, Table) {
    const struct {
        const char* caption;
        std::wstring key;
    } cases[] = {
        {"", L""},
        {"Open", L""},
        {"&Open", L"O"},
        {"Save &as", L"a"},
        {"A && B", L""},
        {"Trailing&", L""},
        {"&&&X", L"X"},
        {"\u00c4&\u00e4nderung", L"\u00e4"},                  // two bytes
        {"&\u6771\u4eac", L"\u6771"},                         // three bytes
        {"&\u041f\u0440\u0438", L"\u041f"},                   // Cyrillic
        {"&\U0001F600 smile", std::wstring{0xD83D, 0xDE00}},  // four bytes: a pair
        {"&\xC4rger", L"\u00c4"},                             // a byte outside UTF-8: its Western letter
        {"&\xE6\x9D", L"\u00e6"},                             // a cut sequence: its first byte
    };
    for (const auto& c : cases) EXPECT_EQ(MenuAccessCharacter(c.caption), c.key) << c.caption;
}

TEST(IsMenuLine, OnlyASingleDash) {
    EXPECT_TRUE(IsMenuLine("-"));
    EXPECT_FALSE(IsMenuLine("--"));
    EXPECT_FALSE(IsMenuLine("-x"));
    EXPECT_FALSE(IsMenuLine(""));
}

}  // namespace

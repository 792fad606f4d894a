// Access keys and separator lines of menu captions.
#include "menutext.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "utf.h"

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

// A caption's width as drawn, in a font where every shown character is 7 pixels wide:
// "&&" shows one "&", "&x" an underlined "x", a trailing lone "&" nothing.
int DrawnWidth(const std::string& caption) {
    int shown = 0;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 >= caption.size()) break;
            ++i;  // "&&" shows "&"; "&x" shows "x"
        }
        ++shown;
    }
    return 7 * shown;
}

struct CutCase {
    const char* name;
    std::string caption;
    int maxWidth;
    std::string shown;
};

TEST(CutCaptionMiddle, Table) {
    const std::string longName = std::string(100, 'a') + std::string(100, 'z') + ".txt";  // 204 characters
    const CutCase cases[] = {
        {"fits", "report.txt", 100, "report.txt"},
        {"fits exactly", "report.txt", 70, "report.txt"},
        {"empty", "", 0, ""},
        {"one character too wide", "report.txt", 69, "rep...txt"},
        // 140 pixels: 20 shown characters, 3 of them the ellipsis, so 17 kept: 9 + 8.
        {"long name", longName, 140, std::string(9, 'a') + "..." + "zzzz.txt"},
        {"odd budget", longName, 146, std::string(9, 'a') + "..." + "zzzz.txt"},
        {"one more character", longName, 147, std::string(9, 'a') + "..." + "zzzzz.txt"},
        // A "&&" pair shows one "&" and is kept whole or not at all.
        {"pair at the cut", "ab&&cdefghij&&kl", 70, "ab&&c...&&kl"},
        {"pairs shown whole", "&&&&&&&&&&&&&&&&", 56, "&&&&&&&&&&&&&&&&"},
        {"pairs everywhere", "&&&&&&&&&&&&&&&&", 49, "&&&&...&&&&"},
        // An access key's "&" stays with its character.
        {"access key kept", "&Open the long file name now", 84, "&Open ... now"},
        {"nothing fits", "report.txt", 10, "..."},
        {"only the ellipsis fits", "report.txt", 21, "..."},
    };
    for (const CutCase& c : cases) {
        const std::string cut = CutCaptionMiddle(c.caption, c.maxWidth, DrawnWidth);
        EXPECT_EQ(cut, c.shown) << c.name;
    }
}

// Whatever the budget, the result fits it (once the ellipsis does), keeps the start and
// the end of the name, splits no "&&" pair, and is the longest such cut: one more
// character would not fit.
TEST(CutCaptionMiddle, FitsAndIsTheLongestCut) {
    std::string caption;
    for (int k = 0; k < 250; ++k)
        caption += (k % 17 == 5) ? std::string("&&") : std::string(1, char('a' + k % 26));
    for (int budget = 21; budget <= DrawnWidth(caption) + 7; ++budget) {
        const std::string cut = CutCaptionMiddle(caption, budget, DrawnWidth);
        ASSERT_LE(DrawnWidth(cut), budget) << budget;
        if (cut == caption) {
            EXPECT_LE(DrawnWidth(caption), budget);
            continue;
        }
        const std::size_t dots = cut.find(kCaptionEllipsis);
        ASSERT_NE(dots, std::string::npos) << budget;
        const std::string front = cut.substr(0, dots);
        const std::string back = cut.substr(dots + 3);
        EXPECT_EQ(caption.compare(0, front.size(), front), 0) << budget;
        EXPECT_EQ(caption.compare(caption.size() - back.size(), back.size(), back), 0) << budget;
        // No half pair at either side of the cut: each side shows as many "&" as it has pairs.
        for (const std::string* side : {&front, &back}) {
            std::size_t ampersands = 0;
            for (char ch : *side) ampersands += ch == '&';
            EXPECT_EQ(ampersands % 2, 0u) << budget << " " << *side;
        }
        // The front has the odd unit: it is as long as the back or one unit longer.
        EXPECT_GE(DrawnWidth(front), DrawnWidth(back)) << budget;
        EXPECT_LE(DrawnWidth(front), DrawnWidth(back) + 7) << budget;
        // One more shown character would not fit.
        EXPECT_GT(DrawnWidth(cut) + 7, budget) << budget;
    }
}

// Characters of several UTF-8 bytes (a lone surrogate's three-byte form among them),
// and an access key's "&" with such a character, are never split.
TEST(CutCaptionMiddle, Utf8CharactersStayWhole) {
    // Width: 7 per character as Utf8ToWide reads the text.
    const auto width = [](const std::string& text) {
        int shown = 0;
        for (std::size_t i = 0; i < text.size(); i += Utf8CharBytes(text, i)) ++shown;
        return 7 * shown;
    };
    const std::string characters[] = {"\xC3\xA9", "\xE6\x9D\xB1", "\xF0\x9F\x98\x80", "\xED\xA0\x80"};
    for (const std::string& character : characters) {
        std::string caption;
        for (int k = 0; k < 30; ++k) caption += character;
        const std::string cut = CutCaptionMiddle(caption, 7 * 11, width);
        // 11 shown: the ellipsis and 8 characters, 4 at each side.
        std::string four;
        for (int k = 0; k < 4; ++k) four += character;
        EXPECT_EQ(cut, four + "..." + four) << caption.size();
        EXPECT_EQ(Utf8ToWide(cut), Utf8ToWide(four) + L"..." + Utf8ToWide(four));
    }
    // An access key in another script keeps its "&".
    const std::string key = "&\xD0\x96";  // "&" and a Cyrillic letter
    const std::string cut = CutCaptionMiddle(key + std::string(40, 'a'), 7 * 11, width);
    EXPECT_EQ(cut.compare(0, key.size() + 3, key + "aaa"), 0) << cut;
}

}  // namespace

// Quoted pieces of input in error texts: short ones whole, long ones cut after whole
// characters and marked with "...".
#include "quotedinput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string A(std::size_t n) { return std::string(n, 'a'); }

TEST(QuotedInput, ShortTextsWhole) {
    for (const std::string& text :
         {std::string(), std::string("light red"), A(63), A(64), A(60) + "\xE2\x82\xAC"}) {
        EXPECT_EQ(QuotedInput(text), text) << text.size();
    }
}

TEST(QuotedInput, LongTextsCutAfterWholeCharacters) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {A(65), A(64) + "..."},
        {A(100000), A(64) + "..."},
        // Well-formed UTF-8 sequences count as one character and stay whole.
        {A(63) + "\xC3\xA9" + "b", A(63) + "\xC3\xA9..."},
        {A(63) + "\xE2\x82\xAC" + "xx", A(63) + "\xE2\x82\xAC..."},
        {A(63) + "\xF0\x9F\x98\x80" + "z", A(63) + "\xF0\x9F\x98\x80..."},
        {A(64) + "\xC3\xA9", A(64) + "..."},
        {std::string(65, '\xFC'), std::string(64, '\xFC') + "..."},
        // Bytes that are no well-formed sequence are characters of their own (as in a
        // single-byte ANSI code page): a lone lead, an overlong form, a cut surrogate.
        {A(63) + "\xE2\x82" + "z", A(63) + "\xE2..."},
        {A(62) + "\xC0\x80" + "z", A(62) + "\xC0\x80..."},
        {A(63) + "\xED\xA0" + "z", A(63) + "\xED..."},
        // A name's lone surrogate, held in its three-byte form, is one character as
        // Utf8ToWide reads it: never cut either.
        {A(63) + "\xED\xA0\x80" + "z", A(63) + "\xED\xA0\x80..."},
        // Where a lead meets a continuation byte they make one character.
        {std::string(40, '\xC3') + std::string(40, '\xA9'),
         std::string(40, '\xC3') + std::string(25, '\xA9') + "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedInput(c.text), c.quoted) << c.text.size();
    }
    EXPECT_EQ(QuotedInput("abcdef", 3), "abc...");
    EXPECT_EQ(QuotedInput("abc", 3), "abc");
}

TEST(QuotedPath, KeepsTheStartAndTheFileName) {
    const std::string start = "C:\\Users\\someone\\";                               // 17 characters
    const std::string name = "Pictures\\Banners\\red-banner-with-a-long-name.bmp";  // 48 characters
    struct Case {
        std::string path;
        std::string quoted;
    };
    const Case cases[] = {
        {"C:\\x.bmp", "C:\\x.bmp"},
        {A(64), A(64)},
        {start + A(200) + "\\" + name, "C:\\Users\\someone..." + name},
        // The cut keeps whole characters at both ends.
        {A(15) + "\xC3\xA9" + A(100) + "\xE2\x82\xAC" + A(47),
         A(15) + "\xC3\xA9..." + "\xE2\x82\xAC" + A(47)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedPath(c.path), c.quoted) << c.path;
    }
}

}  // namespace

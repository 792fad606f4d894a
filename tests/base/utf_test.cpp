// The conversions between UTF-8 and UTF-16 (natively and under Wine): well-formed text
// both ways, surrogates that are not part of a pair, ill-formed UTF-8, empty and long texts.
#include "utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// UTF-16 code units as a std::wstring, whatever the width of wchar_t.
std::wstring Units(std::initializer_list<std::uint32_t> units) {
    std::wstring text;
    for (const std::uint32_t unit : units) text += static_cast<wchar_t>(unit);
    return text;
}

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::string Hex(const std::wstring& units) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const wchar_t c : units) {
        const auto u = static_cast<std::uint32_t>(c);
        if (!text.empty()) text += ' ';
        for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(u >> shift) & 15];
    }
    return text;
}

struct WellFormed {
    const char* what;
    std::string utf8;
    std::wstring utf16;
};

// Each pair converts both ways, exactly.
const std::vector<WellFormed>& WellFormedCases() {
    static const std::vector<WellFormed> cases = {
        {"empty", "", Units({})},
        {"ASCII", "plain.txt", Units({'p', 'l', 'a', 'i', 'n', '.', 't', 'x', 't'})},
        {"zero inside", std::string("a\0b", 3), Units({'a', 0, 'b'})},
        {"Latin", "Caf\xC3\xA9", Units({'C', 'a', 'f', 0xE9})},
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", Units({0x41F, 0x440, 0x438})},
        {"Greek", "\xCE\x95\xCE\xBB", Units({0x395, 0x3BB})},
        {"CJK", "\xE6\x9D\xB1\xE4\xBA\xAC", Units({0x6771, 0x4EAC})},
        {"Hebrew", "\xD7\xA9\xD7\x9C", Units({0x5E9, 0x5DC})},
        {"emoji: a pair", "\xF0\x9F\x98\x80 smile", Units({0xD83D, 0xDE00, ' ', 's', 'm', 'i', 'l', 'e'})},
        {"U+0080, first of two bytes", "\xC2\x80", Units({0x80})},
        {"U+07FF, last of two bytes", "\xDF\xBF", Units({0x7FF})},
        {"U+0800, first of three bytes", "\xE0\xA0\x80", Units({0x800})},
        {"U+D7FF, below the surrogates", "\xED\x9F\xBF", Units({0xD7FF})},
        {"U+E000, above the surrogates", "\xEE\x80\x80", Units({0xE000})},
        {"U+FFFF, last of three bytes", "\xEF\xBF\xBF", Units({0xFFFF})},
        {"U+FEFF, byte order mark", "\xEF\xBB\xBF", Units({0xFEFF})},
        {"U+10000, first of four bytes", "\xF0\x90\x80\x80", Units({0xD800, 0xDC00})},
        {"U+10FFFF, last code point", "\xF4\x8F\xBF\xBF", Units({0xDBFF, 0xDFFF})},
    };
    return cases;
}

TEST(Utf, WellFormedTextConvertsBothWays) {
    for (const WellFormed& c : WellFormedCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Hex(Utf8ToWide(c.utf8)), Hex(c.utf16));
        EXPECT_EQ(Hex(WideToUtf8(c.utf16)), Hex(c.utf8));
        EXPECT_TRUE(IsUtf8(c.utf8));
    }
}

// A surrogate without its partner (a name the file system allows) gets the three bytes
// of its own value, and they convert back to the same unit: the name still opens.
TEST(Utf, LoneSurrogatesKeepTheirValue) {
    struct Case {
        const char* what;
        std::wstring utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {"lone high", Units({0xD800}), "\xED\xA0\x80"},
        {"lone low", Units({0xDFFF}), "\xED\xBF\xBF"},
        {"high at the end", Units({'a', 0xD83D}), "a\xED\xA0\xBD"},
        {"high before a letter", Units({0xD83D, 'x'}), "\xED\xA0\xBDx"},
        {"low before high: no pair", Units({0xDE00, 0xD83D}), "\xED\xB8\x80\xED\xA0\xBD"},
        {"two highs, then a low: the second pairs", Units({0xD83D, 0xD83D, 0xDE00}),
         "\xED\xA0\xBD\xF0\x9F\x98\x80"},
        {"low after a pair", Units({0xD83D, 0xDE00, 0xDE00}), "\xF0\x9F\x98\x80\xED\xB8\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Hex(WideToUtf8(c.utf16)), Hex(c.utf8));
        EXPECT_EQ(Hex(Utf8ToWide(c.utf8)), Hex(c.utf16));
        // Not UTF-8 in the strict sense: a list file holding this is not taken as UTF-8.
        EXPECT_FALSE(IsUtf8(c.utf8));
    }
    // Two three-byte halves in a row (as some encoders write a pair) make that pair.
    EXPECT_EQ(Hex(Utf8ToWide("\xED\xA0\xBD\xED\xB8\x80")), Hex(Units({0xD83D, 0xDE00})));
}

// A byte that starts no well-formed sequence becomes its own Western (1252) character;
// the rest of the text decodes as usual and nothing is dropped.
TEST(Utf, IllFormedBytesBecomeOneCharacterEach) {
    struct Case {
        const char* what;
        std::string utf8;
        std::wstring utf16;
    };
    const Case cases[] = {
        {"legacy Western text", "Caf\xE9 B\xFCro", Units({'C', 'a', 'f', 0xE9, ' ', 'B', 0xFC, 'r', 'o'})},
        {"euro sign byte", "\x80", Units({0x20AC})},
        {"bytes without a Western character", "\x81\x8D\x8F\x90\x9D", Units({0x81, 0x8D, 0x8F, 0x90, 0x9D})},
        {"quotes and dashes", "\x93x\x94\x96", Units({0x201C, 'x', 0x201D, 0x2013})},
        {"overlong zero", "\xC0\x80", Units({0xC0, 0x20AC})},
        {"overlong slash", "\xE0\x80\xAF", Units({0xE0, 0x20AC, 0xAF})},
        {"cut at the end", "ab\xE6\x9D", Units({'a', 'b', 0xE6, 0x9D})},
        {"cut before ASCII", "\xE2\x82(", Units({0xE2, 0x201A, '('})},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Units({0xF4, 0x90, 0x20AC, 0x20AC})},
        {"never in UTF-8", "\xF5\xFE\xFF", Units({0xF5, 0xFE, 0xFF})},
        {"stray continuation between letters", "a\xBFz", Units({'a', 0xBF, 'z'})},
        {"well-formed after ill-formed", "\xE9\xC3\xA9", Units({0xE9, 0xE9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(IsUtf8(c.utf8));
        EXPECT_EQ(Hex(Utf8ToWide(c.utf8)), Hex(c.utf16));
    }
}

TEST(Utf, EveryCodePointRoundTrips) {
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        std::wstring wide;
        if (cp >= 0x10000) {
            wide = Units({0xD800 + ((cp - 0x10000) >> 10), 0xDC00 + ((cp - 0x10000) & 0x3FF)});
        } else {
            wide = Units({cp});
        }
        const std::string utf8 = WideToUtf8(wide);
        ASSERT_EQ(utf8.size(), cp < 0x80 ? 1u : cp < 0x800 ? 2u : cp < 0x10000 ? 3u : 4u) << cp;
        ASSERT_EQ(Utf8ToWide(utf8), wide) << cp;
        ASSERT_EQ(IsUtf8(utf8), cp < 0xD800 || cp > 0xDFFF) << cp;
    }
}

TEST(Utf, LongTextsConvertWhole) {
    std::wstring wide;
    for (int i = 0; i < 50000; ++i) {
        wide += Units({'a', 0xE9, 0x6771, 0xD83D, 0xDE00});
        if (i % 1000 == 0) wide += Units({0xDC00});  // a lone low surrogate now and then
    }
    const std::string utf8 = WideToUtf8(wide);
    EXPECT_EQ(utf8.size(), 50000u * (1 + 2 + 3 + 4) + 50u * 3);
    EXPECT_EQ(Utf8ToWide(utf8), wide);

    std::string bytes(300000, '\xE9');  // a long run of legacy bytes
    EXPECT_EQ(Utf8ToWide(bytes), std::wstring(300000, static_cast<wchar_t>(0xE9)));
}

TEST(Utf, AsciiTest) {
    EXPECT_FALSE(HasNonAscii(""));
    EXPECT_FALSE(HasNonAscii("plain \x7F"));
    EXPECT_TRUE(HasNonAscii("Caf\xC3\xA9"));
    EXPECT_TRUE(HasNonAscii("\x80"));
}

// A cut never leaves the first half of a pair behind it.
TEST(Utf, CutKeepsPairsWhole) {
    struct Case {
        std::wstring text;
        std::size_t max;
        std::wstring cut;
    };
    const std::wstring smile = Units({0xD83D, 0xDE00});
    const Case cases[] = {
        {Units({}), 5, Units({})},
        {Units({'a', 'b', 'c'}), 0, Units({})},
        {Units({'a', 'b', 'c'}), 2, Units({'a', 'b'})},
        {Units({'a', 'b', 'c'}), 3, Units({'a', 'b', 'c'})},
        {Units({'a'}) + smile, 2, Units({'a'})},
        {Units({'a'}) + smile, 3, Units({'a'}) + smile},
        {smile + smile, 3, smile},
        {smile, 1, Units({})},
        {Units({'a', 0xD83D, 'b'}), 2, Units({'a', 0xD83D})},  // a lone high stays
        {Units({'a', 0xDE00, 0xDE00}), 2, Units({'a', 0xDE00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.text) + " to " + std::to_string(c.max));
        EXPECT_EQ(Hex(CutUtf16(c.text, c.max)), Hex(c.cut));
    }
}

// The bytes of one character, as Utf8ToWide reads them: texts split where characters
// start convert piece by piece to the same UTF-16 as whole.
TEST(Utf, CharacterBytes) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> lengths;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"ASCII", "ab", {1, 1}},
        {"two, three and four bytes", "\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80", {2, 3, 4}},
        {"a lone surrogate's form", "\xED\xA0\xBDx", {3, 1}},
        {"a cut sequence",
         "\xE6\x9D"
         "a",
         {1, 1, 1}},
        {"a stray continuation", "\x80\xBF", {1, 1}},
        {"Western text", "Caf\xE9", {1, 1, 1, 1}},
        {"overlong and beyond U+10FFFF", "\xC0\x80\xF4\x90\x80\x80", {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::size_t> lengths;
        std::wstring pieces;
        for (std::size_t pos = 0; pos < c.text.size(); pos += lengths.back()) {
            lengths.push_back(Utf8CharBytes(c.text, pos));
            pieces += Utf8ToWide(c.text.substr(pos, lengths.back()));
        }
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(Hex(pieces), Hex(Utf8ToWide(c.text)));
        EXPECT_EQ(Utf8CharBytes(c.text, c.text.size()), 0u);
    }
}

// Where wchar_t is wider than 16 bits an element above 0xFFFF is no UTF-16 unit.
TEST(Utf, ElementsAboveSixteenBitsAreReplaced) {
    if (sizeof(wchar_t) == 2) GTEST_SKIP() << "wchar_t holds 16 bits here";
    std::wstring wide;
    wide += static_cast<wchar_t>(0x1F600);
    EXPECT_EQ(Hex(WideToUtf8(wide)), "EF BF BD");
}

}  // namespace

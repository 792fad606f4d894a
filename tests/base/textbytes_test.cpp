// The shared text and byte rules, natively and under Wine.
#include "textbytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Runs through all 256 byte values, so bytes from 0x80 up, which are negative where char is
// signed, are asked for as well and must give -1. The three ranges do not overlap, so at most one
// of them replaces the -1: 'b' gives 11, 'G' stays at -1.
TEST(HexDigitValue, EveryByte) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        int expected = -1;
        if (c >= '0' && c <= '9') expected = b - '0';
        if (c >= 'A' && c <= 'F') expected = b - 'A' + 10;
        if (c >= 'a' && c <= 'f') expected = b - 'a' + 10;
        EXPECT_EQ(HexDigitValue(c), expected) << b;
    }
}

TEST(AppendHexByte, UpperCaseHighDigitFirst) {
    // The text starts out non-empty to show that the digits are appended and what was there is
    // kept. 0x0A and 0xA0 tell the order of the digits apart, and 0x00 must still give two of
    // them.
    std::string text = "/";
    for (int b : {0x00, 0x0A, 0xA0, 0x7F, 0xFF, 0x3C}) AppendHexByte(text, static_cast<std::uint8_t>(b));
    EXPECT_EQ(text, "/000AA07FFF3C");
    // Every byte comes back through the digit values.
    for (int b = 0; b < 256; ++b) {
        std::string pair;
        AppendHexByte(pair, static_cast<std::uint8_t>(b));
        ASSERT_EQ(pair.size(), 2u);
        // Worked for 0x3C: the pair is "3C", and 3 * 16 + 12 is 60 again.
        EXPECT_EQ(HexDigitValue(pair[0]) * 16 + HexDigitValue(pair[1]), b);
    }
}

TEST(AsciiLowerCase, OnlyAsciiCapitals) {
    EXPECT_EQ(AsciiLowerCase("LK"), "lk");
    EXPECT_EQ(AsciiLowerCase("App"), "app");
    EXPECT_EQ(AsciiLowerCase("\xC4pp"), "\xC4pp");  // a Latin-1 capital stays as it is
    EXPECT_EQ(AsciiLowerCase(""), "");
    EXPECT_EQ(AsciiLowerCase("@AZ[`az{"), "@az[`az{");  // the neighbours of the letters stay
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(AsciiLower(c), (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : c) << b;
    }
}

// One table serves both comparisons, the prefix test and the whole-text test. Only the case of
// ASCII letters may differ, and a row with the same text must also count as a prefix.
TEST(AsciiNoCase, PrefixAndSameText) {
    struct Case {
        const char* text;
        const char* other;
        bool prefix;
        bool same;
    };
    // The last two rows hold characters exactly 0x20 apart, as 'A' and 'a' are: 0xC4 and 0xE4, '['
    // and '{'. Folding by that bit alone, without checking for a letter first, would wrongly match
    // them.
    const Case cases[] = {
        {"pidl:1F50", "pidl:", true, false},
        {"PIDL:", "pidl:", true, true},
        {"Pidl:", "PIDL:", true, true},
        {"pidl", "pidl:", false, false},  // shorter than the prefix
        {"", "", true, true},
        {"x", "", true, false},
        {"", "sf:", false, false},
        {"clBtnFace", "CLBTNFACE", true, true},
        {"clRed ", "clRed", true, false},
        {"clRedd", "clRed", true, false},
        {" clRed", "clRed", false, false},
        {"\xC4x", "\xE4x", false, false},  // Latin-1 letters are not folded
        {"[a", "{a", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiStartsWithNoCase(c.text, c.other), c.prefix) << c.text << " / " << c.other;
        EXPECT_EQ(AsciiSameTextNoCase(c.text, c.other), c.same) << c.text << " / " << c.other;
    }
}

TEST(ReadHexDigits32, FromPositionToTheEnd) {
    struct Case {
        const char* text;
        // Where the digits begin. The caller steps over a prefix such as "0x" or "$" itself, and
        // everything from here to the end must be a digit.
        std::size_t pos;
        bool read;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"0x1F", 2, true, 0x1F},
        {"$ffffffff", 1, true, 0xFFFFFFFF},
        {"0000000000FF", 0, true, 0xFF},  // leading zeros are free
        {"100000000", 0, false, 0},       // 33 bits
        {"0x", 2, false, 0},              // no digit
        {"0x", 5, false, 0},              // past the end
        {"12G", 0, false, 0},
        {"12 ", 0, false, 0},
        {"-1", 0, false, 0},
    };
    for (const Case& c : cases) {
        // A refused read must leave the caller's value alone. No row expects this start value, so
        // a read that reports success without storing anything fails too.
        std::uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(ReadHexDigits32(c.text, c.pos, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 0xDEADBEEF) << c.text;
    }
}

TEST(ReadDecimalDigits32, UpToTheLimit) {
    struct Case {
        const char* text;
        // The largest value accepted, itself included: with 10 as the limit "11" is refused, and
        // with 0 "0" is still read.
        std::uint32_t limit;
        bool read;
        std::uint32_t value;
    };
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in 32 bits, which is below the limit;
    // the overflow has to be noticed while the digits are added up.
    const Case cases[] = {
        {"0", 0, true, 0},
        {"2147483647", 2147483647, true, 2147483647},
        {"2147483648", 2147483647, false, 0},
        {"2147483648", 2147483648u, true, 2147483648u},
        {"4294967295", 4294967295u, true, 4294967295u},
        {"4294967296", 4294967295u, false, 0},
        {"99999999999999999999", 4294967295u, false, 0},
        {"000000000000042", 42, true, 42},
        {"", 10, false, 0},
        {"+1", 10, false, 0},
        {"1a", 10, false, 0},
        {"11", 10, false, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t value = 7;
        EXPECT_EQ(ReadDecimalDigits32(c.text, 0, c.limit, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 7u) << c.text;
    }
}

// Both forms of the sign rule side by side: where they differ is a sign before a
// hexadecimal prefix.
TEST(ReadInteger32, Table) {
    // Also the value handed in before each read, so one comparison covers a refused text leaving
    // it unchanged. No row may therefore use 12345 as a real result.
    constexpr int kNone = 12345;  // stands for "no number"
    struct Case {
        const char* text;
        std::int64_t refused;  // HexSign::Refused
        std::int64_t allowed;  // HexSign::Allowed
    };
    // Decimal numbers must fit the signed range, so 2147483648 is refused while -2147483648 is
    // read. Hexadecimal digits fill all 32 bits as a pattern: $FFFFFFFF is -1. An allowed minus
    // then negates that pattern, so -$FFFFFFFF is 1, and -$80000000 wraps round to INT32_MIN
    // itself.
    const Case cases[] = {
        {"0", 0, 0},
        {"21", 21, 21},
        {"+21", 21, 21},
        {"-3", -3, -3},
        {"  7", 7, 7},
        {"\t 7", 7, 7},
        {"0012", 12, 12},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"2147483648", kNone, kNone},
        {"+2147483648", kNone, kNone},
        {"-2147483649", kNone, kNone},
        {"99999999999999999999", kNone, kNone},
        {"$10", 16, 16},
        {"x10", 16, 16},
        {"X10", 16, 16},
        {"0x10", 16, 16},
        {"0X1f", 31, 31},
        {" \t0x10", 16, 16},
        {"$FFFFFFFF", -1, -1},
        {"$80000000", INT32_MIN, INT32_MIN},
        {"$00000000FF", 0xFF, 0xFF},
        {"$100000000", kNone, kNone},
        {"-$10", kNone, -16},
        {"+$10", kNone, 16},
        {"-0x10", kNone, -16},
        {"+0x10", kNone, 16},
        {"-x1", kNone, -1},
        {"-$FFFFFFFF", kNone, 1},
        {"-$80000000", kNone, INT32_MIN},
        // Never a number.
        {"", kNone, kNone},
        {" ", kNone, kNone},
        {"+", kNone, kNone},
        {"-", kNone, kNone},
        {"$", kNone, kNone},
        {"x", kNone, kNone},
        {"0x", kNone, kNone},
        {"-$", kNone, kNone},
        {"--1", kNone, kNone},
        {"+-1", kNone, kNone},
        {"- 1", kNone, kNone},
        {"12a", kNone, kNone},
        {"7 ", kNone, kNone},
        {"1 2", kNone, kNone},
        {"1.5", kNone, kNone},
        {"1e3", kNone, kNone},
        {"0x10g", kNone, kNone},
        {"0x 10", kNone, kNone},
        {"0x-10", kNone, kNone},
        {"$ 10", kNone, kNone},
        {"$-1", kNone, kNone},
        {"#FF", kNone, kNone},
        {"0b101", kNone, kNone},
        {"\n1", kNone, kNone},  // only blanks and tabs lead
    };
    for (const Case& c : cases) {
        // Each text is read under both rules, starting from a fresh value each time, so the result
        // of one rule cannot hide a failure of the other.
        for (HexSign rule : {HexSign::Refused, HexSign::Allowed}) {
            const std::int64_t expected = rule == HexSign::Refused ? c.refused : c.allowed;
            std::int32_t value = kNone;
            const bool read = ReadInteger32(c.text, rule, value);
            EXPECT_EQ(read, expected != kNone) << "'" << c.text << "' " << (rule == HexSign::Allowed);
            EXPECT_EQ(value, expected) << "'" << c.text << "' " << (rule == HexSign::Allowed);
        }
    }
}

TEST(LittleEndian, ReadsAndWrites) {
    // The lowest byte comes first: 0x11, 0x22 reads as 0x11 + 0x22 * 256 = 0x2211. The bytes from
    // 0x80 up show that nothing is sign-extended on the way.
    const std::uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44, 0xFF, 0xFE, 0x80};
    EXPECT_EQ(ReadLe16(bytes), 0x2211u);
    EXPECT_EQ(ReadLe16(bytes + 4), 0xFEFFu);
    EXPECT_EQ(ReadLe16(bytes + 1), 0x3322u);  // no alignment needed
    EXPECT_EQ(ReadLe24(bytes), 0x332211u);
    EXPECT_EQ(ReadLe24(bytes + 4), 0x80FEFFu);
    EXPECT_EQ(ReadLe32(bytes), 0x44332211u);
    EXPECT_EQ(ReadLe32(bytes + 3), 0x80FEFF44u);  // the top bit stays unsigned

    // One byte longer than a 16-bit write needs; the third shows whether the write runs over.
    std::uint8_t out[3] = {0xAA, 0xAA, 0xAA};
    WriteLe16(out, 0xFE01);
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[1], 0xFE);
    EXPECT_EQ(out[2], 0xAA);  // nothing beyond the two bytes
    // 255 and 256 lie on either side of the carry into the second byte, and 65535 fills both.
    for (std::uint32_t v : {0u, 1u, 255u, 256u, 0x1234u, 65535u}) {
        WriteLe16(out, static_cast<std::uint16_t>(v));
        EXPECT_EQ(ReadLe16(out), v);
    }
    static constexpr std::uint8_t kWord[] = {0x11, 0x22};
    // Checked when the test is compiled: if ReadLe16 stops being constexpr, the build breaks
    // rather than a test failing.
    static_assert(ReadLe16(kWord) == 0x2211, "usable in constant expressions");
}

}  // namespace

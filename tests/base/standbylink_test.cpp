// The switch that starts larkspin in standby and the data block that hands it a
// parameter text: what is accepted, and that anything else is refused.
#include "standbylink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The list runs up to the largest 32-bit value, which a signed conversion in either direction
// would spoil.
TEST(StandbySwitch, ReadsBackItsOwnProcessIds) {
    for (const std::uint32_t id : {1u, 4u, 1234u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        std::uint32_t read = 0;
        ASSERT_TRUE(ParseStandbySwitch(StandbySwitch(id), read)) << id;
        EXPECT_EQ(read, id);
    }
}

// Each refusal must also leave the output alone, so id starts at 77, a value that none of the
// texts spells.
TEST(StandbySwitch, AnythingElseIsAnOrdinaryArgument) {
    const char* const cases[] = {
        "",
        "--standby=",
        "--standby=0",            // no process has id 0
        "--standby=4294967296",   // beyond 32 bits
        "--standby=00000000001",  // eleven digits
        "--standby=-5",
        "--standby=+5",
        "--standby= 5",
        "--standby=5 ",
        "--standby=5x",
        "--standby=0x10",
        "--Standby=5",  // the switch is written one way only
        "--standby",
        "-standby=5",
        "C:\\--standby=5",
        "pidl:--standby=5",
    };
    for (const char* text : cases) {
        std::uint32_t id = 77;
        EXPECT_FALSE(ParseStandbySwitch(text, id)) << text;
        EXPECT_EQ(id, 77u) << text;
    }
    // Ten digits are the longest form accepted, as many as 4294967295 has, and leading zeros count
    // towards them.
    std::uint32_t id = 0;
    EXPECT_TRUE(ParseStandbySwitch("--standby=0000000009", id));  // ten digits with zeros
    EXPECT_EQ(id, 9u);
}

TEST(StandbyData, RoundTripsParameterTexts) {
    // The last text is exactly at the limit, since each 'a' takes one UTF-16 unit.
    const std::string texts[] = {
        "",
        "pidl:14001F50E04FD020EA3A6910A2D808002B30309D",
        "\"Z:\\tmp\\my folder\"",
        u8"C:\\Gr\u00FC\u00DFe\\\u65E5\u672C\\\U0001F600",
        "\xED\xA0\x80",  // a lone surrogate, as a file name may hold one
        std::string(kStandbyMaxUnits, 'a'),
    };
    for (const std::string& text : texts) {
        std::string bytes;
        ASSERT_TRUE(EncodeStandbyData(text, bytes)) << text.size();
        // Starting from "old" proves that decoding replaces the text, which matters most for the
        // empty one.
        std::string back = "old";
        ASSERT_TRUE(DecodeStandbyData(bytes.data(), bytes.size(), back)) << text.size();
        EXPECT_EQ(back, text);
    }
}

TEST(StandbyData, IsUtf16LittleEndianWithoutTerminator) {
    std::string bytes;
    ASSERT_TRUE(EncodeStandbyData(u8"a\u00FC\U0001F600", bytes));
    // U+1F600 becomes a surrogate pair: less 0x10000 it is 0xF600, whose upper bits give 0xD83D
    // and lower ten bits 0xDE00, each stored low byte first. The length 8 is spelled out because
    // the literal holds zero bytes.
    EXPECT_EQ(bytes, std::string("a\0\xFC\0\x3D\xD8\x00\xDE", 8));
}

TEST(StandbyData, RefusesWhatNoCommandLineCarries) {
    std::string bytes;
    EXPECT_FALSE(EncodeStandbyData(std::string(kStandbyMaxUnits + 1, 'a'), bytes));
    // The length 3 keeps the inner zero in the string; without it the constructor would stop after
    // "a" and the text would be accepted.
    EXPECT_FALSE(EncodeStandbyData(std::string("a\0b", 3), bytes));

    struct Case {
        const char* what;
        std::string data;
    };
    // Each case breaks one rule only. The last has an even number of bytes and no zero unit, so
    // nothing but its count can get it refused.
    const Case cases[] = {
        {"odd length", std::string("a\0b", 3)},
        {"zero code unit inside", std::string("a\0\0\0b\0", 6)},
        {"zero code unit at the end", std::string("a\0\0\0", 4)},
        {"one code unit too many", std::string((kStandbyMaxUnits + 1) * 2, 'a')},
    };
    for (const Case& c : cases) {
        std::string text = "kept";
        EXPECT_FALSE(DecodeStandbyData(c.data.data(), c.data.size(), text)) << c.what;
        EXPECT_EQ(text, "kept") << c.what;
    }
    std::string text = "kept";
    // A null pointer is refused only when bytes are claimed behind it; with size 0 it stands for
    // the empty text and still overwrites "kept".
    EXPECT_FALSE(DecodeStandbyData(nullptr, 2, text));
    EXPECT_TRUE(DecodeStandbyData(nullptr, 0, text));
    EXPECT_EQ(text, "");
}

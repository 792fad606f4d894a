// The list file's platform-free rules (natively and under Wine): which encoding its
// bytes are read in (all at once or piece by piece), the text of a UTF-8 file, and the
// section names and values as the wide profile function hands them back.
#include "listtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::wstring Units(std::initializer_list<std::uint32_t> units) {
    std::wstring text;
    for (const std::uint32_t unit : units) text += static_cast<wchar_t>(unit);
    return text;
}

std::wstring Ascii(const std::string& text) { return std::wstring(text.begin(), text.end()); }

const char* Name(TListEncoding encoding) {
    switch (encoding) {
        case TListEncoding::CodePage:
            return "code page";
        case TListEncoding::Utf8:
            return "UTF-8";
        case TListEncoding::Utf8Bom:
            return "UTF-8 with BOM";
        case TListEncoding::Utf16Le:
            return "UTF-16 LE";
    }
    return "?";
}

struct EncodingCase {
    const char* what;
    std::string bytes;
    TListEncoding encoding;
};

const std::vector<EncodingCase>& EncodingCases() {
    static const std::vector<EncodingCase> cases = {
        {"empty file", "", TListEncoding::CodePage},
        {"ASCII", "[a]\r\nHint=plain\r\n", TListEncoding::CodePage},
        {"UTF-16 LE mark", std::string("\xFF\xFE[\0a\0]\0", 8), TListEncoding::Utf16Le},
        {"UTF-16 LE mark alone", "\xFF\xFE", TListEncoding::Utf16Le},
        {"UTF-8 mark, ASCII after it", "\xEF\xBB\xBF[a]\r\n", TListEncoding::Utf8Bom},
        {"UTF-8 mark, ill-formed after it", "\xEF\xBB\xBF[B\xFCro]\r\n", TListEncoding::Utf8Bom},
        {"UTF-8 without mark", "[B\xC3\xBCro]\r\nHint=\xE6\x9D\xB1\r\n", TListEncoding::Utf8},
        {"code page letters",
         "[B\xFCro]\r\nHint=Gr\xFC\xDF"
         "e\r\n",
         TListEncoding::CodePage},
        {"code page letters after UTF-8 ones", "Hint=\xC3\xBC \xFC\r\n", TListEncoding::CodePage},
        {"UTF-8 cut at the end", "Hint=\xE6\x9D", TListEncoding::CodePage},
        {"surrogate sequence", "Hint=\xED\xA0\x80\r\n", TListEncoding::CodePage},
        {"half a UTF-8 mark", "\xEF\xBB[a]\r\n", TListEncoding::CodePage},
        {"UTF-16 BE mark: left to the system", "\xFE\xFF\0[", TListEncoding::CodePage},
        // Legacy text that happens to be well-formed UTF-8 is taken for UTF-8.
        {"code page text that is UTF-8", "Hint=\xC3\xBC\r\n", TListEncoding::Utf8},
        {"four-byte character", "Hint=\xF0\x9F\x98\x80!", TListEncoding::Utf8},
        {"overlong across a cut", "Hint=\xE0\x80\x80", TListEncoding::CodePage},
        {"continuation bytes alone", "Hint=\x80\x80\x80\x80", TListEncoding::CodePage},
        {"a lead byte UTF-8 never has", "Hint=\xF8\x88\x80\x80\x80", TListEncoding::CodePage},
    };
    return cases;
}

TEST(ListEncoding, DecidedFromTheBytes) {
    for (const EncodingCase& c : EncodingCases()) {
        EXPECT_EQ(Name(DetectListEncoding(c.bytes)), std::string(Name(c.encoding))) << c.what;
    }
    EXPECT_FALSE(ReadsInMemory(TListEncoding::CodePage));
    EXPECT_FALSE(ReadsInMemory(TListEncoding::Utf16Le));
    EXPECT_TRUE(ReadsInMemory(TListEncoding::Utf8));
    EXPECT_TRUE(ReadsInMemory(TListEncoding::Utf8Bom));
}

// A file looked through piece by piece, cut anywhere (inside a mark, inside a character),
// is decided as the whole of it is; Decided only once nothing further can change that.
TEST(ListEncoding, DecidedPieceByPiece) {
    for (const EncodingCase& c : EncodingCases()) {
        for (std::size_t pieceSize = 1; pieceSize <= c.bytes.size(); ++pieceSize) {
            TListEncodingScan scan;
            for (std::size_t pos = 0; pos < c.bytes.size(); pos += pieceSize) {
                scan.Add(c.bytes.data() + pos, std::min(pieceSize, c.bytes.size() - pos));
                if (scan.Decided()) {
                    // Whatever follows, the answer stays.
                    TListEncodingScan more = scan;
                    more.Add("\xC3\xBC", 2);
                    EXPECT_EQ(Name(more.Encoding()), std::string(Name(scan.Encoding()))) << c.what;
                }
            }
            EXPECT_EQ(Name(scan.Encoding()), std::string(Name(c.encoding)))
                << c.what << ", pieces of " << pieceSize;
        }
    }
    // Not decided while ASCII, or UTF-8 so far, might still turn out either way.
    TListEncodingScan scan;
    scan.Add("[a]\r\nHint=B\xC3\xBC", 13);
    EXPECT_FALSE(scan.Decided());
    EXPECT_EQ(scan.Encoding(), TListEncoding::Utf8);
    scan.Add("ro \xFC", 4);
    EXPECT_TRUE(scan.Decided());
    EXPECT_EQ(scan.Encoding(), TListEncoding::CodePage);
}

TEST(ListEncoding, TextOfAUtf8List) {
    EXPECT_EQ(TextOfUtf8List(""), L"");
    EXPECT_EQ(TextOfUtf8List("\xEF\xBB\xBF"), L"");
    const std::wstring expected = Units({'[', 0xFC, ']', '\r', '\n', '=', 0xD83D, 0xDE00});
    EXPECT_EQ(TextOfUtf8List("[\xC3\xBC]\r\n=\xF0\x9F\x98\x80"), expected);
    EXPECT_EQ(TextOfUtf8List("\xEF\xBB\xBF[\xC3\xBC]\r\n=\xF0\x9F\x98\x80"), expected);
    // Only the first mark is the file's; a second one is text.
    EXPECT_EQ(TextOfUtf8List("\xEF\xBB\xBF\xEF\xBB\xBF"), Units({0xFEFF}));
    // After a mark, a stray byte becomes its Western character.
    EXPECT_EQ(TextOfUtf8List("\xEF\xBB\xBF"
                             "B\xFCro"),
              Units({'B', 0xFC, 'r', 'o'}));
}

TEST(ListSectionNames, AsTheWideFunctionHandsThemBack) {
    struct Case {
        const char* what;
        std::wstring data;
        std::size_t length;
        std::vector<std::string> names;
    };
    const std::wstring two = Units({'a', 0, 0x6771, 0x4EAC, 0, 0});
    const Case cases[] = {
        {"none", Units({0}), 0, {}},
        {"two, ended", two, 5, {"a", "\xE6\x9D\xB1\xE4\xBA\xAC"}},
        {"length short of the last zero", two, 4, {"a"}},
        {"an empty name ends the list", Units({'a', 0, 0, 'b', 0}), 5, {"a"}},
        {"emoji name", Units({0xD83D, 0xDE00, 0}), 3, {"\xF0\x9F\x98\x80"}},
        {"cut inside a pair", Units({'a', 0, 0xD83D}), 3, {"a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SectionNamesAsRead(c.data.data(), c.length), c.names) << c.what;
    }
}

TEST(ListValue, AsTheWideFunctionHandsItBack) {
    struct Case {
        const char* what;
        std::wstring data;
        std::size_t length;
        std::size_t bufferChars;
        std::string value;
    };
    const Case cases[] = {
        {"empty", Units({0}), 0, 8, ""},
        {"short", Ascii("abc"), 3, 8, "abc"},
        {"a reported length beyond the buffer", Ascii("abcdefgh"), 9, 8, "abcdefg"},
        {"filled, ending inside a pair", Units({'a', 'b', 0xD83D}), 3, 4, "ab"},
        {"filled, a whole pair", Units({'a', 0xD83D, 0xDE00}), 3, 4, "a\xF0\x9F\x98\x80"},
        {"not filled, a lone high stays", Units({'a', 0xD83D}), 2, 8, "a\xED\xA0\xBD"},
        {"no room at all", Units({'a'}), 1, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueAsRead(c.data.data(), c.length, c.bufferChars), c.value) << c.what;
    }
}

}  // namespace

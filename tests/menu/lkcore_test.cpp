// larkspin's text rules without Windows: ampersands, the command line, the Hint index.
#include "lkcore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every ampersand is doubled on its own, whatever stands beside it, so the pair in "Tom&&Jerry"
// becomes four. In a Windows menu caption a single "&" marks the access key and "&&" shows one
// ampersand.
TEST(DoubleAmpersands, Table) {
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"A & B", "A && B"},
        {"Tom&&Jerry", "Tom&&&&Jerry"},
        {"&", "&&"},
        {"&lead and trail&", "&&lead and trail&&"},
        {"a&b&c", "a&&b&&c"},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleAmpersands(c.name), c.caption) << c.name;
}

// Runs of blanks yield no empty arguments; only a quoted pair does. Quotes are dropped and join
// what touches them, and a backslash before a quote does not escape it, unlike in the C runtime's
// rules.
TEST(SplitCommandLine, Table) {
    using Args = std::vector<std::string>;
    const struct {
        const char* line;
        // Compared whole, so the number and order of arguments count too; an empty line must give
        // no argument at all, not one empty string.
        Args args;
    } cases[] = {
        {"", Args{}},
        {"larkspin.exe", Args{"larkspin.exe"}},
        {"\"C:\\Program Files\\larkspin.exe\" pidl:14/00",
         Args{"C:\\Program Files\\larkspin.exe", "pidl:14/00"}},
        {"l.exe \"C:\\My Folder\\\" second",
         Args{"l.exe", "C:\\My Folder\\", "second"}},  // "\" stays a path end
        {"l.exe   C:\\a\\b  ", Args{"l.exe", "C:\\a\\b"}},
        {"l.exe C:\\My Folder", Args{"l.exe", "C:\\My", "Folder"}},  // blanks split unquoted paths
        {"l.exe a\"b c\"d", Args{"l.exe", "ab cd"}},                 // quotes inside an argument
        {"l.exe \"\"", Args{"l.exe", ""}},                           // an empty quoted argument
        {"l.exe\tsf:link.lnk", Args{"l.exe", "sf:link.lnk"}},
        // The command line in UTF-8: only ASCII blanks and quotes count, as before.
        {"l.exe C:\\data\\\u6771\u4eac", Args{"l.exe", "C:\\data\\\u6771\u4eac"}},
        {"l.exe \"C:\\Caf\u00e9 r\u00e9sum\u00e9\" x", Args{"l.exe", "C:\\Caf\u00e9 r\u00e9sum\u00e9", "x"}},
        {"l.exe sf:\U0001F600\u00a0\u3000.lnk",
         Args{"l.exe", "sf:\U0001F600\u00a0\u3000.lnk"}},  // no ASCII blank
        {"l.exe \u05e9\u05dc\u05d5\u05dd \u041f", Args{"l.exe", "\u05e9\u05dc\u05d5\u05dd", "\u041f"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

// Only plain digits up to the largest 32-bit int pass. 99999999999 cut to 32 bits would be
// 1215752191, a plausible index, so overflow must be detected rather than wrapped.
TEST(ParseRecordIndex, Table) {
    const struct {
        const char* hint;
        bool ok;
        int index;
    } cases[] = {
        {"0", true, 0},
        {"1", true, 1},
        {"12345", true, 12345},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {"1a", false, 0},
        {" 1", false, 0},
        {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -7, so a call that reports success without storing an index fails below.
        int index = -7;
        EXPECT_EQ(ParseRecordIndex(c.hint, index), c.ok) << c.hint;
        // Rejected rows leave the index unchecked; their 0 is only filler.
        if (c.ok) {
            EXPECT_EQ(index, c.index) << c.hint;
        }
    }
}

}  // namespace

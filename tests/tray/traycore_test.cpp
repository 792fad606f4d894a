#include <gtest/gtest.h>

#include <string>

#include "traycore.h"
#include "traytip.h"

TEST(ReadListInteger, Forms) {
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"", 0}, {"0", 0}, {"21", 21}, {"+21", 21}, {"-3", -3}, {"  7", 7}, {"\t7", 7},
        {"0x10", 16}, {"0X1f", 31}, {"$10", 16}, {"x10", 16}, {"X10", 16}, {"-$10", -16},
        {" 0x10", 16}, {"0xFFFFFFFF", -1}, {"$80000000", INT32_MIN},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        // Anything else gives 0.
        {"abc", 0}, {"0x", 0}, {"$", 0}, {"x", 0}, {"-", 0}, {"+", 0}, {"12a", 0}, {"7 ", 0},
        {"1.5", 0}, {"0x10g", 0}, {"0x 10", 0}, {"0x-10", 0}, {"$ 10", 0}, {"--1", 0},
        {"2147483648", 0}, {"-2147483649", 0}, {"0x100000000", 0}, {"99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadListInteger(c.text), c.value) << "text: '" << c.text << "'";
}

TEST(SplitSectionNames, Block) {
    const char block[] = "Desktop\0Computer\0Old\0\0";
    EXPECT_EQ(SplitSectionNames(block, 21), (TStringArray{"Desktop", "Computer", "Old"}));
    EXPECT_EQ(SplitSectionNames(block, 0), TStringArray{});
    EXPECT_EQ(SplitSectionNames("\0\0", 0), TStringArray{});
    // A name whose end lies beyond the reported length did not fit: not seen.
    EXPECT_EQ(SplitSectionNames(block, 19), (TStringArray{"Desktop", "Computer"}));
    EXPECT_EQ(SplitSectionNames(block, 17), (TStringArray{"Desktop", "Computer"}));
    // The bytes after the reported length are never read, whatever they hold.
    const std::string noEnd(32, 'a');
    EXPECT_EQ(SplitSectionNames(noEnd.data(), 10), TStringArray{});
}

TEST(TrayTipText, BeforeBarAndCut) {
    EXPECT_EQ(TrayTipText("Computer|all drives"), "Computer");
    EXPECT_EQ(TrayTipText("a|b|c"), "a");
    EXPECT_EQ(TrayTipText("|x"), "");
    EXPECT_EQ(TrayTipText(""), "");
    EXPECT_EQ(TrayTipText(std::string(63, 'h')), std::string(63, 'h'));
    EXPECT_EQ(TrayTipText(std::string(100, 'h')), std::string(63, 'h'));
    EXPECT_EQ(TrayTipText(std::string(70, 'h') + "|x"), std::string(63, 'h'));
}

TEST(QuoteArgument, Table) {
    struct Case { const char* text; const char* quoted; };
    const Case cases[] = {
        {"C:\\Windows", "C:\\Windows"},
        {"C:\\", "C:\\"},
        {"", ""},
        {"C:\\Program Files", "\"C:\\Program Files\""},
        {"C:\\Program Files\\", "\"C:\\Program Files\\\""},
        {"\\\\server\\my share", "\"\\\\server\\my share\""},
        {"a\tb", "\"a\tb\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteArgument(c.text), c.quoted) << "text: " << c.text;
}

TEST(MakeTrayRecord, CommandLines) {
    struct Case {
        const char* path; const char* parameter; int kind; bool prefix;
        const char* file; const char* parameters;
    };
    const char* folder = "C:\\tools\\";
    const Case cases[] = {
        // Identifier list: "pidl:" in lower case, payload as written.
        {"", "1F50E04FD020EA3A6910A2D808002B30309D", kEntryFolderMenu, true,
         "C:\\tools\\larkspin.exe", "pidl:1F50E04FD020EA3A6910A2D808002B30309D"},
        {"", "", kEntryFolderMenu, true, "C:\\tools\\larkspin.exe", "pidl:"},
        // A path goes on without a prefix, in quotes when it holds blanks.
        {"", "C:\\windows", kEntryFolderMenu, false, "C:\\tools\\larkspin.exe", "C:\\windows"},
        {"", "C:\\My Files", kEntryFolderMenu, false, "C:\\tools\\larkspin.exe", "\"C:\\My Files\""},
        // The program path of a folder menu is not used.
        {"C:\\x.exe", "C:\\", kEntryFolderMenu, false, "C:\\tools\\larkspin.exe", "C:\\"},
        // Programs: path as found, parameter untouched (blanks and all).
        {"C:\\windows\\notepad.exe", "C:\\a b.txt", kEntryProgram, false,
         "C:\\windows\\notepad.exe", "C:\\a b.txt"},
        {"C:\\windows\\notepad.exe", "", kEntryProgram, false, "C:\\windows\\notepad.exe", ""},
    };
    for (const Case& c : cases) {
        const TTrayRecord r = MakeTrayRecord(folder, c.path, c.parameter, c.kind, c.prefix);
        EXPECT_EQ(r.ProgramFile, c.file) << c.parameter;
        EXPECT_EQ(r.Parameters, c.parameters) << c.parameter;
    }
}

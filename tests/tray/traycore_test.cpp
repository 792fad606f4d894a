#include "traycore.h"

#include <gtest/gtest.h>

#include <string>

#include "traytip.h"

TEST(ReadListInteger, Forms) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"", 0},
        {"0", 0},
        {"21", 21},
        {"+21", 21},
        {"-3", -3},
        {"  7", 7},
        {"\t7", 7},
        {"0x10", 16},
        {"0X1f", 31},
        {"$10", 16},
        {"x10", 16},
        {"X10", 16},
        {"-$10", -16},
        {" 0x10", 16},
        {"0xFFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        // Anything else gives 0.
        {"abc", 0},
        {"0x", 0},
        {"$", 0},
        {"x", 0},
        {"-", 0},
        {"+", 0},
        {"12a", 0},
        {"7 ", 0},
        {"1.5", 0},
        {"0x10g", 0},
        {"0x 10", 0},
        {"0x-10", 0},
        {"$ 10", 0},
        {"--1", 0},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"0x100000000", 0},
        {"99999999999999999999", 0},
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

// The tip is the UTF-16 text that the notification area gets.
TEST(TrayTipText, BeforeBarAndCut) {
    EXPECT_EQ(TrayTipText("Computer|all drives"), L"Computer");
    EXPECT_EQ(TrayTipText("a|b|c"), L"a");
    EXPECT_EQ(TrayTipText("|x"), L"");
    EXPECT_EQ(TrayTipText(""), L"");
    EXPECT_EQ(TrayTipText(std::string(63, 'h')), std::wstring(63, L'h'));
    EXPECT_EQ(TrayTipText(std::string(100, 'h')), std::wstring(63, L'h'));
    EXPECT_EQ(TrayTipText(std::string(70, 'h') + "|x"), std::wstring(63, L'h'));
}

// A hint in any script is cut after 63 UTF-16 units, never inside a character.
TEST(TrayTipText, CutsCharactersNotBytes) {
    const std::wstring pair{0xD83D, 0xDE00};  // U+1F600 in UTF-16
    std::string cyrillic;
    for (int i = 0; i < 70; ++i) cyrillic += "\u0436";
    const struct {
        std::string hint;
        std::wstring tip;
    } cases[] = {
        {"Gr\u00fc\u00dfe aus dem B\u00fcro|mehr", L"Gr\u00fc\u00dfe aus dem B\u00fcro"},
        {"\u6771\u4eac \u041f\u0440\u0438\u0432\u0435\u0442|x",
         L"\u6771\u4eac \u041f\u0440\u0438\u0432\u0435\u0442"},
        {cyrillic, std::wstring(63, L'\u0436')},                                // 140 bytes, 70 units
        {std::string(61, 'a') + "\U0001F600b", std::wstring(61, L'a') + pair},  // the pair ends at 63
        {std::string(62, 'a') + "\U0001F600b", std::wstring(62, L'a')},         // never half of it
        {"Gr\xFC\xDF", L"Gr\u00fc\u00df"},  // bytes outside UTF-8: their Western letters
    };
    for (const auto& c : cases) EXPECT_EQ(TrayTipText(c.hint), c.tip) << c.hint;
}

TEST(QuoteArgument, Table) {
    struct Case {
        const char* text;
        const char* quoted;
    };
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
        TEntryKind kind;
        const char* target;
        const char* parameter;
        const char* file;
        const char* parameters;
    };
    const char* folder = "C:\\tools\\";
    const Case cases[] = {
        // Identifier list: the designator as the reader handed it on, payload as written.
        {TEntryKind::FolderMenu, "pidl:1F50E04FD020EA3A6910A2D808002B30309D", "", "C:\\tools\\larkspin.exe",
         "pidl:1F50E04FD020EA3A6910A2D808002B30309D"},
        {TEntryKind::FolderMenu, "pidl:", "", "C:\\tools\\larkspin.exe", "pidl:"},
        // A payload with blanks goes as written, unquoted.
        {TEntryKind::FolderMenu, "pidl:14 00", "", "C:\\tools\\larkspin.exe", "pidl:14 00"},
        // A path goes on without a prefix, in quotes when it holds blanks.
        {TEntryKind::FolderMenu, "C:\\windows", "", "C:\\tools\\larkspin.exe", "C:\\windows"},
        {TEntryKind::FolderMenu, "C:\\My Files", "", "C:\\tools\\larkspin.exe", "\"C:\\My Files\""},
        {TEntryKind::FolderMenu, "C:\\My pidl:x", "", "C:\\tools\\larkspin.exe", "\"C:\\My pidl:x\""},
        // Known and class folders and paths with variables go as written, in quotes when
        // they hold blanks.
        {TEntryKind::FolderMenu, "shell:Personal", "", "C:\\tools\\larkspin.exe", "shell:Personal"},
        {TEntryKind::FolderMenu, "shell:My Music", "", "C:\\tools\\larkspin.exe", "\"shell:My Music\""},
        {TEntryKind::FolderMenu, "Shell:Personal\\a b", "", "C:\\tools\\larkspin.exe",
         "\"Shell:Personal\\a b\""},
        {TEntryKind::FolderMenu, "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\C:\\My Files", "",
         "C:\\tools\\larkspin.exe", "\"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\C:\\My Files\""},
        {TEntryKind::FolderMenu, "%USERPROFILE%\\Desktop", "", "C:\\tools\\larkspin.exe",
         "%USERPROFILE%\\Desktop"},
        {TEntryKind::FolderMenu, "%USERPROFILE%\\My Folder", "", "C:\\tools\\larkspin.exe",
         "\"%USERPROFILE%\\My Folder\""},
        // The parameter of a folder menu is not used.
        {TEntryKind::FolderMenu, "C:\\", "x", "C:\\tools\\larkspin.exe", "C:\\"},
        // Programs: path as found, parameter untouched (blanks and all).
        {TEntryKind::Program, "C:\\windows\\notepad.exe", "C:\\a b.txt", "C:\\windows\\notepad.exe",
         "C:\\a b.txt"},
        {TEntryKind::Program, "C:\\windows\\notepad.exe", "", "C:\\windows\\notepad.exe", ""},
        {TEntryKind::Program, "C:\\Program Files\\x.exe", "pidl:14", "C:\\Program Files\\x.exe", "pidl:14"},
    };
    for (const Case& c : cases) {
        const TTrayRecord r = MakeTrayRecord(folder, c.kind, c.target, c.parameter);
        EXPECT_EQ(r.ProgramFile, c.file) << c.target;
        EXPECT_EQ(r.Parameters, c.parameters) << c.target;
        // Only a folder menu's icon hands its parameters to a standby larkspin.
        EXPECT_EQ(r.Kind, c.kind) << c.target;
    }
}

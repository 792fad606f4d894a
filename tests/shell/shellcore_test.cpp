// The platform-free half of the shell layer: splitting, the identifier list text form
// on plain bytes, and folder designators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cstring.h"
#include "designator.h"
#include "idtext.h"
#include "linkfile.h"
#include "test_bytes.h"

namespace {

// The block that TextToIdList would fill for text; empty when no list can hold it.
Bytes Decode(const std::string& text) {
    // SplitText returns no field for an empty text and none after a trailing delimiter, so ""
    // gives no parts and decodes to the bare terminator 00 00, while "AB/" decodes like "AB".
    const TStringArray parts = SplitText(text, '/');
    // IdTextListSize returns 0 when a part is too long for the 16-bit count. Even a text without
    // parts needs 2 bytes for the terminator, so 0 cannot be mistaken for an empty list.
    const std::size_t size = IdTextListSize(parts);
    if (size == 0) return {};
    // DecodeIdText is given no length, so the block must have exactly the size computed from the
    // same parts. A different split or a smaller block would let it write past the end.
    Bytes block(size, 0);
    DecodeIdText(parts, block.data());
    return block;
}

// "03 00 AB 00 00" -> bytes.
Bytes Hex(const std::string& spaced) {
    Bytes bytes;
    // Steps over two digits and a blank at a time. The bound i + 1 keeps the last pair, which has
    // no blank after it: "03 00" has 5 characters, and i = 3 still passes.
    for (std::size_t i = 0; i + 1 < spaced.size(); i += 3) {
        // std::stoi throws when a pair does not start with a hex digit, so a badly typed table row
        // ends the test with an exception instead of comparing wrong bytes.
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(spaced.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

}  // namespace

TEST(SplitText, Table) {
    struct Case {
        const char* text;
        TStringArray fields;
    };
    // A delimiter ends a field rather than standing between two. That is why "ab/" has one field
    // and "/" has one empty field, while a leading or doubled delimiter does yield an empty field.
    // The decoding of lists relies on this for items without data.
    const Case cases[] = {
        {"", {}},        {"ab", {"ab"}},      {"ab/cd", {"ab", "cd"}},
        {"ab/", {"ab"}}, {"/ab", {"", "ab"}}, {"ab//cd", {"ab", "", "cd"}},
        {"/", {""}},     {"//", {"", ""}},    {"ab/cd/", {"ab", "cd"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitText(c.text, '/'), c.fields) << "text: " << c.text;
}

TEST(SplitText, OtherDelimiterLeavesSlashAlone) {
    EXPECT_EQ(SplitText("a/b,c", ','), (TStringArray{"a/b", "c"}));
}

TEST(IdText, DecodingTable) {
    struct Case {
        const char* text;
        const char* block;
    };
    // Each item is a 16-bit count, low byte first, that includes its own 2 bytes, followed by the
    // data; a count of 0 ends the list. "AB" is one data byte, so the count is 3. An odd last
    // digit is dropped: "ABC" gives the same block as "AB", and "A" leaves an item without data,
    // count 2. A pair with a character that is no hex digit becomes 00, as in "G1F2", so the item
    // keeps its length.
    const Case cases[] = {
        {"", "00 00"},
        {"AB", "03 00 AB 00 00"},
        {"AB/", "03 00 AB 00 00"},
        {"ab", "03 00 AB 00 00"},
        {"/", "02 00 00 00"},
        {"/AB", "02 00 03 00 AB 00 00"},
        {"AB//CD", "03 00 AB 02 00 03 00 CD 00 00"},
        {"ABC", "03 00 AB 00 00"},
        {"A", "02 00 00 00"},
        {"ZZ", "03 00 00 00 00"},
        {"G1F2", "04 00 00 F2 00 00"},
        {"1400/31C3", "04 00 14 00 04 00 31 C3 00 00"},
        // A blank, a sign, a dollar sign or a non-ASCII byte spoils only its own pair.
        {" 1", "03 00 00 00 00"},
        {"+1", "03 00 00 00 00"},
        {"-1", "03 00 00 00 00"},
        {"$1", "03 00 00 00 00"},
        {"1 ", "03 00 00 00 00"},
        {"\xC3\xA4"
         "0F",
         "04 00 00 0F 00 00"},
        {"0g7F", "04 00 00 7F 00 00"},
        {"fFaA09", "05 00 FF AA 09 00 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), Hex(c.block)) << "text: " << c.text;
}

TEST(IdText, EncodingTable) {
    struct Case {
        const char* name;
        Bytes list;
        const char* text;
    };
    // The encoder writes upper-case digits and a "/" between items, with none after the last. So
    // the text is not unique: a list of one item without data gives "" just as the empty list
    // does, and decoding cannot tell them apart.
    const Case cases[] = {
        {"empty list", MakeList({}), ""},
        {"one item 0A FF", MakeList({{0x0A, 0xFF}}), "0AFF"},
        {"0A, no data, 0B", MakeList({{0x0A}, {}, {0x0B}}), "0A//0B"},
        {"0A, then no data", MakeList({{0x0A}, {}}), "0A/"},
        {"single item without data", MakeList({{}}), ""},
        {"two items of the example", Hex("04 00 14 00 04 00 31 C3 00 00"), "1400/31C3"},
        {"every digit", MakeList({{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}}), "0123456789ABCDEF"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeIdList(c.list.data()), c.text) << c.name;
    // A null list is accepted and reads as the empty list, so the text alone does not tell a
    // caller whether there was a list.
    EXPECT_EQ(EncodeIdList(nullptr), "");
}

// The 16-bit count holds at most 65,535: 65,533 data bytes, 131,066 or 131,067 digits.
TEST(IdText, LongestPartBoundary) {
    struct Case {
        std::size_t length;
        std::size_t size;
    };
    // For 131,066 digits: 65,533 data bytes plus 2 for the count make 65,535, the largest count,
    // and the terminator brings the block to 65,537. One digit more is odd and dropped, so the
    // size stays. With 131,068 digits the count would be 65,536, which no longer fits 16 bits, and
    // the size is 0.
    const Case cases[] = {
        {131066, 65537}, {131067, 65537}, {131068, 0}, {131069, 0}, {400000, 0},
    };
    for (const Case& c : cases) {
        const TStringArray parts{std::string(c.length, 'F')};
        EXPECT_EQ(IdTextListSize(parts), c.size) << "length " << c.length;
    }
    const Bytes longest = Decode(std::string(131067, 'F'));
    ASSERT_EQ(longest.size(), 65537u);
    // Bytes 0 and 1 are the count, 65,535 or FF FF. The data fills offsets 2 to 65,534, so the
    // last check reads the final data byte, just before the terminator.
    EXPECT_EQ(longest[0], 0xFF);
    EXPECT_EQ(longest[1], 0xFF);
    EXPECT_EQ(longest[65534], 0xFF);
    EXPECT_EQ(WalkedSize(longest), longest.size());
    // Comes back one digit shorter than the 131,067 put in, because the odd digit was never
    // stored.
    EXPECT_EQ(EncodeIdList(longest.data()), std::string(131066, 'F'));

    // One long part among good ones spoils the whole text.
    EXPECT_EQ(IdTextListSize({"AB", std::string(131068, '0'), "CD"}), 0u);
    // The terminator takes 2 bytes, "AB" 3, the longest item 65,535 and "CD" 3. The whole list may
    // thus exceed 65,535 bytes: the limit holds for each item, not for the sum.
    EXPECT_EQ(IdTextListSize({"AB", std::string(131067, '0'), "CD"}), 2u + 3 + 65535 + 3);
}

// Random lists survive encoding and decoding; a last item without data comes back one
// item shorter, since the text then ends in "/".
TEST(IdText, RoundTripOfRandomLists) {
    // A new seed on each run; it is printed on failure, and putting that number here repeats the
    // same lists.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (int round = 0; round < 500; ++round) {
        std::vector<Bytes> items(random() % 7);
        for (Bytes& data : items) {
            const unsigned kind = random() % 20;
            // One item in twenty has no data and one in twenty has 65,531 to 65,533 bytes, at the
            // top of what the count can hold. The others have up to 39 bytes. Raising 65533 would
            // make lists that the format cannot express.
            data.resize(kind == 0 ? 0 : kind == 1 ? 65533 - random() % 3 : random() % 40);
            for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>(random());
        }
        const Bytes list = MakeList(items);
        const std::string text = EncodeIdList(list.data());
        ASSERT_EQ(text.find_first_not_of("0123456789ABCDEF/"), std::string::npos);
        std::vector<Bytes> expected = items;
        // One item is removed, not every empty one at the end: 0A and two items without data
        // encode to "0A//", which splits into "0A" and "", so just the last is lost.
        if (!expected.empty() && expected.back().empty()) expected.pop_back();
        ASSERT_EQ(Decode(text), MakeList(expected)) << "seed " << seed << " round " << round;
    }
}

// Any text decodes to a well-formed list that fills its block exactly.
TEST(IdText, RandomTextsDecodeToWellFormedLists) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // The four slashes make empty and very short parts frequent, and the characters from the blank
    // onwards are no hex digits. With at most 59 characters no part can be too long, so Decode
    // never returns an empty block here.
    const std::string alphabet = "0123456789abcdefABCDEF//// xyz$-+\xFF";
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 60, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        const Bytes block = Decode(text);
        // Walking the counts must reach the terminator at the very last bytes of the block. A
        // difference would mean that the computed size and the decoder disagree about some part.
        ASSERT_EQ(WalkedSize(block), block.size()) << "seed " << seed << " text " << text;
        // The encoder gives the same list back, by the rule of the round trip above.
        std::vector<Bytes> items = ItemsOf(block);
        if (!items.empty() && items.back().empty()) items.pop_back();
        // Lists are compared, not texts, because the text may change on the way: lower case
        // becomes upper case, an odd digit disappears and a spoiled pair returns as "00".
        ASSERT_EQ(Decode(EncodeIdList(block.data())), MakeList(items)) << "seed " << seed << " text " << text;
    }
}

TEST(Designator, KindsTable) {
    struct Case {
        const char* text;
        DesignatorKind kind;
        const char* payload;
    };
    // A prefix counts only at the very start and in any ASCII letter case. One prefix is taken off
    // and the rest is kept untrimmed and unexamined, so "pidl:sf:a.lnk" is a list with the payload
    // "sf:a.lnk". After "shell:", a "::" makes it a class folder and stays in the payload, whereas
    // "shell::x" has a single colon left and is a known folder ":x". Whatever matches no prefix,
    // the empty text included, is a path.
    const Case cases[] = {
        {"pidl:1400/31C3", DesignatorKind::IdList, "1400/31C3"},
        {"PIDL:1F50E04F", DesignatorKind::IdList, "1F50E04F"},
        {"Pidl:ab", DesignatorKind::IdList, "ab"},
        {"pIdL:", DesignatorKind::IdList, ""},
        {"pidl:", DesignatorKind::IdList, ""},
        {"pidl: x ", DesignatorKind::IdList, " x "},
        {"pidl:sf:a.lnk", DesignatorKind::IdList, "sf:a.lnk"},
        {"pidl:C:\\Windows", DesignatorKind::IdList, "C:\\Windows"},
        {"sf:Drives.lnk", DesignatorKind::Shortcut, "Drives.lnk"},
        {"Sf:My Link.LNK", DesignatorKind::Shortcut, "My Link.LNK"},
        {"SF:x", DesignatorKind::Shortcut, "x"},
        {"sf:", DesignatorKind::Shortcut, ""},
        {"sf:pidl:14", DesignatorKind::Shortcut, "pidl:14"},
        {"pidl", DesignatorKind::Path, "pidl"},
        {"pidl1400", DesignatorKind::Path, "pidl1400"},
        {"pid:14", DesignatorKind::Path, "pid:14"},
        {"sf", DesignatorKind::Path, "sf"},
        {"sfa.lnk", DesignatorKind::Path, "sfa.lnk"},
        {"s", DesignatorKind::Path, "s"},
        {" pidl:14", DesignatorKind::Path, " pidl:14"},
        {" sf:a.lnk", DesignatorKind::Path, " sf:a.lnk"},
        {"\tsf:a.lnk", DesignatorKind::Path, "\tsf:a.lnk"},
        {"p\xCD"
         "dl:14",
         DesignatorKind::Path,
         "p\xCD"
         "dl:14"},  // only ASCII letters fold
        {"C:\\Windows", DesignatorKind::Path, "C:\\Windows"},
        {"", DesignatorKind::Path, ""},
        // Known folders by name, classes with "::", "shell:" in any case.
        {"shell:Personal", DesignatorKind::KnownFolder, "Personal"},
        {"SHELL:My Music\\Live", DesignatorKind::KnownFolder, "My Music\\Live"},
        {"Shell:", DesignatorKind::KnownFolder, ""},
        {"shell:shell:x", DesignatorKind::KnownFolder, "shell:x"},
        {"shell::x", DesignatorKind::KnownFolder, ":x"},
        {"shell:::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", DesignatorKind::ClassFolder,
         "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
        {"sHeLl:::x", DesignatorKind::ClassFolder, "::x"},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\C:\\", DesignatorKind::ClassFolder,
         "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\C:\\"},
        {"::", DesignatorKind::ClassFolder, "::"},
        {"pidl:shell:Personal", DesignatorKind::IdList, "shell:Personal"},
        {"sf:shell:x", DesignatorKind::Shortcut, "shell:x"},
        {"shell", DesignatorKind::Path, "shell"},
        {"shel:Personal", DesignatorKind::Path, "shel:Personal"},
        {" shell:Personal", DesignatorKind::Path, " shell:Personal"},
        {":", DesignatorKind::Path, ":"},
        {":{x}", DesignatorKind::Path, ":{x}"},
        {" ::{x}", DesignatorKind::Path, " ::{x}"},
        {"%USERPROFILE%\\Desktop", DesignatorKind::Path, "%USERPROFILE%\\Desktop"},
    };
    for (const Case& c : cases) {
        const Designator d = ParseDesignator(c.text);
        EXPECT_EQ(d.kind, c.kind) << "text: " << c.text;
        EXPECT_EQ(d.payload, c.payload) << "text: " << c.text;
    }
}

TEST(Designator, ShortcutPathBesideTheProgram) {
    struct Case {
        const char* base;
        const char* name;
        const char* path;
    };
    // The name is appended as it stands, without adding an extension, so an empty name yields the
    // "sflinks" folder with its trailing backslash. A base without a folder gives a relative path,
    // which then depends on the current directory.
    const Case cases[] = {
        {"C:\\Progs\\larkspin.exe", "Drives.lnk", "C:\\Progs\\sflinks\\Drives.lnk"},
        {"C:\\Progs\\nimbeck.lst", "My Link.LNK", "C:\\Progs\\sflinks\\My Link.LNK"},
        {"C:\\Progs\\larkspin.exe", "x", "C:\\Progs\\sflinks\\x"},
        {"C:\\larkspin.exe", "", "C:\\sflinks\\"},
        {"\\\\server\\share\\larkspin.exe", "a.lnk", "\\\\server\\share\\sflinks\\a.lnk"},
        {"C:\\Progs\\", "a.lnk", "C:\\Progs\\sflinks\\a.lnk"},
        {"larkspin.exe", "a.lnk", "sflinks\\a.lnk"},
    };
    for (const Case& c : cases) EXPECT_EQ(SfLinkPath(c.base, c.name), c.path) << c.base;
}

TEST(Designator, ExtractFileDirTable) {
    struct Case {
        const char* path;
        const char* dir;
    };
    // The result keeps its trailing backslash, so callers can append a name directly. Only a
    // backslash ends the folder part: "C:b.exe" gives the empty text, without the drive.
    const Case cases[] = {
        {"C:\\a\\b.exe", "C:\\a\\"},
        {"C:\\b.exe", "C:\\"},
        {"C:\\a\\", "C:\\a\\"},
        {"b.exe", ""},
        {"", ""},
        {"C:b.exe", ""},
        {"\\\\srv\\share\\b", "\\\\srv\\share\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
}

// What resolving takes under each program's rules: larkspin's command-line argument
// (beside C:\Progs\larkspin.exe) and nimbeck's "Parameter" (beside D:\Lists\nimbeck.lst).
// The shell's part of each step runs in resolver_test under Wine.
TEST(Designator, PlanForBothPrograms) {
    const TDesignatorRules menu = MenuRootRules("C:\\Progs\\larkspin.exe");
    const TDesignatorRules tray = TrayEntryRules("D:\\Lists\\nimbeck.lst");
    using S = TResolveStep;
    struct Case {
        // A reference, not a copy: the loop compares its address with that of menu to name the
        // program in failure messages. With a copy, every row would be reported as nimbeck.
        const TDesignatorRules& rules;
        const char* designator;
        TResolveStep step;
        const char* text;
        bool mustBeValid;
        const char* handOn;  // with "AB" as the text form of a shortcut's target
    };
    // The text to resolve and the text handed on are separate. An empty designator under menu
    // resolves to "C:\Progs\" but is handed on as "", and "C:\Data" gets its backslash for the
    // parse alone. For a list the prefix is rewritten in lower case and the payload kept, so
    // "PIDL:1f50" becomes "pidl:1f50".
    const Case cases[] = {
        // A list's text form: decoded as written, valid or nothing, in both programs.
        {menu, "pidl:1400/31C3", S::DecodeText, "1400/31C3", true, "pidl:1400/31C3"},
        {tray, "pidl:1400/31C3", S::DecodeText, "1400/31C3", true, "pidl:1400/31C3"},
        {tray, "PIDL:1f50", S::DecodeText, "1f50", true, "pidl:1f50"},
        {tray, "Pidl: 14 ", S::DecodeText, " 14 ", true, "pidl: 14 "},
        {menu, "pidl:", S::DecodeText, "", true, "pidl:"},
        {tray, "pidl:", S::DecodeText, "", true, "pidl:"},
        // A shortcut beside each program's own base; only the tray tests its target.
        {menu, "sf:Drives.lnk", S::ReadShortcut, "C:\\Progs\\sflinks\\Drives.lnk", false, "pidl:AB"},
        {tray, "sf:Drives.lnk", S::ReadShortcut, "D:\\Lists\\sflinks\\Drives.lnk", true, "pidl:AB"},
        {tray, "SF:My Link", S::ReadShortcut, "D:\\Lists\\sflinks\\My Link", true, "pidl:AB"},
        {menu, "Sf:", S::ReadShortcut, "C:\\Progs\\sflinks\\", false, "pidl:AB"},
        {tray, "sf:pidl:14", S::ReadShortcut, "D:\\Lists\\sflinks\\pidl:14", true, "pidl:AB"},
        // A path: larkspin's shell parse gets a trailing "\", nimbeck's test the path as is.
        {menu, "C:\\Data", S::ParseShellFolder, "C:\\Data\\", false, "C:\\Data"},
        {tray, "C:\\Data", S::TestFolder, "C:\\Data", false, "C:\\Data"},
        {menu, "C:\\Data\\", S::ParseShellFolder, "C:\\Data\\", false, "C:\\Data\\"},
        {tray, "C:\\Data\\", S::TestFolder, "C:\\Data\\", false, "C:\\Data\\"},
        {menu, "C:", S::ParseShellFolder, "C:\\", false, "C:"},
        {tray, "C:", S::TestFolder, "C:", false, "C:"},
        {menu, "C:\\My Files", S::ParseShellFolder, "C:\\My Files\\", false, "C:\\My Files"},
        {tray, "C:\\My Files", S::TestFolder, "C:\\My Files", false, "C:\\My Files"},
        // Not a prefix: a path.
        {menu, "pidl", S::ParseShellFolder, "pidl\\", false, "pidl"},
        {tray, "sf", S::TestFolder, "sf", false, "sf"},
        {menu, " pidl:14", S::ParseShellFolder, " pidl:14\\", false, " pidl:14"},
        {tray, " sf:a.lnk", S::TestFolder, " sf:a.lnk", false, " sf:a.lnk"},
        // Empty: larkspin's own folder; for nimbeck an empty path, which names no folder.
        {menu, "", S::ParseShellFolder, "C:\\Progs\\", false, ""},
        {tray, "", S::TestFolder, "", false, ""},
    };
    for (const Case& c : cases) {
        const TDesignatorPlan plan = PlanDesignator(c.designator, c.rules);
        const char* program = &c.rules == &menu ? "larkspin" : "nimbeck";
        EXPECT_EQ(plan.Step, c.step) << program << ": " << c.designator;
        EXPECT_EQ(plan.Text, c.text) << program << ": " << c.designator;
        EXPECT_EQ(plan.ListMustBeValid, c.mustBeValid) << program << ": " << c.designator;
        // HandOnDesignator gives a text for the menu rows too, although menu.HandOn is false. The
        // flag is therefore not applied here; code that calls it directly has to look at the flag
        // itself.
        EXPECT_EQ(HandOnDesignator(plan, "AB"), c.handOn) << program << ": " << c.designator;
        // What larkspin is handed is never a shortcut designator; a path reads back as
        // the same path.
        const Designator handedOn = ParseDesignator(HandOnDesignator(plan, "AB"));
        // Shortcuts are expected to turn into lists, since their target is handed on as "pidl:"
        // and its text form. The table has only list, shortcut and path rows; a "shell:" or "::"
        // row would need a third expected kind, because those are handed on as written.
        const bool path = plan.Parsed.kind == DesignatorKind::Path;
        EXPECT_EQ(handedOn.kind, path ? DesignatorKind::Path : DesignatorKind::IdList) << c.designator;
    }
    // The rules themselves: where they differ, and nowhere else.
    EXPECT_TRUE(menu.EmptyNamesBaseFolder);
    EXPECT_FALSE(tray.EmptyNamesBaseFolder);
    EXPECT_EQ(menu.PathTest, TPathTest::ShellFolder);
    EXPECT_EQ(tray.PathTest, TPathTest::FolderExists);
    EXPECT_FALSE(menu.ShortcutTargetMustBeValid);
    EXPECT_TRUE(tray.ShortcutTargetMustBeValid);
    EXPECT_FALSE(menu.HandOn);
    EXPECT_TRUE(tray.HandOn);
}

// The rules are independent of each other: an empty designator names the base folder
// under either path test, and only the shell's parse adds a "\".
TEST(Designator, RulesCombine) {
    // Starts from nimbeck's rules and changes them step by step. Each plan below is made with the
    // earlier changes still in force, so the order of the assignments matters.
    TDesignatorRules rules = TrayEntryRules("D:\\Lists\\nimbeck.lst");
    rules.EmptyNamesBaseFolder = true;
    TDesignatorPlan plan = PlanDesignator("", rules);
    EXPECT_EQ(plan.Step, TResolveStep::TestFolder);
    EXPECT_EQ(plan.Text, "D:\\Lists\\");
    rules.PathTest = TPathTest::ShellFolder;
    rules.BaseFile = "nimbeck.lst";  // no folder: the empty text, given no "\"
    plan = PlanDesignator("", rules);
    EXPECT_EQ(plan.Step, TResolveStep::ParseShellFolder);
    // A lone "\" would name the root of the current drive, a real folder, so the empty text must
    // stay empty.
    EXPECT_EQ(plan.Text, "");
    rules.ShortcutTargetMustBeValid = false;
    EXPECT_FALSE(PlanDesignator("sf:x", rules).ListMustBeValid);
    EXPECT_TRUE(PlanDesignator("pidl:x", rules).ListMustBeValid);  // a list's text always
}

namespace {

// A shortcut file's start: header, flags, and (when list is given) the list section whose
// size field says sectionSize (default: the list's own size).
Bytes LinkHead(bool hasList, const Bytes& list = {}, long sectionSize = -1) {
    // The header is 76 bytes, 0x4C, which is also the value of its first four bytes; the 16 bytes
    // of the class identifier follow. The rest stays zero apart from the flags byte.
    Bytes head(76, 0);
    const std::uint8_t start[20] = {0x4C, 0, 0,    0, 0x01, 0x14, 0x02, 0, 0, 0,
                                    0,    0, 0xC0, 0, 0,    0,    0,    0, 0, 0x46};
    std::copy(start, start + 20, head.begin());
    // The lowest bit says that a list section follows. It is set apart from the section itself, so
    // a test can raise the flag and leave the section out.
    head[20] = hasList ? 0x9B : 0x9A;  // other flags set too
    // With neither a list nor a size, no section is written: LinkHead(true) ends right after the
    // header. LinkHead(true, {}, 0) does write a size field, which says 0.
    if (!list.empty() || sectionSize >= 0) {
        const std::size_t size = sectionSize >= 0 ? static_cast<std::size_t>(sectionSize) : list.size();
        // The size field is 16 bits, low byte first, so a list of up to 65,535 bytes fits; a
        // longer one would be recorded with a wrong size.
        head.push_back(static_cast<std::uint8_t>(size & 0xFF));
        head.push_back(static_cast<std::uint8_t>(size >> 8));
        head.insert(head.end(), list.begin(), list.end());
    }
    return head;
}

Bytes Cut(Bytes bytes, std::size_t length) {
    // Growing would pad with zeros instead of cutting, so length must not exceed the size of
    // bytes.
    bytes.resize(length);
    return bytes;
}

}  // namespace

TEST(LinkFile, ListSoundnessTable) {
    // The items take 4, 2 and 302 bytes and the terminator 2, in all 310. Behind the 76-byte
    // header and the 2-byte size field the list starts at offset 78.
    const Bytes good = MakeList({{0x1F, 0x50}, {}, Bytes(300, 0x41)});
    Bytes countOne = good;
    // A count includes its own 2 bytes, so 1 is impossible: the next item would begin inside this
    // count.
    countOne[0] = 1;
    countOne[1] = 0;
    Bytes pastEnd = good;
    // The first count becomes 0x00F0, or 240, which still lies within the 310 bytes. The next
    // count is then read from the 0x41 filling as 0x4141, or 16,705, and that one passes the
    // section's end.
    pastEnd[0] = 0xF0;
    Bytes wrongSize = LinkHead(false);
    wrongSize[0] = 0x4D;
    Bytes wrongClass = LinkHead(false);
    wrongClass[19] = 0x47;
    Bytes trailing = LinkHead(true, good);
    trailing.insert(trailing.end(), 500, 0x77);

    struct Case {
        const char* name;
        Bytes head;
        bool sound;
    };
    // The cut lengths follow from the layout: 75 is one byte short of the header, 77 leaves half
    // of the size field, and 90 leaves 12 bytes of the list, inside its third item. The largest
    // list holds 65,531 data bytes, plus 2 for the count and 2 for the terminator, which is
    // 65,535, the most the size field can say. A section of 8 bytes ends just after the third
    // item's count, so no terminator is reached.
    const Case cases[] = {
        {"header without a list", LinkHead(false), true},
        {"header and a whole list", LinkHead(true, good), true},
        {"empty list", LinkHead(true, MakeList({})), true},
        {"more sections after the list", trailing, true},
        {"terminator before the section's end", LinkHead(true, Bytes{0x03, 0x00, 0xAB, 0x00, 0x00, 0x99}),
         true},
        {"largest list", LinkHead(true, MakeList({Bytes(65531, 0x10)})), true},
        {"empty file", {}, false},
        {"header cut short", Cut(LinkHead(false), 75), false},
        {"wrong header size", wrongSize, false},
        {"wrong class", wrongClass, false},
        {"list flag without the size", LinkHead(true), false},
        {"list flag, size cut", Cut(LinkHead(true, good), 77), false},
        {"list cut", Cut(LinkHead(true, good), 78 + good.size() - 1), false},
        {"list cut in an item", Cut(LinkHead(true, good), 90), false},
        {"count of 1", LinkHead(true, countOne), false},
        {"count past the section", LinkHead(true, pastEnd), false},
        {"section smaller than the list", LinkHead(true, good, 8), false},
        {"empty section", LinkHead(true, {}, 0), false},
        {"section beyond the file", LinkHead(true, good, 0xFFFF), false},
        {"text file", Bytes(200, 'a'), false},
    };
    for (const Case& c : cases) {
        // The empty file passes a length of 0 and possibly a null pointer, so the length has to be
        // tested before a byte is read.
        EXPECT_EQ(LinkFileListIsSound(c.head.data(), c.head.size()), c.sound) << c.name;
    }
}

// The stricter check for shortcuts met while listing: the list must also end exactly
// where its section ends, since the loader reads the later sections from there.
TEST(LinkFile, ListFillsSectionTable) {
    const Bytes good = MakeList({{0x1F, 0x50}, {}, Bytes(300, 0x41)});
    // The size field says 395 for a list of 310 bytes, and the next line supplies the 85 extra
    // bytes. The section is therefore whole within the file, and the early end of the list is the
    // one thing that can refuse it.
    Bytes largerSection = LinkHead(true, good, static_cast<long>(good.size()) + 85);
    largerSection.resize(largerSection.size() + 85, 0x33);
    Bytes trailing = LinkHead(true, good);
    // These bytes lie behind the section and are not counted in its size field, unlike the 85
    // above, so the list still fills its section.
    trailing.insert(trailing.end(), 500, 0x77);

    struct Case {
        const char* name;
        Bytes head;
        bool fills;
    };
    // The row with the early terminator has a 5-byte list in a section of 6. It is sound in the
    // table above but does not fill its section, which is where the two checks part.
    const Case cases[] = {
        {"header without a list", LinkHead(false), true},
        {"header and a whole list", LinkHead(true, good), true},
        {"more sections after the list", trailing, true},
        {"empty list", LinkHead(true, MakeList({})), true},
        {"terminator before the section's end", LinkHead(true, Bytes{0x03, 0x00, 0xAB, 0x00, 0x00, 0x99}),
         false},
        {"section larger than its list", largerSection, false},
        {"list cut", Cut(LinkHead(true, good), 78 + good.size() - 1), false},
        {"section smaller than the list", LinkHead(true, good, 8), false},
        {"text file", Bytes(200, 'a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkFileListFillsSection(c.head.data(), c.head.size()), c.fills) << c.name;
        // Whatever fills its section is sound.
        if (c.fills) {
            // The implication runs one way, so nothing is asserted about soundness for rows that
            // do not fill their section.
            EXPECT_TRUE(LinkFileListIsSound(c.head.data(), c.head.size())) << c.name;
        }
    }
}

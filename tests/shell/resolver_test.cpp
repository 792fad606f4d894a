// Both programs' designators resolved against real folders, shortcut files and lists:
// larkspin's command-line argument (MenuRootRules) and nimbeck's "Parameter" of a Type
// "lk" entry (TrayEntryRules), one table of cases with what each program makes of them;
// then the known folders, classes and environment variables that name folders.
#include "resolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cpidl.h"
#include "shell_items.h"
#include "shortcut.h"
#include "spy_allocator.h"
#include "test_files.h"
#include "textbytes.h"
#include "utf.h"

namespace {

// My Computer and a file-system folder item below it: the link object keeps such a
// target, but the shell gives the list no name.
const std::string kUnknownText = std::string(kMyComputerText) + "/3100000000000000000000000000786100";

// What a program makes of a designator: nothing, or the folder its list names (a path,
// or "desktop" for the empty list), or for nimbeck the designator it hands on.
struct Outcome {
    bool resolved;
    std::string folder;  // larkspin: the list's parsing name; empty for none
    std::string handOn;  // nimbeck
};

class ResolverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temp_ = std::make_unique<TempFolder>("resolver");
        root_ = temp_->Path();
        MakeFolder(root_ + "\\Plain");
        MakeFile(root_ + "\\Plain\\a.txt");
        MakeFolder(root_ + "\\ReadOnly");
        SetHostMode(root_ + "\\ReadOnly", "555");
        MakeFolder(root_ + "\\Hidden", FILE_ATTRIBUTE_HIDDEN);
        // A folder whose name looks like a variable of the environment, which is defined.
        MakeFolder(root_ + "\\%LARK_PLAIN%");
        MakeFile(root_ + "\\file.txt");
        MakeFolder(root_ + "\\sflinks");
        WriteParsed("Plain.lnk", root_ + "\\Plain");
        WriteParsed("ReadOnly.lnk", root_ + "\\ReadOnly");
        WriteParsed("File.lnk", root_ + "\\file.txt");
        const UniqueIdList unknown(TextToIdList(kUnknownText));
        WriteShortcut(root_ + "\\sflinks\\Unknown.lnk", static_cast<PCIDLIST_ABSOLUTE>(unknown.get()));
        WriteFileBytes(root_ + "\\sflinks\\Broken.lnk", std::string("not a shortcut"));
    }
    static void TearDownTestSuite() {
        SetHostMode(root_ + "\\ReadOnly", "755");
        SetFileAttributesA((root_ + "\\Hidden").c_str(), FILE_ATTRIBUTE_NORMAL);
        temp_.reset();
    }

    static void WriteParsed(const std::string& name, const std::string& target) {
        const UniqueAbsoluteList list(ParseName(target));
        ASSERT_NE(list, nullptr) << target;
        WriteShortcut(root_ + "\\sflinks\\" + name, list.get());
    }
    static std::string ListText(const std::string& path) {
        const UniqueAbsoluteList list(ParseName(path));
        EXPECT_NE(list, nullptr) << path;
        return IdListToText(list.get());
    }
    // The text form of a shortcut's target as the link object reads it.
    static std::string TargetText(const std::string& name) {
        const UniqueIdList list(ShortcutToIdList(root_ + "\\sflinks\\" + name));
        EXPECT_NE(list, nullptr) << name;
        return IdListToText(list.get());
    }
    static std::string Program() { return root_ + "\\larkspin.exe"; }
    static std::string ListFile() { return root_ + "\\nimbeck.lst"; }

    // The folder a kept list names, as its parsing name; "desktop" for the empty list.
    static std::string FolderOf(const UniqueIdList& list) {
        if (!list) return std::string();
        if (list->mkid.cb == 0) return "desktop";
        return ParsingNameOf(static_cast<PCIDLIST_ABSOLUTE>(list.get()));
    }

    static std::unique_ptr<TempFolder> temp_;
    static std::string root_;
};

std::unique_ptr<TempFolder> ResolverTest::temp_;
std::string ResolverTest::root_;

}  // namespace

TEST_F(ResolverTest, BothProgramsCases) {
    const std::string plain = root_ + "\\Plain";
    const std::string readOnly = root_ + "\\ReadOnly";
    const std::string hidden = root_ + "\\Hidden";
    const std::string file = root_ + "\\file.txt";
    const std::string plainText = ListText(plain);
    const std::string readOnlyText = ListText(readOnly);
    const std::string hiddenText = ListText(hidden);
    const Outcome none{false, "", ""};

    const struct {
        std::string designator;
        Outcome larkspin;
        Outcome nimbeck;
    } cases[] = {
        // Paths: larkspin parses and refuses read-only and hidden folders; nimbeck takes
        // every folder that exists and hands the path on as written.
        {plain, {true, plain, ""}, {true, "", plain}},
        {plain + "\\", {true, plain, ""}, {true, "", plain + "\\"}},
        {readOnly, none, {true, "", readOnly}},
        {hidden, none, {true, "", hidden}},
        {file, none, none},
        {root_ + "\\absent", none, none},
        {"pidl" + plain, none, none},  // no colon: a path
        {"C:", {true, "C:\\", ""}, {true, "", "C:"}},
        // Lists: decoded, valid or nothing; any folder, whatever its attributes.
        {"pidl:" + plainText, {true, plain, ""}, {true, "", "pidl:" + plainText}},
        {"PIDL:" + AsciiLowerCase(readOnlyText),
         {true, readOnly, ""},
         {true, "", "pidl:" + AsciiLowerCase(readOnlyText)}},
        {"Pidl:" + hiddenText, {true, hidden, ""}, {true, "", "pidl:" + hiddenText}},
        {"pidl:", {true, "desktop", ""}, {true, "", "pidl:"}},
        {"pidl:" + kUnknownText, none, none},
        {"pidl:" + std::string(kMyComputerText) + "/0500FF", none, none},
        {"pidl:0102/0102", none, none},
        // Shortcuts in "sflinks": larkspin takes the target as it comes, nimbeck only a
        // target the shell names, and hands on its text form.
        {"sf:Plain.lnk", {true, plain, ""}, {true, "", "pidl:" + TargetText("Plain.lnk")}},
        {"SF:ReadOnly.lnk", {true, readOnly, ""}, {true, "", "pidl:" + TargetText("ReadOnly.lnk")}},
        {"Sf:File.lnk", {true, file, ""}, {true, "", "pidl:" + TargetText("File.lnk")}},
        {"sf:Unknown.lnk", {true, kUnknownText, ""}, none},
        {"sf:Plain", none, none},  // no extension is added
        {"sf:Absent.lnk", none, none},
        {"sf:Broken.lnk", none, none},
        // Empty: larkspin's own folder; for nimbeck no folder.
        {"", {true, root_, ""}, none},
    };
    IShellFolder* desktop = TestDesktop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designator);
        Spy().Reset();
        {
            TResolvedFolder menu =
                ResolveDesignator(c.designator, MenuRootRules(Program()), TShellParse{desktop, nullptr});
            EXPECT_EQ(menu.Resolved, c.larkspin.resolved) << "larkspin";
            EXPECT_EQ(menu.List != nullptr, c.larkspin.resolved) << "larkspin";
            EXPECT_EQ(menu.HandOn, "") << "larkspin";
            if (c.larkspin.folder == kUnknownText) {
                EXPECT_EQ(IdListToText(menu.List.get()), kUnknownText);  // the target as it is
            } else if (menu.List) {
                EXPECT_EQ(AsciiLowerCase(FolderOf(menu.List)), AsciiLowerCase(c.larkspin.folder))
                    << "larkspin";
            }
            // The kept list is the caller's, live until it goes.
            LPITEMIDLIST kept = menu.List.get();
            EXPECT_TRUE(kept == nullptr || Spy().IsLive(kept));
            menu.List.reset();
            EXPECT_TRUE(kept == nullptr || !Spy().IsLive(kept));
        }
        const TResolvedFolder tray = ResolveDesignator(c.designator, TrayEntryRules(ListFile()));
        EXPECT_EQ(tray.Resolved, c.nimbeck.resolved) << "nimbeck";
        EXPECT_EQ(tray.HandOn, c.nimbeck.handOn) << "nimbeck";
        // A path is tested, not parsed: no list. A list or a shortcut target is kept for
        // the entry's icon.
        const bool path = tray.Plan.Parsed.kind == DesignatorKind::Path;
        EXPECT_EQ(tray.List != nullptr, tray.Resolved && !path) << "nimbeck";
        EXPECT_EQ(Spy().DoubleFrees(), 0);
    }
}

// larkspin's path test needs the folder that parses: without one nothing resolves.
TEST_F(ResolverTest, ShellFolderPathWithoutAFolder) {
    const TResolvedFolder menu = ResolveDesignator(root_ + "\\Plain", MenuRootRules(Program()));
    EXPECT_FALSE(menu.Resolved);
    EXPECT_EQ(ParseOpenableFolder(nullptr, nullptr, root_ + "\\Plain\\"), nullptr);
}

// The folder test of nimbeck's paths.
TEST_F(ResolverTest, FolderExistsTable) {
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {root_, true},
        {root_ + "\\Plain", true},
        {root_ + "\\Plain\\", true},
        {root_ + "\\ReadOnly", true},
        {root_ + "\\Hidden", true},
        {root_ + "\\file.txt", false},
        {root_ + "\\absent", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderExists(c.path), c.exists) << c.path;
}

namespace {

std::string WindowsFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetWindowsDirectoryW(buffer, MAX_PATH);
    return WideToUtf8(buffer);
}

std::string SpecialFolderPath(int number) {
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, number, nullptr, SHGFP_TYPE_CURRENT, buffer))) return std::string();
    return WideToUtf8(buffer);
}

// Two folder names alike but for letter case and a trailing "\".
std::string Comparable(std::string name) {
    if (!name.empty() && name.back() == '\\') name.pop_back();
    return AsciiLowerCase(name);
}

const char kMyComputerClass[] = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

}  // namespace

// Known folders, classes and paths with variables of the environment, in both programs:
// known and class folders name any folder, valid or nothing, and go on to larkspin as
// written; a path with variables is expanded before the path rule, unless it exists as
// written.
TEST_F(ResolverTest, NamedFolderCases) {
    SetEnvironmentVariableW(L"LARK_ROOT", Utf8ToWide(root_).c_str());
    SetEnvironmentVariableW(L"LARK_PLAIN", L"ReadOnly");
    SetEnvironmentVariableW(L"LARK_OTHER", L"Plain");
    const std::string windows = WindowsFolder();
    const std::string plain = root_ + "\\Plain";
    const std::string literal = root_ + "\\%LARK_PLAIN%";
    const std::string commonFiles = SpecialFolderPath(CSIDL_PROGRAM_FILES_COMMON);
    ASSERT_FALSE(commonFiles.empty());
    std::string manyVariables;
    for (int i = 0; i < 5000; ++i) manyVariables += "%LARK_ROOT%\\";

    const struct {
        std::string designator;
        std::string larkspin;  // the folder larkspin lists; empty for "(Leer)"
        bool nimbeck;          // the entry is usable
        std::string tested;    // nimbeck's path tested; empty where a list is made
    } cases[] = {
        // Known folders by name, in any letter case, and folders below them.
        {"shell:Windows", windows, true, ""},
        {"SHELL:windows\\system32", windows + "\\system32", true, ""},
        {"shell:Windows\\no such folder", "", false, ""},
        {"shell:NoSuchFolder", "", false, ""},
        {"shell:Windows ", "", false, ""},
        // A legacy name that the known-folder manager lacks here.
        {"shell:CommonProgramFiles", commonFiles, true, ""},
        // Classes, parsed by the desktop; what lies below parsed by the class's folder.
        {kMyComputerClass, "::{20d04fe0-3aea-1069-a2d8-08002b30309d}", true, ""},
        {"shell:" + std::string(kMyComputerClass), "::{20d04fe0-3aea-1069-a2d8-08002b30309d}", true, ""},
        {std::string(kMyComputerClass) + "\\" + windows, windows, true, ""},
        {std::string(kMyComputerClass) + "\\" + root_ + "\\ReadOnly", root_ + "\\ReadOnly", true, ""},
        {"::{00000000-0000-0000-0000-000000000000}", "", false, ""},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D", "", false, ""},
        // Variables: expanded, then the path rule as ever.
        {"%LARK_ROOT%\\Plain", plain, true, plain},
        {"%lark_root%\\%LARK_OTHER%", plain, true, plain},
        {"%LARK_ROOT%\\ReadOnly", "", true, root_ + "\\ReadOnly"},
        {"%LARK_UNDEFINED%\\Plain", "", false, "%LARK_UNDEFINED%\\Plain"},
        {root_ + "\\%LARK_UNDEFINED%", "", false, root_ + "\\%LARK_UNDEFINED%"},
        // A path that exists as written keeps its meaning ("ReadOnly" is not opened).
        {literal, literal, true, literal},
        {root_ + "\\%LARK_OTHER%", plain, true, plain},
        // Too long for a name, a path below, or an expansion: nothing, and at once.
        {"shell:" + std::string(100000, 'n'), "", false, ""},
        {"shell:Windows\\" + std::string(100000, 'a'), "", false, ""},
        {std::string(kMyComputerClass) + "\\" + std::string(100000, 'a'), "", false, ""},
        {"::" + std::string(100000, '{'), "", false, ""},
        {manyVariables, "", false, manyVariables},
    };
    IShellFolder* desktop = TestDesktop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designator.substr(0, 80));
        Spy().Reset();
        const TResolvedFolder menu =
            ResolveDesignator(c.designator, MenuRootRules(Program()), TShellParse{desktop, nullptr});
        EXPECT_EQ(menu.Resolved, !c.larkspin.empty()) << "larkspin";
        if (menu.List) {
            EXPECT_TRUE(IsValidIdList(menu.List.get()));
            EXPECT_EQ(Comparable(FolderOf(menu.List)), Comparable(c.larkspin)) << "larkspin";
        }
        const TResolvedFolder tray = ResolveDesignator(c.designator, TrayEntryRules(ListFile()));
        EXPECT_EQ(tray.Resolved, c.nimbeck) << "nimbeck";
        EXPECT_EQ(tray.HandOn, c.nimbeck ? c.designator : "") << "nimbeck";
        if (tray.Plan.Parsed.kind == DesignatorKind::Path) {
            EXPECT_EQ(tray.List, nullptr);
            EXPECT_EQ(tray.Plan.Text, c.tested) << "nimbeck";
        } else if (tray.List) {
            // The same folder in both programs.
            EXPECT_EQ(Comparable(FolderOf(tray.List)), Comparable(c.larkspin)) << "nimbeck";
        }
        EXPECT_EQ(Spy().DoubleFrees(), 0);
    }
}

// The common names of known folders: each resolves under both programs' rules to a list
// the shell names, the same folder in both.
TEST_F(ResolverTest, CommonKnownFolderNames) {
    const char* const names[] = {
        "Desktop",
        "Personal",
        "Downloads",
        "My Music",
        "My Pictures",
        "My Video",
        "AppData",
        "Local AppData",
        "Favorites",
        "Startup",
        "Programs",
        "Start Menu",
        "Recent",
        "SendTo",
        "Templates",
        "Fonts",
        "History",
        "Cookies",
        "Cache",
        "NetHood",
        "PrintHood",
        "Links",
        "Contacts",
        "Searches",
        "SavedGames",
        "ProgramFiles",
        "ProgramFilesX86",
        "Windows",
        "System",
        "Profile",
        "Public",
        "Common Desktop",
        "Common Documents",
        "Common Start Menu",
        "CommonMusic",
        "ControlPanelFolder",
        "RecycleBinFolder",
        "MyComputerFolder",
        "NetworkPlacesFolder",
        "PrintersFolder",
        "InternetFolder",
    };
    IShellFolder* desktop = TestDesktop();
    for (const char* name : names) {
        const std::string designator = std::string("shell:") + name;
        const TResolvedFolder menu =
            ResolveDesignator(designator, MenuRootRules(Program()), TShellParse{desktop, nullptr});
        const TResolvedFolder tray = ResolveDesignator(designator, TrayEntryRules(ListFile()));
        ASSERT_TRUE(menu.Resolved && tray.Resolved) << name;
        EXPECT_TRUE(IsValidIdList(menu.List.get())) << name;
        // Folders on disk carry the times they were last used: compared by name.
        EXPECT_EQ(FolderOf(menu.List), FolderOf(tray.List)) << name;
        EXPECT_FALSE(FolderOf(menu.List).empty()) << name;
    }
}

// The legacy names carry the numbers the system gives its special folders.
TEST(LegacyFolderNumber, TheSystemsNumbers) {
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"Administrative Tools", CSIDL_ADMINTOOLS},
        {"AppData", CSIDL_APPDATA},
        {"Cache", CSIDL_INTERNET_CACHE},
        {"CD Burning", CSIDL_CDBURN_AREA},
        {"Common Administrative Tools", CSIDL_COMMON_ADMINTOOLS},
        {"Common AppData", CSIDL_COMMON_APPDATA},
        {"Common Desktop", CSIDL_COMMON_DESKTOPDIRECTORY},
        {"Common Documents", CSIDL_COMMON_DOCUMENTS},
        {"Common Favorites", CSIDL_COMMON_FAVORITES},
        {"Common Programs", CSIDL_COMMON_PROGRAMS},
        {"Common Start Menu", CSIDL_COMMON_STARTMENU},
        {"Common Startup", CSIDL_COMMON_STARTUP},
        {"Common Templates", CSIDL_COMMON_TEMPLATES},
        {"CommonMusic", CSIDL_COMMON_MUSIC},
        {"CommonPictures", CSIDL_COMMON_PICTURES},
        {"CommonProgramFiles", CSIDL_PROGRAM_FILES_COMMON},
        {"CommonProgramFilesX86", CSIDL_PROGRAM_FILES_COMMONX86},
        {"CommonVideo", CSIDL_COMMON_VIDEO},
        {"ConnectionsFolder", CSIDL_CONNECTIONS},
        {"ControlPanelFolder", CSIDL_CONTROLS},
        {"Cookies", CSIDL_COOKIES},
        {"Desktop", CSIDL_DESKTOPDIRECTORY},
        {"Favorites", CSIDL_FAVORITES},
        {"Fonts", CSIDL_FONTS},
        {"History", CSIDL_HISTORY},
        {"InternetFolder", CSIDL_INTERNET},
        {"Local AppData", CSIDL_LOCAL_APPDATA},
        {"LocalizedResourcesDir", CSIDL_RESOURCES_LOCALIZED},
        {"My Music", CSIDL_MYMUSIC},
        {"My Pictures", CSIDL_MYPICTURES},
        {"My Video", CSIDL_MYVIDEO},
        {"MyComputerFolder", CSIDL_DRIVES},
        {"NetHood", CSIDL_NETHOOD},
        {"NetworkPlacesFolder", CSIDL_NETWORK},
        {"Personal", CSIDL_PERSONAL},
        {"PrintersFolder", CSIDL_PRINTERS},
        {"PrintHood", CSIDL_PRINTHOOD},
        {"Profile", CSIDL_PROFILE},
        {"ProgramFiles", CSIDL_PROGRAM_FILES},
        {"ProgramFilesX86", CSIDL_PROGRAM_FILESX86},
        {"Programs", CSIDL_PROGRAMS},
        {"Recent", CSIDL_RECENT},
        {"RecycleBinFolder", CSIDL_BITBUCKET},
        {"ResourceDir", CSIDL_RESOURCES},
        {"SendTo", CSIDL_SENDTO},
        {"Start Menu", CSIDL_STARTMENU},
        {"Startup", CSIDL_STARTUP},
        {"System", CSIDL_SYSTEM},
        {"SystemX86", CSIDL_SYSTEMX86},
        {"Templates", CSIDL_TEMPLATES},
        {"Windows", CSIDL_WINDOWS},
    };
    for (const auto& c : cases) EXPECT_EQ(LegacyFolderNumber(c.name), c.number) << c.name;
}

// The environment's variables in a path expand as the system expands them.
TEST(EnvironmentVariable, ExpandsAsTheSystemDoes) {
    SetEnvironmentVariableW(L"LARK_A", L"alpha");
    SetEnvironmentVariableW(L"LARK_PERCENT", L"%LARK_A%");
    SetEnvironmentVariableW(L"LARK_WIDE", L"\u6771\u4eac \U0001F600");
    const char* const texts[] = {
        "%LARK_A%",
        "x%LARK_A%y%LARK_A%",
        "%lark_a%",
        "%LARK_UNDEFINED%\\%LARK_A%",
        "%LARK_UNDEFINED%LARK_A%",
        "%%",
        "%%LARK_A%",
        "100%",
        "%LARK_A",
        "%LARK_PERCENT%",
        "%LARK_WIDE%\\a",
        "%USERPROFILE%\\Desktop",
        "%WINDIR%",
        "C:\\plain",
        "",
    };
    for (const char* text : texts) {
        wchar_t system[4096] = {};
        ASSERT_GT(ExpandEnvironmentStringsW(Utf8ToWide(text).c_str(), system, 4096), 0u) << text;
        std::string ours;
        ASSERT_TRUE(ExpandVariables(text, EnvironmentVariable, 4096, ours)) << text;
        EXPECT_EQ(ours, WideToUtf8(system)) << text;
    }
    std::string value;
    EXPECT_TRUE(EnvironmentVariable("LARK_WIDE", value));
    EXPECT_EQ(value, "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80");
    EXPECT_FALSE(EnvironmentVariable("LARK_UNDEFINED", value));
    EXPECT_FALSE(EnvironmentVariable("", value));
}

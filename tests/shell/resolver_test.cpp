// Both programs' designators resolved against real folders, shortcut files and lists:
// larkspin's command-line argument (MenuRootRules) and nimbeck's "Parameter" of a Type
// "lk" entry (TrayEntryRules), one table of cases with what each program makes of them.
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

// The listing (ListFolder, LookUpIcon, TCaptionRules) against the reference listing with
// one file-information call per item: the same entries in the same order with the same
// captions, flags, lists and icons, on real folders under Wine; captions from file names
// identical to the shell's display names under every rule for hiding extensions;
// stopping; and items whose icon can't be had, on the test double.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cpidl.h"
#include "fake_shell_folder.h"
#include "handles.h"
#include "listing.h"
#include "reference_listing.h"
#include "shell_items.h"
#include "spy_allocator.h"
#include "test_files.h"
#include "test_listing.h"

namespace {

// Lists the folder both ways and compares every entry; returns the number of entries.
// The lists are compared by the item they name: two enumerations may give one item's
// list with different times in it.
int CompareWithReference(const std::string& name, PCIDLIST_ABSOLUTE folder, bool showHidden,
                         bool showSystem) {
    SCOPED_TRACE(name + (showHidden ? " +hidden" : "") + (showSystem ? " +system" : ""));
    const std::vector<TReferenceEntry> reference =
        ReferenceListing(folder, TestDesktop(), showHidden, showSystem);
    Listing menu;
    menu.Read(folder, TestDesktop(), showHidden, showSystem);
    EXPECT_TRUE(menu.listed);
    EXPECT_TRUE(menu.complete);
    EXPECT_EQ(menu.entries.size(), reference.size());
    for (std::size_t k = 0; k < menu.entries.size() && k < reference.size(); ++k) {
        const TObjectItem& entry = menu.entries[k];
        const TReferenceEntry& expected = reference[k];
        SCOPED_TRACE(expected.Caption);
        EXPECT_EQ(entry.Caption, expected.Caption);
        EXPECT_EQ(entry.Folder, expected.Folder);
        EXPECT_EQ(entry.Expandable, expected.Expandable);
        // One item, which with the folder's list is the reference's absolute list.
        EXPECT_EQ(NextItemId(entry.IdList)->mkid.cb, 0);
        EXPECT_EQ(ParsingNameOf(menu.Whole(entry)), ParsingNameOf(expected.IdList.get()));
        EXPECT_EQ(menu.Icon(entry), expected.IconIndex);
    }
    return static_cast<int>(menu.entries.size());
}

class MenuListingTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        // Several files per extension, so that captions come from file names too.
        for (const char* name :
             {"a1.txt", "a2.txt", "a3.txt", "B.TXT", "c.Txt", "README", "LICENSE", "two.dots.txt", "x.tar.gz",
              "y.tar.gz", "tool.exe", "page.html", "page2.html"}) {
            MakeFile(root_ + "\\" + name);
        }
        MakeFile(root_ + "\\Driver.SYS");
        MakeFile(root_ + "\\archive.tar.drv");
        MakeFile(root_ + "\\hidden.txt", FILE_ATTRIBUTE_HIDDEN);
        MakeFile(root_ + "\\system.dat", FILE_ATTRIBUTE_SYSTEM);
        MakeFile(root_ + "\\both.dll", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
        MakeFile(root_ + "\\readonly.txt", FILE_ATTRIBUTE_READONLY);
        MakeFolder(root_ + "\\sub");
        MakeFile(root_ + "\\sub\\inner.txt");
        MakeFolder(root_ + "\\lib.dll");
        MakeFolder(root_ + "\\folder.txt");
        MakeFolder(root_ + "\\ro folder", FILE_ATTRIBUTE_READONLY);
        MakeFolder(root_ + "\\hidden folder", FILE_ATTRIBUTE_HIDDEN);
        WriteShortcutToPath(root_ + "\\setup.dll.lnk", root_ + "\\a1.txt");
        WriteShortcutToPath(root_ + "\\to sub.lnk", root_ + "\\sub");
        UniqueAbsoluteList computer(MyComputerList());
        WriteShortcut(root_ + "\\computer.lnk", computer.get());
    }
    TempFolder temp_{"menulist"};
    std::string root_;
};

TEST_F(MenuListingTest, SameEntriesAsTheReferenceOnRealFolders) {
    UniqueAbsoluteList fixture(ParseName(root_));
    UniqueAbsoluteList sub(ParseName(root_ + "\\sub"));
    UniqueAbsoluteList computer(MyComputerList());
    UniqueAbsoluteList controls(ControlPanelList());
    UniqueAbsoluteList drive(ParseName("C:\\"));
    ASSERT_NE(fixture.get(), nullptr);
    for (const bool hidden : {false, true}) {
        for (const bool system : {false, true}) {
            EXPECT_GE(CompareWithReference("fixture", fixture.get(), hidden, system), 20);
        }
    }
    EXPECT_EQ(CompareWithReference("sub", sub.get(), false, false), 1);
    EXPECT_GE(CompareWithReference("My Computer", computer.get(), false, false), 3);
    EXPECT_GE(CompareWithReference("Control Panel", controls.get(), false, false), 1);
    EXPECT_GE(CompareWithReference("C:", drive.get(), true, true), 1);
    EXPECT_GE(CompareWithReference("Desktop", nullptr, false, false), 1);
}

// A value under HKEY_CURRENT_USER or HKEY_CLASSES_ROOT, removed (or put back) when the
// test is done.
class RegistryValue {
public:
    RegistryValue(HKEY root, const std::string& key, const char* name) : root_(root), key_(key), name_(name) {
        HKEY handle = nullptr;
        if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
            DWORD size = sizeof(before_);
            had_ = RegQueryValueExA(handle, name_, nullptr, nullptr, reinterpret_cast<BYTE*>(&before_),
                                    &size) == ERROR_SUCCESS;
            RegCloseKey(handle);
        }
    }
    ~RegistryValue() {
        HKEY handle = nullptr;
        if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_WRITE, &handle) != ERROR_SUCCESS) return;
        if (had_) {
            RegSetValueExA(handle, name_, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before_),
                           sizeof(before_));
        } else {
            RegDeleteValueA(handle, name_);
        }
        RegCloseKey(handle);
    }
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;

    void SetDword(DWORD value) { Set(REG_DWORD, &value, sizeof(value)); }
    void SetText(const std::string& value) {
        Set(REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
    }

private:
    void Set(DWORD type, const void* data, DWORD size) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root_, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(handle, name_, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(handle);
    }
    HKEY root_;
    std::string key_;
    const char* name_;
    bool had_ = false;
    DWORD before_ = 0;
};

// Every item's caption by the rules, against the file-information call's; returns how
// many display names the rules asked of the folder. The captions go to `captions`.
int CompareCaptions(const std::string& path, int* items, std::set<std::string>* captions = nullptr) {
    SCOPED_TRACE(path);
    UniqueAbsoluteList folder(ParseName(path));
    EXPECT_NE(folder.get(), nullptr);
    const ComPtr<IShellFolder> listed = BindListedFolder(folder.get(), TestDesktop());
    ComPtr<IEnumIDList> enumerator;
    EXPECT_EQ(listed->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                                  &enumerator),
              S_OK);
    TCaptionRules rules(folder.get());
    *items = 0;
    UniqueChildList relative;
    while (enumerator && enumerator->Next(1, PidlOut(relative), nullptr) == S_OK) {
        const PCUITEMID_CHILD child = relative.get();
        SFGAOF attributes = kAllAttributes;
        EXPECT_EQ(listed->GetAttributesOf(1, &child, &attributes), S_OK);
        UniqueAbsoluteList whole(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(folder.get(), child)));
        TReferenceFacts expected;
        EXPECT_TRUE(ReferenceFacts(whole.get(), expected));
        std::string caption;
        EXPECT_TRUE(rules.Caption(listed.Get(), child, attributes, caption));
        EXPECT_EQ(caption, expected.Caption);
        if (captions != nullptr) captions->insert(caption);
        ++*items;
    }
    return rules.Asked();
}

TEST_F(MenuListingTest, CaptionsFromFileNamesAreTheShellsDisplayNames) {
    // File types that hide or show their extension whatever the user's setting.
    const std::string advanced = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
    RegistryValue hideFileExt(HKEY_CURRENT_USER, advanced, "HideFileExt");
    RegistryValue neverType(HKEY_CLASSES_ROOT, ".lkhide", nullptr);
    RegistryValue neverShow(HKEY_CLASSES_ROOT, "lkhidefile", "NeverShowExt");
    RegistryValue alwaysType(HKEY_CLASSES_ROOT, ".lkshow", nullptr);
    RegistryValue alwaysShow(HKEY_CLASSES_ROOT, "lkshowfile", "AlwaysShowExt");
    neverType.SetText("lkhidefile");
    neverShow.SetText("");
    alwaysType.SetText("lkshowfile");
    alwaysShow.SetText("");
    for (const char* name : {"h1.lkhide", "h2.lkhide", "h3.LKHIDE", "s1.lkshow", "s2.lkshow", "u1.unknownext",
                             "u2.unknownext", ".profile", "nodot", "nodot2"}) {
        MakeFile(root_ + "\\" + name);
    }
    // A folder whose desktop.ini may give its files other names: every one is asked.
    const std::string named = root_ + "\\named";
    MakeFolder(named);
    WriteFileBytes(named + "\\desktop.ini",
                   std::string("[LocalizedFileNames]\r\nfirst.txt=Erste Datei\r\n"
                               "[.ShellClassInfo]\r\nLocalizedResourceName=Benannt\r\n"));
    SetFileAttributesA((named + "\\desktop.ini").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    for (const char* name : {"first.txt", "second.txt", "third.txt"}) MakeFile(named + "\\" + name);

    for (const DWORD hide : {0u, 1u}) {
        SCOPED_TRACE(hide);
        hideFileExt.SetDword(hide);
        int items = 0;
        std::set<std::string> captions;
        const int asked = CompareCaptions(root_, &items, &captions);
        EXPECT_GE(items, 30);
        // Both relations to the file name came up: the type that never shows its
        // extension, and ".txt" as the setting has it.
        EXPECT_EQ(captions.count("h2"), 1u);
        EXPECT_EQ(captions.count(hide == 0 ? "a2.txt" : "a2"), 1u);
        // The file names stood for most captions: asked for folders, shortcuts, the name
        // that is all extension, and the first file of each extension only.
        EXPECT_LT(asked, items - 8);
        int namedItems = 0;
        EXPECT_EQ(CompareCaptions(named, &namedItems), namedItems);
        EXPECT_EQ(namedItems, 4);
    }
}

TEST_F(MenuListingTest, FileNamesStandForCaptionsOnlyInPlainFileSystemFolders) {
    UniqueAbsoluteList fixture(ParseName(root_));
    EXPECT_TRUE(TCaptionRules(fixture.get()).Usable());
    const std::string named = root_ + "\\named";
    MakeFolder(named);
    WriteFileBytes(named + "\\desktop.ini", std::string("[.ShellClassInfo]\r\n"));
    UniqueAbsoluteList withIni(ParseName(named));
    EXPECT_FALSE(TCaptionRules(withIni.get()).Usable());
    UniqueAbsoluteList computer(MyComputerList());
    EXPECT_FALSE(TCaptionRules(computer.get()).Usable());
    EXPECT_FALSE(TCaptionRules(nullptr).Usable());  // the desktop
    UniqueAbsoluteList drive(ParseName("C:\\"));
    EXPECT_TRUE(TCaptionRules(drive.get()).Usable());
}

TEST(MenuListingDouble, StoppedListingFreesWhatItGathered) {
    FakeShellFolder folder;
    for (int k = 0; k < 200; ++k) folder.items.push_back({L"item" + std::to_wstring(k), 0});
    int asked = 0;
    Listing full;
    EXPECT_TRUE(ListFolder(full.entries, &folder, nullptr, nullptr, false, false, [&asked] {
        ++asked;
        return true;
    }));
    EXPECT_EQ(full.entries.size(), 200u);
    EXPECT_EQ(asked, 0);  // asked every 256 items: not for 200

    for (int k = 200; k < 255; ++k) folder.items.push_back({L"item" + std::to_wstring(k), 0});
    Listing stopped;
    stopped.entries.push_back(TObjectItem{});  // emptied first
    Spy().Reset();
    EXPECT_FALSE(ListFolder(stopped.entries, &folder, nullptr, nullptr, false, false, [] { return false; }));
    EXPECT_TRUE(stopped.entries.empty());
    // Every list the enumeration delivered was freed once.
    int lists = 0;
    for (const SpyAllocator::Block& block : Spy().Blocks()) {
        if (block.size != 5) continue;
        ++lists;
        EXPECT_EQ(block.frees, 1);
    }
    EXPECT_EQ(lists, 255);
    EXPECT_EQ(Spy().DoubleFrees(), 0);
    EXPECT_EQ(folder.liveEnumerators, 0);
    EXPECT_EQ(folder.references, 1);
}

TEST(MenuListingDouble, AnItemWhoseIconCantBeHadIsListedWithoutOne) {
    FakeShellFolder folder;
    folder.items = {
        {L"first", SFGAO_FOLDER}, {L"iconless", 0, false, true}, {L"nameless", 0, true}, {L"last", 0}};
    Listing menu;
    menu.Read(nullptr, &folder);
    ASSERT_TRUE(menu.complete);
    ASSERT_EQ(menu.entries.size(), 3u);
    EXPECT_EQ(menu.entries[1].Caption, "iconless");
    EXPECT_EQ(menu.Icon(menu.entries[1]), -1);
    EXPECT_GE(menu.Icon(menu.entries[0]), 0);
    EXPECT_TRUE(menu.entries[0].Folder && menu.entries[0].Expandable);
    EXPECT_FALSE(menu.entries[2].Folder);
}

}  // namespace

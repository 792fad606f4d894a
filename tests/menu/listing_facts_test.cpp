// The facts the listing asks of the listed folder for an item (its attributes, asked
// for every bit; its caption; its path for the system-file filter; its icon when first
// drawn) are those that the file-information call gives, on real folders under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "handles.h"
#include "listing.h"
#include "reference_listing.h"
#include "shell_items.h"
#include "test_files.h"

namespace {

struct FolderUnderTest {
    std::string name;
    PCIDLIST_ABSOLUTE list;  // null for the desktop
};

// Compares the listing's facts with the file-information call's on every item of the
// folder (hidden ones included); returns the number of items seen.
int CompareFacts(const FolderUnderTest& folder, bool verbose, int* links, int* paths) {
    const ComPtr<IShellFolder> listed = BindListedFolder(folder.list, TestDesktop());
    EXPECT_TRUE(listed) << folder.name;
    if (!listed) return 0;
    ComPtr<IEnumIDList> items;
    EXPECT_EQ(
        listed->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items),
        S_OK)
        << folder.name;
    int seen = 0;
    UniqueChildList relative;
    while (items && items->Next(1, PidlOut(relative), nullptr) == S_OK) {
        const PCUITEMID_CHILD child = relative.get();
        UniqueAbsoluteList absolute(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(folder.list, child)));
        TReferenceFacts slow;
        const bool slowKnown = ReferenceFacts(absolute.get(), slow);
        const std::string where = folder.name + " / " + slow.Caption;
        EXPECT_TRUE(slowKnown) << where;
        // Every bit agrees when the folder is asked for all of them: the mask that the
        // file-information call uses.
        SFGAOF attributes = kAllAttributes;
        EXPECT_EQ(listed->GetAttributesOf(1, &child, &attributes), S_OK) << where;
        EXPECT_EQ(attributes, slow.Attributes) << where;
        std::string caption;
        EXPECT_TRUE(GetDisplayCaption(listed.Get(), child, caption)) << where;
        EXPECT_EQ(caption, slow.Caption) << where;
        // The icon when first drawn: the folder's mapping, and for a shortcut the
        // file-information call's.
        const int icon = LookUpIcon(listed.Get(), folder.list, child);
        EXPECT_EQ(icon, slow.IconIndex) << where;
        if ((attributes & SFGAO_LINK) != 0) ++*links;
        // The system-file filter takes the path from the folder: the same path as
        // SHGetPathFromIDListA gives for every file-system item.
        char path[2049] = {};
        if ((slow.Attributes & SFGAO_FILESYSTEM) != 0 && SHGetPathFromIDListA(absolute.get(), path)) {
            std::string parsing;
            EXPECT_TRUE(GetParsingPath(listed.Get(), child, parsing)) << where;
            EXPECT_EQ(parsing, path) << where;
            EXPECT_EQ(IsFileShown(listed.Get(), folder.list, child, false),
                      ReferenceFileShown(absolute.get(), false))
                << where;
            ++*paths;
        }
        if (verbose) {
            std::printf("%-14s %-28s slow %08lx %3d  listing %08lx %3d  %s\n", folder.name.c_str(),
                        slow.Caption.c_str(), slow.Attributes, slow.IconIndex, attributes, icon,
                        caption.c_str());
        }
        ++seen;
    }
    return seen;
}

class FactsTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        MakeFile(root_ + "\\plain.txt");
        MakeFile(root_ + "\\README");
        MakeFile(root_ + "\\Driver.SYS");
        MakeFile(root_ + "\\archive.tar.drv");
        MakeFile(root_ + "\\tool.exe");
        MakeFile(root_ + "\\page.html");
        MakeFile(root_ + "\\hidden.txt", FILE_ATTRIBUTE_HIDDEN);
        MakeFile(root_ + "\\system.dat", FILE_ATTRIBUTE_SYSTEM);
        MakeFile(root_ + "\\both.dll", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
        MakeFile(root_ + "\\readonly.txt", FILE_ATTRIBUTE_READONLY);
        MakeFolder(root_ + "\\sub");
        MakeFile(root_ + "\\sub\\inner.txt");
        MakeFolder(root_ + "\\lib.dll");
        MakeFolder(root_ + "\\ro folder", FILE_ATTRIBUTE_READONLY);
        MakeFolder(root_ + "\\hidden folder", FILE_ATTRIBUTE_HIDDEN);
        MakeFolder(root_ + "\\system folder", FILE_ATTRIBUTE_SYSTEM);
        WriteShortcutToPath(root_ + "\\setup.dll.lnk", root_ + "\\plain.txt");
        WriteShortcutToPath(root_ + "\\to sub.lnk", root_ + "\\sub");
        UniqueAbsoluteList computer(MyComputerList());
        WriteShortcut(root_ + "\\computer.lnk", computer.get());
        UniqueAbsoluteList controls(ControlPanelList());
        WriteShortcut(root_ + "\\controls.lnk", controls.get());
    }
    TempFolder temp_{"facts"};
    std::string root_;
};

TEST_F(FactsTest, ListingFactsAreTheFileInformationCallsOnRealFolders) {
    const bool verbose = GetEnvironmentVariableA("LK_VERBOSE", nullptr, 0) > 0;
    UniqueAbsoluteList fixture(ParseName(root_));
    UniqueAbsoluteList sub(ParseName(root_ + "\\sub"));
    UniqueAbsoluteList computer(MyComputerList());
    UniqueAbsoluteList controls(ControlPanelList());
    UniqueAbsoluteList drive(ParseName("C:\\"));
    ASSERT_NE(fixture.get(), nullptr);
    ASSERT_NE(computer.get(), nullptr);
    ASSERT_NE(controls.get(), nullptr);
    int links = 0;
    int paths = 0;
    // 10 files (hidden, system, read-only among them), 5 folders, 4 shortcuts.
    EXPECT_EQ(CompareFacts({"fixture", fixture.get()}, verbose, &links, &paths), 19);
    EXPECT_EQ(links, 4);
    EXPECT_EQ(CompareFacts({"sub", sub.get()}, verbose, &links, &paths), 1);
    EXPECT_GE(CompareFacts({"My Computer", computer.get()}, verbose, &links, &paths), 3);
    EXPECT_GE(CompareFacts({"Control Panel", controls.get()}, verbose, &links, &paths), 1);
    EXPECT_GE(CompareFacts({"C:", drive.get()}, verbose, &links, &paths), 1);
    EXPECT_GE(CompareFacts({"Desktop", nullptr}, verbose, &links, &paths), 1);
    EXPECT_GE(paths, 19 + 1 + 2 + 5);
}

}  // namespace

// The two ways of fetching an item's facts give the same results: the file-information
// call per item, and asking the listed folder itself. Checked on real folders under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "handles.h"
#include "listing.h"
#include "shell_items.h"
#include "test_files.h"

namespace {

// The attribute bits on which the listing decides.
constexpr ULONG DecisiveBits = SFGAO_FILESYSTEM | SFGAO_FOLDER | 0x000F0000u;

struct FolderUnderTest {
    std::string name;
    PCIDLIST_ABSOLUTE list;  // null for the desktop
};

// Compares both ways on every item of the folder (hidden ones included); returns the
// number of items seen.
int CompareFacts(const FolderUnderTest& folder, bool verbose, int* links, int* paths) {
    IShellFolder* listed = nullptr;
    if (folder.list == nullptr) {
        listed = TestDesktop();
        listed->AddRef();
    } else {
        EXPECT_EQ(TestDesktop()->BindToObject(folder.list, nullptr, IID_IShellFolder,
                                              reinterpret_cast<void**>(&listed)),
                  S_OK)
            << folder.name;
        if (listed == nullptr) return 0;
    }
    IEnumIDList* items = nullptr;
    EXPECT_EQ(
        listed->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items),
        S_OK)
        << folder.name;
    int seen = 0;
    PITEMID_CHILD relative = nullptr;
    while (items != nullptr && items->Next(1, &relative, nullptr) == S_OK) {
        const UniqueChildList ownedRelative(relative);
        UniqueAbsoluteList absolute(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(folder.list, relative)));
        TItemFacts slow;
        TItemFacts fast;
        const bool slowKnown = GetFileInfoFacts(absolute.get(), slow);
        const bool fastKnown = GetFolderFacts(listed, relative, fast);
        const std::string where = folder.name + " / " + slow.Caption;
        EXPECT_TRUE(slowKnown) << where;
        EXPECT_TRUE(fastKnown) << where;
        EXPECT_EQ(fast.Caption, slow.Caption) << where;
        // Every bit agrees when the folder is asked for all of them: the mask that the
        // file-information call uses.
        EXPECT_EQ(fast.Attributes, slow.Attributes) << where;
        // The icon index differs for shortcuts only; the listing's own choice of way
        // gives the file-information call's index for every item.
        if ((fast.Attributes & SFGAO_LINK) == 0) {
            EXPECT_EQ(fast.IconIndex, slow.IconIndex) << where;
        } else {
            ++*links;
        }
        // The system-file filter takes the path from the folder: the same path as
        // SHGetPathFromIDListA gives for every file-system item.
        char path[2049] = {};
        if ((slow.Attributes & SFGAO_FILESYSTEM) != 0 && SHGetPathFromIDListA(absolute.get(), path)) {
            std::string parsing;
            EXPECT_TRUE(GetParsingPath(listed, relative, parsing)) << where;
            EXPECT_EQ(parsing, path) << where;
            EXPECT_EQ(IsListedFileShown(listed, relative, absolute.get(), false),
                      IsFileShown(absolute.get(), false))
                << where;
            ++*paths;
        }
        TItemFacts chosen;
        EXPECT_TRUE(GetItemFacts(listed, relative, absolute.get(), chosen)) << where;
        EXPECT_EQ(chosen.Caption, slow.Caption) << where;
        EXPECT_EQ(chosen.Attributes & DecisiveBits, slow.Attributes & DecisiveBits) << where;
        EXPECT_EQ(chosen.IconIndex, slow.IconIndex) << where;
        if (verbose) {
            std::printf("%-14s %-28s slow %08lx %3d  fast %08lx %3d  %s\n", folder.name.c_str(),
                        slow.Caption.c_str(), slow.Attributes, slow.IconIndex, fast.Attributes,
                        fast.IconIndex, fast.Caption.c_str());
        }
        ++seen;
    }
    if (items != nullptr) items->Release();
    listed->Release();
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

TEST_F(FactsTest, BothWaysAgreeOnRealFolders) {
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

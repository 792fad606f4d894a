// What the folder listing returns, on real folders under Wine and on a test double where
// the shell can't be made to behave as needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fake_shell_folder.h"
#include "listing.h"
#include "shell_items.h"
#include "test_files.h"
#include "test_listing.h"

namespace {

// Reads real folders by path and keeps their identifier lists alive. Being a fixture member,
// folders_ is destroyed after the Listing locals of the test body, so no listing there outlives
// the list it borrows.
class ReadFolderTest : public testing::Test {
protected:
    void ReadPath(Listing& listing, const std::string& path, bool showHidden = false,
                  bool showSystem = false) {
        // Stored before the read because the listing keeps using the list. When the vector grows,
        // the owners move but the lists they point to stay where they are.
        folders_.emplace_back(ParseName(path));
        // A failed ASSERT returns from this helper alone; the test goes on with the listing
        // unread.
        ASSERT_NE(folders_.back().get(), nullptr) << path;
        listing.Read(folders_.back().get(), TestDesktop(), showHidden, showSystem);
    }
    // The lists of the folders read, which their listings borrow.
    std::vector<UniqueAbsoluteList> folders_;
};

// The system-file filter on an item, asked of the folder it lies in.
bool FilterShows(PCIDLIST_ABSOLUTE item) {
    ComPtr<IShellFolder> parent;
    PCUITEMID_CHILD child = nullptr;
    EXPECT_EQ(SHBindToParent(item, IID_PPV_ARGS(&parent), &child), S_OK);
    // Joining null with the item gives a copy to cut down to the parent's list. The cut must not
    // touch item itself, since child points into it.
    UniqueAbsoluteList parentList(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(nullptr, item)));
    ILRemoveLastID(parentList.get());
    return parent && IsFileShown(parent.Get(), parentList.get(), child, false);
}

TEST_F(ReadFolderTest, EmptyFolderGivesNoEntries) {
    const TempFolder temp("empty");
    Listing listing;
    ReadPath(listing, temp.Path());
    EXPECT_TRUE(listing.entries.empty());
}

TEST_F(ReadFolderTest, ListingEmptiesTheResultFirst) {
    const TempFolder temp("refill");
    const std::string& root = temp.Path();
    MakeFile(root + "\\one.txt");
    Listing listing;
    ReadPath(listing, root);
    ASSERT_EQ(listing.entries.size(), 1u);
    Listing again;
    again.entries.push_back(TObjectItem{});  // a stale entry without a list
    ReadPath(again, root);
    EXPECT_EQ(again.Captions(), std::vector<std::string>{"one.txt"});
}

TEST_F(ReadFolderTest, SingleEntryWithItsAbsoluteList) {
    const TempFolder temp("single");
    const std::string& root = temp.Path();
    MakeFile(root + "\\only.txt");
    Listing listing;
    ReadPath(listing, root);
    ASSERT_EQ(listing.entries.size(), 1u);
    const TObjectItem& entry = listing.entries[0];
    EXPECT_EQ(entry.Caption, "only.txt");
    // The entry holds a one-item list, relative to the folder; Whole joins it to the folder's
    // list, so the parsing name comes out as the full path.
    EXPECT_EQ(ParsingNameOf(listing.Whole(entry)), root + "\\only.txt");
    EXPECT_FALSE(entry.Folder);
    EXPECT_TRUE(entry.Expandable);
}

TEST_F(ReadFolderTest, DesktopEntriesAreCopiesOfTheRelativeLists) {
    Listing listing;
    listing.Read(nullptr, TestDesktop());
    ASSERT_FALSE(listing.entries.empty());
    // Collect the desktop's own relative lists, as its enumeration gives them.
    std::vector<std::vector<BYTE>> relatives;
    IEnumIDList* items = nullptr;
    ASSERT_EQ(TestDesktop()->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items), S_OK);
    PITEMID_CHILD item = nullptr;
    while (items->Next(1, &item, nullptr) == S_OK) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(item);
        // The bytes are copied before the item is freed, since the enumerator hands over ownership
        // of each list.
        relatives.emplace_back(bytes, bytes + GetIdListSize(item));
        FreeIdList(item);
    }
    items->Release();
    for (const TObjectItem& entry : listing.entries) {
        // The whole list of an item of the desktop is a copy of its relative list.
        const PCIDLIST_ABSOLUTE whole = listing.Whole(entry);
        EXPECT_EQ(ListBytes(whole), ListBytes(entry.IdList)) << entry.Caption;
        EXPECT_NE(std::find(relatives.begin(), relatives.end(), ListBytes(whole)), relatives.end())
            << entry.Caption;
        EXPECT_EQ(NextItemId(NextItemId(whole))->mkid.cb, 0) << entry.Caption;  // one item
    }
    EXPECT_NE(listing.Find("My Computer"), nullptr);
}

// The last extension of the real file name decides, whatever its letter case: Driver.SYS and
// archive.tar.drv go, while setup.dll.lnk stays because it ends in .lnk, although its caption
// reads setup.dll. A folder named lib.dll stays, being no file.
TEST_F(ReadFolderTest, SystemFileFilter) {
    const TempFolder temp("filter");
    const std::string& root = temp.Path();
    MakeFile(root + "\\Driver.SYS");
    MakeFolder(root + "\\lib.dll");
    MakeFile(root + "\\plain.txt");
    WriteShortcutToPath(root + "\\setup.dll.lnk", root + "\\plain.txt");
    MakeFile(root + "\\archive.tar.drv");
    MakeFile(root + "\\README");
    Listing hidden;
    ReadPath(hidden, root, false, false);
    EXPECT_EQ(hidden.CaptionSet(), (std::set<std::string>{"lib.dll", "plain.txt", "setup.dll", "README"}));
    Listing shown;
    ReadPath(shown, root, false, true);
    EXPECT_EQ(shown.CaptionSet(), (std::set<std::string>{"Driver.SYS", "lib.dll", "plain.txt", "setup.dll",
                                                         "archive.tar.drv", "README"}));
}

TEST_F(ReadFolderTest, VirtualFolderItemsAreNeverDropped) {
    for (PIDLIST_ABSOLUTE list : {MyComputerList(), ControlPanelList()}) {
        UniqueAbsoluteList folder(list);
        ASSERT_NE(folder.get(), nullptr);
        EXPECT_TRUE(FilterShows(folder.get()));  // no file-system path
        Listing filtered;
        filtered.Read(folder.get(), TestDesktop(), false, false);
        Listing all;
        all.Read(folder.get(), TestDesktop(), false, true);
        // Without this check two empty listings would pass the comparison that follows.
        EXPECT_FALSE(filtered.entries.empty());
        EXPECT_EQ(filtered.Captions(), all.Captions());
    }
}

TEST_F(ReadFolderTest, HiddenItemsFollowTheViewFlag) {
    const TempFolder temp("hidden");
    const std::string& root = temp.Path();
    MakeFile(root + "\\seen.txt");
    MakeFile(root + "\\secret.txt", FILE_ATTRIBUTE_HIDDEN);
    MakeFolder(root + "\\secret folder", FILE_ATTRIBUTE_HIDDEN);
    Listing without;
    ReadPath(without, root, false, false);
    EXPECT_EQ(without.CaptionSet(), (std::set<std::string>{"seen.txt"}));
    Listing with;
    ReadPath(with, root, true, false);
    EXPECT_EQ(with.CaptionSet(), (std::set<std::string>{"seen.txt", "secret.txt", "secret folder"}));
}

TEST_F(ReadFolderTest, FolderAndExpandableFlags) {
    const TempFolder temp("flags");
    const std::string& root = temp.Path();
    MakeFolder(root + "\\sub");
    MakeFolder(root + "\\hidden sub", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(root + "\\plain.txt");
    MakeFile(root + "\\locked.txt", FILE_ATTRIBUTE_READONLY);
    WriteShortcutToPath(root + "\\to sub.lnk", root + "\\sub");
    Listing listing;
    ReadPath(listing, root, true, true);
    struct Expected {
        const char* caption;
        bool folder;
        bool expandable;
    };
    // Folder and Expandable vary independently: a plain file is expandable, and a hidden folder
    // isn't. The shortcut counts as a link, not as the folder it leads to.
    const Expected table[] = {
        {"sub", true, true},        {"hidden sub", true, false},   // SFGAO_HIDDEN
        {"plain.txt", false, true}, {"locked.txt", false, false},  // SFGAO_READONLY
        {"to sub", false, false},                                  // SFGAO_LINK
    };
    // With the sizes equal and the captions distinct, finding every row below also rules out
    // unexpected entries.
    ASSERT_EQ(listing.entries.size(), std::size(table));
    for (const Expected& expected : table) {
        const TObjectItem* entry = listing.Find(expected.caption);
        ASSERT_NE(entry, nullptr) << expected.caption;
        EXPECT_EQ(entry->Folder, expected.folder) << expected.caption;
        EXPECT_EQ(entry->Expandable, expected.expandable) << expected.caption;
    }
    EXPECT_NE(listing.Icon(*listing.Find("sub")), listing.Icon(*listing.Find("plain.txt")));
}

TEST_F(ReadFolderTest, FolderOwnOrder) {
    const TempFolder temp("order");
    const std::string& root = temp.Path();
    // The files are created out of order. Sorted by character code, "C.txt" would come before
    // "a.txt", because 'C' is 67 and 'a' is 97.
    for (const char* name : {"b.txt", "C.txt", "a.txt"}) MakeFile(root + "\\" + name);
    for (const char* name : {"zz", "Ab"}) MakeFolder(root + "\\" + name);
    Listing listing;
    ReadPath(listing, root);
    // The file-system folder's first column: folders first, then names without regard
    // to case.
    EXPECT_EQ(listing.Captions(), (std::vector<std::string>{"Ab", "zz", "a.txt", "b.txt", "C.txt"}));
}

// The test double stands in for the desktop: a null folder list lists it directly.
void ReadFake(FakeShellFolder& folder, Listing& listing, bool showHidden = false) {
    listing.Read(nullptr, &folder, showHidden, false);
}

// The items carry no attributes. The double passes their positions to compare, so alpha is 0, beta
// 1 and gamma 2.
FakeShellFolder ThreeItems() {
    FakeShellFolder folder;
    folder.items = {{L"alpha", 0}, {L"beta", 0}, {L"gamma", 0}};
    return folder;
}

TEST(ReadFolderDouble, EnumerationFlagsFollowShowHiddenItems) {
    FakeShellFolder folder = ThreeItems();
    Listing without;
    ReadFake(folder, without, false);
    Listing with;
    ReadFake(folder, with, true);
    ASSERT_EQ(folder.enumFlags.size(), 2u);
    // SHCONTF_FOLDERS (0x20) and SHCONTF_NONFOLDERS (0x40) make 0x60; showing hidden items adds
    // SHCONTF_INCLUDEHIDDEN (0x80), which makes 0xE0.
    EXPECT_EQ(folder.enumFlags[0], static_cast<SHCONTF>(0x60));
    EXPECT_EQ(folder.enumFlags[1], static_cast<SHCONTF>(0xE0));
}

// A one-item list naming a sub-folder of a double (its data byte is 0).
UniqueAbsoluteList OneItemList() {
    LPITEMIDLIST list = AllocIdList(5);
    // The first two bytes are the item's size, 3: the size field itself and one data byte. The
    // last two are the zero size that ends the list. Just the low byte is written, so the block
    // has to come zeroed from AllocIdList.
    reinterpret_cast<BYTE*>(list)[0] = 3;
    return UniqueAbsoluteList(static_cast<PIDLIST_ABSOLUTE>(list));
}

TEST(ReadFolderDouble, FolderAndEnumeratorAreReleasedWhateverTheWay) {
    FakeShellFolder desktop;
    FakeShellFolder child = ThreeItems();
    const UniqueAbsoluteList folderList = OneItemList();
    // One read through the desktop double, followed by the reference counts. The inner scope
    // destroys the listing first, so a folder it might still hold has been let go by the time the
    // counts are compared with 1.
    const auto read = [&](std::size_t expected) {
        {
            Listing listing;
            listing.Read(folderList.get(), &desktop);
            EXPECT_EQ(listing.entries.size(), expected);
            EXPECT_EQ(child.liveEnumerators, 0);
        }
        EXPECT_EQ(desktop.references, 1);
        EXPECT_EQ(child.references, 1);
    };
    // The folder can't be bound: no entries, nothing asked of the sub-folder.
    read(0);
    EXPECT_TRUE(child.enumFlags.empty());
    // Bound and listed.
    desktop.bindTarget = &child;
    read(3);
    // Bound, but it yields no enumerator: no entries.
    child.enumFails = true;
    read(0);
    // One enumeration from the successful read and one from the failing one; the unbound read
    // added none.
    EXPECT_EQ(child.enumFlags.size(), 2u);
    // The desktop itself, for a null list.
    {
        Listing own;
        ReadFake(child, own);
        EXPECT_TRUE(own.entries.empty());
        child.enumFails = false;
        ReadFake(child, own);
        EXPECT_EQ(own.entries.size(), 3u);
        EXPECT_EQ(child.liveEnumerators, 0);
    }
    EXPECT_EQ(child.references, 1);
}

TEST(ReadFolderDouble, OrderIsTheFoldersComparison) {
    FakeShellFolder folder = ThreeItems();
    // b - a reverses the order: for alpha (0) and gamma (2) it is 2, so alpha sorts after gamma.
    // The cast to unsigned short keeps a negative result in the low word, -2 becoming 0xFFFE with
    // a zero high word.
    folder.compare = [](int a, int b) { return static_cast<HRESULT>(static_cast<unsigned short>(b - a)); };
    Listing listing;
    ReadFake(folder, listing);
    EXPECT_EQ(listing.Captions(), (std::vector<std::string>{"gamma", "beta", "alpha"}));
}

TEST(ReadFolderDouble, SignComesFromTheLow16BitsOfTheStatus) {
    FakeShellFolder folder = ThreeItems();
    // A failure status whose low word orders the items in reverse: only the low word
    // counts, read as a signed number.
    folder.compare = [](int a, int b) {
        // Alpha against gamma gives 2000, so the status is 0x800007D0; the other way round it is
        // 0x8000F830, whose low word is -2000. Taken whole, both are negative and would say
        // nothing about the order.
        return static_cast<HRESULT>(0x80000000u |
                                    static_cast<unsigned short>(static_cast<short>((b - a) * 1000)));
    };
    Listing listing;
    ReadFake(folder, listing);
    EXPECT_EQ(listing.Captions(), (std::vector<std::string>{"gamma", "beta", "alpha"}));
}

TEST(ReadFolderDouble, EntriesThatCompareEqualAreAllListed) {
    FakeShellFolder folder;
    folder.items = {{L"twin", 0}, {L"twin", 0}};
    folder.compare = [](int, int) { return S_OK; };
    Listing listing;
    ReadFake(folder, listing);
    EXPECT_EQ(listing.Captions(), (std::vector<std::string>{"twin", "twin"}));
    EXPECT_NE(listing.entries[0].IdList, listing.entries[1].IdList);
}

// These comparisons contradict themselves, which std::sort does not allow: its behaviour would be
// undefined. The listing's sort has to end and keep all 40 entries whatever the answers are.
TEST(ReadFolderDouble, InconsistentComparisonsKeepEveryEntry) {
    unsigned seed = 1;
    const std::vector<std::function<HRESULT(int, int)>> comparisons = {
        [](int, int) { return static_cast<HRESULT>(0xFFFF); },  // always -1
        [](int, int) { return static_cast<HRESULT>(1); },       // always +1
        [&seed](int, int) {
            // The generator starts from a fixed seed, so runs repeat. Its state moves on with each
            // call, so the same pair can get different answers. The remainder 0, 1 or 2 less 1
            // gives -1, 0 or 1.
            seed = seed * 1103515245u + 12345u;
            return static_cast<HRESULT>(
                static_cast<unsigned short>(static_cast<short>((seed >> 16) % 3) - 1));
        },
    };
    for (const auto& comparison : comparisons) {
        FakeShellFolder folder;
        for (int k = 0; k < 40; ++k) folder.items.push_back({L"item" + std::to_wstring(k), 0});
        folder.compare = comparison;
        Listing listing;
        ReadFake(folder, listing);
        ASSERT_EQ(listing.entries.size(), 40u);
        std::set<std::string> captions = listing.CaptionSet();
        // Forty entries with forty distinct captions mean that none was lost and none doubled.
        EXPECT_EQ(captions.size(), 40u);
    }
}

TEST(ReadFolderDouble, AttributesDecideFolderAndExpandable) {
    FakeShellFolder folder;
    folder.items = {
        {L"plain folder", SFGAO_FOLDER},
        {L"read-only folder", SFGAO_FOLDER | SFGAO_READONLY},
        {L"shared folder", SFGAO_FOLDER | SFGAO_SHARE},
        {L"slow ghosted folder", SFGAO_FOLDER | SFGAO_GHOSTED | SFGAO_ISSLOW},
        {L"virtual item", 0},
    };
    Listing listing;
    ReadFake(folder, listing);
    ASSERT_EQ(listing.entries.size(), 5u);
    // The entries are checked by position, in the order the items were given. SFGAO_READONLY and
    // SFGAO_SHARE each take Expandable away, SFGAO_GHOSTED and SFGAO_ISSLOW don't, and an item
    // without attributes is expandable though no folder.
    const TObjectItem& plain = listing.entries[0];
    EXPECT_TRUE(plain.Folder && plain.Expandable);
    EXPECT_TRUE(listing.entries[1].Folder);
    EXPECT_FALSE(listing.entries[1].Expandable);
    EXPECT_FALSE(listing.entries[2].Expandable);
    EXPECT_TRUE(listing.entries[3].Expandable);
    EXPECT_FALSE(listing.entries[4].Folder);
    EXPECT_TRUE(listing.entries[4].Expandable);
}

TEST(ReadFolderDouble, ItemWhoseFactsCantBeHadIsLeftOut) {
    FakeShellFolder folder;
    folder.items = {{L"first", SFGAO_FOLDER}, {L"broken", 0, true}, {L"last", 0}};
    Listing listing;
    ReadFake(folder, listing);
    ASSERT_EQ(listing.Captions(), (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(listing.entries[0].Folder);
    EXPECT_FALSE(listing.entries[1].Folder);
    // The list still names position 2 in the double, although the entry is second in the result:
    // leaving out "broken" didn't shift lists against captions.
    EXPECT_EQ(FakeShellFolder::IndexOf(listing.entries[1].IdList), 2);
}

}  // namespace

// Folders deeper than the classic path limit, on real folders under Wine, reached as the
// menu reaches them: from the list of an entry of the level above. Every level lists
// what it holds, with the facts that the same kinds of entries have in a short folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "listcore.h"
#include "listing.h"
#include "longfolder.h"
#include "shell_items.h"
#include "test_files.h"
#include "test_listing.h"
#include "utf.h"

namespace {

std::string LevelName(int level, std::size_t length) {
    std::string name = "L" + std::to_string(100 + level).substr(1);
    name.resize(length, 'x');
    return name;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Below base: "target.txt", a shortcut to it, and the folder "tree" with levels folders
// below it, each named by LevelName and holding the next, "file.txt", the system file
// "driver.sys", the hidden "secret.txt" and a copy of the shortcut as "link.lnk".
// Returns the folder paths of the levels, the first level first.
std::vector<std::string> MakeTree(const std::string& base, int levels, std::size_t nameLength) {
    MakeFile(base + "\\target.txt");
    WriteShortcutToPath(base + "\\link.lnk", base + "\\target.txt");
    const std::string link = ReadFileBytes(base + "\\link.lnk");
    EXPECT_FALSE(link.empty());
    std::vector<std::string> folders;
    std::string path = base + "\\tree";
    MakeFolder(path);
    for (int level = 1; level <= levels; ++level) {
        path += "\\" + LevelName(level, nameLength);
        MakeFolder(path);
        MakeFile(path + "\\file.txt");
        MakeFile(path + "\\driver.sys");
        MakeFile(path + "\\secret.txt", FILE_ATTRIBUTE_HIDDEN);
        WriteFileBytes(path + "\\link.lnk", link);
        folders.push_back(path);
    }
    return folders;
}

// What a listing shows of one entry, its level's folder name put in a common form.
struct Shown {
    std::string caption;
    bool folder;
    bool expandable;
    int icon;
    bool operator==(const Shown& other) const {
        return caption == other.caption && folder == other.folder && expandable == other.expandable &&
               icon == other.icon;
    }
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "{" << shown.caption << (shown.folder ? ", folder" : "")
               << (shown.expandable ? ", expandable" : "") << ", icon " << shown.icon << "}";
}

// Each entry as the menu shows it, its icon looked up as when it is first drawn.
std::vector<Shown> ShownEntries(const Listing& listing, const std::string& nextFolder) {
    std::vector<Shown> shown;
    for (const TObjectItem& entry : listing.entries) {
        shown.push_back({entry.Caption == nextFolder ? "<next>" : entry.Caption, entry.Folder,
                         entry.Expandable, listing.Icon(entry)});
    }
    return shown;
}

class LongPathListing : public testing::Test {
protected:
    void Read(Listing& listing, PCIDLIST_ABSOLUTE folder, bool showHidden, bool showSystem) {
        listing.Read(folder, TestDesktop(), showHidden, showSystem);
    }

    // Walks down the tree from the list of its top, level by level through the entries'
    // lists, and checks every level against the first (a short path).
    void WalkTree(std::size_t nameLength, int levels, bool showHidden, bool showSystem) {
        const TempFolder temp("deep");
        const std::vector<std::string> folders = MakeTree(temp.Path(), levels, nameLength);
        ASSERT_LT(folders.front().size(), kClassicPathLimit - 20);
        ASSERT_GT(folders.back().size(), kClassicPathLimit + 20);
        UniqueAbsoluteList top(ParseName(temp.Path() + "\\tree"));
        ASSERT_NE(top.get(), nullptr);
        Listing outer;
        Read(outer, top.get(), showHidden, showSystem);
        ASSERT_EQ(outer.entries.size(), 1u);
        PCIDLIST_ABSOLUTE folder = outer.Whole(outer.entries[0]);

        std::vector<Shown> first;
        std::vector<std::unique_ptr<Listing>> kept;  // each level's lists stay while it is walked
        for (int level = 1; level <= levels; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(folders[level - 1].size()) +
                         " characters");
            kept.push_back(std::make_unique<Listing>());
            Listing& listing = *kept.back();
            std::wstring path;
            ASSERT_TRUE(GetLongFolderPath(folder, path));
            EXPECT_EQ(path, Utf8ToWide(folders[level - 1]));
            Read(listing, folder, showHidden, showSystem);
            std::set<std::string> expected = {"file.txt", "link"};
            if (showSystem) expected.insert("driver.sys");
            if (showHidden) expected.insert("secret.txt");
            const std::string next = level < levels ? LevelName(level + 1, nameLength) : "";
            if (!next.empty()) expected.insert(next);
            ASSERT_EQ(listing.CaptionSet(), expected);
            const std::vector<Shown> shown = ShownEntries(listing, next);
            if (level == 1) {
                first = shown;
            } else if (level < levels) {
                EXPECT_EQ(shown, first);
            }
            if (next.empty()) break;
            const TObjectItem* down = listing.Find(next);
            ASSERT_NE(down, nullptr);
            EXPECT_TRUE(down->Folder);
            EXPECT_TRUE(down->Expandable);
            folder = listing.Whole(*down);
        }
    }
};

TEST_F(LongPathListing, ThirtyLevelsOfTenCharacters) { WalkTree(10, 30, false, false); }

TEST_F(LongPathListing, FortyCharacterNamesWithHiddenAndSystemFiles) { WalkTree(40, 12, true, true); }

// The shell's enumeration of a folder whose path is 263 characters long reads the path
// cut to 259: here the folder's own parent and a "\\", so it would list the parent's
// items (the folder itself among them) in place of its own.
TEST_F(LongPathListing, FolderWhoseCutPathNamesItsParentListsItsOwnItems) {
    const TempFolder temp("cut");
    const std::string parent =
        temp.Path() + "\\" + std::string(kClassicPathLimit - 2 - temp.Path().size() - 1, 'p');
    ASSERT_EQ(parent.size(), kClassicPathLimit - 2);
    MakeFolder(parent);
    MakeFolder(parent + "\\leaf");
    MakeFile(parent + "\\leaf\\inner.txt");
    UniqueAbsoluteList parentList(ParseName(parent));
    ASSERT_NE(parentList.get(), nullptr);
    Listing outer;
    Read(outer, parentList.get(), false, false);
    const TObjectItem* leaf = outer.Find("leaf");
    ASSERT_NE(leaf, nullptr);
    Listing inner;
    Read(inner, outer.Whole(*leaf), false, false);
    EXPECT_EQ(inner.CaptionSet(), std::set<std::string>{"inner.txt"});
}

TEST(GetLongFolderPath, ShortAndVirtualFolders) {
    const TempFolder temp("paths");
    UniqueAbsoluteList folder(ParseName(temp.Path()));
    std::wstring path;
    ASSERT_TRUE(GetLongFolderPath(folder.get(), path));
    EXPECT_EQ(path, Utf8ToWide(temp.Path()));
    UniqueAbsoluteList drive(ParseName(std::string("C:\\")));
    ASSERT_TRUE(GetLongFolderPath(drive.get(), path));
    EXPECT_EQ(path, L"C:\\");
    UniqueAbsoluteList computer(MyComputerList());
    EXPECT_FALSE(GetLongFolderPath(computer.get(), path));
    UniqueAbsoluteList controls(ControlPanelList());
    EXPECT_FALSE(GetLongFolderPath(controls.get(), path));
    EXPECT_FALSE(GetLongFolderPath(nullptr, path));
}

}  // namespace

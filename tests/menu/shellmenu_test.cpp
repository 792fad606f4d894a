// An item's context menu only for the item the menu lists: IsItemAsListed on real files
// and folders changed after their lists were made (deleted, renamed, replaced, their
// folder renamed), and the menu that an item no longer there does not get.
#include "shellmenu.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cpidl.h"
#include "handles.h"
#include "shell_items.h"
#include "test_files.h"
#include "utf.h"

namespace {

void Move(const std::string& from, const std::string& to) {
    ASSERT_TRUE(MoveFileW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str())) << from << " -> " << to;
}

void Remove(const std::string& path) { ASSERT_TRUE(DeleteFileW(Utf8ToWide(path).c_str())) << path; }

TEST(ItemAsListed, ItemsChangedAfterTheirListsWereMade) {
    const struct {
        const char* name;
        const char* listed;  // below the case's folder
        // What happens to the folder (its path) after the list was made.
        std::function<void(const std::string&)> change;
        bool asListed;
    } cases[] = {
        {"unchanged file", "item.txt", [](const std::string&) {}, true},
        {"unchanged folder", "Folder", [](const std::string&) {}, true},
        {"unchanged file in a folder", "Folder\\inner.txt", [](const std::string&) {}, true},
        {"file deleted", "item.txt", [](const std::string& f) { Remove(f + "\\item.txt"); }, false},
        {"file renamed", "item.txt", [](const std::string& f) { Move(f + "\\item.txt", f + "\\moved.txt"); },
         false},
        // What the user sees: a file of that name, whatever it holds.
        {"file replaced by another of the same name", "item.txt",
         [](const std::string& f) {
             Remove(f + "\\item.txt");
             WriteFileBytes(f + "\\item.txt", std::string(5000, 'x'));
         },
         true},
        {"file replaced by a folder of the same name", "item.txt",
         [](const std::string& f) {
             Remove(f + "\\item.txt");
             MakeFolder(f + "\\item.txt");
         },
         false},
        {"file in a folder deleted", "Folder\\inner.txt",
         [](const std::string& f) { Remove(f + "\\Folder\\inner.txt"); }, false},
        {"folder renamed, file in it", "Folder\\inner.txt",
         [](const std::string& f) { Move(f + "\\Folder", f + "\\Renamed"); }, false},
        {"folder renamed, the folder itself", "Folder",
         [](const std::string& f) { Move(f + "\\Folder", f + "\\Renamed"); }, false},
        {"folder deleted, file in it", "Folder\\inner.txt",
         [](const std::string& f) { RemoveTree(f + "\\Folder"); }, false},
        // The old place holds a folder of the same name with a file of the same name again.
        {"folder renamed and made anew, file in it", "Folder\\inner.txt",
         [](const std::string& f) {
             Move(f + "\\Folder", f + "\\Renamed");
             MakeFolder(f + "\\Folder");
             MakeFile(f + "\\Folder\\inner.txt");
         },
         true},
        {"folder two levels up renamed", "Folder\\Deeper\\deep.txt",
         [](const std::string& f) { Move(f + "\\Folder", f + "\\Renamed"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp("asListed");
        const std::string folder = temp.Path();
        MakeFile(folder + "\\item.txt");
        MakeFile(folder + "\\keep.txt");
        MakeFolder(folder + "\\Folder");
        MakeFile(folder + "\\Folder\\inner.txt");
        MakeFile(folder + "\\Folder\\other.txt");
        MakeFolder(folder + "\\Folder\\Deeper");
        MakeFile(folder + "\\Folder\\Deeper\\deep.txt");
        const UniqueAbsoluteList item(ParseName(folder + "\\" + c.listed));
        ASSERT_TRUE(item);
        c.change(folder);
        EXPECT_EQ(IsItemAsListed(TestDesktop(), item.get()), c.asListed);
        // The item's neighbours are untouched by the check, and are as listed themselves.
        const UniqueAbsoluteList keep(ParseName(folder + "\\keep.txt"));
        ASSERT_TRUE(keep);
        EXPECT_TRUE(IsItemAsListed(TestDesktop(), keep.get()));
    }
}

TEST(ItemAsListed, ItemsOutsideTheFileSystemAndNoItem) {
    const UniqueAbsoluteList myComputer(MyComputerList());
    ASSERT_TRUE(myComputer);
    EXPECT_TRUE(IsItemAsListed(TestDesktop(), myComputer.get()));
    const UniqueAbsoluteList drive(ParseName(std::string("C:\\")));
    ASSERT_TRUE(drive);
    EXPECT_TRUE(IsItemAsListed(TestDesktop(), drive.get()));
    const UniqueAbsoluteList controlPanel(ControlPanelList());
    ASSERT_TRUE(controlPanel);
    EXPECT_TRUE(IsItemAsListed(TestDesktop(), controlPanel.get()));
    // Control Panel's applets have no path, and their folder parses none of their names
    // back: their own lists name them.
    ComPtr<IShellFolder> applets;
    ASSERT_HRESULT_SUCCEEDED(
        TestDesktop()->BindToObject(controlPanel.get(), nullptr, IID_PPV_ARGS(&applets)));
    ComPtr<IEnumIDList> items;
    ASSERT_EQ(applets->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items), S_OK);
    int count = 0;
    for (;;) {
        UniqueChildList applet;
        // The owner holds the list once the statement that fills it has ended.
        const HRESULT next = items->Next(1, PidlOut(applet), nullptr);
        if (next != S_OK || !applet) break;
        const UniqueAbsoluteList whole(
            static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(controlPanel.get(), applet.get())));
        ASSERT_TRUE(whole);
        EXPECT_TRUE(IsItemAsListed(TestDesktop(), whole.get())) << ParsingNameOf(whole.get());
        ++count;
    }
    EXPECT_GT(count, 0);
    // Null and the empty list (the desktop itself) name no item of a folder.
    EXPECT_FALSE(IsItemAsListed(TestDesktop(), nullptr));
    const ITEMIDLIST_ABSOLUTE empty{};
    EXPECT_FALSE(IsItemAsListed(TestDesktop(), &empty));
    EXPECT_FALSE(IsItemAsListed(nullptr, myComputer.get()));
}

// An item deleted while the folder menu was up gets no context menu: nothing is shown,
// there is no command to run, and the file's neighbours stay where they are.
TEST(ShellItemMenu, NoMenuForAnItemNoLongerThere) {
    TempFolder temp("gone");
    const std::string folder = temp.Path();
    MakeFile(folder + "\\gone.txt");
    MakeFile(folder + "\\keep.txt");
    MakeFolder(folder + "\\Folder");
    MakeFile(folder + "\\Folder\\inner.txt");
    const UniqueAbsoluteList gone(ParseName(folder + "\\gone.txt"));
    const UniqueAbsoluteList inner(ParseName(folder + "\\Folder\\inner.txt"));
    ASSERT_TRUE(gone && inner);
    Remove(folder + "\\gone.txt");
    Move(folder + "\\Folder", folder + "\\Renamed");
    TShellItemMenu menu;
    for (PCIDLIST_ABSOLUTE item :
         {static_cast<PCIDLIST_ABSOLUTE>(gone.get()), static_cast<PCIDLIST_ABSOLUTE>(inner.get())}) {
        const TShellItemMenu::TResult result = menu.Show(item, POINT{10, 10}, false);
        EXPECT_FALSE(result.Shown);
        EXPECT_FALSE(result.Invoke);
    }
    EXPECT_NE(GetFileAttributesW(Utf8ToWide(folder + "\\keep.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(Utf8ToWide(folder + "\\Renamed\\inner.txt").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

}  // namespace

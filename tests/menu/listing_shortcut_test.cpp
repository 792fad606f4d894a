// Damaged shortcut files inside a listed folder, on real files under Wine: each is still
// listed by its name, and neither the file-information call nor the folder's icon mapping
// is asked to load it, neither by the listing nor when its icon is looked up (the shell's
// loader reads past a damaged target list, seconds per file; it waits for ever on a
// device's or a held FIFO's read); whole shortcuts and other
// files are listed as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "import_hook.h"
#include "linkfile.h"
#include "listing.h"
#include "reference_listing.h"
#include "shell_items.h"
#include "test_bytes.h"
#include "test_files.h"
#include "test_listing.h"

namespace {

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts the calls that load a shortcut: the file-information call on an identifier
// list, and the folder's icon mapping.
struct LoadSpy {
    static int fileInfoByList;
    static int iconMappings;
    static ImportHook* fileInfo;
    static ImportHook* mapping;
    static DWORD_PTR WINAPI FileInfo(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size,
                                     UINT flags) {
        if ((flags & SHGFI_PIDL) != 0) ++fileInfoByList;
        return fileInfo->Original<decltype(&SHGetFileInfoW)>()(path, attributes, info, size, flags);
    }
    static int WINAPI Mapping(IShellFolder* folder, PCUITEMID_CHILD list, int* open) {
        ++iconMappings;
        return mapping->Original<decltype(&SHMapPIDLToSystemImageListIndex)>()(folder, list, open);
    }
};
int LoadSpy::fileInfoByList = 0;
int LoadSpy::iconMappings = 0;
ImportHook* LoadSpy::fileInfo = nullptr;
ImportHook* LoadSpy::mapping = nullptr;

}  // namespace

TEST(ListingShortcuts, DamagedShortcutsListedWithoutLoading) {
    const TempFolder temp("links");
    const std::string& root = temp.Path();
    MakeFile(root + "\\plain.txt");
    WriteShortcutToPath(root + "\\good.lnk", root + "\\plain.txt");
    const Bytes good = ReadAll(root + "\\good.lnk");
    ASSERT_TRUE(LinkFileListFillsSection(good.data(), good.size()));
    const std::size_t listEnd =
        kLinkListSizeOffset + 2 + (good[kLinkListSizeOffset] | (good[kLinkListSizeOffset + 1] << 8));

    // Cut inside the header or the target list, one byte flipped inside the list where
    // the check sees it (the list's size first), a text file under a shortcut's name.
    std::vector<std::string> damaged;
    const std::size_t cuts[] = {10, 60, kLinkListSizeOffset + 1, kLinkListSizeOffset + 20, listEnd - 1};
    for (std::size_t cut : cuts) {
        damaged.push_back("cut" + std::to_string(cut));
        WriteFileBytes(root + "\\" + damaged.back() + ".lnk", Bytes(good.begin(), good.begin() + cut));
    }
    int flips = 0;
    for (std::size_t at = kLinkListSizeOffset; at < listEnd; ++at) {
        Bytes flipped = good;
        flipped[at] ^= 0xFF;
        if (LinkFileListFillsSection(flipped.data(), flipped.size())) continue;
        damaged.push_back("flip" + std::to_string(at));
        WriteFileBytes(root + "\\" + damaged.back() + ".lnk", flipped);
        if (++flips == 12) break;
    }
    ASSERT_GE(flips, 6);
    damaged.push_back("text");
    WriteFileBytes(root + "\\text.lnk", Bytes(300, 'a'));
    // Whole shortcuts under devices' names (the shell would open the device and wait on
    // its read), and a FIFO that another process holds open.
    for (const char* name : {"COM1", "LPT1", "aux"}) {
        damaged.push_back(name);
        WriteFileBytes(root + "\\" + name + ".lnk", good);
    }
    damaged.push_back("pipe");
    ASSERT_TRUE(MakeHostFifo(root + "\\pipe.lnk"));
    const FifoHolder holder(root + "\\pipe.lnk");
    ASSERT_TRUE(holder.Held());

    UniqueAbsoluteList folder(ParseName(root));
    ASSERT_NE(folder.get(), nullptr);
    Listing listing;
    std::map<std::string, int> icons;
    LoadSpy::fileInfoByList = LoadSpy::iconMappings = 0;
    {
        ImportHook fileInfo("shell32.dll", "SHGetFileInfoW", reinterpret_cast<void*>(&LoadSpy::FileInfo));
        ImportHook mapping("shell32.dll", "SHMapPIDLToSystemImageListIndex",
                           reinterpret_cast<void*>(&LoadSpy::Mapping));
        ASSERT_TRUE(fileInfo.Active() && mapping.Active());
        LoadSpy::fileInfo = &fileInfo;
        LoadSpy::mapping = &mapping;
        listing.Read(folder.get(), TestDesktop());
        // Every entry drawn.
        for (const TObjectItem& entry : listing.entries) icons[entry.Caption] = listing.Icon(entry);
    }
    // Only the whole shortcut is loaded, and only the plain file's icon is mapped.
    EXPECT_EQ(LoadSpy::fileInfoByList, 1);
    EXPECT_EQ(LoadSpy::iconMappings, 1);

    ASSERT_EQ(listing.entries.size(), damaged.size() + 2);
    ASSERT_NE(listing.Find("plain.txt"), nullptr);
    const TObjectItem* link = listing.Find("good");
    ASSERT_NE(link, nullptr);
    TReferenceFacts slow;
    ASSERT_TRUE(ReferenceFacts(listing.Whole(*link), slow));
    EXPECT_EQ(icons["good"], slow.IconIndex);
    EXPECT_FALSE(link->Expandable);
    for (const std::string& name : damaged) {
        const TObjectItem* entry = listing.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_FALSE(entry->Folder) << name;
        EXPECT_FALSE(entry->Expandable) << name << ": a shortcut";
        EXPECT_GE(icons[name], 0) << name;
    }
}

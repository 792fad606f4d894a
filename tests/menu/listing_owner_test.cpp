// Ownership inside a listing: the list that the enumeration delivers for a listed entry
// passes to the caller, and the list of an item that is dropped or left out is freed
// once. Counted with a malloc spy on the task allocator, on the IShellFolder double
// (whose lists are 5-byte blocks).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cpidl.h"
#include "fake_shell_folder.h"
#include "listing.h"
#include "spy_allocator.h"

namespace {

TEST(ListingOwnership, EveryListHasOneOwnerAndIsFreedOnce) {
    FakeShellFolder folder;
    folder.items = {
        {L"kept", 0},
        {L"C:\\dir\\Driver.SYS", SFGAO_FILESYSTEM},  // dropped by the system-file filter
        {L"nameless", 0, true},                      // left out: no display name
        {L"also kept", SFGAO_FOLDER},
    };
    TObjectList list;
    Spy().Reset();
    ListFolder(list, &folder, nullptr, nullptr, false, false);
    // The lists of the double, and copies of them, are the 5-byte blocks of the listing.
    std::vector<SpyAllocator::Block> blocks;
    for (const SpyAllocator::Block& block : Spy().Blocks()) {
        if (block.size == 5) blocks.push_back(block);
    }
    const int doubleFrees = Spy().DoubleFrees();

    ASSERT_EQ(list.size(), 2u);
    std::set<void*> entries;
    for (const TObjectItem& entry : list) entries.insert(entry.IdList);
    // The four lists from the enumeration, and no copies of them.
    EXPECT_EQ(blocks.size(), 4u);
    int live = 0;
    // The allocator reuses the addresses of freed blocks: an entry's list is the latest
    // block at its address.
    std::set<void*> seen;
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        const bool latest = seen.insert(block->address).second;
        if (latest && entries.count(block->address) != 0) {
            EXPECT_EQ(block->frees, 0) << "an entry's list was freed";
            ++live;
        } else {
            EXPECT_EQ(block->frees, 1) << "a list of the listing not freed once";
        }
    }
    EXPECT_EQ(live, 2);
    EXPECT_EQ(doubleFrees, 0);
    FreeObjectLists(list);
}

}  // namespace

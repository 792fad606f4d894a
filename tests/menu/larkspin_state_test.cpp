// larkspin's state on its own, without a form: the item table found by the index an
// item carries in its Hint, and every list of the table freed once, by FreeMenuList or
// when the state ends without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpidl.h"
#include "larkspinstate.h"
#include "spy_allocator.h"

namespace {

// A state whose table holds the root record and two records of its own, each with a
// list of its own.
struct Table {
    TLarkspinState state;
    std::vector<void*> lists;
    Table() {
        EXPECT_EQ(state.AddMenuRecord(&state.RootRecord), 0);
        EXPECT_EQ(state.NewMenuRecord(), 1);
        EXPECT_EQ(state.NewMenuRecord(), 2);
        for (TMenuRecord* record : state.MenuList) {
            record->IdList = AllocIdList(2);
            lists.push_back(record->IdList);
        }
    }
};

int Frees(void* list) {
    return static_cast<int>(std::count(Spy().Freed().begin(), Spy().Freed().end(), list));
}

TEST(LarkspinState, RecordsByTheHintsIndex) {
    Table table;
    const struct {
        const char* hint;
        int index;  // -1: no record
    } cases[] = {
        {"0", 0},  {"1", 1},   {"2", 2},   {"3", -1},           {"", -1},
        {"x", -1}, {"-1", -1}, {"1x", -1}, {"99999999999", -1},
    };
    for (const auto& c : cases) {
        TMenuItem item;
        item.Hint = c.hint;
        TMenuRecord* const expected =
            c.index < 0 ? nullptr : table.state.MenuList[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(table.state.RecordOf(item), expected) << c.hint;
    }
    // No icon for the root, for a record listed in no folder, or for an index of none.
    for (const int index : {0, 1, 2, 3, -1}) EXPECT_EQ(table.state.RecordIcon(index), -1) << index;
}

TEST(LarkspinState, FreeMenuListFreesEveryListOnceAndKeepsTheRoot) {
    Table table;
    Spy().Reset();
    table.state.FreeMenuList();
    for (void* list : table.lists) EXPECT_EQ(Frees(list), 1);
    EXPECT_EQ(table.state.RootRecord.IdList, nullptr);
    ASSERT_EQ(table.state.MenuList.size(), 3u);
    EXPECT_EQ(table.state.MenuList[0], &table.state.RootRecord);
    EXPECT_EQ(table.state.MenuList[1], nullptr);
    EXPECT_EQ(table.state.MenuList[2], nullptr);
    table.state.FreeMenuList();  // again: nothing more
    for (void* list : table.lists) EXPECT_EQ(Frees(list), 1);
}

TEST(LarkspinState, EndingFreesWhatWasNotFreed) {
    std::vector<void*> lists;
    Spy().Reset();
    {
        Table table;
        lists = table.lists;
    }
    for (void* list : lists) EXPECT_EQ(Frees(list), 1);
    EXPECT_EQ(Spy().DoubleFrees(), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include "cpidl.h"

TEST(IdListText, RoundTripThroughAllocator) {
    LPITEMIDLIST list = TextToIdList("1400/31C3");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetIdListSize(list), 10);
    EXPECT_EQ(IdListToText(list), "1400/31C3");
    FreeIdList(list);
}

// Long work inside a menu's events: the busy cursor once the moment has passed and the
// cursor as it was afterwards, nesting, and Escape read from the asynchronous key state.
#include "longwork.h"

#include <gtest/gtest.h>

#include "import_hook.h"

namespace {

// The Escape key as the stand-in reports it.
enum class Escape {
    Up,
    Down,           // held down: every look sees it
    PressedEarlier  // pressed before the first look: only that look sees it
};
Escape gEscape = Escape::Up;
int gEscapeLooks = 0;

SHORT WINAPI FakeGetAsyncKeyState(int key) {
    if (key != VK_ESCAPE) return 0;
    ++gEscapeLooks;
    switch (gEscape) {
        case Escape::Down:
            return static_cast<SHORT>(0x8001);
        case Escape::PressedEarlier:
            return gEscapeLooks == 1 ? static_cast<SHORT>(1) : 0;
        case Escape::Up:
            break;
    }
    return 0;
}

class LongWork : public ::testing::Test {
protected:
    void SetUp() override {
        gEscapeLooks = 0;
        gEscape = Escape::Up;
        arrow_ = LoadCursor(nullptr, IDC_ARROW);
        SetCursor(arrow_);
    }
    HCURSOR arrow_ = nullptr;
    const ImportHook keys_{"user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&FakeGetAsyncKeyState)};
};

TEST_F(LongWork, BusyCursorAfterTheMomentAndTheCursorAsItWasAfterwards) {
    {
        TLongWork work(0);
        EXPECT_EQ(GetCursor(), arrow_);  // nothing until the work says it goes on
        EXPECT_TRUE(work.GoOn());
        EXPECT_TRUE(work.Busy());
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), arrow_);
    {
        // Work shorter than its moment leaves the cursor alone.
        TLongWork work(60000);
        EXPECT_TRUE(work.GoOn());
        EXPECT_FALSE(work.Busy());
        EXPECT_EQ(GetCursor(), arrow_);
    }
    EXPECT_EQ(GetCursor(), arrow_);
}

TEST_F(LongWork, InnerWorkIsPartOfTheOuterOne) {
    TLongWork outer(0);
    {
        // The inner one's own moment does not count: the outer one's has passed.
        TLongWork inner(60000);
        EXPECT_TRUE(inner.GoOn());
        EXPECT_TRUE(outer.Busy());
        EXPECT_TRUE(inner.Busy());
    }
    // The inner one's end leaves the busy cursor to the outer one.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    gEscape = Escape::Down;
    Sleep(40);  // the key state is looked at now and then, not on every call
    {
        TLongWork inner;
        EXPECT_FALSE(inner.GoOn());
        EXPECT_TRUE(inner.Stopped());
    }
    EXPECT_TRUE(outer.Stopped());
    EXPECT_FALSE(outer.GoOn());
}

TEST_F(LongWork, EscapeStopsTheWorkFromThenOn) {
    TLongWork work;
    // The key state is looked at when the work begins and on the first GoOn.
    EXPECT_TRUE(work.GoOn());
    EXPECT_EQ(gEscapeLooks, 2);
    gEscape = Escape::Down;
    Sleep(40);  // the key state is looked at now and then, not on every call
    EXPECT_FALSE(work.GoOn());
    gEscape = Escape::Up;
    EXPECT_FALSE(work.GoOn());
    EXPECT_TRUE(work.Stopped());
}

TEST_F(LongWork, APressFromBeforeTheWorkDoesNotStopIt) {
    gEscape = Escape::PressedEarlier;
    TLongWork work;
    EXPECT_TRUE(work.GoOn());
    EXPECT_FALSE(work.Stopped());
}

}  // namespace

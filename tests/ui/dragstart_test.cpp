// A press becomes a drag only when the pointer leaves the rectangle around it with the
// button down; anything else stays a click.
#include "dragstart.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct TMoveCase {
    const char* name;
    int x, y;
    bool buttonDown;
    int halfWidth, halfHeight;
    bool drags;
};

TEST(DragStart, OneMoveAfterAPressAt100_100) {
    const TMoveCase cases[] = {
        {"still", 100, 100, true, 4, 4, false},
        {"on the right edge", 104, 100, true, 4, 4, false},
        {"on the corner", 96, 104, true, 4, 4, false},
        {"past the right edge", 105, 100, true, 4, 4, true},
        {"past the left edge", 95, 100, true, 4, 4, true},
        {"past the bottom only", 100, 105, true, 4, 4, true},
        {"past the top, wide rectangle", 100, 97, true, 40, 2, true},
        {"far, button up", 300, 300, false, 4, 4, false},
        {"no size reported: one pixel", 101, 100, true, 0, 0, false},
        {"no size reported, two pixels", 102, 100, true, 0, -3, true},
        {"screen's far end", INT_MAX, INT_MIN, true, 4, 4, true},
    };
    for (const TMoveCase& c : cases) {
        TDragStart drag;
        drag.Press(100, 100);
        EXPECT_EQ(drag.Move(c.x, c.y, c.buttonDown, c.halfWidth, c.halfHeight), c.drags) << c.name;
    }
}

TEST(DragStart, WithoutAPressNothingDrags) {
    TDragStart drag;
    EXPECT_FALSE(drag.Move(500, 500, true, 4, 4));
    EXPECT_FALSE(drag.Pressed());
}

TEST(DragStart, StartsOnceAndThenWaitsForTheNextPress) {
    TDragStart drag;
    drag.Press(10, 10);
    EXPECT_TRUE(drag.Move(30, 10, true, 4, 4));
    EXPECT_FALSE(drag.Pressed());
    EXPECT_FALSE(drag.Move(60, 10, true, 4, 4));
    drag.Press(60, 10);
    EXPECT_TRUE(drag.Move(60, 40, true, 4, 4));
}

TEST(DragStart, AReleaseOrAMissedReleaseMakesItAClick) {
    TDragStart released;
    released.Press(10, 10);
    EXPECT_FALSE(released.Move(12, 11, true, 4, 4));
    released.Release();
    EXPECT_FALSE(released.Move(80, 80, true, 4, 4));

    // The release went elsewhere: the first move without the button ends the press, and
    // a later move with the button down (another press unseen) does not drag.
    TDragStart missed;
    missed.Press(10, 10);
    EXPECT_FALSE(missed.Move(11, 10, false, 4, 4));
    EXPECT_FALSE(missed.Move(80, 80, true, 4, 4));
}

TEST(DragStart, SmallMovesInsideTheRectangleKeepThePress) {
    TDragStart drag;
    drag.Press(0, 0);
    for (int step = -4; step <= 4; ++step) EXPECT_FALSE(drag.Move(step, -step, true, 4, 4)) << step;
    EXPECT_TRUE(drag.Pressed());
    EXPECT_TRUE(drag.Move(-5, 0, true, 4, 4));
}

}  // namespace

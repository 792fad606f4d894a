#include <gtest/gtest.h>

#include "marginlayout.h"

namespace {
void ExpectRect(const TMarginRect& r, int l, int t, int rr, int b) {
    EXPECT_EQ(r.Left, l);
    EXPECT_EQ(r.Top, t);
    EXPECT_EQ(r.Right, rr);
    EXPECT_EQ(r.Bottom, b);
}
}  // namespace

// Margin of a 25-pixel picture (LeftMargin 27) on a 200-pixel menu: picture and fill in
// columns 0..24, etched line in 25 and 26, column 27 left alone.
TEST(PlanMargin, NewStyleControls) {
    const TMarginPlan p = PlanMargin({0, 0, 27, 200}, 140, true);
    ExpectRect(p.Fill, 0, 0, 25, 200);
    ExpectRect(p.Picture, 0, 60, 25, 200);
    EXPECT_TRUE(p.EtchedLine);
    EXPECT_EQ(p.ShadowX, 25);
    EXPECT_EQ(p.HighlightX, 26);
}

// Old-style systems: fill and picture over the whole margin (the picture stretched from
// W to W + 3 columns) and no line.
TEST(PlanMargin, OldStyleControls) {
    const TMarginPlan p = PlanMargin({0, 0, 27, 200}, 140, false);
    ExpectRect(p.Fill, 0, 0, 28, 200);
    ExpectRect(p.Picture, 0, 60, 28, 200);
    EXPECT_FALSE(p.EtchedLine);
}

// A menu lower than the picture: the picture still stands on the bottom edge, its top
// above the margin (only its lowest rows show).
TEST(PlanMargin, MenuLowerThanPicture) {
    const TMarginPlan p = PlanMargin({0, 10, 27, 60}, 140, true);
    ExpectRect(p.Fill, 0, 10, 25, 60);
    ExpectRect(p.Picture, 0, -80, 25, 60);
}

// At 192 dpi the lines are two columns each: a 50-pixel picture makes a margin of 54,
// the shadow in 50 and 51, the highlight in 52 and 53, and the menu's gap of two after.
TEST(PlanMargin, WiderLines) {
    EXPECT_EQ(BannerMarginWidth(25), 27);
    EXPECT_EQ(BannerMarginWidth(50, 2), 54);
    EXPECT_EQ(BannerMarginWidth(38, 0), 40);  // a line is at least one column
    const TMarginPlan p = PlanMargin({0, 0, 54, 300}, 280, true, 2);
    ExpectRect(p.Fill, 0, 0, 50, 300);
    ExpectRect(p.Picture, 0, 20, 50, 300);
    EXPECT_EQ(p.LineWidth, 2);
    EXPECT_EQ(p.ShadowX, 50);
    EXPECT_EQ(p.HighlightX, 52);
    // Old-style systems: fill and picture over the margin and the gap.
    const TMarginPlan old = PlanMargin({0, 0, 54, 300}, 280, false, 2);
    ExpectRect(old.Fill, 0, 0, 56, 300);
    EXPECT_FALSE(old.EtchedLine);
}

// How much of the screen a menu may take: the banner margin and the captions.
#include "menubounds.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(MenuBounds, SharesOfTheWorkArea) {
    const struct {
        int workWidth;
        int monitorHeight;
        double scale;
        int margin;
        int height;
        int caption;
    } cases[] = {
        {1280, 1024, 1.0, 160, 1024, 640},  // the test screen
        {1920, 1080, 1.0, 240, 1080, 960},
        {3840, 2160, 2.0, 480, 2160, 1920},  // the shares do not depend on the scale
        {1279, 1024, 1.0, 159, 1024, 639},   // rounded down
        // Small work areas: the margin's floor in design pixels, scaled; a caption keeps
        // to half the work area however small.
        {200, 300, 1.0, 32, 300, 100},
        {200, 300, 1.5, 48, 300, 100},
        {256, 300, 1.0, 32, 300, 128},
        {264, 300, 1.0, 33, 300, 132},
        {1, 1, 1.0, 32, 1, 0},
        // Unknown or absurd figures: the floors, no height bound.
        {0, 0, 1.0, 32, 0, 160},
        {-5, -5, 1.0, 32, 0, 160},
        {0, 0, 0.0, 32, 0, 160},  // a scale below 1 counts as 1
        {0, 0, -3.0, 32, 0, 160},
        {0, 0, std::numeric_limits<double>::quiet_NaN(), 32, 0, 160},
        {0, 0, 1e9, 512, 0, 2560},  // a scale is at most 16
    };
    for (const auto& c : cases) {
        const TMenuScreen screen{c.workWidth, c.monitorHeight, c.scale};
        EXPECT_EQ(MarginWidthBound(screen), c.margin) << c.workWidth << " " << c.scale;
        EXPECT_EQ(BannerHeightBound(screen), c.height) << c.monitorHeight;
        EXPECT_EQ(CaptionWidthBound(screen), c.caption) << c.workWidth << " " << c.scale;
    }
}

// A caption never takes more than half the work area, at any DPI on any screen: 160
// design pixels at 600 dpi (1,000 device pixels) would be more than half of a
// 1,280-pixel screen.
TEST(MenuBounds, CaptionWithinHalfTheScreenAtEveryDpi) {
    for (const int dpi : {96, 120, 144, 192, 240, 288, 384, 480, 600, 720, 960}) {
        for (const int width : {640, 800, 1024, 1280, 1366, 1600, 1920, 2560, 3840}) {
            const TMenuScreen screen{width, 1024, dpi / 96.0, dpi};
            EXPECT_EQ(CaptionWidthBound(screen), width / 2) << width << " at " << dpi << " dpi";
        }
    }
    // Where the work area is unknown, the floor at the DPI.
    EXPECT_EQ(CaptionWidthBound(TMenuScreen{0, 0, 6.25, 600}), 1000);
}

// The built-in banner picture (25 pixels, a margin of 27) is never bounded, on any
// screen at any scale.
TEST(MenuBounds, BuiltInBannerAlwaysFits) {
    for (int width = 0; width <= 4000; width += 8) {
        for (double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            EXPECT_GE(MarginWidthBound(TMenuScreen{width, 768, scale}), 27) << width << " " << scale;
        }
    }
}

}  // namespace

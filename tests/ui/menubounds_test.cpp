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
        // Small work areas: the floors in design pixels, scaled.
        {200, 300, 1.0, 32, 300, 160},
        {200, 300, 1.5, 48, 300, 240},
        {256, 300, 1.0, 32, 300, 160},
        {264, 300, 1.0, 33, 300, 160},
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

// Sizes at a monitor's DPI: design pixels scaled, metrics moved between DPIs, line
// widths, and the choice among the system's icon list sizes.
#include "dpiscale.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(DpiScale, DesignPixelsAtADpi) {
    const struct {
        int design, dpi, device;
    } cases[] = {
        {10, 96, 10},       {10, 120, 13},                                // 12.5: halves up
        {10, 144, 15},      {10, 192, 20}, {25, 120, 31}, {25, 144, 38},  // 31.25, 37.5
        {2, 120, 3},        {2, 144, 3},   {4, 144, 6},   {1, 168, 2},
        {10, 72, 10},                       // never below the design size
        {10, 0, 10},        {10, -96, 10},  // unknown DPIs count as 96
        {10, INT_MAX, 160},                 // at most 16 times
        {-10, 144, -15},                    // a font's negative height
        {0, 192, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleToDpi(c.design, c.dpi), c.device) << c.design << " at " << c.dpi;
}

TEST(DpiScale, BetweenDpis) {
    const struct {
        int pixels, from, to, result;
    } cases[] = {
        {16, 96, 144, 24}, {24, 144, 96, 16},  {-12, 96, 120, -15},
        {19, 96, 96, 19},  {20, 120, 192, 32}, {20, 0, 96, 20},  // an unknown DPI counts as 96
        {13, 96, 72, 10},                                        // 9.75: a system may really be below 96
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleBetweenDpis(c.pixels, c.from, c.to), c.result)
            << c.pixels << " " << c.from << " " << c.to;
    }
}

TEST(DpiScale, LineWidths) {
    const int dpis[] = {0, 72, 96, 120, 144, 168, 191, 192, 240, 288, 10000};
    const int widths[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 16};
    for (std::size_t i = 0; i < sizeof(dpis) / sizeof(dpis[0]); ++i) {
        EXPECT_EQ(LineWidthForDpi(dpis[i]), widths[i]) << dpis[i];
    }
}

TEST(DpiScale, SaneDpi) {
    EXPECT_EQ(SaneDpi(120), 120);
    EXPECT_EQ(SaneDpi(72), 72);
    EXPECT_EQ(SaneDpi(0), 96);
    EXPECT_EQ(SaneDpi(-1), 96);
    EXPECT_EQ(SaneDpi(100000), 1536);
}

TEST(DpiScale, PickIconListSize) {
    const struct {
        int wanted;
        std::vector<int> sizes;
        int index;
    } cases[] = {
        {16, {16, 32, 48}, 0},                         // the small list at 96 dpi
        {24, {16, 32, 48}, 1},                         // 144 dpi on a 96-dpi system: 32 scaled down
        {32, {16, 32, 48}, 1}, {24, {48, 32, 16}, 1},  // the smallest larger one, in any order
        {64, {16, 32, 48}, 2},                         // none larger: the largest
        {24, {24, 24}, 0},     {16, {0, -1, 32}, 2},   // a list without a size is passed over
        {16, {0}, -1},         {16, {}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickIconListSize(c.wanted, c.sizes.data(), static_cast<int>(c.sizes.size())), c.index)
            << c.wanted;
    }
    EXPECT_EQ(PickIconListSize(16, nullptr, 3), -1);
}

}  // namespace

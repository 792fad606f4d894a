// A banner picture brought within the screen's bounds: its kept size, and the pixels
// of the scaled and cut picture.
#include <gtest/gtest.h>

#include <cstdint>

#include "bannerfit.h"

namespace {

TDecodedBitmap Picture(int width, int height, std::uint32_t (*pixel)(int x, int y)) {
    TDecodedBitmap picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.Pixels[static_cast<std::size_t>(y) * width + x] = pixel(x, y);
    }
    return picture;
}

TEST(FitBannerSize, Table) {
    const struct {
        int width, height, maxWidth, maxHeight;
        TBannerSize kept;
    } cases[] = {
        {25, 140, 158, 1024, {25, 140}},      // the built-in picture: as it is
        {158, 900, 158, 1024, {158, 900}},    // exactly the widest
        {16384, 1, 158, 1024, {158, 1}},      // never below one row
        {4096, 4096, 158, 1024, {158, 158}},  // the aspect ratio kept
        {4096, 2048, 158, 1024, {158, 79}},
        {300, 1000, 150, 1024, {150, 500}},
        {301, 1000, 150, 1024, {150, 498}},   // 498.3 rounded
        {303, 1000, 150, 1024, {150, 495}},   // 495.05 rounded
        {100, 5000, 158, 1024, {100, 1024}},  // narrow but tall: only the lowest rows
        {1000, 16000, 158, 1024, {158, 1024}},
        {16384, 1024, 158, 0, {158, 10}},  // no height bound
        {40, 40, 0, 0, {1, 1}},            // the widest counts as at least 1
        {0, 0, 158, 1024, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitBannerSize(c.width, c.height, c.maxWidth, c.maxHeight), c.kept)
            << c.width << " x " << c.height << " in " << c.maxWidth << " x " << c.maxHeight;
    }
}

TEST(FitBannerPicture, FittingPictureUnchanged) {
    const TDecodedBitmap picture = Picture(25, 140, [](int x, int y) { return std::uint32_t(x * 1000 + y); });
    const TDecodedBitmap kept = FitBannerPicture(picture, 158, 1024);
    EXPECT_EQ(kept.Width, 25);
    EXPECT_EQ(kept.Height, 140);
    EXPECT_EQ(kept.Pixels, picture.Pixels);
}

// Every kept pixel is the average of the block of pixels it stands for: 4 x 4 blocks of
// one colour each stay that colour, and a block half black, half white turns grey.
TEST(FitBannerPicture, AveragesTheBlocks) {
    const TDecodedBitmap picture = Picture(40, 8, [](int x, int y) {
        const int block = x / 4 + 10 * (y / 4);
        if (block == 3) return (x % 2 == 0) ? 0x000000u : 0xFFFFFFu;  // half black, half white
        return std::uint32_t(0x010203u * static_cast<std::uint32_t>(block));
    });
    const TDecodedBitmap kept = FitBannerPicture(picture, 10, 0);
    ASSERT_EQ(kept.Width, 10);
    ASSERT_EQ(kept.Height, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 10; ++x) {
            const int block = x + 10 * y;
            const std::uint32_t expected =
                block == 3 ? 0x808080u : std::uint32_t(0x010203u * static_cast<std::uint32_t>(block));
            EXPECT_EQ(kept.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// A tall picture keeps its lowest rows: those that stand on the menu's bottom edge.
TEST(FitBannerPicture, KeepsTheLowestRows) {
    const TDecodedBitmap picture = Picture(3, 50, [](int, int y) { return std::uint32_t(y); });
    const TDecodedBitmap kept = FitBannerPicture(picture, 158, 20);
    ASSERT_EQ(kept.Width, 3);
    ASSERT_EQ(kept.Height, 20);
    for (int y = 0; y < 20; ++y) EXPECT_EQ(kept.Pixel(1, y), std::uint32_t(30 + y)) << y;
}

// Scaled and cut: a 400 x 4000 picture into 100 columns is 100 x 1000, of which the
// lowest 250 rows stay; each kept pixel averages a 4 x 4 block of the picture's lowest
// 1000 rows.
TEST(FitBannerPicture, ScaledThenCut) {
    const TDecodedBitmap picture =
        Picture(400, 4000, [](int x, int y) { return std::uint32_t(((y / 4) % 256) << 8 | (x / 4) % 256); });
    const TDecodedBitmap kept = FitBannerPicture(picture, 100, 250);
    ASSERT_EQ(kept.Width, 100);
    ASSERT_EQ(kept.Height, 250);
    for (int y : {0, 1, 100, 249}) {
        for (int x : {0, 57, 99}) {
            const int sourceBlockRow = 750 + y;  // of the 1000 block rows
            EXPECT_EQ(kept.Pixel(x, y), std::uint32_t((sourceBlockRow % 256) << 8 | x)) << x << "," << y;
        }
    }
}

// The largest pictures the decoder gives: their kept size, and a uniform colour stays
// exact (no sum overflows).
TEST(FitBannerPicture, LargestPictures) {
    for (const auto& size : {TBannerSize{16384, 1}, TBannerSize{4096, 4096}, TBannerSize{1, 16384}}) {
        const TDecodedBitmap picture = Picture(size.Width, size.Height, [](int, int) { return 0xFFFFFFu; });
        const TDecodedBitmap kept = FitBannerPicture(picture, 1, 0);
        EXPECT_EQ(kept.Width, 1);
        for (std::uint32_t pixel : kept.Pixels)
            ASSERT_EQ(pixel, 0xFFFFFFu) << size.Width << " x " << size.Height;
    }
    const TDecodedBitmap wide =
        FitBannerPicture(Picture(16384, 1, [](int x, int) { return std::uint32_t(x & 0xFF); }), 158, 1024);
    EXPECT_EQ(wide.Width, 158);
    EXPECT_EQ(wide.Height, 1);
}

}  // namespace

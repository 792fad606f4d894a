// The banner picture at a screen's DPI: its size, whole pixels at whole factors, runs
// of one colour kept and one mixed pixel per edge at 120 and 144 dpi.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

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

TDecodedBitmap BuiltInPicture() {
    std::ifstream in(LARK_SOURCE_DIR "/resources/lkbitmap.bmp", std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    return DecodeBitmapFile(data.data(), data.size());
}

TEST(ScaledBannerSize, Table) {
    const struct {
        int width, height, dpi, maxWidth, maxHeight;
        TBannerSize shown;
    } cases[] = {
        {25, 140, 96, 158, 1024, {25, 140}},   // the built-in picture at 96 dpi: as it is
        {25, 140, 120, 158, 1024, {31, 175}},  // 31.25 rounded
        {25, 140, 144, 158, 1024, {38, 210}},  // 37.5 rounded up
        {25, 140, 192, 158, 1024, {50, 280}},  {25, 140, 288, 158, 1024, {75, 420}},
        {25, 140, 72, 158, 1024, {25, 140}},    // never smaller than at 96
        {25, 140, 0, 158, 1024, {25, 140}},     // an unknown DPI counts as 96
        {25, 140, 192, 40, 1024, {40, 224}},    // no wider than the bound, the height follows
        {25, 140, 192, 158, 200, {50, 200}},    // cut to the monitor's height
        {25, 140, 192, 158, 0, {50, 280}},      // no height bound
        {200, 100, 192, 158, 1024, {158, 79}},  // wider than the bound already: scaled down only
        {158, 10, 192, 158, 1024, {158, 10}},   // as wide as the bound: stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaledBannerSize(c.width, c.height, c.dpi, c.maxWidth, c.maxHeight), c.shown)
            << c.width << " x " << c.height << " at " << c.dpi << " in " << c.maxWidth << " x "
            << c.maxHeight;
    }
}

// At whole factors every pixel is a copy of the picture's pixel it lies in.
TEST(ScaleBannerPicture, WholeFactorsCopyPixels) {
    const TDecodedBitmap picture = BuiltInPicture();
    ASSERT_EQ(picture.Width, 25);
    for (const int factor : {2, 3}) {
        const TDecodedBitmap shown = ScaleBannerPicture(picture, 96 * factor, 1000, 0);
        ASSERT_EQ(shown.Width, 25 * factor);
        ASSERT_EQ(shown.Height, 140 * factor);
        for (int y = 0; y < shown.Height; ++y) {
            for (int x = 0; x < shown.Width; ++x) {
                ASSERT_EQ(shown.Pixel(x, y), picture.Pixel(x / factor, y / factor))
                    << factor << ": " << x << "," << y;
            }
        }
    }
}

TEST(ScaleBannerPicture, DesignDpiUnchanged) {
    const TDecodedBitmap picture = BuiltInPicture();
    for (const int dpi : {96, 72, 0}) {
        const TDecodedBitmap shown = ScaleBannerPicture(picture, dpi, 158, 1024);
        EXPECT_EQ(shown.Width, 25);
        EXPECT_EQ(shown.Pixels, picture.Pixels) << dpi;
    }
}

// Columns of black and white: a pixel inside one column is a copy, one across an edge
// the mix by area (rounded). 125 %: four columns become five; 150 %: two become three.
TEST(ScaleBannerPicture, FractionalFactorsMixOnePixelPerEdge) {
    const struct {
        int width, dpi;
        std::vector<std::uint32_t> row;
    } cases[] = {
        {4, 120, {0x000000, 0xBFBFBF, 0x808080, 0x404040, 0xFFFFFF}},
        {2, 144, {0x000000, 0x808080, 0xFFFFFF}},
    };
    for (const auto& c : cases) {
        const TDecodedBitmap picture = Picture(c.width, 2, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; });
        const TDecodedBitmap shown = ScaleBannerPicture(picture, c.dpi, 158, 0);
        ASSERT_EQ(shown.Width, static_cast<int>(c.row.size())) << c.dpi;
        for (int y = 0; y < shown.Height; ++y) {
            for (int x = 0; x < shown.Width; ++x) {
                EXPECT_EQ(shown.Pixel(x, y), c.row[static_cast<std::size_t>(x)])
                    << c.dpi << ": " << x << "," << y;
            }
        }
    }
}

// One colour stays exactly that colour at any scale, and so does the inside of the
// built-in picture's runs: its top-left pixel white, its bottom-left red.
TEST(ScaleBannerPicture, RunsOfOneColourStay) {
    for (const int dpi : {120, 144, 168, 240}) {
        const TDecodedBitmap uniform =
            ScaleBannerPicture(Picture(25, 140, [](int, int) { return 0x123456u; }), dpi, 158, 0);
        for (const std::uint32_t pixel : uniform.Pixels) ASSERT_EQ(pixel, 0x123456u) << dpi;
        const TDecodedBitmap shown = ScaleBannerPicture(BuiltInPicture(), dpi, 158, 0);
        EXPECT_EQ(shown.Pixel(0, 0), 0xFFFFFFu) << dpi;
        EXPECT_EQ(shown.Pixel(0, shown.Height - 1), 0xC00000u) << dpi;
    }
}

// Cut to the monitor: the lowest rows of the scaled picture.
TEST(ScaleBannerPicture, CutKeepsTheLowestRows) {
    const TDecodedBitmap picture = Picture(3, 140, [](int x, int y) { return std::uint32_t(y << 8 | x); });
    const TDecodedBitmap shown = ScaleBannerPicture(picture, 192, 158, 100);
    ASSERT_EQ(shown.Width, 6);
    ASSERT_EQ(shown.Height, 100);
    for (int y = 0; y < 100; ++y) EXPECT_EQ(shown.Pixel(5, y), std::uint32_t((180 + y) / 2 << 8 | 2)) << y;
}

// Degenerate pictures and bounds give a picture, never a fault.
TEST(ScaleBannerPicture, OddInput) {
    EXPECT_EQ(ScaleBannerPicture(TDecodedBitmap{}, 192, 158, 100).Width, 0);
    const TDecodedBitmap one = Picture(1, 1, [](int, int) { return 0xABCDEFu; });
    const TDecodedBitmap shown = ScaleBannerPicture(one, 1536 * 4, 0, 0);  // absurd DPI, no width
    EXPECT_EQ(shown.Width, 1);
    EXPECT_EQ(shown.Pixels, std::vector<std::uint32_t>(static_cast<std::size_t>(shown.Height), 0xABCDEFu));
}

}  // namespace

// The margin painted into a memory device context, checked pixel by pixel.
#include <gtest/gtest.h>

#include "banner.h"
#include "banner_bmpmaker.h"
#include "banner_testutil.h"
#include "test_files.h"
#include "test_surface.h"

using namespace bannertest;

namespace {

constexpr std::uint32_t kUntouched = 0x123456;

class Paint : public ::testing::Test {
protected:
    void SetUp() override { DeleteSettings(); }
    void TearDown() override { DeleteSettings(); }

    // Paints the margin of width margin (picture W = margin - 2) into rows top..bottom
    // of a canvas that is taller and wider, then checks every pixel of it.
    void PaintAndCheck(int margin, int top, int bottom, std::uint32_t fill) {
        const DibPixels picture(banner_.BannerBitmap);
        ASSERT_NE(picture.bits, nullptr);
        const int w = picture.width, h = picture.height;
        ASSERT_EQ(margin, w + 2);
        TestSurface canvas(margin + 6, bottom + 10, kUntouched);
        banner_.Paint(RECT{0, top, margin, bottom}, canvas.Dc(), banner_.BannerColor);
        const std::uint32_t shadow = Rgb(GetSysColor(COLOR_BTNSHADOW));
        const std::uint32_t highlight = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
        int mismatches = 0;
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                std::uint32_t want = kUntouched;
                if (y >= top && y < bottom) {
                    if (x < w) {
                        const int py = y - (bottom - h);  // the picture stands on the bottom edge
                        want = py >= 0 ? picture.At(x, py) : fill;
                    } else if (x == w) {
                        want = shadow;
                    } else if (x == w + 1) {
                        want = highlight;
                    }
                }
                if (canvas.At(x, y) != want && ++mismatches <= 10) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << canvas.At(x, y)
                                  << " expected " << want;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    TBanner banner_;
};

}  // namespace

TEST_F(Paint, BuiltInPictureOnWhiteWithEtchedLine) {
    ASSERT_EQ(banner_.Load(), 27);
    PaintAndCheck(27, 0, 300, 0xFFFFFF);   // white above the picture
    PaintAndCheck(27, 17, 250, 0xFFFFFF);  // a clip box that does not start at 0
}

TEST_F(Paint, MenuLowerThanThePicture) {
    ASSERT_EQ(banner_.Load(), 27);
    PaintAndCheck(27, 0, 60, 0xFFFFFF);   // only the lowest 60 rows of the picture show
    PaintAndCheck(27, 0, 140, 0xFFFFFF);  // exactly as high: no fill at all
}

TEST_F(Paint, WiderFilePictureOnItsTopLeftColour) {
    BmpFields s;
    s.width = 61;
    s.height = 30;
    std::vector<std::vector<std::uint32_t>> rows(30, std::vector<std::uint32_t>(61));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 61; ++x)
            rows[y][x] = (static_cast<std::uint32_t>(x * 4) << 16) | (y * 8 << 8) | 0x40;
    s.pixels = Rows24(rows, false);
    const TempFolder folder("banner");
    const std::string path = WriteFileBytes(folder.Path() + "\\wide.bmp", MakeBmpFile(s));
    SetString("Bitmap", path);
    ASSERT_EQ(banner_.Load(), 63);
    EXPECT_EQ(banner_.BannerColor, 0x400000);  // the top-left pixel 0x000040 as a colour value (blue 0x40)
    PaintAndCheck(63, 0, 200, 0x000040);
}

TEST_F(Paint, SystemAndNumberColours) {
    BmpFields s;
    s.width = 3;
    s.height = 5;
    s.pixels = Rows24(std::vector<std::vector<std::uint32_t>>(5, {0x0A0B0C, 0x0D0E0F, 0x102030}), false);
    const TempFolder folder("banner");
    SetString("Bitmap", WriteFileBytes(folder.Path() + "\\tiny.bmp", MakeBmpFile(s)));
    SetString("Color", "clBtnFace");
    ASSERT_EQ(banner_.Load(), 5);
    PaintAndCheck(5, 0, 40, Rgb(GetSysColor(COLOR_BTNFACE)));
    SetString("Color", "$FF");  // red in the lowest byte: pure red
    ASSERT_EQ(banner_.Load(), 5);
    PaintAndCheck(5, 0, 40, 0xFF0000);
}

TEST_F(Paint, DrawLineLeavesTheEndPoint) {
    TestSurface canvas(10, 10, kUntouched);
    DrawLine(canvas.Dc(), 0x0000FF, 2, 1, 2, 6);  // pure red
    for (int y = 0; y < 10; ++y) EXPECT_EQ(canvas.At(2, y), (y >= 1 && y < 6) ? 0xFF0000u : kUntouched) << y;
    EXPECT_EQ(canvas.At(1, 3), kUntouched);
    EXPECT_EQ(canvas.At(3, 3), kUntouched);
}

TEST_F(Paint, NothingWithoutAPicture) {
    TestSurface canvas(30, 30, kUntouched);
    banner_.Paint(RECT{0, 0, 27, 30}, canvas.Dc(), clWhite);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(canvas.At(x, y), kUntouched);
}

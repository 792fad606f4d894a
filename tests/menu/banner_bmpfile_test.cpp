// Bitmap files as outside input: every usual form loads, broken ones give
// "Bitmap image is not valid" and never read past the data or allocate without bound.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "apperror.h"
#include "banner_bmpmaker.h"
#include "bmpfile.h"
#include "textbytes.h"

namespace {

// Colours are written 0xRRGGBB, as Pixel() is expected to return them, while a 24-bit file stores
// each pixel as blue, green, red.
constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

// An empty vector reaches the decoder as size 0 with a pointer that may be null; BrokenFiles
// relies on that being refused like other bad input.
TDecodedBitmap Decode(const std::vector<std::uint8_t>& file) {
    return DecodeBitmapFile(file.data(), file.size());
}

// The rows are given top to bottom as seen, whatever their order in the file. Both sizes are
// asserted before the loops because rows[y][x] is not bounds-checked. A failed ASSERT leaves only
// this helper, so the calling test goes on. The expected picture must have at least one row.
void ExpectPixels(const TDecodedBitmap& bmp, const std::vector<std::vector<std::uint32_t>>& rows) {
    ASSERT_EQ(bmp.Height, static_cast<int>(rows.size()));
    ASSERT_EQ(bmp.Width, static_cast<int>(rows[0].size()));
    for (int y = 0; y < bmp.Height; ++y)
        for (int x = 0; x < bmp.Width; ++x) EXPECT_EQ(bmp.Pixel(x, y), rows[y][x]) << "x " << x << " y " << y;
}

// Passes only for an AppError with exactly this text. Another exception type is not caught here
// and fails the whole test, while an accepted file is only recorded, so the cases after it still
// run.
void ExpectInvalid(const std::vector<std::uint8_t>& file, const char* what) {
    try {
        Decode(file);
        ADD_FAILURE() << "accepted: " << what;
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid") << what;
    }
}

// The two rows differ, so a picture turned upside down shows, and 0x123456 has three different
// bytes, so swapped colour channels show too.
const std::vector<std::vector<std::uint32_t>> kPicture = {{R, G, B}, {W, K, 0x123456}};

// A valid 3 x 2 picture that the other tests change one property at a time. A negative height
// marks a file stored top row first, so the height and the row order passed to Rows24 must change
// together.
BmpFields Fields24(bool topDown = false) {
    BmpFields s;
    s.width = 3;
    s.height = topDown ? -2 : 2;
    s.pixels = Rows24(kPicture, topDown);
    return s;
}

}  // namespace

TEST(DecodeBitmapFile, TrueColour24BottomUpAndTopDown) {
    ExpectPixels(Decode(MakeBmpFile(Fields24(false))), kPicture);
    ExpectPixels(Decode(MakeBmpFile(Fields24(true))), kPicture);
}

TEST(DecodeBitmapFile, OneBitWithPaletteAcrossByteBoundary) {
    BmpFields s;
    s.width = 9;
    s.height = 2;
    s.bitCount = 1;
    s.palette = {R, B};
    // Bottom row first: 101010101, then top row 111111110; 4-byte rows.
    s.pixels = {0xAA, 0x80, 0, 0, 0xFF, 0x00, 0, 0};
    // The highest bit is the leftmost pixel and a 1 picks palette entry 1, B. The ninth pixel
    // comes from the top bit of the second byte: 0x80 gives B in the bottom row, 0x00 gives R in
    // the top one.
    ExpectPixels(Decode(MakeBmpFile(s)), {{B, B, B, B, B, B, B, B, R}, {B, R, B, R, B, R, B, R, B}});
}

TEST(DecodeBitmapFile, FourBitWithShortColourTable) {
    BmpFields s;
    s.width = 3;
    s.height = 1;
    s.bitCount = 4;
    // Three entries instead of the 16 that 4 bits can address, so an index can be valid for the
    // bit count and still lie outside the table.
    s.colorsUsed = 3;
    s.palette = {R, G, B};
    s.pixels = {0x12, 0xF0, 0, 0};  // index 15 is past the table: black
    ExpectPixels(Decode(MakeBmpFile(s)), {{G, B, K}});
}

TEST(DecodeBitmapFile, EightBitWithFullTable) {
    BmpFields s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 8;
    s.palette.assign(256, K);
    s.palette[7] = W;
    // The last entry shows that a pixel byte is taken as unsigned: 0xFF must mean 255, not -1.
    s.palette[255] = G;
    s.pixels = {7, 255, 0, 0};
    ExpectPixels(Decode(MakeBmpFile(s)), {{W, G}});
}

TEST(DecodeBitmapFile, SixteenBitDefaultAndBitfields) {
    BmpFields s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 16;
    // The units are little-endian: 00 7C is 0x7C00, all five red bits set. The full value 31 must
    // widen to 255; a plain shift by 3 would give only 248 and miss R.
    s.pixels = {0x00, 0x7C, 0x1F, 0x00};  // 5-5-5: pure red, pure blue
    ExpectPixels(Decode(MakeBmpFile(s)), {{R, B}});

    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F};   // 5-6-5
    // Green has six bits here, so its full value is 63 and needs a different scale from red and
    // blue, yet must also come out as 255.
    s.pixels = {0xE0, 0x07, 0x00, 0xF8};  // pure green, pure red
    ExpectPixels(Decode(MakeBmpFile(s)), {{G, R}});
}

TEST(DecodeBitmapFile, ThirtyTwoBitPlainAndV5BitfieldsWithAlpha) {
    BmpFields s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 32;
    // The fourth byte of each pixel is 0x00 in one and 0x80 in the other, and neither may show up
    // in the colour.
    s.pixels = {0x56, 0x34, 0x12, 0x00, 0xFF, 0xFF, 0xFF, 0x80};
    ExpectPixels(Decode(MakeBmpFile(s)), {{0x123456, W}});

    s.headerSize = 124;
    s.compression = 3;
    s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};  // red in the lowest byte
    // With these masks the bytes 11 22 33 read as red, green, blue, the reverse of the plain
    // order. Alpha is 0xFF in the first pixel and 0 in the second; a colour with alpha 0 is still
    // kept as it is.
    s.pixels = {0x11, 0x22, 0x33, 0xFF, 0x00, 0x00, 0xFF, 0x00};
    ExpectPixels(Decode(MakeBmpFile(s)), {{0x112233, B}});
    s.headerSize = 108;
    ExpectPixels(Decode(MakeBmpFile(s)), {{0x112233, B}});
}

TEST(DecodeBitmapFile, TrueColourWithColourTableBeforePixels) {
    BmpFields s = Fields24();
    // True-colour pixels need no table, but this one still takes up room: two entries of 4 bytes
    // move the pixels 8 bytes further on, and the picture must stay the same.
    s.colorsUsed = 2;
    s.palette = {0xABCDEF, 0x010203};
    ExpectPixels(Decode(MakeBmpFile(s)), kPicture);
}

TEST(DecodeBitmapFile, OldCoreHeader) {
    BmpFields s = Fields24();
    // The 12-byte header holds 16-bit sizes and its colour tables have 3-byte entries, so both the
    // header and the palette are read differently from the later forms.
    s.headerSize = 12;
    ExpectPixels(Decode(MakeBmpFile(s)), kPicture);

    BmpFields p;
    p.headerSize = 12;
    p.width = 2;
    p.height = 1;
    p.bitCount = 8;
    // This header has no field for the number of colours, so an 8-bit file has to bring all 256
    // entries.
    p.palette.assign(256, K);
    p.palette[1] = R;
    p.pixels = {1, 0, 0, 0};
    ExpectPixels(Decode(MakeBmpFile(p)), {{R, K}});
}

TEST(DecodeBitmapFile, Rle8RunsLiteralsDeltaAndEnds) {
    BmpFields s;
    s.width = 5;
    s.height = 3;
    s.bitCount = 8;
    s.compression = 1;
    s.palette = {K, R, G, B};
    // After the end of line the position is x 0 in the middle row; the move takes it to x 2 in the
    // top row, where the run fills x 2 to 4. Pixels jumped over come out black, which is also
    // palette entry 0.
    s.pixels = {
        2, 1, 0, 3, 2, 3, 1, 0,  // bottom row: two 1s, literal 2 3 1 (and its padding byte)
        0, 0,                    // end of line
        0, 2, 2, 1,              // move right 2 and up 1: the middle row stays black
        3, 3,                    // three 3s in the top row
        0, 1,                    // end of bitmap
    };
    ExpectPixels(Decode(MakeBmpFile(s)), {{K, K, B, B, B}, {K, K, K, K, K}, {R, R, G, B, R}});
}

TEST(DecodeBitmapFile, Rle4RunsAndOddLiteral) {
    BmpFields s;
    s.width = 5;
    s.height = 1;
    s.bitCount = 4;
    s.compression = 2;
    s.palette = {K, R, G, B};
    // A 4-bit run alternates between the two halves of its byte: 3 times 0x12 gives 1, 2, 1. The
    // literal's three pixels fill two bytes, already an even number, so no padding byte follows.
    s.pixels = {3, 0x12, 0, 3, 0x31, 0x20, 0, 1};  // run R G R, literal B R (G beyond the edge), end
    ExpectPixels(Decode(MakeBmpFile(s)), {{R, G, R, B, R}});
}

TEST(DecodeBitmapFile, RleRunsPastTheEdgeAreDropped) {
    BmpFields s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 8;
    s.compression = 1;
    s.palette = {K, R};
    // Of the 200 pixels two fit and the rest are dropped. The later codes place nothing inside the
    // picture, and none of them makes the file invalid.
    s.pixels = {200, 1, 0, 2, 255, 255, 0, 0, 5, 1, 0, 1};  // wide run, far move, rows beyond the top
    ExpectPixels(Decode(MakeBmpFile(s)), {{R, R}});
}

TEST(DecodeBitmapFile, BrokenFiles) {
    const std::vector<std::uint8_t> good = MakeBmpFile(Fields24());
    ExpectInvalid({}, "empty");
    ExpectInvalid({'B', 'M'}, "file header only");
    {
        auto f = good;
        f[1] = 'A';
        ExpectInvalid(f, "wrong magic");
    }
    {
        auto f = good;
        f.resize(f.size() - 1);
        ExpectInvalid(f, "last byte missing");
    }
    {
        std::vector<std::uint8_t> f(good.begin(), good.begin() + 14 + 20);
        ExpectInvalid(f, "cut inside the info header");
    }
    // The fields are taken by value, so each case below starts from a valid file and carries only
    // its own damage.
    auto with = [](BmpFields s, auto change) {
        change(s);
        return MakeBmpFile(s);
    };
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.headerSize = 20; }), "unknown header size");
    // The accepted header sizes in these tests are 12, 40, 108 and 124; a size in real use
    // elsewhere is refused just like a made-up one.
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.headerSize = 64; }), "OS/2 2.x header");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.planes = 2; }), "two planes");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.bitCount = 7; }), "7 bits");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.bitCount = 0; }), "0 bits");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.compression = 4; }), "JPEG inside");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.compression = 5; }), "PNG inside");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.compression = 3; }), "bit fields with 24 bits");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.compression = 1; }), "RLE8 with 24 bits");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.width = 0; }), "width 0");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.height = 0; }), "height 0");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.width = -3; }), "negative width");
    // This height cannot be negated in 32 bits, so turning a top-down height positive must not
    // happen before it is checked.
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.height = INT32_MIN; }), "height -2^31");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.width = 1 << 20; }), "width 2^20");
    // At 3 bytes a pixel the row size no longer fits in 32 bits; a wrapped product could look
    // small enough for the data.
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.width = 0x7FFFFFFF; }), "width 2^31-1");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.offBitsDelta = 1000; }), "offset past the end");
    // The pixels normally start at 54. Starting at 55 leaves one byte less than the rows need.
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.offBitsDelta = 1; }), "offset: last row cut");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.offBitsDelta = -30; }), "offset inside the header");
    ExpectInvalid(with(Fields24(), [](BmpFields& s) { s.offBitsDelta = -54; }), "offset 0");
    ExpectInvalid(with(Fields24(),
                       [](BmpFields& s) {
                           s.bitCount = 8;
                           s.colorsUsed = 300;
                       }),
                  "more colours than 8 bits hold");
    // 256 entries of 4 bytes need 1024 bytes, but only 8 lie between the header and the pixels.
    ExpectInvalid(with(Fields24(),
                       [](BmpFields& s) {
                           s.bitCount = 8;
                           s.palette = {R, G};  // 256 entries expected before the pixels
                           s.autoColorsUsed = false;
                       }),
                  "colour table cut by the pixel offset");
    ExpectInvalid(with(Fields24(),
                       [](BmpFields& s) {
                           s.compression = 3;
                           s.bitCount = 32;
                           s.masks = {};
                           s.pixels.clear();
                       }),
                  "bit fields without masks");
}

TEST(DecodeBitmapFile, BrokenRle) {
    BmpFields s;
    s.width = 4;
    s.height = 2;
    s.bitCount = 8;
    s.compression = 1;
    s.palette = {K, R};
    auto rle = [&](std::vector<std::uint8_t> pixels, std::uint32_t sizeImage = 0) {
        BmpFields t = s;
        t.pixels = std::move(pixels);
        t.sizeImage = sizeImage;
        return MakeBmpFile(t);
    };
    // Six bytes of data against a stated 100.
    ExpectInvalid(rle({4, 1, 0, 0, 0, 1}, 100), "stated size larger than the data");
    ExpectInvalid(rle({0, 4, 1, 1}), "literal running past the data");
    ExpectInvalid(rle({0, 2, 1}), "move cut short");
    // The run is complete, but the codes come in pairs and the last 0 has no partner.
    ExpectInvalid(rle({4, 1, 0}), "odd byte at the end");
    BmpFields top = s;
    top.height = -2;
    top.pixels = {0, 1};
    ExpectInvalid(MakeBmpFile(top), "top-down run-length data");

    // Absurd size with a tiny file: refused before anything is allocated.
    BmpFields huge = s;
    huge.width = 16384;
    huge.height = 16384;
    huge.pixels = {0, 1};
    // That would be 268,435,456 pixels. The data itself is a proper end mark, so the refusal has
    // to come from the size.
    ExpectInvalid(MakeBmpFile(huge), "16384 x 16384 from two bytes");
    // Missing end-of-bitmap mark: what is there is kept.
    const TDecodedBitmap bmp = Decode(rle({4, 1}));
    // Rows are stored bottom first while y counts from the top, so the single run lands in y 1 and
    // y 0 stays black.
    EXPECT_EQ(bmp.Pixel(0, 1), R);
    EXPECT_EQ(bmp.Pixel(0, 0), K);
}

TEST(DecodeBitmapFile, EveryTruncationIsRefused) {
    BmpFields rle;
    rle.width = 6;
    rle.height = 2;
    rle.bitCount = 8;
    rle.compression = 1;
    rle.palette = {K, R, G};
    rle.pixels = {3, 1, 0, 3, 1, 2, 1, 0, 0, 0, 6, 2, 0, 1};
    for (const std::vector<std::uint8_t>& good : {MakeBmpFile(Fields24()), MakeBmpFile(rle)}) {
        // The whole file must load first; otherwise the refusals below would prove nothing about
        // the cuts.
        ASSERT_NO_THROW(Decode(good));
        for (std::size_t n = 0; n < good.size(); ++n) {
            // The cut is made after the file is built, so the header still describes the full
            // length.
            std::vector<std::uint8_t> cut(good.begin(), good.begin() + n);
            ExpectInvalid(cut, ("cut to " + std::to_string(n)).c_str());
        }
    }
}

// Random damage to valid files of each kind: either a picture or the error, nothing else
// (the sanitizers of the native build watch every read).
TEST(DecodeBitmapFile, RandomDamageNeverCrashes) {
    BmpFields rle4;
    rle4.width = 7;
    rle4.height = 3;
    rle4.bitCount = 4;
    rle4.compression = 2;
    rle4.palette = {K, R, G, B};
    // Holds each kind of code once or more: a run, an end of line, a literal of five pixels (three
    // bytes and one of padding), a move and the end mark, so damage can hit any of them.
    rle4.pixels = {5, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0, 0, 2, 1, 1, 0, 1};
    BmpFields pal1;
    pal1.width = 13;
    pal1.height = -3;
    pal1.bitCount = 1;
    pal1.palette = {K, W};
    // 13 pixels of one bit need 2 bytes, padded to 4, and three rows make 12.
    pal1.pixels.assign(12, 0x5A);
    const std::vector<std::vector<std::uint8_t>> seeds = {MakeBmpFile(Fields24()), MakeBmpFile(rle4),
                                                          MakeBmpFile(pal1)};
    // The fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 rng(1234);
    int loaded = 0, refused = 0;
    for (const auto& seed : seeds) {
        for (int round = 0; round < 3000; ++round) {
            std::vector<std::uint8_t> f = seed;
            // One to four bytes are overwritten. A new value may equal the old one, so a round can
            // leave the file intact.
            const int flips = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < flips; ++i) f[rng() % f.size()] = static_cast<std::uint8_t>(rng());
            try {
                const TDecodedBitmap bmp = Decode(f);
                // Whatever size a damaged header states, the pixel store must match it, or Pixel()
                // would read outside. The cast makes the product be computed in std::size_t rather
                // than int.
                EXPECT_EQ(bmp.Pixels.size(), static_cast<std::size_t>(bmp.Width) * bmp.Height);
                ++loaded;
            } catch (const AppError& e) {
                EXPECT_STREQ(e.what(), "Bitmap image is not valid");
                ++refused;
            }
        }
    }
    // Both outcomes must occur; if every file were refused, or every one loaded, the loop would
    // have tested only half of what it claims.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// The built-in picture as drawn by resources/draw_lkbitmap.py.
TEST(BuiltInPicture, HeaderAndLook) {
    std::ifstream in(LARK_SOURCE_DIR "/resources/lkbitmap.bmp", std::ios::binary);
    ASSERT_TRUE(in) << "resources/lkbitmap.bmp";
    // The extra parentheses keep this from being read as a function declaration.
    const std::vector<std::uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t at) { return static_cast<int>(ReadLe32(&f[at])); };
    auto u16 = [&](std::size_t at) { return static_cast<int>(ReadLe16(&f[at])); };
    // A row is 25 x 3 = 75 bytes, padded to 76, and 76 x 140 = 10640. The assertion also protects
    // the fixed offsets read below.
    ASSERT_EQ(f.size(), 14u + 40u + 10640u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(u32(2), 10694);   // file size
    EXPECT_EQ(u32(10), 54);     // pixels right after the header: no colour table
    EXPECT_EQ(u32(14), 40);     // header size
    EXPECT_EQ(u32(18), 25);     // width
    EXPECT_EQ(u32(22), 140);    // height, positive: bottom-up
    EXPECT_EQ(u16(26), 1);      // planes
    EXPECT_EQ(u16(28), 24);     // bits per pixel
    EXPECT_EQ(u32(30), 0);      // uncompressed
    EXPECT_EQ(u32(34), 10640);  // image size
    EXPECT_EQ(u32(38), 2834);   // pixels per metre
    EXPECT_EQ(u32(42), 2834);
    EXPECT_EQ(u32(46), 0);  // colours used
    EXPECT_EQ(u32(50), 0);  // colours important

    const TDecodedBitmap bmp = Decode(f);
    const std::uint32_t red = 0xC00000;
    EXPECT_EQ(bmp.Pixel(0, 0), W);
    // 5 x 5 squares of one colour above the lettering; red creeps in from the right.
    for (int sy = 0; sy < 10; ++sy) {
        for (int sx = 0; sx < 5; ++sx) {
            const std::uint32_t c = bmp.Pixel(sx * 5, sy * 5);
            for (int y = sy * 5; y < sy * 5 + 5; ++y)
                for (int x = sx * 5; x < sx * 5 + 5; ++x) ASSERT_EQ(bmp.Pixel(x, y), c) << x << "," << y;
            if (sx > 0) {  // no greener/bluer (whiter) than its left neighbour
                // Only the blue byte is compared: it is 0xFF in white and 0 in the full red, so it
                // may fall or stay equal from left to right, but not rise.
                EXPECT_LE(c & 0xFF, bmp.Pixel(sx * 5 - 5, sy * 5) & 0xFF) << sx << "," << sy;
            }
        }
    }
    EXPECT_EQ(bmp.Pixel(24, 0), W);
    EXPECT_EQ(bmp.Pixel(24, 35), red);  // the right side is red well before the left
    EXPECT_NE(bmp.Pixel(0, 35), red);
    // Red over the whole width from about the 57th row: the left column stays red down to
    // the bottom, and white letters stand on the red in the lower part.
    int white = 0;
    for (int y = 56; y < 140; ++y) {
        EXPECT_EQ(bmp.Pixel(0, y), red) << y;
        EXPECT_EQ(bmp.Pixel(24, y), red) << y;
        // Counts white pixels among the 84 x 25 = 2100 of the lower part; the two edge columns
        // checked above add none.
        for (int x = 0; x < 25; ++x) white += bmp.Pixel(x, y) == W;
    }
    EXPECT_GT(white, 100);
}

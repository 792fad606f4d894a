#pragma once
// Windows bitmap files and packed device-independent bitmaps (the form of a bitmap
// resource), checked and decoded without Windows. A bitmap file is outside input: every
// field is checked against the data before it is used, and the decoded size is bounded.
#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture: rows top-down, each pixel 0x00RRGGBB (alpha dropped).
struct TDecodedBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    std::uint32_t Pixel(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Largest picture we decode: no banner comes near it, and it bounds the allocation
// that a small compressed file can ask for.
constexpr int kMaxBitmapSide = 16384;
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 24;

// A whole ".bmp" file (file header "BM", info header, colour table, pixel data).
// Raises AppError "Bitmap image is not valid" when the data is no valid bitmap.
TDecodedBitmap DecodeBitmapFile(const std::uint8_t* data, std::size_t size);
// A packed bitmap: info header, colour table and pixel data, with no file header.
TDecodedBitmap DecodePackedBitmap(const std::uint8_t* data, std::size_t size);

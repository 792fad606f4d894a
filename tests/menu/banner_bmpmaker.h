#pragma once
// Builds bitmap files byte by byte for the tests, including broken ones.
#include <cstdint>
#include <cstring>
#include <vector>

#include "test_bytes.h"

struct BmpFields {
    std::uint32_t headerSize = 40;  // 12, 40, 52, 56, 108 or 124
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;  // 0: the pixel data's size for compressed data
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB; written as it stands
    std::vector<std::uint32_t> masks;    // after a 40-byte header, or inside a larger one
    std::vector<std::uint8_t> pixels;    // the pixel data as stored
    std::int64_t offBitsDelta = 0;       // added to the correct offset of the pixels
    bool autoColorsUsed = true;          // a short table sets colorsUsed to its length
};

// The packed form: header, masks, colour table, pixels.
inline std::vector<std::uint8_t> MakePackedBmp(const BmpFields& s) {
    std::vector<std::uint8_t> v;
    AppendLe32(v, s.headerSize);
    if (s.headerSize == 12) {
        AppendLe16(v, static_cast<std::uint32_t>(s.width));
        AppendLe16(v, static_cast<std::uint32_t>(s.height));
        AppendLe16(v, s.planes);
        AppendLe16(v, s.bitCount);
    } else {
        AppendLe32(v, static_cast<std::uint32_t>(s.width));
        AppendLe32(v, static_cast<std::uint32_t>(s.height));
        AppendLe16(v, s.planes);
        AppendLe16(v, s.bitCount);
        AppendLe32(v, s.compression);
        AppendLe32(v, s.sizeImage != 0 || s.compression == 0 ? s.sizeImage
                                                             : static_cast<std::uint32_t>(s.pixels.size()));
        AppendLe32(v, 2835);
        AppendLe32(v, 2835);
        std::uint32_t colorsUsed = s.colorsUsed;
        if (colorsUsed == 0 && s.autoColorsUsed && s.bitCount <= 8 && !s.palette.empty() &&
            s.palette.size() < (std::size_t{1} << s.bitCount))
            colorsUsed = static_cast<std::uint32_t>(s.palette.size());
        AppendLe32(v, colorsUsed);
        AppendLe32(v, 0);
        std::size_t written = 40;
        if (s.headerSize > 40) {
            for (std::uint32_t m : s.masks) {
                AppendLe32(v, m);
                written += 4;
            }
        }
        while (written < s.headerSize) {
            v.push_back(0);
            ++written;
        }
        if (s.headerSize == 40) {
            for (std::uint32_t m : s.masks) AppendLe32(v, m);
        }
    }
    for (std::uint32_t c : s.palette) {
        v.push_back(static_cast<std::uint8_t>(c));
        v.push_back(static_cast<std::uint8_t>(c >> 8));
        v.push_back(static_cast<std::uint8_t>(c >> 16));
        if (s.headerSize != 12) v.push_back(0);
    }
    v.insert(v.end(), s.pixels.begin(), s.pixels.end());
    return v;
}

// The file form: "BM" file header in front of the packed form.
inline std::vector<std::uint8_t> MakeBmpFile(const BmpFields& s) {
    const std::vector<std::uint8_t> packed = MakePackedBmp(s);
    std::vector<std::uint8_t> v;
    v.push_back('B');
    v.push_back('M');
    AppendLe32(v, static_cast<std::uint32_t>(14 + packed.size()));
    AppendLe32(v, 0);
    const std::int64_t off = 14 + static_cast<std::int64_t>(packed.size() - s.pixels.size()) + s.offBitsDelta;
    AppendLe32(v, static_cast<std::uint32_t>(off));
    v.insert(v.end(), packed.begin(), packed.end());
    return v;
}

// Rows of 24-bit pixels (0x00RRGGBB, given top-down) stored bottom-up with padding.
inline std::vector<std::uint8_t> Rows24(const std::vector<std::vector<std::uint32_t>>& topDown,
                                        bool storeTopDown) {
    std::vector<std::uint8_t> v;
    const std::size_t n = topDown.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& row = topDown[storeTopDown ? i : n - 1 - i];
        std::size_t bytes = 0;
        for (std::uint32_t c : row) {
            v.push_back(static_cast<std::uint8_t>(c));
            v.push_back(static_cast<std::uint8_t>(c >> 8));
            v.push_back(static_cast<std::uint8_t>(c >> 16));
            bytes += 3;
        }
        while (bytes % 4 != 0) {
            v.push_back(0);
            ++bytes;
        }
    }
    return v;
}

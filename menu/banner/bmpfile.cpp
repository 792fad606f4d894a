#include "bmpfile.h"

#include "apperror.h"
#include "textbytes.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the old header with 16-bit sizes
constexpr std::uint32_t kInfoHeaderSize = 40;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6 };

[[noreturn]] void Invalid() { throw AppError("Bitmap image is not valid"); }

// One colour channel described by a bit mask (BI_BITFIELDS and the 16/32-bit defaults).
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (mask == 0) return;
        while (((mask >> shift) & 1u) == 0) ++shift;
        max = mask >> shift;
    }
    std::uint32_t Scale(std::uint32_t pixel) const {
        if (max == 0) return 0;
        const std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max) & 0xFFu;
    }
};

struct Layout {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // absolute value
    bool topDown = false;
    unsigned bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t sizeImage = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
};

// Reads the info header at data[0..size), checking every field. afterHeader is where
// the colour table starts: after the header, and after the masks that may follow a
// 40-byte header.
Layout ReadHeader(const std::uint8_t* data, std::size_t size, std::size_t& afterHeader) {
    Layout l;
    if (size < 4) Invalid();
    l.headerSize = ReadLe32(data);
    if (l.headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize) Invalid();
        l.width = ReadLe16(data + 4);
        l.height = ReadLe16(data + 6);
        if (ReadLe16(data + 8) != 1) Invalid();
        l.bitCount = ReadLe16(data + 10);
        if (l.bitCount != 1 && l.bitCount != 4 && l.bitCount != 8 && l.bitCount != 24) Invalid();
        afterHeader = kCoreHeaderSize;
    } else if (l.headerSize == 40 || l.headerSize == 52 || l.headerSize == 56 || l.headerSize == 108 ||
               l.headerSize == 124) {
        if (size < l.headerSize) Invalid();
        const std::int32_t w = static_cast<std::int32_t>(ReadLe32(data + 4));
        const std::int32_t h = static_cast<std::int32_t>(ReadLe32(data + 8));
        l.width = w;
        l.topDown = h < 0;
        l.height = h < 0 ? -static_cast<std::int64_t>(h) : h;
        if (ReadLe16(data + 12) != 1) Invalid();
        l.bitCount = ReadLe16(data + 14);
        l.compression = ReadLe32(data + 16);
        l.sizeImage = ReadLe32(data + 20);
        l.colorsUsed = ReadLe32(data + 32);
        afterHeader = l.headerSize;
        switch (l.compression) {
            case kRgb:
                if (l.bitCount != 1 && l.bitCount != 4 && l.bitCount != 8 && l.bitCount != 16 &&
                    l.bitCount != 24 && l.bitCount != 32)
                    Invalid();
                break;
            case kRle8:
                if (l.bitCount != 8 || l.topDown) Invalid();
                break;
            case kRle4:
                if (l.bitCount != 4 || l.topDown) Invalid();
                break;
            case kBitfields:
            case kAlphaBitfields:
                if (l.bitCount != 16 && l.bitCount != 32) Invalid();
                if (l.headerSize == kInfoHeaderSize) {
                    // The masks follow the 40-byte header (a fourth, alpha, one with BI_ALPHABITFIELDS).
                    const std::size_t count = l.compression == kAlphaBitfields ? 4 : 3;
                    if (size - afterHeader < count * 4) Invalid();
                    for (int i = 0; i < 3; ++i) l.masks[i] = ReadLe32(data + afterHeader + 4 * i);
                    afterHeader += count * 4;
                } else {
                    for (int i = 0; i < 3; ++i) l.masks[i] = ReadLe32(data + 40 + 4 * i);
                }
                break;
            default:  // JPEG or PNG inside a bitmap, or unknown
                Invalid();
        }
    } else {
        Invalid();
    }
    if (l.width <= 0 || l.height <= 0 || l.width > kMaxBitmapSide || l.height > kMaxBitmapSide ||
        l.width * l.height > kMaxBitmapPixels)
        Invalid();
    if (l.compression == kRgb) {
        if (l.bitCount == 16) {
            l.masks[0] = 0x7C00;
            l.masks[1] = 0x03E0;
            l.masks[2] = 0x001F;
        } else if (l.bitCount == 32) {
            l.masks[0] = 0xFF0000;
            l.masks[1] = 0x00FF00;
            l.masks[2] = 0x0000FF;
        }
    }
    return l;
}

// Reads the colour table that starts at data[at]; it must end at or before limit.
std::vector<std::uint32_t> ReadColorTable(const Layout& l, const std::uint8_t* data, std::size_t at,
                                          std::size_t limit) {
    std::vector<std::uint32_t> table;
    if (l.bitCount > 8) return table;  // a table beside true colours is only a hint: not needed
    const std::uint32_t full = 1u << l.bitCount;
    std::uint32_t count = full;
    if (l.headerSize != kCoreHeaderSize && l.colorsUsed != 0) {
        if (l.colorsUsed > full) Invalid();
        count = l.colorsUsed;
    }
    const std::size_t entry = l.headerSize == kCoreHeaderSize ? 3 : 4;
    if (at > limit || (limit - at) / entry < count) Invalid();
    table.resize(full, 0);  // indexes past a short table read as black
    for (std::uint32_t i = 0; i < count; ++i) {
        table[i] = ReadLe24(data + at + i * entry);  // blue, green, red
    }
    return table;
}

void DecodeUncompressed(const Layout& l, const std::vector<std::uint32_t>& table, const std::uint8_t* bits,
                        std::size_t available, TDecodedBitmap& out) {
    const std::uint64_t stride = ((static_cast<std::uint64_t>(l.width) * l.bitCount + 31) / 32) * 4;
    if (stride * static_cast<std::uint64_t>(l.height) > available) Invalid();
    const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
    for (std::int64_t row = 0; row < l.height; ++row) {
        const std::uint8_t* line = bits + row * stride;
        const std::int64_t y = l.topDown ? row : l.height - 1 - row;
        std::uint32_t* dest = &out.Pixels[static_cast<std::size_t>(y * l.width)];
        for (std::int64_t x = 0; x < l.width; ++x) {
            std::uint32_t color = 0;
            switch (l.bitCount) {
                case 1:
                    color = table[(line[x / 8] >> (7 - x % 8)) & 1u];
                    break;
                case 4:
                    color = table[(line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0Fu];
                    break;
                case 8:
                    color = table[line[x]];
                    break;
                case 24:
                    color = ReadLe24(line + x * 3);  // blue, green, red
                    break;
                default: {  // 16 or 32 bits with channel masks
                    const std::uint32_t v =
                        l.bitCount == 16 ? ReadLe16(line + x * 2) : ReadLe32(line + x * 4);
                    color = (red.Scale(v) << 16) | (green.Scale(v) << 8) | blue.Scale(v);
                    break;
                }
            }
            dest[x] = color;
        }
    }
}

// Run-length data of 8 or 4 bits per pixel, bottom-up. Pixels that a run or a move puts
// outside the picture are dropped; reading past the data makes the bitmap invalid.
void DecodeRle(const Layout& l, const std::vector<std::uint32_t>& table, const std::uint8_t* bits,
               std::size_t available, TDecodedBitmap& out) {
    const bool four = l.compression == kRle4;
    std::int64_t x = 0, row = 0;  // row counted from the bottom
    std::size_t i = 0;
    auto put = [&](std::uint32_t index) {
        if (x < l.width && row < l.height) {
            out.Pixels[static_cast<std::size_t>((l.height - 1 - row) * l.width + x)] = table[index];
        }
        ++x;
    };
    while (true) {
        if (i == available) return;  // data ends without an end-of-bitmap mark: keep what we have
        if (available - i < 2) Invalid();
        const std::uint8_t count = bits[i], value = bits[i + 1];
        i += 2;
        if (count > 0) {  // a run of count pixels
            for (unsigned k = 0; k < count; ++k) {
                put(four ? ((k % 2 == 0) ? (value >> 4) : (value & 0x0F)) : value);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // move right and up
            if (available - i < 2) Invalid();
            x += bits[i];
            row += bits[i + 1];
            i += 2;
        } else {  // value literal pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (available - i < padded) Invalid();
            for (unsigned k = 0; k < value; ++k) {
                const std::uint8_t b = bits[i + (four ? k / 2 : k)];
                put(four ? ((k % 2 == 0) ? (b >> 4) : (b & 0x0F)) : b);
            }
            i += padded;
        }
        if (row >= l.height) return;  // everything after the last row is ignored
    }
}

// Decodes a packed bitmap whose pixel data starts at bitsOffset, or right after the
// colour table when packed; data[0..size) is everything that may be read.
TDecodedBitmap Decode(const std::uint8_t* data, std::size_t size, bool packed, std::size_t bitsOffset) {
    std::size_t afterHeader = 0;
    const Layout l = ReadHeader(data, size, afterHeader);
    std::vector<std::uint32_t> table;
    if (packed) {
        table = ReadColorTable(l, data, afterHeader, size);
        std::uint32_t entries = 0;
        if (l.bitCount <= 8) {
            entries =
                (l.headerSize != kCoreHeaderSize && l.colorsUsed != 0) ? l.colorsUsed : (1u << l.bitCount);
        } else if (l.headerSize != kCoreHeaderSize) {
            entries = l.colorsUsed;  // an optional table in front of true-colour pixels
            if (entries > 256) Invalid();
        }
        bitsOffset = afterHeader + entries * (l.headerSize == kCoreHeaderSize ? 3 : 4);
        if (bitsOffset > size) Invalid();
    } else {
        if (bitsOffset < afterHeader || bitsOffset > size) Invalid();
        table = ReadColorTable(l, data, afterHeader, bitsOffset);
    }

    TDecodedBitmap out;
    out.Width = static_cast<int>(l.width);
    out.Height = static_cast<int>(l.height);
    out.Pixels.assign(static_cast<std::size_t>(l.width * l.height), 0);
    const std::uint8_t* bits = data + bitsOffset;
    std::size_t available = size - bitsOffset;
    if (l.compression == kRle8 || l.compression == kRle4) {
        if (l.sizeImage != 0) {
            if (l.sizeImage > available) Invalid();  // the stated size does not fit the data
            available = l.sizeImage;
        }
        DecodeRle(l, table, bits, available, out);
    } else {
        DecodeUncompressed(l, table, bits, available, out);
    }
    return out;
}

}  // namespace

TDecodedBitmap DecodeBitmapFile(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') Invalid();
    const std::uint32_t offBits = ReadLe32(data + 10);
    if (offBits < kFileHeaderSize || offBits > size) Invalid();
    return Decode(data + kFileHeaderSize, size - kFileHeaderSize, false, offBits - kFileHeaderSize);
}

TDecodedBitmap DecodePackedBitmap(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) Invalid();
    return Decode(data, size, true, 0);
}

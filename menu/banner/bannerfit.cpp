#include "bannerfit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

TBannerSize FitBannerSize(int width, int height, int maxWidth, int maxHeight) {
    TBannerSize size{std::max(width, 1), std::max(height, 1)};
    const int widest = std::max(maxWidth, 1);
    if (size.Width > widest) {
        // height * widest / width, rounded, in 64 bits (16384 * 16384 would not fit 32).
        const std::int64_t scaled = (static_cast<std::int64_t>(size.Height) * widest * 2 + size.Width) /
                                    (2 * static_cast<std::int64_t>(size.Width));
        size.Height = static_cast<int>(std::max<std::int64_t>(scaled, 1));
        size.Width = widest;
    }
    if (maxHeight > 0) size.Height = std::min(size.Height, maxHeight);
    return size;
}

namespace {

// The source range [first, last) that target position k of `to` stands for among
// `from` positions: every source position belongs to exactly one target position.
void SourceRange(int k, int from, int to, int& first, int& last) {
    first = static_cast<int>(static_cast<std::int64_t>(k) * from / to);
    last = static_cast<int>(static_cast<std::int64_t>(k + 1) * from / to);
    if (last <= first) last = first + 1;
}

// The rounded average of channel sums over count pixels, as 0x00RRGGBB.
std::uint32_t Average(std::uint64_t red, std::uint64_t green, std::uint64_t blue, std::uint64_t count) {
    const std::uint64_t half = count / 2;
    return static_cast<std::uint32_t>((((red + half) / count) << 16) | (((green + half) / count) << 8) |
                                      ((blue + half) / count));
}

}  // namespace

TDecodedBitmap FitBannerPicture(const TDecodedBitmap& picture, int maxWidth, int maxHeight) {
    if (picture.Width <= 0 || picture.Height <= 0) return picture;
    const TBannerSize kept = FitBannerSize(picture.Width, picture.Height, maxWidth, maxHeight);
    // The height the whole picture has when scaled; the kept rows are its lowest ones.
    const TBannerSize scaled = FitBannerSize(picture.Width, picture.Height, maxWidth, 0);
    if (kept.Width == picture.Width && kept.Height == picture.Height) return picture;

    const int firstRow = scaled.Height - kept.Height;  // of the scaled picture
    // The source rows that the kept rows stand for.
    int sourceTop = 0;
    int unused = 0;
    SourceRange(firstRow, picture.Height, scaled.Height, sourceTop, unused);

    // Columns first (each source row to kept.Width sums per channel), then rows.
    const int sourceRows = picture.Height - sourceTop;
    std::vector<int> firstColumn(static_cast<std::size_t>(kept.Width) + 1);
    for (int x = 0; x < kept.Width; ++x) {
        int last = 0;
        SourceRange(x, picture.Width, kept.Width, firstColumn[static_cast<std::size_t>(x)], last);
        firstColumn[static_cast<std::size_t>(x) + 1] = last;
    }
    std::vector<std::uint32_t> columns(static_cast<std::size_t>(sourceRows) * kept.Width * 3);
    for (int y = 0; y < sourceRows; ++y) {
        std::uint32_t* sum = &columns[static_cast<std::size_t>(y) * kept.Width * 3];
        for (int x = 0; x < kept.Width; ++x, sum += 3) {
            for (int source = firstColumn[static_cast<std::size_t>(x)];
                 source < firstColumn[static_cast<std::size_t>(x) + 1]; ++source) {
                const std::uint32_t rgb = picture.Pixel(source, sourceTop + y);
                sum[0] += (rgb >> 16) & 0xFF;
                sum[1] += (rgb >> 8) & 0xFF;
                sum[2] += rgb & 0xFF;
            }
        }
    }
    TDecodedBitmap result;
    result.Width = kept.Width;
    result.Height = kept.Height;
    result.Pixels.resize(static_cast<std::size_t>(kept.Width) * kept.Height);
    for (int y = 0; y < kept.Height; ++y) {
        int first = 0;
        int last = 0;
        SourceRange(firstRow + y, picture.Height, scaled.Height, first, last);
        first -= sourceTop;
        last = std::min(last - sourceTop, sourceRows);
        for (int x = 0; x < kept.Width; ++x) {
            std::uint64_t red = 0;
            std::uint64_t green = 0;
            std::uint64_t blue = 0;
            for (int row = first; row < last; ++row) {
                const std::uint32_t* sum = &columns[(static_cast<std::size_t>(row) * kept.Width + x) * 3];
                red += sum[0];
                green += sum[1];
                blue += sum[2];
            }
            const std::uint64_t count =
                static_cast<std::uint64_t>(last - first) *
                (firstColumn[static_cast<std::size_t>(x) + 1] - firstColumn[static_cast<std::size_t>(x)]);
            result.Pixels[static_cast<std::size_t>(y) * kept.Width + x] = Average(red, green, blue, count);
        }
    }
    return result;
}

#include "bannerfit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dpiscale.h"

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

namespace {

// The screen is no larger than the design: the picture keeps the 96-dpi path.
bool AtDesignScale(int dpi) { return ScaleToDpi(kDesignDpi, dpi) <= kDesignDpi; }

// The height that goes with a width of `to` for a from x height picture, rounded, at
// least 1 (64 bits: 16384 * 16384 would not fit 32).
int HeightForWidth(int height, int from, int to) {
    const std::int64_t scaled =
        (static_cast<std::int64_t>(height) * to * 2 + from) / (2 * static_cast<std::int64_t>(from));
    return static_cast<int>(std::max<std::int64_t>(scaled, 1));
}

// One source pixel's share of a target pixel along one axis.
struct TTap {
    int Source;
    std::int64_t Weight;
};

// For target positions first..first+count-1 of `to` positions standing for `from`: the
// source positions each covers and by how much. In units where a source position is
// `to` long and a target position `from` long, both axes span from * to; a target's
// weights add up to `from`.
std::vector<std::vector<TTap>> AreaTaps(int from, int to, int first, int count) {
    std::vector<std::vector<TTap>> taps(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const std::int64_t low = static_cast<std::int64_t>(first + k) * from;
        const std::int64_t high = low + from;
        for (std::int64_t i = low / to; i < from && i * to < high; ++i) {
            const std::int64_t weight = std::min(high, (i + 1) * to) - std::max(low, i * to);
            if (weight > 0) taps[static_cast<std::size_t>(k)].push_back({static_cast<int>(i), weight});
        }
    }
    return taps;
}

}  // namespace

TBannerSize ScaledBannerSize(int width, int height, int dpi, int maxWidth, int maxHeight) {
    const int widest = std::max(maxWidth, 1);
    if (AtDesignScale(dpi) || width > widest || width < 1 || height < 1) {
        return FitBannerSize(width, height, maxWidth, maxHeight);
    }
    TBannerSize size{ScaleToDpi(width, dpi), ScaleToDpi(height, dpi)};
    if (size.Width > widest) {
        size.Width = widest;
        size.Height = HeightForWidth(height, width, widest);
    }
    if (maxHeight > 0) size.Height = std::min(size.Height, maxHeight);
    return size;
}

TDecodedBitmap ScaleBannerPicture(const TDecodedBitmap& picture, int dpi, int maxWidth, int maxHeight) {
    if (picture.Width <= 0 || picture.Height <= 0 || AtDesignScale(dpi) ||
        picture.Width > std::max(maxWidth, 1)) {
        return FitBannerPicture(picture, maxWidth, maxHeight);
    }
    const TBannerSize kept = ScaledBannerSize(picture.Width, picture.Height, dpi, maxWidth, maxHeight);
    // The whole picture's height at the kept width; the kept rows are its lowest ones.
    const TBannerSize whole = ScaledBannerSize(picture.Width, picture.Height, dpi, maxWidth, 0);
    const auto columns = AreaTaps(picture.Width, kept.Width, 0, kept.Width);
    const auto rows = AreaTaps(picture.Height, whole.Height, whole.Height - kept.Height, kept.Height);
    const std::uint64_t area =
        static_cast<std::uint64_t>(picture.Width) * static_cast<std::uint64_t>(picture.Height);

    TDecodedBitmap result;
    result.Width = kept.Width;
    result.Height = kept.Height;
    result.Pixels.resize(static_cast<std::size_t>(kept.Width) * kept.Height);
    for (int y = 0; y < kept.Height; ++y) {
        for (int x = 0; x < kept.Width; ++x) {
            std::uint64_t red = 0;
            std::uint64_t green = 0;
            std::uint64_t blue = 0;
            for (const TTap& row : rows[static_cast<std::size_t>(y)]) {
                for (const TTap& column : columns[static_cast<std::size_t>(x)]) {
                    const std::uint32_t rgb = picture.Pixel(column.Source, row.Source);
                    const auto weight = static_cast<std::uint64_t>(row.Weight * column.Weight);
                    red += ((rgb >> 16) & 0xFF) * weight;
                    green += ((rgb >> 8) & 0xFF) * weight;
                    blue += (rgb & 0xFF) * weight;
                }
            }
            const std::uint64_t half = area / 2;
            result.Pixels[static_cast<std::size_t>(y) * kept.Width + x] = static_cast<std::uint32_t>(
                (((red + half) / area) << 16) | (((green + half) / area) << 8) | ((blue + half) / area));
        }
    }
    return result;
}

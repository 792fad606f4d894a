/*
 * Converts pixel sizes between screen resolutions and picks an icon size to match; DPI values pass
 * through SaneDpi before any arithmetic, so zero, negative or huge ones are replaced or capped.
 */
#include "dpiscale.h"

#include <cstdint>

namespace {

constexpr int kMaxDpi = 16 * kDesignDpi;

// value * num / den rounded to nearest, halves up, for non-negative den; 64-bit inside.
int MulDivRound(int value, int num, int den) {
    const std::int64_t product = static_cast<std::int64_t>(value) * num;
    const std::int64_t half = den / 2;
    // Negative products are rounded by magnitude: -3 * 1 / 2 gives -2, mirroring 2 for 3.
    const std::int64_t result = product >= 0 ? (product + half) / den : -((-product + half) / den);
    return static_cast<int>(result);
}

}  // namespace

int SaneDpi(int dpi) {
    if (dpi <= 0) return kDesignDpi;
    return dpi > kMaxDpi ? kMaxDpi : dpi;
}

int ScaleToDpi(int designPixels, int dpi) {
    const int sane = SaneDpi(dpi);
    // Lower DPIs count as kDesignDpi, so sizes never shrink here, unlike in ScaleBetweenDpis.
    return MulDivRound(designPixels, sane < kDesignDpi ? kDesignDpi : sane, kDesignDpi);
}

int ScaleBetweenDpis(int pixels, int fromDpi, int toDpi) {
    const int from = SaneDpi(fromDpi);
    const int to = SaneDpi(toDpi);
    if (from == to) return pixels;
    return MulDivRound(pixels, to, from);
}

int LineWidthForDpi(int dpi) {
    // Division drops the fraction: 1.5 times kDesignDpi still gives 1.
    const int whole = SaneDpi(dpi) / kDesignDpi;
    return whole < 1 ? 1 : whole;
}

// Returns an index: for sizes 16, 32, 48, wanted 20 gives 1 and 64 gives 2; -1 means no positive
// size.
int PickIconListSize(int wanted, const int* sizes, int count) {
    if (sizes == nullptr || count <= 0) return -1;
    int larger = -1;   // the smallest size above wanted
    int largest = -1;  // the largest size of all
    for (int i = 0; i < count; ++i) {
        if (sizes[i] <= 0) continue;
        if (sizes[i] == wanted) return i;
        if (sizes[i] > wanted && (larger < 0 || sizes[i] < sizes[larger])) larger = i;
        if (largest < 0 || sizes[i] > sizes[largest]) largest = i;
    }
    return larger >= 0 ? larger : largest;
}

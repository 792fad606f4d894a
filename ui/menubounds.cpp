#include "menubounds.h"

#include <algorithm>
#include <cmath>

namespace {

// design pixels in device pixels, rounded up; a scale below 1 counts as 1.
int Scaled(int designPixels, double scale) {
    const double factor = std::isfinite(scale) && scale > 1.0 ? std::min(scale, 16.0) : 1.0;
    return static_cast<int>(std::ceil(designPixels * factor));
}

}  // namespace

int MarginWidthBound(const TMenuScreen& screen) {
    return std::max(std::max(screen.WorkWidth, 0) / kMarginShareDivisor, Scaled(kMarginFloor, screen.Scale));
}

int BannerHeightBound(const TMenuScreen& screen) { return std::max(screen.MonitorHeight, 0); }

int CaptionWidthBound(const TMenuScreen& screen) {
    // A floor that is never allowed past the share bounds nothing on a known work area.
    if (screen.WorkWidth <= 0) return Scaled(kCaptionFloor, screen.Scale);
    return screen.WorkWidth / kCaptionShareDivisor;
}

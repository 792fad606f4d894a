#include "banner.h"

// Placeholder until the banner lands: no banner at all.
TColor BannerColor = 0x1FFFFFFF;

int LoadBanner() { return 0; }
void FreeBanner() {}
void PaintBanner(const RECT&, HDC, TColor) {}

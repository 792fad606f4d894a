#pragma once
// Sizes at a monitor's DPI: what a menu measures and draws in design pixels (those of
// a 96-dpi screen) turned into device pixels, the width of its thin lines, and the
// choice among the sizes of the system's icon lists. No Windows header.

// The DPI whose pixels the design figures are given in.
constexpr int kDesignDpi = 96;

// A DPI as the program uses it: 0 or a negative figure (a system that answers nothing
// sensible) counts as kDesignDpi, and more than 16 times that as 16 times that.
int SaneDpi(int dpi);

// A size of design pixels at dpi, rounded to the nearest pixel (halves up). Scaling
// never shrinks: a DPI below the design DPI counts as the design DPI, so that a
// 96-dpi layout is the smallest there is.
int ScaleToDpi(int designPixels, int dpi);

// A metric the system gives at one DPI brought to another, rounded as ScaleToDpi; for
// systems that can only answer at their own DPI.
int ScaleBetweenDpis(int pixels, int fromDpi, int toDpi);

// The width of a thin line (the banner's etched lines, the gap after the margin): one
// pixel per whole multiple of the design DPI, so lines stay crisp (1 at 96, 120 and 144
// dpi, 2 at 192, 3 at 288).
int LineWidthForDpi(int dpi);

// Of the icon sizes the system's lists offer (count of them in sizes), the index of the
// one to draw icons of wanted pixels from: the same size if there is one, else the
// smallest larger one (scaled down looks better than scaled up), else the largest.
// -1 when there is none to choose.
int PickIconListSize(int wanted, const int* sizes, int count);

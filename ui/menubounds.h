#pragma once
// How much of the screen a popup menu may take: the bounds of the banner margin and of
// an item's caption, from the monitor that the menu pops up on. No Windows header.
//
// A menu is as wide as its widest item, and both parts of that width come from outside
// the program (a banner picture named in the registry, a file's name), so each is held
// to a share of the work area: the margin to an eighth and a caption to a half. A top
// level then stays under about two thirds of the work area (margin, caption, image
// column and gaps), so it fits on the monitor wherever it pops up, with room left for
// a submenu beside it. The margin's share never bounds tighter than a floor in design
// pixels, which keeps the built-in 25-pixel banner as it is on any screen. The caption's
// floor counts only where the work area is unknown: scaled by a high DPI it would
// otherwise carry the caption past half the screen (160 design pixels are 1,000 device
// pixels at 600 dpi, more than half of a 1,280-pixel screen), so on a known work area
// the share alone bounds a caption.

// The monitor a menu pops up on, in device pixels, and the scale of those pixels: 1 at
// 96 dots per inch, 1.5 at 144.
struct TMenuScreen {
    int WorkWidth = 0;      // the work area's width (the monitor without the task bar)
    int MonitorHeight = 0;  // the whole monitor's height: no menu is taller
    double Scale = 1.0;     // Dpi / 96
    int Dpi = 96;           // the monitor's DPI, which everything the menu draws follows
};

// The shares of the work area's width, and their floors in design pixels.
constexpr int kMarginShareDivisor = 8;
constexpr int kMarginFloor = 32;
constexpr int kCaptionShareDivisor = 2;
constexpr int kCaptionFloor = 160;

// The widest banner margin (the picture's width + 2), in device pixels.
int MarginWidthBound(const TMenuScreen& screen);
// The highest banner picture worth keeping: the lowest rows stand on the menu's bottom
// edge, and no menu is taller than its monitor. 0 when the monitor is unknown (no bound).
int BannerHeightBound(const TMenuScreen& screen);
// The widest caption drawn whole; a wider one is cut in the middle (CutCaptionMiddle).
// Never more than half the work area; the floor when the work area is unknown.
int CaptionWidthBound(const TMenuScreen& screen);

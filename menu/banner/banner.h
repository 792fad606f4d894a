#pragma once
// The side banner of the menu's top level: settings, picture and painting.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "colortext.h"   // TColor, clNone, clWhite, the system colour values
#include "menubounds.h"  // TMenuScreen

class TBanner {
public:
    TBanner();
    ~TBanner();
    TBanner(const TBanner&) = delete;
    TBanner& operator=(const TBanner&) = delete;

    // The settings as Load read them, and the picture.
    std::string BannerFile;          // the "Bitmap" value; empty when missing
    TColor BannerColor = clNone;     // fill colour above the picture; clNone until decided
    bool BannerShown = true;         // the "ShowBorder" value; true when missing
    bool UserPicture = false;        // the picture came from the "Bitmap" file
    HBITMAP BannerBitmap = nullptr;  // the picture (32 bits, top-down); only when shown; freed by Free

    // Reads the settings key and loads the picture. Returns the menu's left margin: the
    // picture's width + 2 (at 96 dpi; the etched line's two parts widen with the DPI,
    // see BannerMarginWidth), or 0 when there is no banner. Raises AppError with the text
    // the user sees when a value or the picture is bad (the menu then has no banner).
    // The picture is scaled to the screen's DPI (ScaleBannerPicture: whole pixels at
    // whole factors). A picture wider than the margin's bound on the screen where the
    // menu pops up (MarginWidthBound) is scaled down to fit, its aspect ratio kept, and
    // only its lowest rows that the monitor's height can show are kept
    // (BannerHeightBound); the fill colour still comes from the whole picture's top-left
    // pixel. Without a screen: the monitor at the primary screen's top-left corner.
    int Load(const TMenuScreen& screen);
    int Load();
    // Frees the picture (when the main form is destroyed).
    void Free();
    // Paints the banner into rect of the device context with color as the fill above it;
    // nothing without a picture.
    void Paint(const RECT& rect, HDC canvas, TColor color) const;

private:
    // The picture, selected into a memory device context of its own for copying.
    class TPicture;
    std::unique_ptr<TPicture> picture_;
    // The width of the etched line's two parts at the DPI the picture was loaded for.
    int lineWidth_ = 1;
};

// Draws a one-pixel line from (x1, y1) to (x2, y2), the end point itself not drawn.
void DrawLine(HDC canvas, TColor color, int x1, int y1, int x2, int y2);
// The COLORREF of a colour value: system colours through GetSysColor.
COLORREF ColorToRGB(TColor color);

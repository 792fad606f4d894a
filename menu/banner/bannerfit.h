#pragma once
// A banner picture brought within the bounds of the monitor that the menu pops up on
// (see menubounds.h): scaled down to the widest picture the margin takes, keeping its
// aspect ratio, and cut to the lowest rows that a menu can show. No Windows header.
#include "bmpfile.h"

struct TBannerSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TBannerSize& other) const { return Width == other.Width && Height == other.Height; }
};

// The size a width x height picture is kept at: its own when it fits; otherwise scaled
// down (never up) so that it is at most maxWidth wide, at least 1 x 1, then its height
// cut to maxHeight (0: no height bound). maxWidth below 1 counts as 1.
TBannerSize FitBannerSize(int width, int height, int maxWidth, int maxHeight);

// The picture at FitBannerSize: each kept pixel the average of the pixels it stands
// for, and of the scaled picture the lowest rows (it stands on the menu's bottom edge).
// A picture that fits is returned as it is.
TDecodedBitmap FitBannerPicture(const TDecodedBitmap& picture, int maxWidth, int maxHeight);

// The size a width x height picture is shown at on a screen of dpi, within the bounds
// above: its own scaled by dpi / 96 (rounded), no wider than maxWidth (the height then
// follows the width) and cut to maxHeight. A picture wider than maxWidth already, or a
// screen of 96 dpi or less, gives FitBannerSize.
TBannerSize ScaledBannerSize(int width, int height, int dpi, int maxWidth, int maxHeight);

// The picture at ScaledBannerSize. Scaled up, each pixel on the screen takes the
// picture's colours in the proportion of the picture's area it covers. At whole factors
// (192 dpi, 288 dpi) every pixel lies inside one of the picture's and is a plain copy of
// it: nearest neighbour, crisp. At 120 and 144 dpi a run of one colour stays exactly
// that colour, and where two colours meet one pixel mixes them by area: no row or
// column is doubled unevenly and no edge is blurred wider than that pixel. Of a cut
// picture the lowest rows are kept. At 96 dpi or for a picture wider than maxWidth:
// FitBannerPicture.
TDecodedBitmap ScaleBannerPicture(const TDecodedBitmap& picture, int dpi, int maxWidth, int maxHeight);

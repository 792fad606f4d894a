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

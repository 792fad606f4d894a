#pragma once
// Where the banner's parts go inside the menu's left margin; no Windows dependency.
struct TMarginRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive
};

struct TMarginPlan {
    TMarginRect Fill;     // filled with the banner colour
    TMarginRect Picture;  // the whole picture is stretched into it, standing on the bottom edge
    bool EtchedLine = false;
    int LineWidth = 1;   // columns of each line, and of the gap the menu leaves after the margin
    int ShadowX = 0;     // first column of the button-shadow line (when EtchedLine)
    int HighlightX = 0;  // first column of the button-highlight line (when EtchedLine)
};

// The menu's left margin for a picture of pictureWidth: the picture and the etched
// line's two parts, each lineWidth wide (LineWidthForDpi).
int BannerMarginWidth(int pictureWidth, int lineWidth = 1);

// margin: the margin rectangle (left, top, right, bottom); pictureHeight: the picture's
// height; newStyleControls: the system draws 3-D controls (major version 4 or higher),
// which leaves the last columns for the etched line (two lines of lineWidth) and the
// menu's gap of lineWidth after the margin. Without them the fill and the picture
// cover the margin and that gap.
TMarginPlan PlanMargin(const TMarginRect& margin, int pictureHeight, bool newStyleControls,
                       int lineWidth = 1);

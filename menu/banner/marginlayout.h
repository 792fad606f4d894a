#pragma once
// Where the banner's parts go inside the menu's left margin; no Windows dependency.
struct TMarginRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive
};

struct TMarginPlan {
    TMarginRect Fill;     // filled with the banner colour
    TMarginRect Picture;  // the whole picture is stretched into it, standing on the bottom edge
    bool EtchedLine = false;
    int ShadowX = 0;     // column of the button-shadow line (when EtchedLine)
    int HighlightX = 0;  // column of the button-highlight line (when EtchedLine)
};

// margin: the margin rectangle (left, top, right, bottom); pictureHeight: the picture's
// height; newStyleControls: the system draws 3-D controls (major version 4 or higher),
// which leaves the last three columns for the etched line and a gap.
TMarginPlan PlanMargin(const TMarginRect& margin, int pictureHeight, bool newStyleControls);

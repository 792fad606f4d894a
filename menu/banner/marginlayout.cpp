/*
 * Computes the margin's width and, from the finished rectangle, the places of fill, picture and
 * etched line.
 */
#include "marginlayout.h"

int BannerMarginWidth(int pictureWidth, int lineWidth) {
    return pictureWidth + 2 * (lineWidth < 1 ? 1 : lineWidth);
}

TMarginPlan PlanMargin(const TMarginRect& margin, int pictureHeight, bool newStyleControls, int lineWidth) {
    const int line = lineWidth < 1 ? 1 : lineWidth;
    // The first column after the picture (exclusive right edge of fill and picture).
    const int edge = newStyleControls ? margin.Right - 2 * line : margin.Right + line;
    TMarginPlan plan;
    plan.Fill = {margin.Left, margin.Top, edge, margin.Bottom};
    plan.Picture = {margin.Left, margin.Bottom - pictureHeight, edge, margin.Bottom};
    plan.EtchedLine = newStyleControls;
    plan.LineWidth = line;
    plan.ShadowX = margin.Right - 2 * line;
    plan.HighlightX = margin.Right - line;
    return plan;
}

#include "marginlayout.h"

TMarginPlan PlanMargin(const TMarginRect& margin, int pictureHeight, bool newStyleControls) {
    const int edge = newStyleControls ? margin.Right - 3 : margin.Right;
    TMarginPlan plan;
    plan.Fill = {margin.Left, margin.Top, edge + 1, margin.Bottom};
    plan.Picture = {margin.Left, margin.Bottom - pictureHeight, edge + 1, margin.Bottom};
    plan.EtchedLine = newStyleControls;
    plan.ShadowX = margin.Right - 2;
    plan.HighlightX = margin.Right - 1;
    return plan;
}

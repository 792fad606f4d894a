#pragma once
// The DPI of the monitor a menu pops up on, and the system's metrics and menu font at a
// given DPI. Newer systems answer per monitor and per DPI; on older ones the functions
// for that are missing (they are looked up at run time, so the programs still start)
// and the answers come from the screen's one DPI, scaled.
#include <windows.h>

// The effective DPI of the monitor nearest to the screen point (x, y); the screen's
// DPI where the system can't tell monitors apart. Never below 1.
int MonitorDpiAt(int x, int y);
// The DPI the system's own metrics and fonts are given at (the screen's).
int SystemDpi();
// GetSystemMetrics(index) at dpi.
int SystemMetricForDpi(int index, int dpi);
// The system's menu font at dpi; false when the system gives none.
bool MenuFontForDpi(int dpi, LOGFONTW& font);

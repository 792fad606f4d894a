/*
 * Asks the system's per-monitor and per-DPI functions where SystemFunction finds them. Otherwise
 * SystemDpi gives the one DPI of the screen, and ScaleBetweenDpis converts pixel sizes from it to
 * the DPI asked for.
 */
#include "screendpi.h"

#include "dpiscale.h"
#include "handles.h"
#include "systemfunctions.h"

int SystemDpi() {
    // A memory DC answers for the screen.
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const int perInch = dc ? GetDeviceCaps(dc.get(), LOGPIXELSX) : 0;
    // Without a DC or a usable answer the design DPI stands in, so the result is above zero.
    return perInch > 0 ? perInch : kDesignDpi;
}

int MonitorDpiAt(int x, int y) {
    if (const auto dpiForMonitor = SystemFunction<kGetDpiForMonitor>()) {
        const POINT point{x, y};
        UINT dpiX = 0;
        UINT dpiY = 0;
        // A failed call, a zero or a figure beyond 16 times the design DPI falls through to
        // SystemDpi.
        if (SUCCEEDED(dpiForMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI,
                                    &dpiX, &dpiY)) &&
            dpiX > 0 && dpiX <= 16 * kDesignDpi) {
            return static_cast<int>(dpiX);
        }
    }
    return SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
    if (const auto metricsForDpi = SystemFunction<kGetSystemMetricsForDpi>())
        return metricsForDpi(index, static_cast<UINT>(SaneDpi(dpi)));
    // A metric of 20 pixels on a 96 dpi screen becomes 30 at 144.
    return ScaleBetweenDpis(GetSystemMetrics(index), SystemDpi(), dpi);
}

bool MenuFontForDpi(int dpi, LOGFONTW& font) {
    const auto parametersForDpi = SystemFunction<kSystemParametersInfoForDpi>();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (parametersForDpi != nullptr && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                                                        static_cast<UINT>(SaneDpi(dpi)))) {
        font = metrics.lfMenuFont;
        return true;
    }
    // The failed call may have written into the structure, so it starts afresh, with cbSize set
    // again.
    metrics = NONCLIENTMETRICSW{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return false;
    font = metrics.lfMenuFont;
    // Given at the system's DPI: a height in pixels scales to the monitor's.
    font.lfHeight = ScaleBetweenDpis(font.lfHeight, SystemDpi(), dpi);
    return true;
}

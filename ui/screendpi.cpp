#include "screendpi.h"

#include "dpiscale.h"
#include "handles.h"

namespace {

// A function that older systems lack, or null. The modules are the system's own and
// stay loaded for the process's life (user32 always is; shcore once asked for).
template <class F>
F SystemFunction(const wchar_t* module, const char* name, bool load) {
    HMODULE handle = GetModuleHandleW(module);
    if (handle == nullptr && load) handle = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (handle == nullptr && load) handle = LoadLibraryW(module);  // systems without the search flag
    if (handle == nullptr) return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

// Windows 8.1 and later: GetDpiForMonitor of shcore.
using DpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int /* MDT_EFFECTIVE_DPI */, UINT*, UINT*);
// Windows 10 (1607) and later, user32.
using MetricsForDpiFunction = int(WINAPI*)(int, UINT);
using ParametersForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

}  // namespace

int SystemDpi() {
    // A memory DC answers for the screen.
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const int perInch = dc ? GetDeviceCaps(dc.get(), LOGPIXELSX) : 0;
    return perInch > 0 ? perInch : kDesignDpi;
}

int MonitorDpiAt(int x, int y) {
    static const auto dpiForMonitor =
        SystemFunction<DpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor", true);
    if (dpiForMonitor != nullptr) {
        const POINT point{x, y};
        UINT dpiX = 0;
        UINT dpiY = 0;
        if (SUCCEEDED(dpiForMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), 0, &dpiX, &dpiY)) &&
            dpiX > 0 && dpiX <= 16 * kDesignDpi) {
            return static_cast<int>(dpiX);
        }
    }
    return SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
    static const auto metricsForDpi =
        SystemFunction<MetricsForDpiFunction>(L"user32.dll", "GetSystemMetricsForDpi", false);
    if (metricsForDpi != nullptr) return metricsForDpi(index, static_cast<UINT>(SaneDpi(dpi)));
    return ScaleBetweenDpis(GetSystemMetrics(index), SystemDpi(), dpi);
}

bool MenuFontForDpi(int dpi, LOGFONTW& font) {
    static const auto parametersForDpi =
        SystemFunction<ParametersForDpiFunction>(L"user32.dll", "SystemParametersInfoForDpi", false);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (parametersForDpi != nullptr && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                                                        static_cast<UINT>(SaneDpi(dpi)))) {
        font = metrics.lfMenuFont;
        return true;
    }
    metrics = NONCLIENTMETRICSW{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return false;
    font = metrics.lfMenuFont;
    // Given at the system's DPI: a height in pixels scales to the monitor's.
    font.lfHeight = ScaleBetweenDpis(font.lfHeight, SystemDpi(), dpi);
    return true;
}

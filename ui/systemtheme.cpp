#include "systemtheme.h"

#include "handles.h"
#include "systemfunctions.h"

namespace {

const wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t kAppsUseLightTheme[] = L"AppsUseLightTheme";
// Follow the user's app theme (the first value after the default).
const int kAllowDarkAppMode = 1;
// The window manager's corner attribute and its small rounding.
const DWORD kWindowCornerPreference = 33;
const int kRoundSmall = 3;

}  // namespace

TThemeSettings ReadThemeSettings() {
    TThemeSettings settings;
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0))
        settings.HighContrast = (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;

    UniqueKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_QUERY_VALUE, HandleOut(key)) !=
        ERROR_SUCCESS)
        return settings;
    // Only a 32-bit number counts; a longer value is read only far enough to tell.
    DWORD type = 0;
    BYTE data[8]{};
    DWORD size = sizeof(data);
    const LONG result = RegQueryValueExW(key.get(), kAppsUseLightTheme, nullptr, &type, data, &size);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return settings;
    settings.AppsValuePresent = true;
    settings.AppsValueType = type;
    if (result == ERROR_SUCCESS)
        settings.AppsValueData.assign(data, data + size);
    else
        settings.AppsValueData.assign(sizeof(data) + 1, 0xFF);  // too long to be a number
    return settings;
}

TMenuTheme ReadMenuTheme() { return ChooseMenuTheme(ReadThemeSettings()); }

bool FollowAppTheme(TMenuTheme theme) {
    if (theme != TMenuTheme::Dark) return false;
    const auto setAppMode = SystemFunction<kSetPreferredAppMode>();
    if (setAppMode == nullptr) return false;
    setAppMode(kAllowDarkAppMode);
    return true;
}

bool AskSmallRoundCorners(HWND window) {
    const auto setAttribute = SystemFunction<kDwmSetWindowAttribute>();
    if (setAttribute == nullptr || window == nullptr) return false;
    const int corners = kRoundSmall;
    return SUCCEEDED(setAttribute(window, kWindowCornerPreference, &corners, sizeof(corners)));
}

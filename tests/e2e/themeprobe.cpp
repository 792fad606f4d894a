// The user's colour settings as a program sees them, and the calls that change them,
// for the scenario of the menu in the user's colours:
//     themeprobe get                 prints highcontrast=0|1, build=N, uxtheme135=0|1,
//                                    dwmapi=0|1 and color<index>=RRGGBB for the menu's
//                                    system colours
//     themeprobe highcontrast on|off sets high contrast through SystemParametersInfo
//                                    (kept in the user's settings); prints set=0|1
//     themeprobe color INDEX RRGGBB  sets one system colour; prints set=0|1
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kColors[] = {COLOR_MENU,     COLOR_MENUTEXT,     COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                       COLOR_GRAYTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};

int Get() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    const BOOL read = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0);
    std::printf("highcontrast=%d\n", read && (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0 ? 1 : 0);
    using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    const auto getVersion = reinterpret_cast<TRtlGetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    if (getVersion != nullptr) getVersion(&version);
    std::printf("build=%lu\n", version.dwBuildNumber);
    HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    std::printf("uxtheme135=%d\n",
                uxtheme != nullptr && GetProcAddress(uxtheme, MAKEINTRESOURCEA(135)) ? 1 : 0);
    HMODULE dwmapi = LoadLibraryW(L"dwmapi.dll");
    std::printf("dwmapi=%d\n", dwmapi != nullptr && GetProcAddress(dwmapi, "DwmSetWindowAttribute") ? 1 : 0);
    for (int index : kColors) {
        const COLORREF c = GetSysColor(index);
        std::printf("color%d=%02X%02X%02X\n", index, GetRValue(c), GetGValue(c), GetBValue(c));
    }
    return 0;
}

int SetHighContrast(bool on) {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0);
    contrast.dwFlags =
        on ? (contrast.dwFlags | HCF_HIGHCONTRASTON) : (contrast.dwFlags & ~HCF_HIGHCONTRASTON);
    const BOOL set = SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(contrast), &contrast,
                                           SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    std::printf("set=%d\n", set ? 1 : 0);
    return set ? 0 : 1;
}

int SetColor(const char* index, const char* rgb) {
    const unsigned long value = std::strtoul(rgb, nullptr, 16);
    const int element = std::atoi(index);
    const COLORREF color = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    const BOOL set = SetSysColors(1, &element, &color);
    std::printf("set=%d\n", set ? 1 : 0);
    return set ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "get") == 0) return Get();
    if (argc >= 3 && std::strcmp(argv[1], "highcontrast") == 0)
        return SetHighContrast(std::strcmp(argv[2], "on") == 0);
    if (argc >= 4 && std::strcmp(argv[1], "color") == 0) return SetColor(argv[2], argv[3]);
    std::fprintf(stderr, "usage: themeprobe get | highcontrast on|off | color INDEX RRGGBB\n");
    return 2;
}

#include "menupalette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TPaletteColor System(int index) { return kPaletteSystemColor + static_cast<TPaletteColor>(index); }
constexpr TPaletteColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// The colours the menu always had: the system's menu colours, a disabled caption etched.
constexpr TMenuPalette kLight{TMenuTheme::Light,
                              System(kSysColorMenu),
                              System(kSysColorMenuText),
                              System(kSysColorHighlight),
                              System(kSysColorHighlightText),
                              System(kSysColorGrayText),
                              true,
                              System(kSysColorBtnHighlight),
                              false,
                              0};

// Dark: near-black ground, white text; the selected row a lighter grey that every
// caption colour still reads on at 4.5:1 or better, the disabled grey included.
constexpr TMenuPalette kDark{TMenuTheme::Dark,
                             Rgb(0x20, 0x20, 0x20),
                             Rgb(0xFF, 0xFF, 0xFF),
                             Rgb(0x48, 0x48, 0x48),
                             Rgb(0xFF, 0xFF, 0xFF),
                             Rgb(0xBA, 0xBA, 0xBA),
                             false,
                             0,
                             true,
                             Rgb(0x60, 0x60, 0x60)};

// High contrast: only the system's colours, which the user's high-contrast theme sets;
// no etching (the user chose the grey text's colour to stand as it is).
constexpr TMenuPalette kHighContrast{TMenuTheme::HighContrast,
                                     System(kSysColorMenu),
                                     System(kSysColorMenuText),
                                     System(kSysColorHighlight),
                                     System(kSysColorHighlightText),
                                     System(kSysColorGrayText),
                                     false,
                                     0,
                                     true,
                                     System(kSysColorGrayText)};

double Channel(std::uint32_t value) {
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t color) {
    return 0.2126 * Channel(color) + 0.7152 * Channel(color >> 8) + 0.0722 * Channel(color >> 16);
}

}  // namespace

TMenuTheme ChooseMenuTheme(const TThemeSettings& settings) {
    if (settings.HighContrast) return TMenuTheme::HighContrast;
    if (!settings.AppsValuePresent || settings.AppsValueType != kRegistryDword) return TMenuTheme::Light;
    const auto& data = settings.AppsValueData;
    if (data.size() != 4) return TMenuTheme::Light;
    const bool zero = std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b == 0; });
    return zero ? TMenuTheme::Dark : TMenuTheme::Light;
}

const TMenuPalette& MenuPalette(TMenuTheme theme) {
    switch (theme) {
        case TMenuTheme::Dark:
            return kDark;
        case TMenuTheme::HighContrast:
            return kHighContrast;
        case TMenuTheme::Light:
        default:
            return kLight;
    }
}

double ContrastRatio(std::uint32_t first, std::uint32_t second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

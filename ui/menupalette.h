#pragma once
// The colours of the owner-drawn menu, chosen from what the user set for the system:
// the light colours the menu always had, a dark palette when the user's apps are dark,
// and nothing but the system colours when high contrast is on. No Windows dependency.
//
// A palette colour is 0x00BBGGRR (red in the lowest byte), or kPaletteSystemColor + n
// for the system colour with index n, taken from the system when the menu draws.
#include <cstdint>
#include <vector>

enum class TMenuTheme { Light, Dark, HighContrast };

using TPaletteColor = std::uint32_t;
constexpr TPaletteColor kPaletteSystemColor = 0x80000000u;

inline bool IsPaletteSystemColor(TPaletteColor color) { return (color & kPaletteSystemColor) != 0; }
// The index of a system colour (lowest byte).
inline int PaletteSystemIndex(TPaletteColor color) { return static_cast<int>(color & 0xFF); }

// The system colour indexes the palettes use.
constexpr int kSysColorMenu = 4;
constexpr int kSysColorMenuText = 7;
constexpr int kSysColorHighlight = 13;
constexpr int kSysColorHighlightText = 14;
constexpr int kSysColorGrayText = 17;
constexpr int kSysColorBtnHighlight = 20;

// What the system says about the user's choice, as read once per opening of the menu.
struct TThemeSettings {
    // High contrast is on (the system's high-contrast flags say so).
    bool HighContrast = false;
    // The current user's "AppsUseLightTheme" value: whether it is there, its registry
    // type (kRegistryDword for a 32-bit number) and its bytes.
    bool AppsValuePresent = false;
    std::uint32_t AppsValueType = 0;
    std::vector<std::uint8_t> AppsValueData;
};
constexpr std::uint32_t kRegistryDword = 4;

// High contrast wins; then dark when "AppsUseLightTheme" is a 32-bit number 0; light
// otherwise (value missing, of another type or size, any other number).
TMenuTheme ChooseMenuTheme(const TThemeSettings& settings);

struct TMenuPalette {
    TMenuTheme Theme = TMenuTheme::Light;
    TPaletteColor Background = 0;
    TPaletteColor Text = 0;
    TPaletteColor SelectedBackground = 0;
    TPaletteColor SelectedText = 0;
    TPaletteColor DisabledText = 0;
    // Light only: a disabled caption on the plain background is etched, a copy in this
    // colour one pixel down and right under the grey text.
    bool EtchedDisabled = false;
    TPaletteColor DisabledEtch = 0;
    // The menu draws the submenu arrow and the separators itself in the palette's
    // colours (the system's would be drawn in the light colours); light leaves both to
    // the system, as the menu always did.
    bool OwnArrowAndLines = false;
    TPaletteColor Separator = 0;
};

// The one palette of each theme.
const TMenuPalette& MenuPalette(TMenuTheme theme);

// The contrast ratio of two colours 0x00BBGGRR (1 to 21): the relative luminance of
// the lighter + 0.05 over that of the darker + 0.05.
double ContrastRatio(std::uint32_t first, std::uint32_t second);

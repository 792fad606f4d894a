// The menu's colours chosen from the user's settings, and the dark palette's contrast.
#include "menupalette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// These four numbers are those of REG_SZ, REG_BINARY, REG_DWORD_BIG_ENDIAN and REG_QWORD. Each
// type is paired below with data that amounts to zero, so a Light answer shows that the type is
// checked and not the bytes alone.
constexpr std::uint32_t kRegistryString = 1;
constexpr std::uint32_t kRegistryBinary = 3;
constexpr std::uint32_t kRegistryDwordBigEndian = 5;
constexpr std::uint32_t kRegistryQword = 11;

// The rows below are filled by position, so the order of these fields matters. Where present is
// false, type and data are just 0 and empty.
struct TThemeCase {
    const char* name;
    bool highContrast;
    bool present;
    std::uint32_t type;
    // The bytes as the registry stores a dword, lowest first: {2, 0, 0, 0} is 2 and {0, 0, 0, 1}
    // is 0x01000000. A chooser that looked at the first byte alone would wrongly take the latter
    // for 0.
    std::vector<std::uint8_t> data;
    TMenuTheme expected;
};

// Dark needs all of these together: no high contrast, a value present, the dword type, exactly
// four bytes, and all of them 0. High contrast is decided before the value, whatever its type; the
// rest is Light.
TEST(ChooseMenuTheme, FromHighContrastAndTheAppsValue) {
    const std::vector<std::uint8_t> zero{0, 0, 0, 0};
    const std::vector<std::uint8_t> one{1, 0, 0, 0};
    const TThemeCase cases[] = {
        {"value missing", false, false, 0, {}, TMenuTheme::Light},
        {"dword 0", false, true, kRegistryDword, zero, TMenuTheme::Dark},
        {"dword 1", false, true, kRegistryDword, one, TMenuTheme::Light},
        {"dword 2", false, true, kRegistryDword, {2, 0, 0, 0}, TMenuTheme::Light},
        {"dword, high byte only", false, true, kRegistryDword, {0, 0, 0, 1}, TMenuTheme::Light},
        {"dword 0xFFFFFFFF", false, true, kRegistryDword, {0xFF, 0xFF, 0xFF, 0xFF}, TMenuTheme::Light},
        {"dword type, two bytes of 0", false, true, kRegistryDword, {0, 0}, TMenuTheme::Light},
        {"dword type, no bytes", false, true, kRegistryDword, {}, TMenuTheme::Light},
        {"dword type, eight bytes of 0",
         false,
         true,
         kRegistryDword,
         {0, 0, 0, 0, 0, 0, 0, 0},
         TMenuTheme::Light},
        {"string \"0\"", false, true, kRegistryString, {'0', 0}, TMenuTheme::Light},
        {"binary 0", false, true, kRegistryBinary, zero, TMenuTheme::Light},
        {"big-endian dword 0", false, true, kRegistryDwordBigEndian, zero, TMenuTheme::Light},
        {"qword 0", false, true, kRegistryQword, {0, 0, 0, 0, 0, 0, 0, 0}, TMenuTheme::Light},
        {"high contrast, value missing", true, false, 0, {}, TMenuTheme::HighContrast},
        {"high contrast wins over dark", true, true, kRegistryDword, zero, TMenuTheme::HighContrast},
        {"high contrast, light", true, true, kRegistryDword, one, TMenuTheme::HighContrast},
        {"high contrast, wrong type", true, true, kRegistryString, {'0', 0}, TMenuTheme::HighContrast},
    };
    for (const TThemeCase& c : cases) {
        // Made anew for each row, so no setting carries over from the row before.
        TThemeSettings settings;
        settings.HighContrast = c.highContrast;
        settings.AppsValuePresent = c.present;
        settings.AppsValueType = c.type;
        settings.AppsValueData = c.data;
        EXPECT_EQ(ChooseMenuTheme(settings), c.expected) << c.name;
    }
}

// The colours are compared as references, kPaletteSystemColor plus an index, not as RGB values, so
// the result does not depend on the colours set on the machine.
TEST(MenuPalette, LightIsTheSystemsMenuColoursAsAlways) {
    const TMenuPalette& light = MenuPalette(TMenuTheme::Light);
    EXPECT_EQ(light.Theme, TMenuTheme::Light);
    EXPECT_EQ(light.Background, kPaletteSystemColor + kSysColorMenu);
    EXPECT_EQ(light.Text, kPaletteSystemColor + kSysColorMenuText);
    EXPECT_EQ(light.SelectedBackground, kPaletteSystemColor + kSysColorHighlight);
    EXPECT_EQ(light.SelectedText, kPaletteSystemColor + kSysColorHighlightText);
    EXPECT_EQ(light.DisabledText, kPaletteSystemColor + kSysColorGrayText);
    EXPECT_TRUE(light.EtchedDisabled);
    EXPECT_EQ(light.DisabledEtch, kPaletteSystemColor + kSysColorBtnHighlight);
    // The system draws the arrows and separators of a light menu.
    EXPECT_FALSE(light.OwnArrowAndLines);
}

TEST(MenuPalette, HighContrastDrawsOnlyInSystemColours) {
    const TMenuPalette& contrast = MenuPalette(TMenuTheme::HighContrast);
    EXPECT_EQ(contrast.Theme, TMenuTheme::HighContrast);
    // Separator is held only to being some system colour; the other five are also pinned to their
    // exact index below.
    for (TPaletteColor color : {contrast.Background, contrast.Text, contrast.SelectedBackground,
                                contrast.SelectedText, contrast.DisabledText, contrast.Separator}) {
        EXPECT_TRUE(IsPaletteSystemColor(color)) << std::hex << color;
    }
    EXPECT_EQ(contrast.Background, kPaletteSystemColor + kSysColorMenu);
    EXPECT_EQ(contrast.Text, kPaletteSystemColor + kSysColorMenuText);
    EXPECT_EQ(contrast.SelectedBackground, kPaletteSystemColor + kSysColorHighlight);
    EXPECT_EQ(contrast.SelectedText, kPaletteSystemColor + kSysColorHighlightText);
    EXPECT_EQ(contrast.DisabledText, kPaletteSystemColor + kSysColorGrayText);
    EXPECT_FALSE(contrast.EtchedDisabled);
    EXPECT_TRUE(contrast.OwnArrowAndLines);
}

TEST(MenuPalette, DarkReadsAtLeastFourAndAHalfToOne) {
    const TMenuPalette& dark = MenuPalette(TMenuTheme::Dark);
    EXPECT_EQ(dark.Theme, TMenuTheme::Dark);
    // The ratios below need real RGB values; a system colour reference would make them
    // meaningless.
    for (TPaletteColor color : {dark.Background, dark.Text, dark.SelectedBackground, dark.SelectedText,
                                dark.DisabledText, dark.Separator}) {
        EXPECT_FALSE(IsPaletteSystemColor(color)) << std::hex << color;
    }
    // Disabled text is paired with both grounds, as a disabled row can also be the selected one.
    struct TPair {
        const char* name;
        TPaletteColor text, ground;
    } const pairs[] = {
        {"text", dark.Text, dark.Background},
        {"selected text", dark.SelectedText, dark.SelectedBackground},
        {"disabled text", dark.DisabledText, dark.Background},
        {"disabled text, selected", dark.DisabledText, dark.SelectedBackground},
    };
    for (const TPair& pair : pairs) EXPECT_GE(ContrastRatio(pair.text, pair.ground), 4.5) << pair.name;
    // The selected row stands apart from the others, the disabled text from the text,
    // and the separator from the ground.
    EXPECT_GE(ContrastRatio(dark.SelectedBackground, dark.Background), 1.5);
    EXPECT_GE(ContrastRatio(dark.Text, dark.DisabledText), 1.5);
    EXPECT_GE(ContrastRatio(dark.Separator, dark.Background), 1.5);
    // Dark indeed: a dark ground under light text.
    EXPECT_LT(ContrastRatio(dark.Background, 0x000000), 1.5);
    EXPECT_FALSE(dark.EtchedDisabled);
    EXPECT_TRUE(dark.OwnArrowAndLines);
}

TEST(ContrastRatio, KnownPairs) {
    // White on black is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);  // either order
    EXPECT_NEAR(ContrastRatio(0x777777, 0x777777), 1.0, 1e-9);
    // Grey 0x777777 on white is the classic just-below-4.5 pair.
    EXPECT_NEAR(ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);
    // Red in the lowest byte: pure red and pure blue differ in luminance.
    EXPECT_NEAR(ContrastRatio(0x0000FF, 0x000000), 5.25, 0.01);
    // Blue weighs 0.0722 in luminance, so (0.0722 + 0.05) / 0.05 = 2.44; red weighs 0.2126 and
    // gives 5.25. With the bytes read in the other order the two results would swap.
    EXPECT_NEAR(ContrastRatio(0xFF0000, 0x000000), 2.44, 0.01);
}

}  // namespace

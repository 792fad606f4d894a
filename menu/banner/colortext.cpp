/*
 * Turns a colour written as text into a TColor, and picks the banner's fill colour for a theme.
 * Text is looked up in a fixed table of names first and read as a number only when no name
 * matches. The two functions share no state and can be called in any order.
 */
#include "colortext.h"

#include "apperror.h"
#include "quotedinput.h"
#include "textbytes.h"

namespace {

struct ColorName {
    const char* name;
    // Red sits in the lowest byte: clRed is 0x0000FF, while a red TDecodedBitmap pixel is
    // 0xFF0000, so going from one to the other means swapping red and blue.
    TColor value;
};

constexpr ColorName kColorNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    // The system colours, in the order of their Windows indexes 0 to 24.
    {"clScrollBar", clSystemColor + 0},
    {"clBackground", clSystemColor + 1},
    {"clActiveCaption", clSystemColor + 2},
    {"clInactiveCaption", clSystemColor + 3},
    {"clMenu", clSystemColor + 4},
    {"clWindow", clSystemColor + 5},
    {"clWindowFrame", clSystemColor + 6},
    {"clMenuText", clSystemColor + 7},
    {"clWindowText", clSystemColor + 8},
    {"clCaptionText", clSystemColor + 9},
    {"clActiveBorder", clSystemColor + 10},
    {"clInactiveBorder", clSystemColor + 11},
    {"clAppWorkSpace", clSystemColor + 12},
    {"clHighlight", clSystemColor + 13},
    {"clHighlightText", clSystemColor + 14},
    {"clBtnFace", clSystemColor + 15},
    {"clBtnShadow", clSystemColor + 16},
    {"clGrayText", clSystemColor + 17},
    {"clBtnText", clSystemColor + 18},
    {"clInactiveCaptionText", clSystemColor + 19},
    {"clBtnHighlight", clSystemColor + 20},
    {"cl3DDkShadow", clSystemColor + 21},
    {"cl3DLight", clSystemColor + 22},
    {"clInfoText", clSystemColor + 23},
    {"clInfoBk", clSystemColor + 24},
    {"clNone", clNone},
};

}  // namespace

TColor StringToColor(const std::string& text) {
    // The table includes clNone, so that name returns a value here instead of reaching the error
    // below.
    for (const ColorName& entry : kColorNames) {
        if (AsciiSameTextNoCase(text, entry.name)) return entry.value;
    }
    TColor value = 0;
    // No sign before a hexadecimal number: "-$FF" is no colour.
    if (!ReadInteger32(text, HexSign::Refused, value))
        throw AppError("'" + QuotedInput(text) + "' is not a valid integer value");
    return value;
}

TColor BannerFillColor(TColor color, bool userPicture, TMenuTheme theme) {
    // A user's picture keeps its colour even in high contrast. clMenu is a system colour value,
    // which needs ColorToRGB to become a COLORREF.
    return theme == TMenuTheme::HighContrast && !userPicture ? clMenu : color;
}

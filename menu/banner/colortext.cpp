#include "colortext.h"

#include <cctype>
#include <cstddef>

#include "apperror.h"

namespace {

struct ColorName {
    const char* name;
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

bool SameText(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the number form; false when the text is no 32-bit whole number.
bool ReadNumber(const std::string& text, TColor& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size()) return false;

    std::size_t digits = 0;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X' ||
        (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))) {
        i += text[i] == '0' ? 2 : 1;
        std::uint32_t number = 0;
        for (; i < text.size(); ++i, ++digits) {
            const int d = HexDigit(text[i]);
            if (d < 0 || (number >> 28) != 0) return false;  // not a digit, or past 32 bits
            number = (number << 4) | static_cast<std::uint32_t>(d);
        }
        if (digits == 0) return false;
        value = static_cast<TColor>(number);
        return true;
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::int64_t number = 0;
    for (; i < text.size(); ++i, ++digits) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
        if (number > (std::int64_t{1} << 31)) return false;
    }
    if (digits == 0) return false;
    if (negative) number = -number;
    if (number > INT32_MAX) return false;
    value = static_cast<TColor>(number);
    return true;
}

}  // namespace

TColor StringToColor(const std::string& text) {
    for (const ColorName& entry : kColorNames) {
        if (SameText(text, entry.name)) return entry.value;
    }
    TColor value = 0;
    if (!ReadNumber(text, value)) throw AppError("'" + text + "' is not a valid integer value");
    return value;
}

#pragma once
// Colour values of the banner settings and their text form; no Windows dependency.
//
// A colour value is 0x00BBGGRR (red in the lowest byte), 0x80000000 + n for the system
// colour with index n, or clNone.
#include <cstdint>
#include <string>

#include "menupalette.h"  // TMenuTheme

using TColor = std::int32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clMenu = clSystemColor + 4;
constexpr TColor clBtnShadow = clSystemColor + 16;
constexpr TColor clBtnHighlight = clSystemColor + 20;

// A colour name (any letter case) or a 32-bit number: optional leading blanks, then
// decimal digits with an optional sign, or hexadecimal digits after "$", "x" or "0x".
// Raises AppError "'<text>' is not a valid integer value" for anything else, the text
// bounded as QuotedInput bounds it.
TColor StringToColor(const std::string& text);

// Whether a colour value stands for a system colour; its index is then the lowest byte.
inline bool IsSystemColor(TColor color) { return color < 0; }

// The colour the banner's margin is filled with in a menu of theme: the settings'
// color, but under high contrast the menu's system colour unless the user set a
// picture of their own (userPicture), which keeps its colour.
TColor BannerFillColor(TColor color, bool userPicture, TMenuTheme theme);

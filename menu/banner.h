#pragma once
// The side banner of the menu's top level: settings, picture and painting.
#include <windows.h>

#include <cstdint>

using TColor = std::int32_t;

extern TColor BannerColor;

// Reads the settings key and loads the picture. Returns the menu's left margin: the
// picture's width + 2, or 0 when there is no banner. Raises AppError with the text the
// user sees when a value or the picture is bad (the menu then has no banner).
int LoadBanner();
// Frees the picture (when the main form is destroyed).
void FreeBanner();
// Paints the banner into rect of the device context with color as the fill above it.
void PaintBanner(const RECT& rect, HDC canvas, TColor color);

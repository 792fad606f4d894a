#pragma once
// What the user chose for the look of programs, read from the system, and the calls
// that make the system's own parts of a program follow it where the system offers them.
#include <windows.h>

#include "menupalette.h"

// The high-contrast flag and the current user's "AppsUseLightTheme" value, as they
// stand now.
TThemeSettings ReadThemeSettings();
// ChooseMenuTheme of ReadThemeSettings.
TMenuTheme ReadMenuTheme();

// With the dark theme: asks the system to draw this process's own menus (a shell item's
// context menu, a tray icon's menu) dark where it can. Nothing otherwise, nor where the
// system lacks the call. Returns whether the call was made.
bool FollowAppTheme(TMenuTheme theme);

// Asks the desktop window manager for small rounded corners on a popup window (Windows
// 11). Returns whether the system took it; false where it lacks the call or the
// attribute.
bool AskSmallRoundCorners(HWND window);

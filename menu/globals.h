#pragma once
// Globals of larkspin's main unit (defined in main.cpp).
#include <windows.h>
#include <shlobj.h>

#include "handles.h"

extern POINT MenuPoint;                     // pointer position at start; where the menu pops up
extern ComPtr<IShellFolder> DesktopFolder;  // held from form creation to the end of the program
extern bool ShowHiddenItems;                // listings include hidden items
extern bool ShowSystemFiles;                // listings keep system-type files

#pragma once
// Text in the system's code page, which the older kinds of a shell name (STRRET_CSTR,
// STRRET_OFFSET) still carry; everything else crosses as UTF-16 (see utf.h).
#include <windows.h>
#include <shlobj.h>

#include <string>

// The text converted from the ANSI code page to UTF-16; empty when it can't be.
std::wstring AnsiToWide(const std::string& text);

// The name a STRRET carries, as UTF-16, whichever kind it is: a string the shell
// allocated is freed (the STRRET no longer holds it); a name at an offset into the item
// is read only within the item's own bytes.
std::wstring StrRetToWide(STRRET& name, PCUITEMID_CHILD item);

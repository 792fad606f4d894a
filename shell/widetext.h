#pragma once
// Text in the system's code page, which the older kinds of a shell name (STRRET_CSTR,
// STRRET_OFFSET) still carry; everything else crosses as UTF-16 (see utf.h).
#include <string>

// The text converted from the ANSI code page to UTF-16; empty when it can't be.
std::wstring AnsiToWide(const std::string& text);

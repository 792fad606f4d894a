#pragma once
// Wide text only where an interface takes it (parsing a path, loading a shortcut file,
// the system-drawn items of a menu); everything else is 8-bit text.
#include <string>

#include "utf.h"  // Utf8ToWide and WideToUtf8

// The text converted from the ANSI code page to UTF-16; empty when it can't be.
std::wstring AnsiToWide(const std::string& text);
